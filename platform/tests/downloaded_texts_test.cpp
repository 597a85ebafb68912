// Text tables received over the link: their precedence over the built-in
// tables, their own fallback, and payloads that must be refused without a
// read past their end (run under AddressSanitizer).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys_texts_downloaded.h"
#include "platform/tests/language_setting_fixture.h"

namespace {

// Builds a link payload: 32-bit little-endian integers and zero-terminated
// UTF-16LE texts.
class Payload {
public:
    Payload& U32(std::uint32_t v) {
        for (int k = 0; k < 4; ++k) m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
        return *this;
    }
    Payload& Text(const std::u16string& text) {
        for (char16_t c : text) Unit(c);
        Unit(0);
        return *this;
    }
    Payload& Unit(char16_t c) {
        m_bytes.push_back(static_cast<std::uint8_t>(c));
        m_bytes.push_back(static_cast<std::uint8_t>(c >> 8));
        return *this;
    }
    // The bytes in a buffer of exactly their size, so that ASan sees any
    // read past the end.
    bool Load() const { return SysLoadDownloadedStrings(Exact().data(), m_bytes.size()); }
    bool Set() const { return SysSetDownloadedString(Exact().data(), m_bytes.size()); }
    std::vector<std::uint8_t> Truncated(std::size_t drop) const {
        return {m_bytes.begin(), m_bytes.end() - static_cast<std::ptrdiff_t>(drop)};
    }

private:
    const std::vector<std::uint8_t>& Exact() const {
        m_exact = m_bytes;
        m_exact.shrink_to_fit();
        return m_exact;
    }
    std::vector<std::uint8_t> m_bytes;
    mutable std::vector<std::uint8_t> m_exact;
};

std::u16string Downloaded(std::uint32_t index, std::uint32_t row) {
    return LanguageSettingTest::Shown(SysGetDownloadedString(index, row));
}

class DownloadedTextsTest : public LanguageSettingTest {
protected:
    void TearDown() override {
        SysFreeDownloadedStrings();
        LanguageSettingTest::TearDown();
    }
};

// Three rows of four texts, sent out of order: English (row 0), an empty
// Chinese row (1) and French (2), the French row leaving index 2 empty.
Payload EnglishAndFrench() {
    Payload p;
    p.U32(3).U32(4);
    p.U32(2).Text(u"").Text(u"Effacer").Text(u"").Text(u"Fin");
    p.U32(0).Text(u"").Text(u"Delete it").Text(u"Edit").Text(u"Last");
    p.U32(1).Text(u"").Text(u"").Text(u"").Text(u"");
    return p;
}

TEST_F(DownloadedTextsTest, ReplaceTheBuiltinTablesWhileLoaded) {
    ASSERT_TRUE(EnglishAndFrench().Load());
    EXPECT_TRUE(SysHasDownloadedStrings());
    EXPECT_EQ(Text(1), u"Delete it");
    // Ids at or beyond the downloaded text count yield nothing, though the
    // built-in tables have them.
    EXPECT_EQ(Text(4), u"<null>");
    EXPECT_EQ(Text(k_textEndMarker), u"<null>");
    EXPECT_EQ(Text(0), u"<null>");
    SysFreeDownloadedStrings();
    EXPECT_FALSE(SysHasDownloadedStrings());
    EXPECT_EQ(Text(1), u"Delete List");
}

TEST_F(DownloadedTextsTest, LanguageRowsFallBackInRowOrder) {
    ASSERT_TRUE(EnglishAndFrench().Load());
    s_language = k_languageFrench;
    EXPECT_EQ(Text(1), u"Effacer");
    EXPECT_EQ(Text(2), u"Edit");  // empty in French
    EXPECT_EQ(Text(SysTextInLanguage(1, k_languageEnglish)), u"Delete it");
    s_language = k_languageChinese;  // row 1 has only empty texts
    EXPECT_EQ(Text(1), u"Delete it");
    s_language = k_languageGerman;  // row 3 is beyond the language count
    EXPECT_EQ(Text(3), u"Last");
    EXPECT_EQ(Downloaded(3, 2), u"Fin");
    EXPECT_EQ(Downloaded(3, 99), u"Last");
    EXPECT_EQ(Downloaded(0, 0), u"<null>");
}

TEST_F(DownloadedTextsTest, AnEnglishOnlyTableServesEveryLanguage) {
    Payload p;
    p.U32(1).U32(2).U32(0).Text(u"").Text(u"One");
    ASSERT_TRUE(p.Load());
    for (int language = 1; language <= k_languageCount; ++language) {
        s_language = language;
        EXPECT_EQ(Text(1), u"One") << language;
        EXPECT_EQ(Text(2), u"<null>") << language;
    }
}

TEST_F(DownloadedTextsTest, SettingOneTextReplacesOnlyThatText) {
    ASSERT_TRUE(EnglishAndFrench().Load());
    EXPECT_TRUE(Payload().U32(2).U32(2).Text(u"Modifier").Set());
    EXPECT_EQ(Downloaded(2, 2), u"Modifier");
    EXPECT_EQ(Downloaded(1, 2), u"Effacer");
    // An empty text empties the entry, which then falls back.
    EXPECT_TRUE(Payload().U32(2).U32(1).Text(u"").Set());
    EXPECT_EQ(Downloaded(1, 2), u"Delete it");
    EXPECT_TRUE(Payload().U32(1).U32(3).Text(u"\u5B8C").Set());
    EXPECT_EQ(Downloaded(3, 1), u"\u5B8C");
    EXPECT_EQ(Downloaded(3, 0), u"Last");
}

TEST_F(DownloadedTextsTest, SettingATextIsIgnoredOutsideTheTables) {
    EXPECT_FALSE(Payload().U32(0).U32(1).Text(u"x").Set());  // nothing loaded
    EXPECT_FALSE(SysHasDownloadedStrings());
    ASSERT_TRUE(EnglishAndFrench().Load());
    EXPECT_FALSE(Payload().U32(3).U32(1).Text(u"x").Set());  // row not below 3
    EXPECT_FALSE(Payload().U32(0).U32(4).Text(u"x").Set());  // index not below 4
    Payload unterminated;
    unterminated.U32(0).U32(1).Unit(u'x');
    EXPECT_FALSE(unterminated.Set());
    EXPECT_FALSE(SysSetDownloadedString(nullptr, 0));
    EXPECT_EQ(Downloaded(1, 0), u"Delete it");
}

// Each malformed payload is refused whole and the loaded tables stay.
TEST_F(DownloadedTextsTest, MalformedPayloadsAreRefused) {
    ASSERT_TRUE(EnglishAndFrench().Load());
    const struct {
        const char* what;
        Payload payload;
    } cases[] = {
        {"no counts", Payload().U32(1)},
        {"row number not below L", Payload().U32(1).U32(1).U32(1).Text(u"a")},
        {"row given twice", Payload().U32(2).U32(1).U32(0).Text(u"a").U32(0).Text(u"b")},
        {"missing row", Payload().U32(2).U32(1).U32(0).Text(u"a")},
        {"more languages than there are", Payload().U32(8).U32(0)},
        {"text count that cannot fit", Payload().U32(1).U32(0x40000000).U32(0).Text(u"a")},
        {"too few texts", Payload().U32(1).U32(3).U32(0).Text(u"a").Text(u"b")},
        {"unterminated last text", Payload().U32(1).U32(1).U32(0).Unit(u'a').Unit(u'b')},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.payload.Load()) << c.what;
        EXPECT_EQ(Downloaded(1, 0), u"Delete it") << c.what;
    }
    // A payload cut anywhere is refused too.
    const Payload whole = EnglishAndFrench();
    for (std::size_t drop = 1; drop < 80; ++drop) {
        const std::vector<std::uint8_t> cut = whole.Truncated(drop);
        EXPECT_FALSE(SysLoadDownloadedStrings(cut.data(), cut.size())) << drop;
    }
    EXPECT_FALSE(SysLoadDownloadedStrings(nullptr, 0));
}

TEST_F(DownloadedTextsTest, ALanguageCountOfZeroUnloads) {
    ASSERT_TRUE(EnglishAndFrench().Load());
    EXPECT_TRUE(Payload().U32(0).U32(5).Load());
    EXPECT_FALSE(SysHasDownloadedStrings());
    EXPECT_EQ(Text(1), u"Delete List");
}

}  // namespace
