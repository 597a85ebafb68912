// The key-text table: what each character key types in each layer.

#include <algorithm>
#include <array>

#include "system/key_layers.h"
#include "system/sys_settings.h"

namespace {

// Builds at compile time the table of what each key code types, and answers lookups in it. The
// fixed rows come first, then the letter rows generated for the two alpha layers, then a closing
// row with code 255. SysKeyToText searches by halving, so a static_assert checks that the codes
// rise strictly. The two decimal keys are answered before the search, because their text follows
// the current separator setting.
constexpr TKeyTextEntry Entry(int code, const char16_t* text) {
    TKeyTextEntry e{static_cast<std::uint16_t>(code), {}};
    // Text is cut after nine units, which " NTHROOT " just fills; units not written stay zero from
    // the initializer.
    for (int i = 0; text[i] != 0 && i < 9; ++i) e.m_text[i] = text[i];
    return e;
}

constexpr TKeyTextEntry k_fixedRows[] = {
    // Unlayered.
    Entry(21, u"SIN("),
    Entry(22, u"COS("),
    Entry(23, u"TAN("),
    Entry(24, u"LN("),
    Entry(25, u"LOG("),
    Entry(26, u"\u00B2"),
    Entry(27, u"^"),
    Entry(28, u"("),
    Entry(29, u")"),
    Entry(30, u"/"),
    Entry(32, u"7"),
    Entry(33, u"8"),
    Entry(34, u"9"),
    Entry(35, u"*"),
    Entry(37, u"4"),
    Entry(38, u"5"),
    Entry(39, u"6"),
    Entry(40, u"-"),
    Entry(42, u"1"),
    Entry(43, u"2"),
    Entry(44, u"3"),
    Entry(45, u"+"),
    Entry(47, u"0"),
    Entry(49, u"\u2212"),
    // Shifted. U+E003 and U+E004 are characters of the calculator's own font.
    Entry(72, u"ASIN("),
    Entry(73, u"ACOS("),
    Entry(74, u"ATAN("),
    Entry(75, u"e^"),
    Entry(76, u"\u2081\u2080^"),
    Entry(77, u"\u221A"),
    Entry(78, u" NTHROOT "),
    Entry(81, u"\uE004"),
    Entry(84, u"{"),
    Entry(85, u"}"),
    Entry(86, u"!"),
    Entry(89, u"["),
    Entry(90, u"]"),
    Entry(91, u"\u2221"),
    Entry(94, u"\uE003"),
    Entry(95, u"\u03C0"),
    Entry(96, u"\u2211("),
    Entry(99, u"="),
    Entry(100, u"ABS("),
    Entry(101, u"Ans"),
};

// The letters sit on the physical keys 16-44 without delete, alpha and shift.
constexpr bool IsLetterKey(int key) {
    return key >= 16 && key <= 44 && key != k_keyDelete && key != k_keyAlpha && key != k_keyShift;
}

// The alpha (upper case) or shifted-alpha (lower case) rows.
template <std::size_t N>
constexpr int AddAlphaRows(std::array<TKeyTextEntry, N>& t, int n, int layer,
                           char16_t firstLetter) {
    char16_t letter = firstLetter;
    for (int key = 16; key <= 44; ++key) {
        // The letter moves on only for letter keys, so a skipped key leaves no gap in the
        // alphabet.
        if (!IsLetterKey(key)) continue;
        const char16_t text[2] = {letter++, 0};
        t[n++] = Entry(key + layer, text);
    }
    // Codes 45 to 49 lie above the last letter key, so adding them after the loop keeps the
    // layer's rows rising.
    t[n++] = Entry(45 + layer, u" ");
    t[n++] = Entry(47 + layer, u"\"");
    t[n++] = Entry(48 + layer, u":");
    t[n++] = Entry(49 + layer, u";");
    return n;
}

constexpr std::array<TKeyTextEntry, k_keyTextTableCount> BuildTable() {
    // The row count must fit exactly: too small a count makes the index run out of range, which
    // constant evaluation rejects, and too large a one leaves rows with code 0 at the end, which
    // IsSortedByCode refuses.
    std::array<TKeyTextEntry, k_keyTextTableCount> t{};
    int n = 0;
    for (const TKeyTextEntry& e : k_fixedRows) t[n++] = e;
    n = AddAlphaRows(t, n, k_keyAlphaLayer, u'A');
    n = AddAlphaRows(t, n, k_keyAlphaLayer + k_keyShiftLayer, u'a');
    t[n++] = Entry(255, u"");
    return t;
}

constexpr std::array<TKeyTextEntry, k_keyTextTableCount> k_table = BuildTable();

constexpr bool IsSortedByCode() {
    for (int i = 1; i < k_keyTextTableCount; ++i) {
        if (k_table[i - 1].m_code >= k_table[i].m_code) return false;
    }
    return k_table[k_keyTextTableCount - 1].m_code == 255;
}
static_assert(IsSortedByCode(), "the key-text table is searched by halving");

}  // namespace

const TKeyTextEntry* const k_keyTextTable = k_table.data();

const char16_t* SysKeyToText(int code) {
    const bool comma = SysDecimalSeparator() == u',';
    if (code == k_keyDecimalPoint) return comma ? u"," : u".";
    // With a decimal comma this key types a semicolon, so the two keys never type the same
    // character.
    if (code == k_keyDecimalComma) return comma ? u";" : u",";
    const auto* end = k_table.data() + k_keyTextTableCount;
    const auto* found = std::lower_bound(
        k_table.data(), end, code,
        [](const TKeyTextEntry& e, int c) { return static_cast<int>(e.m_code) < c; });
    // lower_bound gives the first row not below the code: 31 has no row, so it lands on 32 and the
    // answer is null.
    if (found == end || found->m_code != code) return nullptr;
    return found->m_text;
}
