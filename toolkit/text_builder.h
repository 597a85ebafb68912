// TTextBuilder: the toolkit's bounded text sink. Two jobs share it: the copy text the drawing
// routines collect instead of pixels (Init on any buffer), and the plot captions, assembled
// in the 50-character buffer their caption window owns (the window constructor), cutting
// whatever does not fit. (The language's printer has its own growable TObjTextBuilder.)
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

class Cwindow;

// A caption holds at most this many characters (102 bytes with the terminator).
inline constexpr int k_captionChars = 50;

struct TTextBuilder {
    int room = 0;  // characters left; never below 0
    char16_t* start = nullptr;
    char16_t* cursor = nullptr;

    TTextBuilder() = default;
    // The caption of `window`: its owned 102-byte buffer (allocated when it has none), empty.
    explicit TTextBuilder(Cwindow* window);

    void Init(char16_t* buffer, int size) {
        start = cursor = buffer;
        room = size > 0 ? size - 1 : 0;
        if (size > 0) buffer[0] = 0;
    }
    void AppendChar(char16_t c) {
        if (room <= 0) return;
        *cursor++ = c;
        *cursor = 0;
        --room;
    }
    void Append(const char16_t* text) {
        for (; text && *text; ++text) AppendChar(*text);
    }
    // At most n characters of the text (null: nothing).
    void AppendN(const char16_t* text, int n);
    // At most n characters (and the room): the last one kept is written as itself when it is
    // the text's last character, as "…" when more follow.
    void AppendEllipsized(const char16_t* text, int n);
    // The next field of a list separated by "◇"; the list position moves past its separator.
    void AppendField(const char16_t** list);
    void AppendUInt(uint32_t n);
    void AppendInt(int32_t n);
    // The value as the settings show numbers, in at most 255 pixels of the settings' font.
    void AppendReal(const TDecimal& value);
    void AppendPair(int32_t a, int32_t b);     // a,b
    void AppendPoint(const TDecimal& x, const TDecimal& y);  // 〈x,y〉
    // Four consecutive decimals a…b×c…d (a plot range).
    void AppendRange(const TDecimal* values);
};

// The number formatter of the settings (registered by the system): the decimal into the
// buffer, fitted to the width (low byte) and font (bits 8-9); returns the buffer.
using TGfxNumberFormatter = char16_t* (*)(const TDecimal& value, char16_t* buffer, int size,
                                          uint32_t widthAndFont);
void GfxSetNumberFormatter(TGfxNumberFormatter formatter);
char16_t* GfxFormatReal(char16_t* buffer, int size, const TDecimal& value, uint32_t widthAndFont);
