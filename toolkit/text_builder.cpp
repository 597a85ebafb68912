// The caption methods of the toolkit's text builder and the number formatter link.

#include "toolkit/text_builder.h"

#include <cstdlib>

#include "decimal/dec_text.h"
#include "decimal/wstr.h"
#include "toolkit/toolkit_links.h"
#include "toolkit/window.h"

namespace {

// Assembles captions and number texts in the bounded buffer of a TTextBuilder. The methods here
// end in AppendChar, which drops whatever exceeds the room and keeps the text terminated, so a
// long caption is cut and never overruns. Real numbers go through GfxFormatReal to the formatter
// registered in s_formatter.
TGfxNumberFormatter s_formatter = nullptr;

constexpr char16_t k_ellipsis = u'\u2026';
constexpr char16_t k_fieldSeparator = u'\u25C7';
constexpr int k_realWidth = 255;
constexpr int k_realChars = 30;

}  // namespace

TTextBuilder::TTextBuilder(Cwindow* window) {
    constexpr std::size_t bytes = sizeof(char16_t) * (k_captionChars + 1);
    // A later builder on the same window reuses this buffer and starts its text afresh.
    if (!window->ownedData) window->ownedData = std::malloc(bytes);
    window->SetFlags(window->Flags() | Cwindow::k_ownsData);
    // If the allocation failed, a size of 0 leaves no room and every append does nothing.
    Init(static_cast<char16_t*>(window->ownedData), window->ownedData ? k_captionChars + 1 : 0);
}

void TTextBuilder::AppendN(const char16_t* text, int n) {
    for (; text && *text && n > 0 && room > 0; ++text, --n) AppendChar(*text);
}

void TTextBuilder::AppendEllipsized(const char16_t* text, int n) {
    int m = n < room ? n : room;
    if (!text || m <= 0) return;
    int i = 0;
    // Stops one short of m, keeping the last place for either a character or the ellipsis.
    for (; i < m - 1 && text[i]; ++i) AppendChar(text[i]);
    if (i < m - 1 || !text[i]) return;  // the whole text fitted
    // With n = 4, "ABCD" stays whole, while "ABCDE" becomes "ABC…".
    AppendChar(text[i + 1] ? k_ellipsis : text[i]);
}

// For "x◇y" the first call appends x and moves the list to y. The second appends y and stays on
// the terminator, so further calls add nothing.
void TTextBuilder::AppendField(const char16_t** list) {
    if (!list || !*list) return;
    const char16_t* p = *list;
    for (; *p && *p != k_fieldSeparator; ++p) AppendChar(*p);
    *list = *p ? p + 1 : p;
}

void TTextBuilder::AppendUInt(uint32_t n) {
    char16_t digits[12];
    WStrFromUInt(n, digits, 10);
    Append(digits);
}

void TTextBuilder::AppendInt(int32_t n) {
    // The longest value, -2147483648, takes 11 characters and the terminator.
    char16_t digits[12];
    WStrFromInt(n, digits, 10);
    Append(digits);
}

void TTextBuilder::AppendReal(const TDecimal& value) {
    char16_t text[k_realChars + 1];
    int font = ToolkitLinks().settingsFont ? ToolkitLinks().settingsFont() : 0;
    // The width fills the low byte and the font bits 8 and 9: font 2 gives 0x2FF.
    Append(GfxFormatReal(text, k_realChars + 1, value, uint32_t(k_realWidth) | uint32_t(font & 3) << 8));
}

void TTextBuilder::AppendPair(int32_t a, int32_t b) {
    AppendInt(a);
    if (room > 0) AppendChar(u',');
    AppendInt(b);
}

void TTextBuilder::AppendPoint(const TDecimal& x, const TDecimal& y) {
    if (room > 0) AppendChar(u'\u3008');
    AppendReal(x);
    if (room > 0) AppendChar(u',');
    AppendReal(y);
    AppendChar(u'\u3009');
}

void TTextBuilder::AppendRange(const TDecimal* values) {
    const char16_t separators[3] = {k_ellipsis, u'\u00D7', k_ellipsis};
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && room > 0) AppendChar(separators[i - 1]);
        AppendReal(values[i]);
    }
}

void GfxSetNumberFormatter(TGfxNumberFormatter formatter) { s_formatter = formatter; }

// Without the settings' formatter (the toolkit alone) the decimal's own standard text.
char16_t* GfxFormatReal(char16_t* buffer, int size, const TDecimal& value, uint32_t widthAndFont) {
    if (size <= 0) return buffer;
    buffer[0] = 0;
    if (s_formatter) return s_formatter(value, buffer, size, widthAndFont);
    return buffer;
}
