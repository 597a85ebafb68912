// Numbers shown in a box of a given pixel width: the largest digit budget
// whose text fits, with the settings' separators. The text width comes from
// the fonts, which live above the system core and register their measure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decimal/dec_types.h"

// Width in pixels of a text in font 1 or 2 (0: the settings' font).
using TTextWidthMeasure = int (*)(const char16_t* text, int font);
void SysSetTextWidthMeasure(TTextWidthMeasure measure);

// `widthAndFont`: the width in pixels in the low byte, the font in bits 8-9.
// `chars` and `flags` are the decimal formatter's character word and flags,
// `extra` its layout word's mode-digits byte (already shifted). NaN shows as
// text 1055 "undefined" or, when that is wider than the box, text 1056
// "undef"; infinities as "−∞" and "+∞". Without a registered measure every
// text counts as fitting. Returns buffer (always terminated; size >= 16).
char16_t* SysFormatNumberFit(std::uint32_t widthAndFont, const TDecimal& value, char16_t* buffer,
                             std::size_t size, std::uint32_t chars, std::uint32_t flags,
                             std::uint32_t extra);

// SysFormatNumberFit with the settings' decimal separator, flags 0x278.
char16_t* SysFormatNumber(const TDecimal& value, char16_t* buffer, std::size_t size,
                          std::uint32_t widthAndFont);

// `format`: bits 0-1 the mode, bit 3 digit groups with the other separator,
// bits 4-7 the mode digits.
char16_t* SysFormatNumberEx(const TDecimal& value, char16_t* buffer, std::size_t size,
                            std::uint32_t format, std::uint32_t widthAndFont);
