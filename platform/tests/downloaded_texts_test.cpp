// Text tables received over the link: their precedence over the built-in
// tables, their own fallback, and payloads that must be refused without a
// read past their end (run under AddressSanitizer).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QV_HAVE_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_HAVE_SANITIZER_ALLOCATOR 1
#endif
#endif
#if QV_HAVE_SANITIZER_ALLOCATOR
// The sanitizer's allocator statistics (its header is not shipped with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "platform/sys_texts_builtin.h"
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

// Bytes the allocator has handed out and not taken back.
std::size_t HeapInUse() {
#if QV_HAVE_SANITIZER_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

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
    // Ids at or beyond the downloaded text count are not in the download:
    // they keep their built-in text, and id 0 stays the empty text.
    EXPECT_EQ(Downloaded(4, 0), u"<null>");
    EXPECT_EQ(Text(4), u"ECHO");
    EXPECT_EQ(Text(k_textEndMarker), u"LASTSTRING");
    EXPECT_EQ(Text(0), u"");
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
        EXPECT_EQ(Downloaded(2, 0), u"<null>") << language;
        EXPECT_EQ(Text(2), std::u16string(SysGetBuiltinString(language, 2))) << language;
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

// A table of one empty row lacks every text: each id keeps its built-in text
// (and never becomes a null pointer that a caller would build a string from).
TEST_F(DownloadedTextsTest, ATableOfOneEmptyRowLeavesTheBuiltInTexts) {
    ASSERT_TRUE(Payload().U32(1).U32(1).U32(0).Text(u"").Load());
    ASSERT_TRUE(SysHasDownloadedStrings());
    for (int language = 1; language <= k_languageCount; ++language) {
        s_language = language;
        for (TTextId id : {k_textDeleteList, k_textEdit, k_textEndMarker})
            EXPECT_EQ(Text(id), std::u16string(SysGetBuiltinString(language, id))) << language;
    }
    for (TTextId id = 0; id < k_sysTextCount + 10; ++id) {
        ASSERT_NE(SysGetString(id), nullptr) << id;
        ASSERT_NE(SysGetString(SysTextInLanguage(id, k_languageDutch)), nullptr) << id;
    }
}

TEST_F(DownloadedTextsTest, TextsBeyondTheKeptCountAreReadAndDropped) {
    Payload p;
    p.U32(2).U32(k_maxDownloadedTexts + 3);
    for (std::uint32_t row : {1u, 0u}) {
        p.U32(row);
        for (std::uint32_t i = 0; i < k_maxDownloadedTexts + 3; ++i) {
            p.Text(i == 1                          ? u"First"
                   : i == k_maxDownloadedTexts - 1 ? u"Last kept"
                   : i >= k_maxDownloadedTexts     ? u"Dropped"
                                                   : u"");
        }
    }
    ASSERT_TRUE(p.Load()) << "a longer table is no malformed one";
    EXPECT_EQ(Downloaded(1, 0), u"First");
    EXPECT_EQ(Downloaded(k_maxDownloadedTexts - 1, 1), u"Last kept");
    EXPECT_EQ(Downloaded(k_maxDownloadedTexts, 0), u"<null>");
    EXPECT_EQ(Downloaded(k_maxDownloadedTexts + 2, 1), u"<null>");
}

TEST_F(DownloadedTextsTest, TablesPastTheUnitBoundAreRefused) {
    ASSERT_TRUE(EnglishAndFrench().Load());
    const std::u16string big(k_maxDownloadedUnits / 4 + 1, u'x');
    Payload p;
    p.U32(1).U32(5).U32(0).Text(u"");
    for (int i = 0; i < 4; ++i) p.Text(big);
    EXPECT_FALSE(p.Load());
    EXPECT_EQ(Downloaded(1, 0), u"Delete it") << "the loaded tables stay";
    // One text at a time cannot pass the bound either.
    ASSERT_TRUE(Payload().U32(1).U32(3).U32(0).Text(u"").Text(u"a").Text(u"b").Load());
    const std::u16string half(k_maxDownloadedUnits / 2 + 1, u'y');
    EXPECT_TRUE(Payload().U32(0).U32(1).Text(half).Set());
    EXPECT_FALSE(Payload().U32(0).U32(2).Text(half).Set());
    EXPECT_EQ(Downloaded(2, 0), u"b");
    // Replacing a long text by another frees its share.
    EXPECT_TRUE(Payload().U32(0).U32(1).Text(u"short").Set());
    EXPECT_TRUE(Payload().U32(0).U32(2).Text(half).Set());
}

// A legal packet of the largest size the link takes, all empty texts: loading
// it again and again must not keep memory for every text it names.
TEST_F(DownloadedTextsTest, AHugeTableOfEmptyTextsKeepsLittleMemory) {
    constexpr std::size_t k_payload = std::size_t(16) << 20;
    std::vector<std::uint8_t> bytes(k_payload, 0);
    const std::uint32_t texts = std::uint32_t((k_payload - 12) / 2);
    const std::uint32_t head[3] = {1, texts, 0};
    for (int f = 0; f < 3; ++f) {
        for (int k = 0; k < 4; ++k) bytes[4 * f + k] = std::uint8_t(head[f] >> (8 * k));
    }
    const std::size_t before = HeapInUse();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(SysLoadDownloadedStrings(bytes.data(), bytes.size())) << round;
    }
    EXPECT_LT(HeapInUse(), before + (std::size_t(4) << 20));
    EXPECT_EQ(Text(k_textEdit), u"EDIT");
}

TEST_F(DownloadedTextsTest, ALanguageCountOfZeroUnloads) {
    ASSERT_TRUE(EnglishAndFrench().Load());
    EXPECT_TRUE(Payload().U32(0).U32(5).Load());
    EXPECT_FALSE(SysHasDownloadedStrings());
    EXPECT_EQ(Text(1), u"Delete List");
}

}  // namespace
