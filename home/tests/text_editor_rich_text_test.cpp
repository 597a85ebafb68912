// The rich-text tokens: reading them bounded by their text, measuring and
// stripping texts whose pictures hold zero units, and a fuzz run of token
// streams through the whole editor.
#include "home/rich_text.h"

#include <gtest/gtest.h>

#include <random>

#include "home/text_editor.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

namespace {

const std::u16string E(1, k_richEsc), G(1, k_richGs);

// A picture token of `h` x `w` whose pixel units are all `fill` (zeros by default).
std::u16string Picture(int h, int w, char16_t fill = 0, const std::u16string& codes = u"") {
    std::u16string t = E + u"I" + codes + u" " + std::u16string(1, char16_t(u'0' + h)) + u"," +
                       std::u16string(1, char16_t(u'0' + w)) + G;
    std::size_t units = ((w + 2) / 3 * h + 1) / 2 + 2;
    return t + std::u16string(units, fill);
}

struct TokenCase {
    std::u16string text;
    std::size_t length;
    bool picture, whole;
};

TEST(RichText, TokensAreBoundedByTheirText) {
    const TokenCase cases[] = {
        {E + G + u"abc", 2, false, true},
        {E + u"C1U" + G + u"x", 5, false, true},
        {E + u"C1", 3, false, false},                     // no GS: to the end
        {Picture(9, 9), 7 + 16, true, true},              // 9 x 9: 14 pixel units and 2 more
        {Picture(9, 9).substr(0, 12), 12, true, false},   // pixels cut short
        {E + u"I 9" + G, 5, true, false},                 // 9 x 0 still needs its 2 units
    };
    for (const TokenCase& c : cases) {
        TRichToken t = RichReadToken(c.text.data(), 0, c.text.size());
        EXPECT_EQ(t.length, c.length);
        EXPECT_EQ(t.picture, c.picture);
        EXPECT_EQ(t.whole, c.whole);
        EXPECT_LE(t.length, c.text.size());
    }
}

TEST(RichText, MeasureCountsPicturePixelsWithTheirZeros) {
    std::u16string text = u"a" + Picture(9, 9) + u"b";
    text.push_back(0);
    EXPECT_EQ(EditMeasureRichText(text.data(), text.size()), 1u + 7u + 16u + 1u);
    // A picture whose pixels run past the bound does not end within it.
    std::u16string cut = u"a" + Picture(9, 9).substr(0, 10);
    EXPECT_EQ(EditMeasureRichText(cut.data(), cut.size()), cut.size());
    std::u16string plain = u"xyz";
    plain.push_back(0);
    EXPECT_EQ(EditMeasureRichText(plain.data(), plain.size()), 3u);
}

TEST(RichText, StripKeepsDrawableCharactersAndLineFeeds) {
    std::u16string text = E + G + u"ab" + E + u"C1" + G + u"c\n" + Picture(3, 3, 0x4141) + u"d";
    EXPECT_EQ(EditStripTokens(text.data(), text.size()), u"abc\nd");
    // Counting only, and stopping after a number of characters read.
    EXPECT_EQ(EditStripTokens(text.data(), text.size(), SIZE_MAX, nullptr), 5u);
    char16_t buffer[8];
    EXPECT_EQ(EditStripTokens(text.data(), text.size(), 2, buffer), 2u);
    EXPECT_EQ(std::u16string(buffer), u"ab");
}

TEST(RichText, SkipImageStepsOverTheWholeItem) {
    std::u16string text = Picture(2, 4, 0x1B1D) + u"x";  // pixel units that look like tokens
    EXPECT_EQ(EditSkipImageToken(text.data(), 0, text.size()), text.size() - 1);
    EXPECT_EQ(EditSkipImageToken(text.data(), text.size() - 1, text.size()), text.size() - 1);
}

TEST(RichText, FormatRunsAndBuiltTokens) {
    std::u16string text = E + u"A1L2" + G + E + u"C1" + G + u"ab" + E + u"U" + G + u"c";
    TRichFormat f = RichFormatAt(text.data(), text.size(), 12);
    EXPECT_EQ(f.align, 1);  // adjacent tokens form one run
    EXPECT_EQ(f.list, 2);
    EXPECT_EQ(f.colour, 1);
    TRichFormat g = RichFormatAt(text.data(), text.size(), text.size());
    EXPECT_TRUE(g.underline);
    EXPECT_EQ(g.colour, 0);  // a token after text starts from the default
    TRichFormat h;
    h.super = true;
    h.colour = 2;
    h.background = 1;
    h.list = 3;
    EXPECT_EQ(RichBuildToken(h, true), E + u"YC2D1L3" + G);
    EXPECT_EQ(RichBuildToken(h, false), E + u"YC2D1" + G);
    EXPECT_EQ(RichBuildToken(TRichFormat{}, true), E + G);
}

TEST(RichText, WellFormedRefusesBrokenOrUnknownTokens) {
    const std::pair<std::u16string, bool> cases[] = {
        {E + G + u"abc", true},
        {E + u"C1" + G + u"x\n" + E + G, true},
        {u"a" + Picture(3, 3), true},
        {E + u"C" + G, false},      // C without its digit
        {E + u"Q" + G, false},      // unknown code
        {E + u"C1", false},         // no GS
        {u"a" + G, false},          // GS outside a token
        {Picture(9, 9).substr(0, 15), false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(RichWellFormed(text.data(), text.size()), ok);
}

// Random streams built from the units tokens are made of: whatever they
// hold, laying them out, moving, typing, deleting, selecting and painting
// stay inside the text (ASan watches).
TEST(RichTextFuzz, TokenStreamsThroughTheEditor) {
    THeadlessScreen screen;
    std::mt19937 rng(20261217);
    const char16_t alphabet[] = {k_richEsc, k_richGs, u'I', u' ', u',', u'1', u'9', u'3', u'C',
                                 u'L', u'A', u'Y', u'X', u'F', u'2', u'\n', u'\r', u'a', u'W',
                                 0,  u'U', u'S', u'D', 0x4E2D};
    for (int round = 0; round < 300; ++round) {
        int n = std::uniform_int_distribution<int>(0, 80)(rng);
        std::u16string text;
        for (int k = 0; k < n; ++k) {
            text.push_back(alphabet[std::uniform_int_distribution<int>(0, std::size(alphabet) - 1)(rng)]);
        }
        // The record's text ends at its size; the units beyond are not the text's.
        TEditRecord record;
        record.text = static_cast<char16_t*>(std::malloc(sizeof(char16_t) * (text.size() + 1)));
        std::copy(text.begin(), text.end(), record.text);
        record.text[text.size()] = 0;
        record.size = static_cast<int32_t>(2 * text.size());
        std::size_t measured = EditMeasureRichText(record.text, text.size() + 1);
        EXPECT_LE(measured, text.size() + 1);
        EditStripTokens(record.text, text.size());
        RichWellFormed(record.text, text.size());
        auto* editor = new Ctext(&screen.Desktop(), 0, 0, 256, 111, false, round % 5 == 0, &record,
                                 round % 2 ? u"Note" : nullptr, 0);
        for (int step = 0; step < 30; ++step) {
            switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
                case 0: editor->MoveRight(); break;
                case 1: editor->MoveLeft(); break;
                case 2: editor->MoveVertical(rng() % 2 ? 1 : -1); break;
                case 3: editor->InsertUnits(text.data(), text.size() / 2); break;
                case 4: editor->DeleteBack(); break;
                case 5: editor->NewLine(); break;
                case 6: editor->SelectBegin(); editor->MoveRight(); editor->SelectEnd(); break;
                case 7: editor->DeleteSelection(); editor->EndSelection(); break;
                case 8: editor->PageDown(); editor->PageUp(); break;
                default: editor->SetCursorIndex(static_cast<int>(rng() % (text.size() + 2))); break;
            }
            EXPECT_LE(editor->Cursor(), editor->Length());
            EXPECT_LE(2 * editor->Length(), record.size);
            if (record.changed) {
                EXPECT_EQ(record.size, 2 * editor->Length());
            }
        }
        screen.Desktop().RepaintDesktop(true);
        // Close any refusal message the round left open.
        while (auto* box = dynamic_cast<CMessageBox*>(screen.Desktop().Focus())) {
            delete box;
        }
        delete editor;
        std::free(record.text);
    }
}

}  // namespace
