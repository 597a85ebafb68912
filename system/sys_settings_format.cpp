// Fitting a decimal's text to a pixel width by a binary search over the
// digit budget (16, 8, 4, 2, 1): at most six formatting passes.

#include "system/sys_settings_format.h"

#include <algorithm>

#include "decimal/dec_core.h"
#include "decimal/dec_text.h"
#include "system/sys_settings.h"
#include "platform/sys_texts.h"

namespace {

// Turns a decimal into text for a box of limited pixel width. Both SysFormatNumber entry points
// build a character word, flags and layout extras, then hand over to SysFormatNumberFit, which
// deals with NaN and infinities itself and searches digit budgets for the rest. Each trial
// overwrites the caller's buffer and is judged by the registered measure, shared by all calls.
constexpr std::uint32_t k_charWordBase = 0x20450000;  // exponent 'E', prefix ' '
constexpr std::uint32_t k_fitFlags = 0x278;
constexpr std::uint32_t k_exFlags = 0x178;
constexpr std::uint32_t k_textUndefined = 1055;
constexpr std::uint32_t k_textUndef = 1056;
constexpr unsigned k_maxBudget = 15;

TTextWidthMeasure s_measure = nullptr;

bool Fits(const char16_t* text, int width, int font) {
    return s_measure == nullptr || s_measure(text, font) <= width;
}

void CopyText(const char16_t* text, char16_t* buffer, std::size_t size) {
    std::size_t n = 0;
    // Stops one unit short of size to leave room for the terminator; null text gives an empty
    // string.
    for (; text != nullptr && text[n] != 0 && n + 1 < size; ++n) buffer[n] = text[n];
    buffer[n] = 0;
}

// Formats with a digit budget; false (buffer emptied) when it cannot be laid out.
bool FormatWithBudget(const TDecimal& value, unsigned budget, char16_t* buffer, std::size_t size,
                      std::uint32_t chars, std::uint32_t flags, std::uint32_t extra) {
    // The search can try budgets 16 to 31; they all format as 15.
    const unsigned c = std::min(budget, k_maxBudget);
    // The budget fills both low bytes, so 15 gives 0x0F0F, and extra must stay above them.
    const std::uint32_t layout = c + c * 256 + extra;
    if (DecFormatW(value, buffer, size, chars, layout, flags) != nullptr) return true;
    buffer[0] = 0;
    return false;
}

}  // namespace

void SysSetTextWidthMeasure(TTextWidthMeasure measure) { s_measure = measure; }

char16_t* SysFormatNumberFit(std::uint32_t widthAndFont, const TDecimal& value, char16_t* buffer,
                             std::size_t size, std::uint32_t chars, std::uint32_t flags,
                             std::uint32_t extra) {
    const int width = static_cast<int>(widthAndFont & 0xFF);
    const int font = static_cast<int>((widthAndFont >> 8) & 3);
    if (value.m_kind == k_decKindNaN) {
        const char16_t* undefined = SysGetString(k_textUndefined);
        CopyText(Fits(undefined, width, font) ? undefined : SysGetString(k_textUndef), buffer,
                 size);
        return buffer;
    }
    // Infinities are copied without being measured, so they ignore the box width.
    if (value.m_kind == k_decKindNegInf || value.m_kind == k_decKindPosInf) {
        CopyText(value.m_kind == k_decKindNegInf ? u"\u2212\u221E" : u"+\u221E", buffer, size);
        return buffer;
    }
    flags &= ~0x18u;
    unsigned best = 0;
    // Assumes a smaller budget never gives wider text. If 6 is the largest that fits, 16 and 8
    // fail, 4 and 6 pass, 7 fails, leaving 6.
    for (unsigned step = 16; step != 0; step /= 2) {
        const unsigned tried = best + step;
        if (FormatWithBudget(value, tried, buffer, size, chars, flags, extra) &&
            Fits(buffer, width, font)) {
            best = tried;
        }
    }
    // The buffer may still hold a failed trial, so the winner is formatted again. If none passed,
    // budget 0 is used and its text may exceed the width or be empty.
    FormatWithBudget(value, best, buffer, size, chars, flags, extra);
    return buffer;
}

char16_t* SysFormatNumber(const TDecimal& value, char16_t* buffer, std::size_t size,
                          std::uint32_t widthAndFont) {
    return SysFormatNumberFit(widthAndFont, value, buffer, size,
                              k_charWordBase + SysDecimalSeparator(), k_fitFlags, 0);
}

char16_t* SysFormatNumberEx(const TDecimal& value, char16_t* buffer, std::size_t size,
                            std::uint32_t format, std::uint32_t widthAndFont) {
    const char16_t point = SysDecimalSeparator();
    std::uint32_t chars = k_charWordBase + point;
    // With '.' as the point, ',' goes into bits 8-15, giving 0x20452C2E.
    if ((format & 0x8) != 0) chars += static_cast<std::uint32_t>(point == u',' ? u'.' : u',') << 8;
    const std::uint32_t flags = (format & 0x3) + k_exFlags;
    const std::uint32_t extra = ((format >> 4) & 0xF) << 16;
    return SysFormatNumberFit(widthAndFont, value, buffer, size, chars, flags, extra);
}
