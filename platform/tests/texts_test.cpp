// The built-in tables and SysGetString: the English table's shape, texts that
// other parts of the system rely on, the fallback between languages and the
// language chooser order.

#include <gtest/gtest.h>

#include <codecvt>
#include <fstream>
#include <locale>
#include <string>

#include "platform/sys_texts_builtin.h"
#include "platform/tests/language_setting_fixture.h"

namespace {

// Lets plain TEST cases use the fixture's lookup, which shows a null text as "<null>". Inside a
// TEST_F body the fixture's own static Text is found first.
std::u16string Text(TTextId id) { return LanguageSettingTest::Text(id); }

using TextsTest = LanguageSettingTest;

// Reads the English table directly, past the language setting and the fallback, so an entry left
// out shows as null.
const char16_t* English(std::uint32_t index) {
    return SysGetBuiltinString(k_languageEnglish, index);
}

TEST(EnglishTable, HasEveryIndexAndEndsWithTheMarker) {
    // Index 0 stands for no text and is the one entry that must be empty, so the loop starts at 1.
    EXPECT_EQ(std::u16string(English(0)), u"");
    for (std::uint32_t i = 1; i < k_sysTextCount; ++i) {
        // Stops the test on a null entry, because the next check reads the first unit through the
        // pointer.
        ASSERT_NE(English(i), nullptr) << i;
        EXPECT_NE(English(i)[0], 0) << "empty text at " << i;
    }
    EXPECT_EQ(std::u16string(English(k_textEndMarker)), u"LASTSTRING");
    // The marker has to stay the last index: a text added at the end moves both the marker and the
    // count.
    EXPECT_EQ(k_textEndMarker, k_sysTextCount - 1);
}

TEST(EnglishTable, EveryBuiltinTableEndsWithTheSameMarker) {
    for (int language = 1; language <= k_languageCount; ++language) {
        // A table with one text too many or too few before the marker would show some other text
        // at this index.
        const char16_t* last = SysGetBuiltinString(language, k_sysTextCount - 1);
        ASSERT_NE(last, nullptr) << language;
        EXPECT_EQ(std::u16string(last), u"LASTSTRING") << language;
    }
    // The direct lookup gives null just past the last index and for languages 0 and 8, on either
    // side of the valid 1 to 7. It does not fall back to English as SysGetString does.
    EXPECT_EQ(SysGetBuiltinString(1, k_sysTextCount), nullptr);
    EXPECT_EQ(SysGetBuiltinString(0, 1), nullptr);
    EXPECT_EQ(SysGetBuiltinString(8, 1), nullptr);
}

// Each table keeps its texts back to back in index order in one character
// array: every text starts right after the zero that ends the one before, so
// an offset miscounted by the generator (an escape taken as one unit too many
// or too few) shows as a gap or an overlap here.
TEST(BuiltinTables, TextsFollowEachOtherInIndexOrder) {
    for (int language = 1; language <= k_languageCount; ++language) {
        // Text 0 sets the starting address, and from there each text foretells where the next one
        // begins.
        const char16_t* next = SysGetBuiltinString(language, 0);
        for (std::uint32_t i = 0; i < k_sysTextCount; ++i) {
            const char16_t* text = SysGetBuiltinString(language, i);
            // An entry left out takes no room in the character array, so the expected address
            // stays as it is.
            if (text == nullptr) continue;
            // Compares addresses, not characters: two equal texts at different places would fail
            // here.
            ASSERT_EQ(text, next) << language << " " << i;
            // The extra 1 steps over the terminating zero. A one-letter text at offset 1 puts the
            // next text at offset 3.
            next = text + std::char_traits<char16_t>::length(text) + 1;
        }
    }
}

// The real tables leave nothing out, so a left-out entry is shown here: it
// reads as null, and its neighbours, the first and the last text, as written.
TEST(BuiltinTables, ALeftOutEntryReadsAsNull) {
    // The empty text is at offset 0, A at 1 with its zero at 2, and LAST at 3 with its zero at 7.
    // The offsets below follow this, with k_sysNoText in place of the entry left out.
    static const char16_t chars[] = u"\0A\0LAST\0";
    static const std::uint32_t offsets[] = {0, k_sysNoText, 1, 3};
    const TSysTextTable table{chars, offsets};
    const struct {
        std::uint32_t index;
        const char16_t* expected;  // null: left out
    } cases[] = {
        {0, u""},
        {1, nullptr},
        {2, u"A"},
        {3, u"LAST"},
    };
    for (const auto& c : cases) {
        const char16_t* text = SysTableText(table, c.index);
        // Null is checked as a pointer, since building a string from a null pointer is undefined.
        if (c.expected == nullptr) {
            EXPECT_EQ(text, nullptr) << c.index;
        } else {
            ASSERT_NE(text, nullptr) << c.index;
            EXPECT_EQ(std::u16string(text), c.expected) << c.index;
        }
    }
}

// The messages of the error codes 0-65, as the error objects list them.
TEST_F(TextsTest, ErrorTextsFollowTheErrorCodes) {
    // The position in the list is the error code, so a message must not be moved or left out. The
    // array has the size k_errorCodeCount: too many messages fail to compile, but too few would
    // leave null pointers at the end.
    const char16_t* const expected[k_errorCodeCount] = {
        u"ER: None",                                    // 0
        u"ER: Inexact",                                 // 1
        u"ER: Underflow",                               // 2
        u"ER: Overflow",                                // 3
        u"ER: X/0",                                     // 4
        u"ER: 0/0",                                     // 5
        u"ER: ∞*0",                                     // 6
        u"ER: ∞/∞",                                     // 7
        u"ER: √(X<0)",                                  // 8
        u"ER: LN(0)",                                   // 9
        u"ER: LN(X<0)",                                 // 10
        u"ER: (X<0)!",                                  // 11
        u"ER: ATrig(X>1)",                              // 12
        u"ER: 1^∞",                                     // 13
        u"ER: (X<0)^∞",                                 // 14
        u"ER: ∞^0",                                     // 15
        u"ER: ∞^(∉Z)",                                  // 16
        u"ER: (X<0)^(∉Z)",                              // 17
        u"ER: Out of bounds",                           // 18
        u"ER: Invalid exponent in number",              // 19
        u"ER: Two decimal separator in input",          // 20
        u"ER: No significant digits in number",         // 21
        u"ER: Syntax Error",                            // 22
        u"ER: Invalid P/YR",                            // 23
        u"ER: Invalid input",                           // 24
        u"ER: Invalid I%",                              // 25
        u"ER: No solution",                             // 26
        u"ER: Many or no solutions",                    // 27
        u"ER: Many solutions",                          // 28
        u"ER: Invalid N",                               // 29
        u"ER: User abort",                              // 30
        u"ER: ∞ result",                                // 31
        u"ER: Insufficient statistics data",            // 32
        u"ER: No payback",                              // 33
        u"ER: Irr0",                                    // 34
        u"ER: Unique solution to IRR not found",        // 35
        u"ER: Stack",                                   // 36
        u"ER: Parentheses",                             // 37
        u"ER: Insufficient memory",                     // 38
        u"ER: No solution found",                       // 39
        u"ER: Bad Guess(es)",                           // 40
        u"ER: Extremum found",                          // 41
        u"ER: Constant function",                       // 42
        u"ER: Pole found",                              // 43
        u"ER: Gap found",                               // 44
        u"ER: Bad argument count",                      // 45
        u"ER: Variables",                               // 46
        u"ER: Bad argument type",                       // 47
        u"ER: Undefined native call",                   // 48
        u"ER: Circular reference",                      // 49
        u"ER: User error",                              // 50
        u"ER: Unmatch control word",                    // 51
        u"ER: Invalid PC",                              // 52
        u"ER: Illegal indirection",                     // 53
        u"ER: No input",                                // 54
        u"ER: Invalid object",                          // 55
        u"ER: Undefined result",                        // 56
        u"ER: Invalid dimension",                       // 57
        u"ER: Can not display",                         // 58
        u"ER: Probability range",                       // 59
        u"ER: Weight/Frequency is < 0",                 // 60
        u"ER: No definition checked in Symbolic view",  // 61
        u"ER: Statistics data size not equal",          // 62
        u"ER: No definition in Symbolic view",          // 63
        u"ER: Inconsistent Units",                      // 64
        u"Program Interrupted",                         // 65
    };
    for (int code = 0; code < k_errorCodeCount; ++code) {
        // Goes from code to text id to text, so a wrong id mapping fails here as well as a wrong
        // message.
        EXPECT_EQ(Text(SysErrorTextId(code)), expected[code]) << "error code " << code;
    }
}

TEST_F(TextsTest, TextsNamedAcrossTheSystem) {
    // Ties ids to their texts, so a table that shifts by one index is noticed even if its shape is
    // still right. Escapes make units visible that are hard to tell apart in source, such as the
    // no-break space after "Slope:" and the private use characters U+E000 and U+E002.
    const struct {
        TTextId id;
        const char16_t* text;
    } cases[] = {
        {k_textDeleteList, u"Delete List"},
        {k_textCancel, u"CANCL"},
        {k_textOk, u"OK"},
        {k_textEdit, u"EDIT"},
        {3, u"STO \u25BA"},
        {13, u"\u2713CHK"},
        {k_textLanguageEnglish, u"English"},
        {k_textLanguageFrench, u"Fran\u00E7ais"},
        {k_textLanguageChinese, u"\u4E2D\u6587"},
        {96, u"\uE000:"},
        {k_textInvalidInput, u"Invalid Input"},
        {k_textJumpTo, u"Jump to\u2026"},
        {1028, u"Slope:\u00A0"},
        {1409, u"\uE002"},
        {k_textSyntaxErrorInProgramLine, u"Syntax error in program line"},
        {k_textChooseDefaultLanguage, u"Choose Default Language"},
        {k_textLanguageGerman, u"Deutsch"},
        {k_textLanguageSpanish, u"Espa\u00F1ol"},
        {k_textLanguageDutch, u"Nederlands"},
        {k_textLanguageItalian, u"Italiano"},
        {k_textFirstUnitHelp, u"Meter: SI base unit of length"},
        {1573, u"Mole: SI base unit of amount of substance"},
        {k_textFirstPrefixHelp, u"yotta 10^24"},
        {1593, u"yocto 10^-24"},
        {k_textDeleteItemQuestion, u"Are you sure you want to delete this item?"},
        {k_textDeleteAllQuestion, u"Are you sure you want to delete all items?"},
        {k_textPasteShow, u"Paste Show"},
        {1615, u"Added sample %d"},
        {k_textLinkIncompatible,
         u"Communication incompatible! Please ensure devices are up to date."},
        {k_textEndMarker, u"LASTSTRING"},
    };
    // The fixture sets English, yet the language names are expected in their own languages,
    // because the English table holds them that way.
    for (const auto& c : cases) EXPECT_EQ(Text(c.id), c.text) << "id " << c.id;
}

// Callers build strings from what they get: "no text" is the empty text,
// never a null pointer.
TEST_F(TextsTest, IdZeroAndIdsPastTheTablesYieldTheEmptyText) {
    // The cases are index 0 without and with a language byte, the first index past the tables, and
    // the largest 24-bit index, alone and with a language byte of 200 that names no language.
    for (TTextId id : std::initializer_list<TTextId>{
             k_textNone, SysTextInLanguage(0, k_languageGerman), TTextId(k_sysTextCount),
             TTextId(0xFFFFFF), SysTextInLanguage(0xFFFFFF, 200)}) {
        const char16_t* text = SysGetString(id);
        ASSERT_NE(text, nullptr) << id;
        EXPECT_EQ(text[0], u'\0') << id;
    }
}

// The text of an index as a language's file under platform/texts/ gives it,
// escapes undone; empty when the file or the line is missing.
std::u16string FileText(const char* code, std::uint32_t index) {
    // A file that does not open makes the first getline fail, so the function falls through to the
    // empty text.
    std::ifstream in(std::string(QV_TEXTS_DIR) + "/" + code + ".tsv");
    std::string line;
    // The tab belongs to the match: without it index 127 would also match a line for 1276.
    const std::string head = std::to_string(index) + "\t";
    while (std::getline(in, line)) {
        if (line.compare(0, head.size(), head) != 0) continue;
        std::string text;
        for (std::size_t i = head.size(); i < line.size(); ++i) {
            // The increment skips the escaped character, so it is not read again. Apart from n and
            // t, an escaped character stands for itself, so two backslashes give one. A lone
            // backslash at the end of the line is kept.
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char next = line[++i];
                text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
            } else {
                text += line[i];
            }
        }
        // The file is read as UTF-8, and characters above U+FFFF become surrogate pairs. Malformed
        // bytes make from_bytes throw std::range_error, which fails the test.
        std::wstring_convert<std::codecvt_utf8_utf16<char16_t>, char16_t> utf16;
        return utf16.from_bytes(text);
    }
    return u"";
}

// Each language shows its own file's text, and English where its file has
// none yet; a fixed language byte picks the table whatever the setting.
TEST_F(TextsTest, EachLanguageShowsItsFileTextElseEnglish) {
    // Ordered by language number less one: German is 4 and its code is at position 3.
    const char* const codes[k_languageCount] = {"eng", "chs", "fra", "deu", "esp", "nld", "ita"};
    const TTextId ids[] = {k_textDeleteList, k_textEdit, k_textOk, 1276, 1616};
    for (int language = 1; language <= k_languageCount; ++language) {
        for (TTextId id : ids) {
            std::u16string expected = FileText(codes[language - 1], id);
            // Follows the same fallback as the lookup under test. The assertion after it matters
            // because an empty expectation would mean that the English file or line was not found.
            if (expected.empty()) expected = FileText("eng", id);
            ASSERT_FALSE(expected.empty()) << id;
            // First the setting picks the table for an id without a language byte. Then the
            // setting goes back to English, so that only the language byte can pick it.
            s_language = language;
            EXPECT_EQ(Text(id), expected) << "language " << language << ", index " << id;
            s_language = k_languageEnglish;
            EXPECT_EQ(Text(SysTextInLanguage(id, language)), expected) << language << ", " << id;
        }
    }
    // A language word outside 1-7 (a damaged setting) reads as English.
    s_language = 9;
    EXPECT_EQ(Text(k_textDeleteList), u"Delete List");
    EXPECT_EQ(Text(SysTextInLanguage(k_textDeleteList, 200)), u"Delete List");
}

TEST_F(TextsTest, WithoutAHostTheLanguageIsEnglish) {
    // Replaces the host that SetUp installed. After this nothing reads s_language, so changing it
    // to German below must have no effect.
    SysSetTextHost(TSysTextHost{});
    EXPECT_EQ(SysCurrentLanguage(), k_languageEnglish);
    s_language = k_languageGerman;
    EXPECT_EQ(SysCurrentLanguage(), k_languageEnglish);
}

TEST(TextIds, SplitIntoIndexAndLanguage) {
    // The index fills the low 24 bits and the language the top byte: 1348 is 0x544, and German, 4,
    // adds 0x04000000.
    const TTextId id = SysTextInLanguage(1348, k_languageGerman);
    EXPECT_EQ(id, 0x04000544u);
    EXPECT_EQ(SysTextIndexOf(id), 1348u);
    EXPECT_EQ(SysTextLanguageOf(id), k_languageGerman);
    // A language byte of 0 means that none is fixed, and such an id follows the setting.
    EXPECT_EQ(SysTextLanguageOf(1348), 0);
}

TEST(LanguageChooser, OrderIsGermanEnglishSpanishFrenchItalianDutchChinese) {
    // Indexed by position in the chooser, with language numbers as values. The loop checks both
    // directions, so the two functions must undo each other for all seven languages.
    const int order[] = {4, 1, 5, 3, 7, 6, 2};
    for (int position = 0; position < 7; ++position) {
        EXPECT_EQ(SysLanguageChooserIndex(order[position]), position);
        EXPECT_EQ(SysLanguageAtChooserIndex(position), order[position]);
    }
    // Outside the range they do not undo each other: an unknown language gives position 0, where
    // German stands, while an unknown position gives English.
    EXPECT_EQ(SysLanguageChooserIndex(0), 0);
    EXPECT_EQ(SysLanguageChooserIndex(8), 0);
    EXPECT_EQ(SysLanguageAtChooserIndex(7), k_languageEnglish);
    EXPECT_EQ(SysLanguageAtChooserIndex(-1), k_languageEnglish);
}

TEST(LanguageChooser, EachLanguageHasItsOwnName) {
    const char16_t* const names[] = {u"English",      u"\u4E2D\u6587", u"Fran\u00E7ais", u"Deutsch",
                                     u"Espa\u00F1ol", u"Nederlands",   u"Italiano"};
    for (int language = 1; language <= 7; ++language) {
        // This is a plain TEST that installs no host, so the names are looked up with English as
        // the language.
        EXPECT_EQ(Text(SysLanguageNameTextId(language)), names[language - 1]);
    }
    // Language 0 has no name, and its id is the one that reads as the empty text.
    EXPECT_EQ(SysLanguageNameTextId(0), k_textNone);
}

}  // namespace
