// Soft-key labels fit their keys: closed up and narrowed where needed, never cut or run into
// the neighbouring key.
#include "toolkit/soft_key_label.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "decimal/wstr_utf8.h"
#include "platform/sys_text_ids.h"
#include "platform/sys_texts_builtin.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/testing/headless_screen.h"

namespace {

// The ink columns a label may take: two blank columns from the divider on its left, one from
// its own.
constexpr int k_room = 39;

std::string Utf8(const std::u16string& s) { return WStrToUtf8(s); }

// Every text short enough to be a soft-key label (eight letters in the Latin-script languages,
// three characters in Chinese), in all seven languages, and the labels the bars build.
TEST(SoftKeyLabel, EveryShortTextFitsItsKeyInEveryLanguage) {
    for (int language = k_languageEnglish; language <= k_languageItalian; ++language) {
        const size_t longest = language == k_languageChinese ? 3 : 8;
        for (uint32_t id = 0; id < k_sysTextCount; ++id) {
            const char16_t* text = SysGetBuiltinString(language, id);
            if (!text || !*text) continue;
            const std::u16string s(text);
            if (s.size() > longest || s.find(u'\n') != std::u16string::npos) continue;
            EXPECT_LE(SoftKeyLabelLayout(text, 1, k_room).inkWidth, k_room)
                << "language " << language << " text " << id << " \"" << Utf8(s) << "\"";
        }
    }
    // Built by the bars: a form's page key, column widths, checked choices.
    for (const char16_t* label :
         {u"PAGE \u00B9\u2044\u2081", u"PAGE \u2079\u2044\u2089", u"WIDTH1", u"WIDTH4", u"DELETE",
          u"STATS\u2022", u"TRACE\u2022", u"OFF\u2022", u"Degrees"}) {
        EXPECT_LE(SoftKeyLabelLayout(label, 1, k_room).inkWidth, k_room) << Utf8(label);
    }
}

TEST(SoftKeyLabel, ClosesGapsBeforeNarrowingAndKeepsLettersApart) {
    // Five capitals fit as drawn; six lose blank columns first; no two letters overlap.
    struct Case {
        const char16_t* label;
        bool natural;
    };
    for (const Case& c : {Case{u"OTHER", true}, Case{u"DELETE", false}, Case{u"WIDTH3", false},
                          Case{u"Bogenma\u00DF", false}}) {
        const TLabelLayout l = SoftKeyLabelLayout(c.label, 1, k_room);
        EXPECT_EQ(l.natural, c.natural) << Utf8(c.label);
        ASSERT_EQ(l.glyphs.size(), std::u16string(c.label).size()) << Utf8(c.label);
        for (size_t i = 1; i < l.glyphs.size(); ++i) {
            const int prevRight = l.glyphs[i - 1].inkX + GlyphInfo(l.glyphs[i - 1].Glyph()).width;
            EXPECT_GE(l.glyphs[i].inkX, prevRight) << Utf8(c.label) << " letter " << i;
        }
        const TGlyphInfo last = GlyphInfo(l.glyphs.back().Glyph());
        EXPECT_EQ(l.inkWidth, l.glyphs.back().inkX + last.width) << Utf8(c.label);
    }
    // A narrowed letter keeps its height and loses exactly one column per step.
    const TLabelLayout six = SoftKeyLabelLayout(u"DELETE", 1, k_room);
    int narrowed = 0;
    for (const TLabelGlyph& g : six.glyphs) {
        const TGlyphInfo from = GlyphInfo(g.glyph), to = GlyphInfo(g.Glyph());
        EXPECT_EQ(from.height, to.height);
        EXPECT_EQ(from.width - to.width, from.advance - to.advance);
        narrowed += from.width != to.width;
    }
    EXPECT_GT(narrowed, 0);
}

// The columns of a key's face where its label left ink, counted from the key's left edge.
std::pair<int, int> InkColumns(const std::vector<uint8_t>& levels, int key) {
    constexpr int k_width = 256, k_barTop = 127 - 16;
    const int x0 = 43 * key;
    const uint8_t face = levels[size_t((k_barTop + 1) * k_width + x0 + 1)];
    int first = -1, last = -1;
    for (int x = x0; x < x0 + 42 && x < k_width; ++x) {
        for (int y = k_barTop + 2; y < 127; ++y) {
            if (levels[size_t(y * k_width + x)] == face) continue;
            if (first < 0) first = x - x0;
            last = x - x0;
            break;
        }
    }
    return {first, last};
}

TEST(SoftKeyLabel, DrawnLabelsKeepClearOfBothDividers) {
    static const TSoftKey keys[6] = {
        {nullptr, 0, u"OTHER", nullptr, nullptr},  {nullptr, 0, u"DELETE", nullptr, nullptr},
        {nullptr, 0, u"WIDTH3", nullptr, nullptr}, {nullptr, 0, u"Degrees", nullptr, nullptr},
        {nullptr, 0, u"CANCL", nullptr, nullptr},  {nullptr, 0, u"OK", nullptr, nullptr}};
    static const TMenuBar bar = {
        {&keys[0], &keys[1], &keys[2], &keys[3], &keys[4], &keys[5]}, 0, nullptr};
    THeadlessScreen s;
    s.Menu().SetMenu(&bar, false);
    s.RunUntilIdle();
    const std::vector<uint8_t> levels = s.Levels();
    for (int key = 0; key < 6; ++key) {
        auto [first, last] = InkColumns(levels, key);
        EXPECT_GE(first, 2) << "key " << key;
        EXPECT_LE(last, 40) << "key " << key;
    }
}

}  // namespace
