// Reading, measuring, stripping and building the editor's rich-text tokens.
#include "home/rich_text.h"

#include <algorithm>

#include "system/clipboard.h"
#include "toolkit/font.h"

namespace {

// A picture header number larger than this is taken as this (keeps the
// pixel count far inside the integer range; no text is that long).
constexpr int64_t k_numberCap = 1 << 20;

bool IsCodeLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Letters that take one digit.
bool TakesValue(char16_t c) {
    return c == u'F' || c == u'C' || c == u'D' || c == u'A' || c == u'L';
}

// Reads the picture header text[i + 2 .. gs): codes, a space, numbers.
void ReadPictureHeader(const char16_t* text, std::size_t i, std::size_t gs, TRichToken& t) {
    // Starts past ESC and I, and reads the height before the width: codes "A1", a space, then
    // "12,40" give align 1, height 12, width 40. Without a space the first loop ends at gs, the
    // number loop never runs, and both sizes stay 0.
    std::size_t k = i + 2;
    for (; k < gs && text[k] != u' '; ++k) {
        if (text[k] == u'A' && k + 1 < gs && IsDigit(text[k + 1])) t.align = text[k + 1] - u'0';
    }
    int64_t numbers[2] = {0, 0};
    int which = 0;
    for (++k; k < gs && which < 2; ++k) {
        if (text[k] == u',') {
            ++which;
        } else if (IsDigit(text[k])) {
            // Capping after each digit keeps the next multiplication by ten small, so a long digit
            // string cannot overflow.
            numbers[which] = std::min(numbers[which] * 10 + (text[k] - u'0'), k_numberCap);
        }
    }
    t.height = static_cast<int>(numbers[0]);
    t.width = static_cast<int>(numbers[1]);
}

// Whether the codes text[from .. to) are all known letters with their digits.
bool CodesValid(const char16_t* text, std::size_t from, std::size_t to) {
    // Only the form is checked, not the range: "F9" passes here, and RichApplyCodes then leaves
    // the font alone. An empty range passes too, which admits ESC GS, the default format.
    for (std::size_t k = from; k < to; ++k) {
        char16_t c = text[k];
        if (!IsCodeLetter(c)) return false;
        if (TakesValue(c)) {
            if (k + 1 >= to || !IsDigit(text[k + 1])) return false;
            ++k;
        } else if (c != u'U' && c != u'S' && c != u'Y' && c != u'X') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Three pixels share a byte, each row is rounded up to whole bytes, and two bytes make a unit. For
// height 3 and width 7 that is 3 bytes a row, 9 bytes, 5 units, and 7 with the two trailing ones.
std::size_t RichPictureUnits(int64_t height, int64_t width) {
    height = std::clamp<int64_t>(height, 0, k_numberCap);
    width = std::clamp<int64_t>(width, 0, k_numberCap);
    return static_cast<std::size_t>(((width + 2) / 3 * height + 1) / 2 + 2);
}

// Length is 0 when no ESC stands at i, so a loop that advances by it must test for ESC first or it
// would never move on. At an ESC the length is at least 1.
TRichToken RichReadToken(const char16_t* text, std::size_t i, std::size_t n) {
    TRichToken t;
    if (i >= n || text[i] != k_richEsc) return t;
    std::size_t gs = i + 1;
    while (gs < n && text[gs] != k_richGs) ++gs;
    // Set before the GS is looked for, so that a picture cut off inside its header still reports
    // itself as one; EditMeasureRichText depends on that.
    t.picture = i + 1 < n && text[i + 1] == u'I';
    if (gs >= n) {  // no GS: the token runs to the end of the text
        t.length = n - i;
        return t;
    }
    t.length = gs + 1 - i;
    t.whole = true;
    if (!t.picture) return t;
    ReadPictureHeader(text, i, gs, t);
    t.dataStart = gs + 1;
    std::size_t data = RichPictureUnits(t.height, t.width);
    // dataStart is at most n here, so the subtraction cannot wrap. A picture with too few pixel
    // units takes the rest of the text and is not whole.
    if (data > n - t.dataStart) {
        t.length = n - i;
        t.whole = false;
    } else {
        t.length += data;
    }
    return t;
}

// The low byte of a unit comes first. Within a byte the pixels take 3, 3 and 2 bits from the top,
// so the third is doubled and can only be 0, 2, 4 or 6. With width 10, pixel (7, 1) is in byte 4 +
// 2 = 6, the low byte of unit 3, bits 4 to 2. Nothing is bounds-checked: x and y must lie inside
// the picture.
int RichPictureGrey(const char16_t* data, int width, int x, int y) {
    std::size_t byte = static_cast<std::size_t>(y) * ((width + 2) / 3) + x / 3;
    char16_t unit = data[byte / 2];
    int b = (byte & 1) ? unit >> 8 : unit & 0xFF;
    switch (x % 3) {
        case 0: return (b >> 5) & 7;
        case 1: return (b >> 2) & 7;
        default: return (b & 3) << 1;
    }
}

void RichApplyCodes(const char16_t* text, std::size_t i, std::size_t length, TRichFormat& f) {
    std::size_t end = i + length;
    for (std::size_t k = i + 1; k < end && text[k] != k_richGs; ++k) {
        char16_t c = text[k];
        // -1 stands for a missing digit. A missing or out-of-range value leaves that field of the
        // format as it was.
        int v = k + 1 < end && IsDigit(text[k + 1]) ? text[k + 1] - u'0' : -1;
        switch (c) {
            case u'F': if (v == 1 || v == 2) f.font = static_cast<int8_t>(v); break;
            case u'C': if (v >= 0 && v <= 3) f.colour = static_cast<int8_t>(v); break;
            case u'D': if (v >= 0 && v <= 3) f.background = static_cast<int8_t>(v); break;
            case u'A': if (v >= 0 && v <= 2) f.align = static_cast<int8_t>(v); break;
            case u'L': if (v >= 0) f.list = static_cast<int8_t>(v); break;
            case u'U': f.underline = true; break;
            case u'S': f.strike = true; break;
            // Super- and subscript exclude each other, and the later code wins.
            case u'Y': f.super = true; f.sub = false; break;
            case u'X': f.sub = true; f.super = false; break;
            default: break;
        }
        if (v >= 0 && TakesValue(c)) ++k;
    }
}

// Writes only what differs from a default TRichFormat, which is enough because RichFormatAt starts
// each run from the default. Underline, font 2 and background 0 give ESC U F2 D0 GS. Each value
// must be a single digit.
std::u16string RichBuildToken(const TRichFormat& f, bool lineCodes) {
    std::u16string t(1, k_richEsc);
    auto code = [&](char16_t letter, int v) {
        t += letter;
        t += static_cast<char16_t>(u'0' + v);
    };
    if (f.underline) t += u'U';
    if (f.strike) t += u'S';
    if (f.super) t += u'Y';
    if (f.sub) t += u'X';
    if (lineCodes && f.align != 0) code(u'A', f.align);
    if (f.font != 0) code(u'F', f.font);
    if (f.colour != 0) code(u'C', f.colour);
    if (f.background != 3) code(u'D', f.background);
    if (lineCodes && f.list != 0) code(u'L', f.list);
    t += k_richGs;
    return t;
}

TRichFormat RichFormatAt(const char16_t* text, std::size_t n, std::size_t at) {
    TRichFormat f;
    std::size_t runEnd = SIZE_MAX;
    at = std::min(at, n);
    for (std::size_t i = 0; i < at;) {
        if (text[i] != k_richEsc) {
            ++i;
            continue;
        }
        TRichToken t = RichReadToken(text, i, n);
        if (!t.picture) {
            // Tokens that touch add up, while one after a character or a picture starts afresh: F2
            // and U side by side give large underlined text, but with a letter between them only
            // the underline holds after the second.
            if (runEnd != i) f = TRichFormat{};
            RichApplyCodes(text, i, t.length, f);
            runEnd = i + t.length;
        }
        i += t.length;
    }
    return f;
}

bool RichWellFormed(const char16_t* text, std::size_t n) {
    for (std::size_t i = 0; i < n;) {
        // Zero units among a picture's pixels never get here, since the whole token is stepped
        // over at once.
        if (text[i] == 0) return false;
        if (text[i] == k_richGs) return false;  // a GS outside a token
        if (text[i] != k_richEsc) {
            ++i;
            continue;
        }
        TRichToken t = RichReadToken(text, i, n);
        if (!t.whole) return false;
        if (!t.picture) {
            if (!CodesValid(text, i + 1, i + t.length - 1)) return false;
        } else if (t.width > 256 || t.height > 32767) {
            return false;
        }
        i += t.length;
    }
    return true;
}

bool RichHasTokens(const char16_t* text, std::size_t n) {
    return std::find(text, text + n, k_richEsc) != text + n;
}

// A picture cut off by maxUnits returns maxUnits, which callers read as a text that does not end
// within the limit.
std::size_t EditMeasureRichText(const char16_t* text, std::size_t maxUnits) {
    if (!text) return 0;
    std::size_t i = 0;
    while (i < maxUnits && text[i] != 0) {
        if (text[i] == k_richEsc) {
            TRichToken t = RichReadToken(text, i, maxUnits);
            if (t.picture && !t.whole) return maxUnits;
            i += t.length;
        } else {
            ++i;
        }
    }
    return std::min(i, maxUnits);
}

// The limit applies to characters read, not written: with count 2, "A", a tab and "B" read the "A"
// and the tab but write only "A". Tokens count towards neither. A null text gives an empty result.
std::size_t EditStripTokens(const char16_t* text, std::size_t units, std::size_t count,
                            char16_t* buffer) {
    std::size_t written = 0, read = 0;
    for (std::size_t i = 0; text && i < units && read < count;) {
        char16_t c = text[i];
        if (c == k_richEsc) {
            i += RichReadToken(text, i, units).length;
            continue;
        }
        ++i;
        ++read;
        if (c == u'\n' || (c >= 32 && c != k_richGs && GfxGetGlyph(c, 0))) {
            if (buffer) buffer[written] = c;
            ++written;
        }
    }
    if (buffer) buffer[written] = 0;
    return written;
}

// The first pass only counts. The second fills a buffer one unit longer, for the terminator, which
// the resize then cuts off.
std::u16string EditStripTokens(const char16_t* text, std::size_t units) {
    std::u16string out(EditStripTokens(text, units, SIZE_MAX, nullptr), u'\0');
    std::u16string buffer(out.size() + 1, u'\0');
    EditStripTokens(text, units, SIZE_MAX, buffer.data());
    buffer.resize(out.size());
    return buffer;
}

std::size_t EditSkipImageToken(const char16_t* text, std::size_t i, std::size_t n) {
    TRichToken t = RichReadToken(text, i, n);
    return t.picture ? i + t.length : i;
}

void EditInstallRichTextOps() {
    TRichTextOps ops;
    // Turns the length into a size with the terminator included, or 0 when no end was found: "AB"
    // gives 3 with a limit of 8, and 0 with a limit of 2.
    ops.measure = [](const char16_t* text, std::size_t maxUnits) -> std::size_t {
        std::size_t n = EditMeasureRichText(text, maxUnits);
        return n < maxUnits ? n + 1 : 0;
    };
    ops.strip = [](const char16_t* text, std::size_t units) { return EditStripTokens(text, units); };
    SysSetRichTextOps(ops);
}
