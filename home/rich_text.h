// The editor's rich-text tokens: format tokens (ESC codes GS) and picture
// tokens (ESC I codes, space, height,width GS, then the pixels), read with
// every token bounded by the text that holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr char16_t k_richEsc = 27;
inline constexpr char16_t k_richGs = 29;

// What a run of format tokens sets; a run not directly after another token
// starts from the default (settings' font, black on white, left, no list).
struct TRichFormat {
    int8_t font = 0;        // F: 0 the settings' font, 1 small, 2 large
    int8_t colour = 0;      // C: 0 black, 1 dark grey, 2 light grey, 3 white
    int8_t background = 3;  // D
    bool underline = false, strike = false, super = false, sub = false;
    int8_t align = 0;  // A: 0 left, 1 centred, 2 right
    int8_t list = 0;   // L: list level (indent 8 x n + 10)
    bool operator==(const TRichFormat&) const = default;
    // The font its characters are drawn in: super- and subscript force the small one.
    int DrawFont() const { return super || sub ? 1 : font; }
};

// One token at text[i] == ESC, read no further than text[n].
struct TRichToken {
    std::size_t length = 0;  // units, pixels included; never past n
    bool picture = false;
    bool whole = false;  // ends with its GS (and, for a picture, all its pixels) within n
    // Pictures only.
    int height = 0, width = 0, align = 0;
    std::size_t dataStart = 0;  // index of the first pixel unit
};

TRichToken RichReadToken(const char16_t* text, std::size_t i, std::size_t n);
// Pixel units of a picture of that size (its rows and the two units after them).
std::size_t RichPictureUnits(int64_t height, int64_t width);
// The grey (0-7) of pixel (x, y) of a picture whose pixel units start at `data`.
int RichPictureGrey(const char16_t* data, int width, int x, int y);

// Applies the codes of the token text[i .. i + length) to `format`.
void RichApplyCodes(const char16_t* text, std::size_t i, std::size_t length, TRichFormat& format);
// A format token that sets `format` (ESC GS for the default); with lineCodes
// false the alignment and list codes are left out.
std::u16string RichBuildToken(const TRichFormat& format, bool lineCodes);
// The format in effect at index `at` of text[0 .. n).
TRichFormat RichFormatAt(const char16_t* text, std::size_t n, std::size_t at);

// True when every token of text[0 .. n) is whole and holds only known codes
// (a pasted text that is not is taken without its tokens).
bool RichWellFormed(const char16_t* text, std::size_t n);
// Whether text[0 .. n) holds a token.
bool RichHasTokens(const char16_t* text, std::size_t n);

// The length in units of a text up to its terminator, each picture counted
// with its pixels (which may hold zero units), looking at no more than
// maxUnits units: maxUnits when the text does not end within them.
std::size_t EditMeasureRichText(const char16_t* text, std::size_t maxUnits);
// Copies the characters the settings' font can draw and the line feeds of
// text[0 .. units) into buffer (which must hold units + 1 units), skipping
// tokens and pictures, until `count` characters were read, and terminates
// it; returns the units written. Without a buffer it only counts.
std::size_t EditStripTokens(const char16_t* text, std::size_t units, std::size_t count,
                            char16_t* buffer);
std::u16string EditStripTokens(const char16_t* text, std::size_t units);
// The index after the picture item (token, pixels and the two units) at
// text[i], bounded by n; i itself when no picture starts there.
std::size_t EditSkipImageToken(const char16_t* text, std::size_t i, std::size_t n);

// Registers the rich-text measure and strip with the clipboard (start-up).
void EditInstallRichTextOps();
