// Word wrapping, labels and caption bars.
#include <algorithm>
#include <cstdlib>

#include "toolkit/bitmap.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_links.h"

namespace {

// Breaks text into line records and draws the labels and captions of the toolkit. GfxWrapText
// walks the text once, using WordEnd to find where each word stops and LineSink to store a start
// and length per line. The drawing functions pack font, width limit, text level and cut style into
// one format word for DrawText. Title bars go through the caption by id, which looks up the
// string, to the caption box, which does the drawing.
int WordEnd(const char16_t* text, int pos) {
    while (text[pos] > 0x20) ++pos;
    return pos;
}

// Holds the records of GfxWrapText: the caller's array, or one that grows
// by 64 lines.
struct LineSink {
    TWrappedLine* lines;
    int capacity;
    bool owned;
    int count = 0;
    // False means full or out of memory and ends the wrapping loop. A caller's array is never
    // grown; an owned one starts at null and goes 0, 64, 128 until it reaches k_maxWrappedLines.
    bool Add(TWrappedLine l) {
        if (count == capacity) {
            if (!owned || capacity >= k_maxWrappedLines) return false;
            auto* grown = static_cast<TWrappedLine*>(
                std::realloc(lines, sizeof(TWrappedLine) * (capacity + 64)));
            // A failed realloc leaves the old block alone, so the records gathered so far stay
            // usable.
            if (!grown) return false;
            lines = grown;
            capacity += 64;
        }
        lines[count++] = l;
        return true;
    }
};

}  // namespace

// With a caller's array, count is its capacity on entry; on return it is the number of records. A
// record is added before the end test, so a text that fits the array closes with an empty one:
// "ab" on one line gives {0,2} and {2,0}. Returns the widest line.
int GfxWrapText(Cbitmap*, const char16_t* text, TWrappedLine* lines, int& count, int width,
                int font, TWrappedLine** allocated) {
    if (!text) text = u"";
    LineSink sink{lines, lines ? count : 0, lines == nullptr};
    int pos = 0, widest = 0;
    for (;;) {
        if (!sink.Add(TWrappedLine{pos, 0})) break;
        // Taken after Add, which may move the array.
        TWrappedLine& line = sink.lines[sink.count - 1];
        if (!text[pos]) break;
        int wordEnd = WordEnd(text, pos);
        int lineW = 0;
        int fit = GfxMeasureText(text + pos, &lineW, nullptr, font, width, wordEnd - pos);
        // A line always takes at least one character, so the walk moves on.
        if (fit == 0 && wordEnd > pos) fit = 1;
        int end = pos + fit;
        // More words may join only if the first one fitted whole. Otherwise the line is cut inside
        // the word and the next line starts with the rest.
        if (end == wordEnd) {
            while (text[end]) {
                if (text[end] == u'\n') {
                    ++end;
                    break;
                }
                int runEnd = end;
                while (text[runEnd] && text[runEnd] <= 0x20 && text[runEnd] != u'\n') ++runEnd;
                int runW = 0;
                GfxMeasureText(text + end, &runW, nullptr, font, 1 << 30, runEnd - end);
                int nextEnd = WordEnd(text, runEnd);
                int wordW = 0;
                int n = GfxMeasureText(text + runEnd, &wordW, nullptr, font, width - lineW,
                                       nextEnd - runEnd);
                // The blanks before a word that doesn't fit stay on this line, so the next one
                // starts at the word itself.
                if (n != nextEnd - runEnd) {
                    end = runEnd;
                    break;
                }
                lineW += runW + wordW;
                end = nextEnd;
                if (!text[end]) break;
                if (text[end] == u'\n') continue;
            }
        }
        int length = end - pos;
        // For "ab\ncd" the first record is {0,2}, yet the next starts at 3.
        if (end > pos && text[end - 1] == u'\n') --length;  // the newline belongs to no line
        line.length = length;
        widest = std::max(widest, lineW);
        pos = end;
    }
    count = sink.count;
    if (sink.owned) {
        if (count == 0) {
            std::free(sink.lines);
            sink.lines = nullptr;
        } else {
            auto* shrunk = static_cast<TWrappedLine*>(std::realloc(sink.lines, sizeof(TWrappedLine) * count));
            if (shrunk) sink.lines = shrunk;
        }
        // Whoever passes `allocated` owns the array and must release it with free(). Without it
        // only the count and the width come back.
        if (allocated) {
            *allocated = sink.lines;
        } else {
            std::free(sink.lines);
        }
    }
    return widest;
}

// Flag 0x800 leaves the ground unpainted, 0x1000 swaps to level 0 text on ground 7, and 0x200
// centres in both directions.
void GfxDrawLabel(Cbitmap* bitmap, int x, int y, int w, int h, const char16_t* text,
                  uint32_t flags, int font) {
    bool inverted = flags & 0x1000;
    if (!(flags & 0x800)) bitmap->DrawRect(x, y, w, h, inverted ? 7 : 0, inverted ? 7 : 0);
    uint32_t f = FmtFont(font) | (static_cast<uint32_t>(w) & k_fmtWidthMask) | k_fmtEllipsis |
                 FmtMost(127) | FmtTextLevel(inverted ? 0 : 3);
    int lh = GfxGetFont(font).lineHeight;
    if (flags & 0x200) {
        f |= k_fmtCentre;
        // A font taller than the box stays at the top edge.
        if (lh < h) y += (h - lh) / 2;
    }
    bitmap->DrawText(TDrawText{text, x, y, f, nullptr});
}

void GfxDrawCaptionBox(Cbitmap* window, int x, int y, int width, const char16_t* text,
                       TCaptionIconFn icon) {
    int textW = 0, tallest = 0;
    int box = width * 110 / 128;
    GfxMeasureText(text, &textW, &tallest, 1, box, 127);
    // Side strips: with width 256 and text 100 wide, s is 76 and the middle is 104, the text plus
    // 2 pixels on either side.
    int s = (width - textW - 4) / 2;
    window->FillGrey4(x, y, s, 16);
    window->FillGrey4(x + width - s, y, s, 16);
    window->DrawRect(x + s, y, width - 2 * s, 16, 0, 0);
    uint32_t f = FmtFont(1) | (static_cast<uint32_t>(box) & k_fmtWidthMask) | FmtTextLevel(3) |
                 k_fmtCutLast | FmtMost(127);
    window->DrawText(TDrawText{text, x + s + 2, y + (16 - tallest) / 2, f, nullptr});
    if (!icon) return;
    // The icon function is asked with rising i until it returns -1. A null image skips that turn,
    // and the low 16 bits of the result are the x offset.
    for (int i = 0;; ++i) {
        Cbitmap* image = nullptr;
        int32_t r = icon(&image, i, width);
        if (r == -1) break;
        if (!image) continue;
        int ix = r & 0xFFFF;
        int ih = image->Height();
        if (ih <= 16) {
            window->DrawBitmap(x + ix, y + (16 - ih) / 2, image, -1);
        } else {
            // Tall images show their middle 16 rows: height 20 starts at row 2.
            window->Blit(x + ix, y, image->Width(), 16, image, 0, (ih - 16) / 2, image->Width(), 16, -1);
        }
    }
}

void GfxDrawCaptionById(Cbitmap* window, int x, int y, int width, uint32_t id, TCaptionIconFn icon) {
    GfxDrawCaptionBox(window, x, y, width, TkString(id), icon);
}

void GfxDrawTitleBar(Cbitmap* window, uint32_t id, TCaptionIconFn icon) {
    GfxDrawCaptionById(window, 0, 0, window->Width(), id, icon);
}
