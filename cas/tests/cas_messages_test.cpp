// giac's messages in the calculator's language: the table's order and search, the language
// columns, and giac's own messages passing through the translation.

#include <cstring>

#include "cas/entry/cas_messages.h"
#include "cas/tests/cas_fixture.h"

namespace {

TEST(CasMessages, EveryKeyIsFoundByTheHalvingSearch) {
    ASSERT_GT(k_casMessageCount, 1000);
    for (int i = 0; i < k_casMessageCount; ++i) {
        if (i > 0) {
            ASSERT_LT(std::strcmp(k_casMessageTable[i - 1].m_key, k_casMessageTable[i].m_key), 0) << i;
        }
        ASSERT_EQ(CasFindMessage(k_casMessageTable[i].m_key), &k_casMessageTable[i]) << i;
    }
    EXPECT_EQ(CasFindMessage("no such message at all"), nullptr);
}

TEST(CasMessages, LanguageSettingsSelectTheFrenchOrTheEnglishColumn) {
    EXPECT_EQ(CasLanguageIndex(1), 0);
    EXPECT_EQ(CasLanguageIndex(2), 1);
    EXPECT_EQ(CasLanguageIndex(3), 1);
    EXPECT_EQ(CasLanguageIndex(4), 1);
    EXPECT_EQ(CasLanguageIndex(5), 0);
    const TCasMessageRow* row = CasFindMessage("Bad Argument Value");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->m_french, nullptr);
    CasSetMessageLanguage(3);
    EXPECT_STREQ(CasTranslateMessage("Bad Argument Value"), row->m_french);
    CasSetMessageLanguage(1);
    EXPECT_STREQ(CasTranslateMessage("Bad Argument Value"),
                 row->m_english ? row->m_english : "Bad Argument Value");
    // A message without a row, or without a text in the column, comes back as it is.
    const char* unknown = "not a giac message";
    EXPECT_EQ(CasTranslateMessage(unknown), unknown);
}

class CasMessagesInGiac : public cas_test::TCasFixture {};

TEST_F(CasMessagesInGiac, GiacsOwnMessagesPassThroughTheTranslation) {
    EXPECT_TRUE(CasMessagesInterposed());
    CasSetMessageLanguage(3);
    const std::string french = CasEvaluateText("HDigits(13)");
    CasSetMessageLanguage(1);
    EXPECT_EQ(CasEvaluateText("HDigits(13)"), "\"Bad Argument Value\"");
    EXPECT_NE(french, "\"Bad Argument Value\"");
}

}  // namespace
