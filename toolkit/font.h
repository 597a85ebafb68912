// The two built-in bitmap fonts and text measuring, fitting, wrapping and
// drawing. Font 1 is small (12-pixel lines), 2 large (16); 0 means the font
// chosen in the settings.
#pragma once

#include <cstdint>

#include "toolkit/text_builder.h"

class Cbitmap;

struct TGlyphPage {
    const uint8_t* glyphs;  // glyph data; index entry e points at byte e - 1
    uint8_t bitsPerEntry;
    uint8_t index[32 * 17 + 2];  // 256 entries, LSB first, padded for 3-byte reads
};

struct TFont {
    uint8_t lineHeight;
    uint8_t baseline;
    uint8_t metric2;
    uint8_t cellHeight;  // the character palette's cell
    int8_t metric4;
    int8_t metric5;
    const TGlyphPage* pages[256];
};

// One entry of the character-block table.
struct TCharBlock {
    uint16_t first;
    uint16_t end;  // excluded; 0 stands for 0x10000
    uint32_t nameId;
};
extern const TCharBlock k_charBlocks[];
extern const int k_charBlockCount;

// Glyph header fields.
struct TGlyphInfo {
    int width, height, xOffset, yOffset, advance;
    const uint8_t* image;
};
TGlyphInfo GlyphInfo(const uint8_t* glyph);

// The built-in font records (font_data.cpp).
extern const TFont k_fontSmall;
extern const TFont k_fontLarge;
// Their Chinese supplements (font_cjk_data.cpp, converted at build time): the
// glyph lookup takes a character from the supplement when the font itself
// has no glyph for it. Same line height and baseline as the font.
extern const TFont k_fontSmallCjk;
extern const TFont k_fontLargeCjk;

int GfxFontIndex(int font);
const TFont& GfxGetFont(int font);
const uint8_t* GfxGlyphFromPage(const TGlyphPage* page, int low);
const uint8_t* GfxGetGlyph(char16_t c, int font);
// A malloc'ed block: a 32-bit count then that many pointers to the blocks
// that hold a glyph of the font, in table order; the caller frees it.
struct TGlyphRangeList {
    uint32_t count;
    const TCharBlock* blocks[1];  // `count` entries
};
TGlyphRangeList* GfxListGlyphRanges(int font);
uint32_t GfxLastGlyph(int font);

int GfxMeasureText(const char16_t* text, int* advance, int* tallest, int font, int widthLimit,
                   int most);
int GfxFitText(const char16_t* text, int* advance, int font, int widthLimit, int most);

struct TWrappedLine {
    int32_t start;
    int32_t length;
};
inline constexpr int k_maxWrappedLines = 65536;
// Lines of `text` that fit `width`. With `lines` given, `count` holds its
// capacity on entry; with `lines` null an array is allocated with malloc and
// returned through `allocated`. Returns the widest line's width.
int GfxWrapText(Cbitmap* window, const char16_t* text, TWrappedLine* lines, int& count, int width,
                int font, TWrappedLine** allocated = nullptr);

// Format word bits.
enum : uint32_t {
    k_fmtWidthMask = 0x1FF,
    k_fmtEllipsis = 1u << 9,
    k_fmtUnderline = 1u << 12,
    k_fmtFill = 1u << 13,
    k_fmtStrike = 1u << 16,
    k_fmtCentre = 1u << 19,
    k_fmtRight = 1u << 20,
    k_fmtCutLast = 1u << 28,
    k_fmtNoMargin = 1u << 29,
    k_fmtAnchor = 1u << 30,
    k_fmtFullBox = 1u << 31,
};
inline constexpr uint32_t FmtTextLevel(int level) { return static_cast<uint32_t>(level & 3) << 10; }
inline constexpr uint32_t FmtBackLevel(int level) { return static_cast<uint32_t>(level & 3) << 14; }
inline constexpr uint32_t FmtFont(int font) { return static_cast<uint32_t>(font & 3) << 17; }
inline constexpr uint32_t FmtMost(int most) { return static_cast<uint32_t>(most & 127) << 21; }

uint32_t GfxBuildTextFormat(int font, int width, int ellipsis, int textLevel2, int fill,
                            int backLevel2, int noMargin, int cutLast, int centre, int right,
                            int most, int anchor, int underline, int strike);
uint32_t GfxPackTextFormat(uint32_t base, int width, int textLevel2, int backLevel2, int most);

struct TDrawText {
    const char16_t* text = nullptr;
    int x = 0;
    int y = 0;
    uint32_t format = 0;
    TTextBuilder* sink = nullptr;
};

// Every text that DrawText puts on pixels is reported to the observer while one is set
// (screen runners list what a repaint drew): the characters drawn, and the position of the
// text's top left corner in its root's coordinates. One observer at a time; null removes it.
using TTextDrawObserver = void (*)(const char16_t* text, int length, int x, int y, Cbitmap* root,
                                   void* user);
void GfxSetTextDrawObserver(TTextDrawObserver observer, void* user);
// Tells the observer of a text drawn glyph by glyph, as one piece at (x, y) of `where`.
void GfxReportTextDrawn(Cbitmap* where, const char16_t* text, int length, int x, int y);

void GfxDrawLabel(Cbitmap* bitmap, int x, int y, int w, int h, const char16_t* text,
                  uint32_t labelFlags, int font);

// Icon callback of caption bars: (out image, index, width) -> -1 when done,
// else (icon width << 16) | icon x.
using TCaptionIconFn = int32_t (*)(Cbitmap** image, int index, int width);
void GfxDrawCaptionBox(Cbitmap* window, int x, int y, int width, const char16_t* text,
                       TCaptionIconFn icon);
void GfxDrawCaptionById(Cbitmap* window, int x, int y, int width, uint32_t id, TCaptionIconFn icon);
void GfxDrawTitleBar(Cbitmap* window, uint32_t id, TCaptionIconFn icon);
