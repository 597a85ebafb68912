// The catalogs' size texts and the name checks of their forms.
#include <gtest/gtest.h>

#include <string>

#include "editors/program_catalog_actions.h"
#include "editors/program_names.h"
#include "editors/program_size_text.h"

namespace {

// Checks the catalogs' text helpers against expected results: size texts at the edges of their
// ranges, names cut from a field, comparison without case, and the verdicts of ProgramJudgeName.
// Among the sizes, 128 + 512 = 640 still gives 0KB, and 1535 + 512 = 2047 still gives 1KB.
TEST(FormatSizeKB, RoundsToKilobytesWithTheSmallSizesApart) {
    struct Case {
        std::int64_t bytes;
        const char16_t* text;
    };
    const Case cases[] = {
        {-8, u"0KB"},  // a size word that went below zero
        {0, u"0KB"},   {128, u"0KB"},  {129, u"<1KB"}, {511, u"<1KB"},
        {512, u"1KB"}, {1535, u"1KB"}, {1536, u"2KB"}, {1048576, u"1024KB"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatSizeKB(c.bytes), c.text) << c.bytes;
}

TEST(NameFields, CutAtThirtyOneUnitsAndAtATerminator) {
    EXPECT_EQ(EditNameFromField(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
              u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    // The explicit length of 5 keeps the zero unit and CD in the string; without it, construction
    // would already stop after AB.
    EXPECT_EQ(EditNameFromField(std::u16string(u"AB\0CD", 5)), u"AB");
    EXPECT_EQ(EditNameFromField(u""), u"");
}

TEST(NameFields, CompareWithoutLetterCase) {
    EXPECT_TRUE(EditNamesEqualIgnoringCase(u"Prog", u"PROG"));
    EXPECT_TRUE(EditNamesEqualIgnoringCase(u"\u00C9t\u00E9", u"\u00E9T\u00C9"));
    EXPECT_FALSE(EditNamesEqualIgnoringCase(u"Prog", u"Prog2"));
    // These two signs lie 32 apart, just like a letter and its other case, so this fails if Fold
    // stops leaving out 0xD7.
    EXPECT_FALSE(EditNamesEqualIgnoringCase(u"\u00D7", u"\u00F7"));  // not letters
}

TEST(ProgramNames, ControlCharactersAnywhereAreRefused) {
    struct Case {
        std::u16string name;
        TNameVerdict verdict;
    };
    const Case cases[] = {
        {u"", TNameVerdict::k_keepOpen},
        {u" P", TNameVerdict::k_keepOpen},
        {u"PRG", TNameVerdict::k_ok},
        {std::u16string(u"P\u0001Q"), TNameVerdict::k_invalid},
        {std::u16string(u"PQ\u001F"), TNameVerdict::k_invalid},
        {u"P/Q", TNameVerdict::k_invalid},
    };
    for (const Case& c : cases) EXPECT_EQ(int(ProgramJudgeName(c.name, -1)), int(c.verdict));
}

}  // namespace
