// Glyph lookup, text measuring and fitting, the format word and the text
// primitive.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "toolkit/bitmap.h"
#include "toolkit/font.h"
#include "toolkit/pixel_format.h"
#include "toolkit/toolkit_links.h"

namespace {

// Turns UTF-16 text into pixels from packed glyph tables, and measures it by the same lookup. A
// character's high byte picks a page and its low byte a glyph record, which GlyphInfo unpacks.
// Cbitmap::DrawText decodes the format word that GfxBuildTextFormat or GfxPackTextFormat makes,
// decides how many characters fit, places the pen and then passes them to DrawGlyph or to a text
// sink. One observer, shared by all bitmaps, can be told what was drawn.
constexpr char16_t k_ellipsis = 0x2026;

inline uint8_t* RowOf(Cbitmap* root, int y) { return root->Buffer() + y * root->BytesPerRowOf(); }

int TextLength(const char16_t* t) {
    int n = 0;
    while (t && t[n]) ++n;
    return n;
}

}  // namespace

TGlyphInfo GlyphInfo(const uint8_t* g) {
    // Three bytes hold width, height and xOffset in 5 bits each, yOffset in 4 and advance in 5,
    // lowest first; the image bits follow. The small 'A' (7, 9, 2, 4, 8) packs to 0x420927.
    uint32_t h = g[0] | (g[1] << 8) | (g[2] << 16);
    return TGlyphInfo{static_cast<int>(h & 31),         static_cast<int>((h >> 5) & 31),
                      static_cast<int>((h >> 10) & 31), static_cast<int>((h >> 15) & 15),
                      static_cast<int>((h >> 19) & 31), g + 3};
}

// Gives 0 for the small font and 1 for the large. Font 0 asks the settings, whose fonts count from
// 1, and numbers other than 0 and 2 fall back to small.
int GfxFontIndex(int font) { return font == 0 ? TkSettingsFont() - 1 : (font == 2 ? 1 : 0); }

const TFont& GfxGetFont(int font) { return GfxFontIndex(font) == 1 ? k_fontLarge : k_fontSmall; }

const uint8_t* GfxGlyphFromPage(const TGlyphPage* page, int low) {
    if (!page) return nullptr;
    int n = page->bitsPerEntry;
    int bit = (low & 0xFF) * n;
    const uint8_t* p = page->index + bit / 8;
    // An entry can start at any bit and run over a byte border, so three bytes are read at once;
    // the index must stay readable two bytes past an entry's first. With 10 bits per entry, low =
    // 3 starts at bit 30: byte 3, shift 6.
    uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
    uint32_t entry = (v >> (bit % 8)) & ((1u << n) - 1);
    // Entries are offsets plus one, which frees 0 to mean no glyph.
    return entry == 0 ? nullptr : page->glyphs + entry - 1;
}

const uint8_t* GfxGetGlyph(char16_t c, int font) {
    const uint8_t* own = GfxGlyphFromPage(GfxGetFont(font).pages[c >> 8], c & 0xFF);
    if (own) return own;
    // The font's own glyph wins; the CJK font of the same size is asked only when there is none.
    const TFont& cjk = GfxFontIndex(font) == 1 ? k_fontLargeCjk : k_fontSmallCjk;
    return GfxGlyphFromPage(cjk.pages[c >> 8], c & 0xFF);
}

TGlyphRangeList* GfxListGlyphRanges(int font) {
    const TCharBlock* found[512];
    uint32_t n = 0;
    for (int i = 0; i < k_charBlockCount && n < 512; ++i) {
        const TCharBlock& b = k_charBlocks[i];
        // The end is exclusive, and a block reaching U+FFFF would need 0x10000, which is stored as
        // 0.
        uint32_t end = b.end == 0 ? 0x10000 : b.end;
        for (uint32_t c = b.first; c < end; ++c) {
            if (GfxGetGlyph(static_cast<char16_t>(c), font)) {
                found[n++] = &b;
                break;
            }
        }
    }
    // The struct already has room for one pointer, so n blocks need n - 1 more. The caller frees
    // the list with free.
    auto* list = static_cast<TGlyphRangeList*>(
        std::malloc(sizeof(TGlyphRangeList) + sizeof(TCharBlock*) * (n > 0 ? n - 1 : 0)));
    if (!list) return nullptr;
    list->count = n;
    std::copy(found, found + n, list->blocks);
    return list;
}

uint32_t GfxLastGlyph(int font) {
    // c is an int because an unsigned 16-bit counter would wrap past 0 and never end the loop.
    for (int c = 0xFFFF; c >= 0; --c) {
        if (GfxGetGlyph(static_cast<char16_t>(c), font)) return static_cast<uint32_t>(c);
    }
    return 0;
}

int GfxMeasureText(const char16_t* text, int* advance, int* tallest, int font, int widthLimit,
                   int most) {
    int n = 0, adv = 0, tall = 0;
    for (; text && text[n] && (most == 127 || n < most); ++n) {
        const uint8_t* g = GfxGetGlyph(text[n], font);
        // A character without a glyph is still counted in n, so the result stays an index into the
        // text.
        if (!g) continue;
        TGlyphInfo gi = GlyphInfo(g);
        // Tests where the ink would end, not the advance. The last character may therefore push
        // the returned advance past the limit.
        if (gi.width + gi.xOffset - 2 + adv > widthLimit) break;
        adv += gi.advance;
        tall = std::max(tall, gi.height);
    }
    if (advance) *advance = adv;
    if (tallest) *tallest = tall;
    return n;
}

int GfxFitText(const char16_t* text, int* advance, int font, int widthLimit, int most) {
    int n = 0, adv = 0;
    for (; text && text[n] && (most == 127 || n < most); ++n) {
        const uint8_t* g = GfxGetGlyph(text[n], font);
        if (!g) continue;
        int a = GlyphInfo(g).advance;
        // Unlike GfxMeasureText, the whole advance must fit, trailing gap included.
        if (adv + a > widthLimit) break;
        adv += a;
    }
    if (advance) *advance = adv;
    return n;
}

uint32_t GfxBuildTextFormat(int font, int width, int ellipsis, int textLevel2, int fill,
                            int backLevel2, int noMargin, int cutLast, int centre, int right,
                            int most, int anchor, int underline, int strike) {
    // Only the low byte of a switch counts, so 0x100 is off.
    auto on = [](int v) { return (v & 0xFF) != 0; };
    if (most >= 128) most = 127;
    uint32_t f = static_cast<uint32_t>(width) & k_fmtWidthMask;
    f |= FmtFont(font) | FmtTextLevel((textLevel2 & 6) >> 1) | FmtBackLevel((backLevel2 & 6) >> 1);
    f |= FmtMost(most);
    if (on(ellipsis)) f |= k_fmtEllipsis;
    if (on(fill)) f |= k_fmtFill;
    if (on(noMargin)) f |= k_fmtNoMargin;
    if (on(cutLast)) f |= k_fmtCutLast;
    if (on(centre)) f |= k_fmtCentre;
    if (on(right)) f |= k_fmtRight;
    if (on(anchor)) f |= k_fmtAnchor;
    if (on(underline)) f |= k_fmtUnderline;
    if (on(strike)) f |= k_fmtStrike;
    return f;
}

uint32_t GfxPackTextFormat(uint32_t base, int width, int textLevel2, int backLevel2, int most) {
    if (most >= 128) most = 127;
    // The XOR flips the cut-last bit of base. The masked fields must be cleared first, or the new
    // values would mix with the old; font, alignment and the other flags carry over.
    uint32_t f = (base ^ k_fmtCutLast) &
                 ~(k_fmtWidthMask | FmtTextLevel(3) | FmtBackLevel(3) | FmtMost(127));
    return f | (static_cast<uint32_t>(width) & k_fmtWidthMask) |
           FmtTextLevel((textLevel2 & 6) >> 1) | FmtBackLevel((backLevel2 & 6) >> 1) |
           FmtMost(most);
}

int Cbitmap::DrawGlyph(const uint8_t* glyph, int x, int y, uint32_t format) {
    TGlyphInfo g = GlyphInfo(glyph);
    // y is the baseline. The stored offsets are biased by 2 and 4, so a glyph can reach left of
    // the pen or below the baseline without negative numbers.
    int left = x + g.xOffset - 2, top = y + 4 - g.yOffset - g.height;
    int drawnW = std::min(static_cast<int>(format & k_fmtWidthMask), g.width);
    int grey = LevelGrey((format >> 10) & 3);
    if (drawnW > 0 && g.height > 0) {
        int ox = 0, oy = 0;
        // Starting from (0, 0), ox and oy become this bitmap's position in the root, whose
        // coordinates the visible rectangles use.
        ToRootCoords(ox, oy);
        ForEachVisible(left, top, left + drawnW - 1, top + g.height - 1,
                       [&](int a, int b, int c, int d, Cbitmap* root) {
                           for (int ry = b; ry <= d; ++ry) {
                               int j = ry - (top + oy);
                               uint8_t* row = RowOf(root, ry);
                               for (int rx = a; rx <= c; ++rx) {
                                   // Rows follow each other without padding, highest bit first, so
                                   // the step is the full g.width even when drawnW is cut. With
                                   // width 7, row 1 and column 2 give bit 9: byte 1, shift 6.
                                   int bit = j * g.width + (rx - (left + ox));
                                   if ((g.image[bit >> 3] >> (7 - (bit & 7))) & 1)
                                       PutGrey(row, rx, grey);
                               }
                           }
                       });
    }
    // The advance is returned in full even if the glyph was clipped or hidden, so the pen keeps
    // its course.
    return x + g.advance;
}

namespace {
TTextDrawObserver s_textObserver = nullptr;
void* s_textObserverUser = nullptr;
}  // namespace

void GfxSetTextDrawObserver(TTextDrawObserver observer, void* user) {
    s_textObserver = observer;
    s_textObserverUser = user;
}

void GfxReportTextDrawn(Cbitmap* where, const char16_t* text, int length, int x, int y) {
    if (!s_textObserver || !where || length <= 0) return;
    // x and y are converted in place, so the observer receives root coordinates.
    Cbitmap* root = where->ToRootCoords(x, y);
    s_textObserver(text, length, x, y, root, s_textObserverUser);
}

int Cbitmap::DrawText(const TDrawText& t) {
    const uint32_t f = t.format;
    const int font = (f >> 17) & 3;
    const TFont& fnt = GfxGetFont(font);
    const bool anchor = f & k_fmtAnchor;
    int boxW = f & k_fmtWidthMask;
    // All nine bits set stand for the rest of the bitmap's width from t.x.
    if (boxW == 0x1FF) boxW = m_width - t.x;
    const int rightLimit = t.x + boxW;
    const char16_t* text = t.text ? t.text : u"";
    const int len = TextLength(text);

    // Anchored text has no box to test yet, and a sink wants the text even when it is covered.
    if (!anchor && !t.sink) {
        bool visible = false;
        ForEachVisible(t.x, t.y, t.x + boxW - 1, t.y + fnt.lineHeight - 1,
                       [&](int, int, int, int, Cbitmap*) { visible = true; });
        if (!visible) {
            int adv = 0;
            GfxMeasureText(text, &adv, nullptr, font, 1 << 30, 127);
            return t.x + adv;
        }
    }

    // Fitting.
    int most = (f >> 21) & 127;
    int taken = 0, textW = 0;
    bool ellipsis = false;
    if (most != 0) {
        for (int i = 0; i < len && (most == 127 || i < most); ++i) {
            const uint8_t* g = GfxGetGlyph(text[i], font);
            if (!g) {
                // Taken but without width, so that the characters after it are still reached.
                taken = i + 1;
                continue;
            }
            TGlyphInfo gi = GlyphInfo(g);
            if (!anchor && gi.width + gi.xOffset - 2 + textW > boxW) {
                if (f & k_fmtCutLast) {
                    // The overflowing character is taken too, and DrawGlyph clips it at the box
                    // edge; the text width is then exactly the box.
                    taken = i + 1;
                    textW = boxW;
                } else if (f & k_fmtEllipsis) {
                    int ellW = GlyphInfo(GfxGetGlyph(k_ellipsis, font)).width;
                    // Drops characters until the ellipsis image fits. With A 8 wide and the image
                    // 5, a box of 14 keeps the A (9 >= 8) and a box of 12 drops it (7 < 8).
                    while (taken > 0 && boxW - ellW < textW) {
                        --taken;
                        const uint8_t* pg = GfxGetGlyph(text[taken], font);
                        if (pg) textW -= GlyphInfo(pg).advance;
                    }
                    textW += ellW;
                    ellipsis = true;
                }
                break;
            }
            textW += gi.advance;
            taken = i + 1;
        }
    }

    int pen = t.x;
    const int m = (f & k_fmtNoMargin) ? 0 : 1;
    const int textGrey = LevelGrey((f >> 10) & 3);
    if (anchor) {
        // x is the text's left end, its middle or its right end, so the pen steps back by nothing,
        // half or all of the width.
        if (f & k_fmtCentre)
            pen -= textW / 2;
        else if (f & k_fmtRight)
            pen -= textW;
        if ((f & k_fmtFill) && !t.sink) {
            DrawRect(pen - m, t.y - m, textW + 2 * m, fnt.lineHeight + m, LevelGrey((f >> 14) & 3),
                     LevelGrey((f >> 14) & 3));
        }
    } else {
        // The fill comes before lines and glyphs, which it would otherwise paint over. The margin
        // adds a column on both sides but a row only above.
        if ((f & k_fmtFill) && !t.sink) {
            int bw = (f & k_fmtFullBox) ? boxW : textW;
            DrawRect(t.x - m, t.y - m, bw + 2 * m, fnt.lineHeight + m, LevelGrey((f >> 14) & 3),
                     LevelGrey((f >> 14) & 3));
        }
        if (f & k_fmtCentre)
            pen += (boxW - textW) / 2;
        else if (f & k_fmtRight)
            pen += boxW - textW;
    }
    if (!t.sink) {
        if (f & k_fmtUnderline) DrawHLine(pen, pen + textW, t.y + fnt.baseline, textGrey);
        if (f & k_fmtStrike) DrawHLine(pen, pen + textW, t.y + fnt.lineHeight / 2, textGrey);
    }

    const int baseY = t.y + fnt.baseline;
    const int startPen = pen;
    std::u16string observed;
    const bool observe = s_textObserver && !t.sink;
    auto drawOne = [&](char16_t c) {
        const uint8_t* g = GfxGetGlyph(c, font);
        if (!g) return true;
        // 512 stands for no limit, and becomes 0x1FF in the glyph's width field.
        int left = anchor ? 512 : rightLimit - pen;
        if (left <= 0) return false;
        if (t.sink) {
            t.sink->AppendChar(c);
            // The pen moves for a sink as well, so collected text ends at the same box edge as
            // drawn text.
            pen += GlyphInfo(g).advance;
        } else {
            // Replaces the box width by the columns left to the edge, which makes DrawGlyph clip
            // the last glyph.
            uint32_t gf = (f & ~k_fmtWidthMask) | static_cast<uint32_t>(left >= 512 ? 0x1FF : left);
            pen = DrawGlyph(g, pen, baseY, gf);
            if (observe) observed.push_back(c);
        }
        return true;
    };
    for (int i = 0; i < taken; ++i) {
        if (!drawOne(text[i])) break;
    }
    if (ellipsis) drawOne(k_ellipsis);
    // One report covers the whole run, ellipsis included, at the starting pen and the line's top
    // row.
    if (observe && !observed.empty()) {
        int rx = startPen, ry = t.y;
        Cbitmap* root = ToRootCoords(rx, ry);
        s_textObserver(observed.c_str(), static_cast<int>(observed.size()), rx, ry, root,
                       s_textObserverUser);
    }
    // Boxed text never reports a pen beyond its box, even when the last advance passes the edge.
    return anchor ? pen : std::min(pen, rightLimit);
}
