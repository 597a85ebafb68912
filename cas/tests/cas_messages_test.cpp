// giac's messages in the calculator's language: the table's order and search, the language
// columns, and giac's own messages passing through the translation.

#include "cas/entry/cas_messages.h"

#include <cstdint>
#include <cstring>

#include "cas/tests/cas_fixture.h"

namespace {

// Checks the sorted message table, the search over it and the translation built on both. A row
// holds offsets, one for the key and one per language column; CasMessageText turns an offset into
// text, and CasFindMessage finds the row for a key. CasTranslateMessage reads the column chosen by
// the last CasSetMessageLanguage call. That choice is shared state, so each test sets the language
// before it translates.
TEST(CasMessages, EveryKeyIsFoundByTheHalvingSearch) {
    // Without this bound an empty or badly cut table would pass, as the loop would have little or
    // nothing to check.
    ASSERT_GT(k_casMessageCount, 1000);
    for (int i = 0; i < k_casMessageCount; ++i) {
        if (i > 0) {
            // Strictly less, so a duplicate key fails as well as a misplaced one; the halving
            // search depends on this order.
            ASSERT_LT(std::strcmp(CasMessageText(k_casMessageTable[i - 1].m_key),
                                  CasMessageText(k_casMessageTable[i].m_key)),
                      0)
                << i;
        }
        // Compares row addresses, so the search must return this very row and not just one with
        // equal text.
        ASSERT_EQ(CasFindMessage(CasMessageText(k_casMessageTable[i].m_key)), &k_casMessageTable[i])
            << i;
    }
    EXPECT_EQ(CasFindMessage("no such message at all"), nullptr);
}

// Rows read by hand from giac's catalogs: the first and the last row, the one English
// replacement, a key holding a backslash, and columns left empty in different places.
struct TMessageRowCase {
    const char* m_key;
    const char* m_english;
    const char* m_french;
    const char* m_chinese;
};

// Order matters: the rows test takes entry 0 as the table's first row and entry 4 as its last. A
// null pointer stands for an empty column.
const TMessageRowCase k_messageRowCases[] = {
    {"\nEvaluation time: ", nullptr, "\nTemps mis pour l'évaluation: ", "\n求值时间: "},
    {" Sieve large remainder:", nullptr, nullptr, " 筛分大余数:"},
    {"Choose user level (from tortue to university)",
     "Choose user level (from turtle to university)",
     "Choisir un niveau (de la tortue à l'université)", nullptr},
    {"\\", nullptr, nullptr, nullptr},
    {"∫(expression,var,lower,upper)", nullptr, "∫(expression,var,inf,sup)", nullptr},
};

void ExpectColumn(std::uint32_t offset, const char* expected, const char* key) {
    if (!expected) {
        // An empty column is recognised by its offset, k_casNoText, and not by an empty string.
        EXPECT_EQ(offset, k_casNoText) << key;
    } else {
        EXPECT_STREQ(CasMessageText(offset), expected) << key;
    }
}

TEST(CasMessages, RowsHoldTheirTextsAndEmptyColumns) {
    for (const TMessageRowCase& c : k_messageRowCases) {
        const TCasMessageRow* row = CasFindMessage(c.m_key);
        ASSERT_NE(row, nullptr) << c.m_key;
        EXPECT_STREQ(CasMessageText(row->m_key), c.m_key);
        ExpectColumn(row->m_english, c.m_english, c.m_key);
        ExpectColumn(row->m_french, c.m_french, c.m_key);
        ExpectColumn(row->m_chinese, c.m_chinese, c.m_key);
    }
    EXPECT_EQ(CasFindMessage(k_messageRowCases[0].m_key), &k_casMessageTable[0]);
    // The keys sort by bytes: the newline (0x0A) comes before printable text, and the integral
    // sign, whose UTF-8 form starts with 0xE2, comes after ASCII.
    EXPECT_EQ(CasFindMessage(k_messageRowCases[4].m_key),
              &k_casMessageTable[k_casMessageCount - 1]);
    EXPECT_EQ(CasMessageText(k_casNoText), nullptr);
}

TEST(CasMessages, TranslationFallsBackToTheKeyForAnEmptyColumn) {
    const char* remainder = " Sieve large remainder:";
    const char* choose = "Choose user level (from tortue to university)";
    CasSetMessageLanguage(3);
    // EXPECT_EQ on char pointers compares addresses: the fallback returns the caller's own
    // pointer, not a copy, so it lasts only as long as the caller's text.
    EXPECT_EQ(CasTranslateMessage(remainder), remainder);
    EXPECT_STREQ(CasTranslateMessage(choose), "Choisir un niveau (de la tortue à l'université)");
    CasSetMessageLanguage(1);
    EXPECT_EQ(CasTranslateMessage(remainder), remainder);
    // Keys are not always the English wording: this row has its own English text, so language 1
    // needs the lookup too.
    EXPECT_STREQ(CasTranslateMessage(choose), "Choose user level (from turtle to university)");
}

TEST(CasMessages, LanguageSettingsSelectTheFrenchOrTheEnglishColumn) {
    // Index 0 is the English column and 1 the French one; settings 2 and 4 also get French, while
    // 5 falls back to English.
    EXPECT_EQ(CasLanguageIndex(1), 0);
    EXPECT_EQ(CasLanguageIndex(2), 1);
    EXPECT_EQ(CasLanguageIndex(3), 1);
    EXPECT_EQ(CasLanguageIndex(4), 1);
    EXPECT_EQ(CasLanguageIndex(5), 0);
    const TCasMessageRow* row = CasFindMessage("Bad Argument Value");
    ASSERT_NE(row, nullptr);
    // EXPECT_STREQ accepts two null pointers, so the French text must be shown to exist before it
    // is compared.
    ASSERT_NE(CasMessageText(row->m_french), nullptr);
    CasSetMessageLanguage(3);
    EXPECT_STREQ(CasTranslateMessage("Bad Argument Value"), CasMessageText(row->m_french));
    CasSetMessageLanguage(1);
    EXPECT_STREQ(CasTranslateMessage("Bad Argument Value"), row->m_english != k_casNoText
                                                                ? CasMessageText(row->m_english)
                                                                : "Bad Argument Value");
    // A message without a row, or without a text in the column, comes back as it is.
    const char* unknown = "not a giac message";
    EXPECT_EQ(CasTranslateMessage(unknown), unknown);
}

// Evaluating CAS text needs the installed system and bridge, which the table tests above do
// without.
class CasMessagesInGiac : public cas_test::TCasFixture {};

TEST_F(CasMessagesInGiac, GiacsOwnMessagesPassThroughTheTranslation) {
    EXPECT_TRUE(CasMessagesInterposed());
    CasSetMessageLanguage(3);
    const std::string french = CasEvaluateText("HDigits(13)");
    CasSetMessageLanguage(1);
    EXPECT_EQ(CasEvaluateText("HDigits(13)"), "\"Bad Argument Value\"");
    // Only a difference from the English text is required, so the French wording can change
    // without breaking this test.
    EXPECT_NE(french, "\"Bad Argument Value\"");
}

}  // namespace
