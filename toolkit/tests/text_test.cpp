// The fonts, measuring, fitting, wrapping and the text primitive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys_texts_builtin.h"
#include "toolkit/font.h"
#include "toolkit/label_string.h"
#include "toolkit/testing/headless_screen.h"

namespace {

// Pins the glyph tables, measuring, fitting, wrapping and drawing of text to exact pixel numbers.
// Metric tests decode a glyph record through Info and compare its fields, while drawing tests
// render into a THeadlessScreen and read pixels back, taking a level of 6 or more as ink.
// DrawFixture supplies the screen and window for most drawing tests, and a test that draws twice
// blanks the window in between so that old ink is not counted. The expected numbers follow from
// the built-in font data, so a change to a glyph or a line height has to be carried into them.
TGlyphInfo Info(char16_t c, int font) {
    const uint8_t* g = GfxGetGlyph(c, font);
    EXPECT_NE(g, nullptr) << int(c);
    return g ? GlyphInfo(g) : TGlyphInfo{};
}

// Both corners are inclusive. The threshold of 6 keeps greys such as the level 4 backgrounds out
// of the count, and so does the -1 of a pixel that cannot be read.
int InkCount(Cbitmap* b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += b->ReadPixel(x, y) >= 6;
    return n;
}

// The limit of 1 << 20 columns is far beyond the texts used here and 127 means no character limit,
// so the result is the plain sum of the advances.
int Advance(const char16_t* t, int font) {
    int adv = 0;
    GfxMeasureText(t, &adv, nullptr, font, 1 << 20, 127);
    return adv;
}

TEST(Fonts, TellingGlyphMetrics) {
    // Offsets are stored with a bias of 2 across and 4 down. For the 'A' of font 1 the left edge
    // is 2 - 2 = 0 columns from the pen, and the top row is 10 + 4 - 4 - 9 = 1 below the line's
    // top.
    struct Case {
        int font;
        char16_t c;
        int w, h, xo, yo, adv;
    } cases[] = {{1, u'A', 7, 9, 2, 4, 8},  {1, u'g', 6, 9, 2, 2, 7},  {1, u'1', 2, 9, 3, 4, 6},
                 {2, u'A', 9, 11, 2, 4, 9}, {2, u'g', 7, 11, 3, 1, 8}, {2, u'1', 3, 11, 4, 4, 8},
                 {1, u' ', 0, 0, 2, 0, 4},  {2, u' ', 0, 0, 2, 0, 5},  {1, 0x2026, 5, 2, 2, 4, 6},
                 {2, 0x2026, 5, 2, 2, 4, 6}};
    for (const Case& c : cases) {
        TGlyphInfo g = Info(c.c, c.font);
        EXPECT_EQ(g.width, c.w) << int(c.c) << " font " << c.font;
        EXPECT_EQ(g.height, c.h) << int(c.c) << " font " << c.font;
        EXPECT_EQ(g.xOffset, c.xo) << int(c.c) << " font " << c.font;
        EXPECT_EQ(g.advance, c.adv) << int(c.c) << " font " << c.font;
        // With no rows to place, a vertical offset has no effect, so blank glyphs are not held to
        // one.
        if (c.h) {
            EXPECT_EQ(g.yOffset, c.yo) << int(c.c) << " font " << c.font;
        }
    }
    EXPECT_EQ(GfxGetFont(1).lineHeight, 12);
    EXPECT_EQ(GfxGetFont(1).baseline, 10);
    EXPECT_EQ(GfxGetFont(2).lineHeight, 16);
    EXPECT_EQ(GfxGetFont(2).baseline, 13);
    EXPECT_EQ(GfxGetFont(2).cellHeight, 21);
}

TEST(Fonts, PrintableAsciiFitsEveryLine) {
    for (int font = 1; font <= 2; ++font) {
        const TFont& f = GfxGetFont(font);
        for (char16_t c = 0x20; c < 0x7F; ++c) {
            TGlyphInfo g = Info(c, font);
            EXPECT_GT(g.advance, 0) << int(c);
            // A space has an advance but no rows, so there is nothing to fit into the line.
            if (g.height == 0) continue;
            // The same sum DrawGlyph uses, with the line's top at row 0. The 'g' of font 1 gives
            // 10 + 4 - 2 - 9 = 3 and ends at 3 + 9 = 12, exactly the line height.
            int top = f.baseline + 4 - g.yOffset - g.height;
            EXPECT_GE(top, 0) << int(c) << " font " << font;
            EXPECT_LE(top + g.height, f.lineHeight) << int(c) << " font " << font;
        }
        EXPECT_EQ(GfxGetGlyph(0x7F, font), nullptr);
        // U+25C7 is the separator AppendField looks for, so the search from the top must stop
        // there or higher.
        EXPECT_GE(GfxLastGlyph(font), 0x25C7u);
    }
}

// Every character of the built-in texts has a glyph in both fonts.
// Every character of every built-in table, the translated ones included, has
// a glyph in both fonts: a missing one would draw as an empty cell.
TEST(Fonts, CoverTheBuiltInTexts) {
    for (int language = 1; language <= k_languageCount; ++language) {
        for (uint32_t id = 0; id < k_sysTextCount; ++id) {
            const char16_t* t = SysGetBuiltinString(language, id);
            // A null table entry passes as an empty text.
            for (; t && *t; ++t) {
                // Newline and tab are exempt from needing a glyph.
                if (*t == u'\n' || *t == u'\t') continue;
                for (int font = 1; font <= 2; ++font) {
                    EXPECT_NE(GfxGetGlyph(*t, font), nullptr) << "language " << language << " text "
                                                              << id << " U+" << std::hex << int(*t);
                }
            }
        }
    }
}

// Every symbol the code writes as a \u escape in a UTF-16 literal has a glyph in both fonts:
// such texts are not in the text tables, and a missing glyph draws nothing (a soft key's
// arrow left blank). Private-use units are the system's own markers, not drawn.
TEST(Fonts, CoverTheSymbolsWrittenInTheCode) {
    namespace fs = std::filesystem;
    // The data folder is <root>/toolkit/tests/data.
    const fs::path root = fs::path(QV_TEST_DATA_DIR).parent_path().parent_path().parent_path();
    const std::regex literal(R"(u["']([^"']|\\["'])*["'])");
    const std::regex escape(R"(\\u([0-9A-Fa-f]{4}))");
    int checked = 0;
    for (const char* layer :
         {"toolkit", "system", "home", "editors", "menus", "graphing", "apps"}) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / layer)) {
            const std::string path = e.path().string();
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h") ||
                path.find("/tests/") != std::string::npos ||
                path.find("/testing/") != std::string::npos ||
                e.path().filename() == "font_data.cpp")
                continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            // The regex iterators keep positions inside this string, so it must be a named
            // variable that outlives the loop; a temporary would leave them dangling. The same
            // holds for lit below.
            const std::string source = text.str();
            for (std::sregex_iterator l(source.begin(), source.end(), literal), end; l != end;
                 ++l) {
                const std::string lit = l->str();
                for (std::sregex_iterator u(lit.begin(), lit.end(), escape); u != end; ++u) {
                    const auto c = static_cast<char16_t>(std::stoul((*u)[1].str(), nullptr, 16));
                    // U+E000 to U+F8FF is the private-use range. Control units below 0x20 and
                    // units from U+FFF0 up are not held to a glyph either.
                    if (c < 0x20 || (c >= 0xE000 && c < 0xF900) || c >= 0xFFF0) continue;
                    ++checked;
                    for (int font = 1; font <= 2; ++font) {
                        EXPECT_NE(GfxGetGlyph(c, font), nullptr)
                            << path << " U+" << std::hex << int(c) << " font " << std::dec << font;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 100);  // the scan found the code's literals
}

TEST(Fonts, GlyphRangesNameTheirBlocks) {
    TGlyphRangeList* list = GfxListGlyphRanges(1);
    // These two are ASSERTs because the lines below dereference the list and its first blocks.
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count, 3u);
    EXPECT_EQ(list->blocks[0]->first, 0x20);
    EXPECT_EQ(list->blocks[0]->nameId, 1088u);
    // Strictly rising starts prove both the order and that no block is listed twice.
    for (uint32_t i = 1; i < list->count; ++i)
        EXPECT_LT(list->blocks[i - 1]->first, list->blocks[i]->first);
    // The list is a single malloc block whose entries point into the static block table, so one
    // free releases it all.
    std::free(list);
}

TEST(TextMeasure, MeasureAndFitStopAtTheLimit) {
    // "AAA": advances 8 each; the ink of the third A ends at 16 + 7.
    int adv = 0, tall = 0;
    // The third A counts because 16 + 7 + 2 - 2 = 23 does not exceed the limit, yet the advance
    // returned is 24: measuring checks the ink, not the advance.
    EXPECT_EQ(GfxMeasureText(u"AAA", &adv, &tall, 1, 23, 127), 3);
    EXPECT_EQ(adv, 24);
    EXPECT_EQ(tall, 9);
    EXPECT_EQ(GfxMeasureText(u"AAA", &adv, nullptr, 1, 22, 127), 2);
    // Fitting checks the whole advance instead, and 16 + 8 = 24 is over 23, so it stops one
    // character earlier than measuring did at the same limit.
    EXPECT_EQ(GfxFitText(u"AAA", &adv, 1, 23, 127), 2);
    EXPECT_EQ(GfxFitText(u"AAA", &adv, 1, 24, 127), 3);
    EXPECT_EQ(GfxMeasureText(u"A\u0001A", &adv, nullptr, 1, 100, 127),
              3);  // no glyph: counted, no width
    EXPECT_EQ(adv, 16);
    // Here the character limit of 2 ends the run, long before the width does.
    EXPECT_EQ(GfxMeasureText(u"AAA", &adv, nullptr, 1, 100, 2), 2);
}

TEST(TextFormat, BuildAndPack) {
    // Levels are passed doubled, so 7 becomes (7 & 6) >> 1 = 3 and 4 becomes 2. The character
    // limit of 200 is clamped to 127, the value for no limit.
    uint32_t f = GfxBuildTextFormat(2, 100, 1, 7, 0x100, 4, 0, 1, 0, 1, 200, 0, 0, 1);
    EXPECT_EQ(f & k_fmtWidthMask, 100u);
    EXPECT_TRUE(f & k_fmtEllipsis);
    EXPECT_EQ((f >> 10) & 3, 3u);
    EXPECT_FALSE(f & k_fmtFill);  // the low byte of 0x100 is zero
    EXPECT_EQ((f >> 14) & 3, 2u);
    EXPECT_EQ((f >> 17) & 3, 2u);
    EXPECT_TRUE(f & k_fmtRight);
    EXPECT_EQ((f >> 21) & 127, 127u);
    EXPECT_TRUE(f & k_fmtCutLast);
    EXPECT_TRUE(f & k_fmtStrike);
    // Packing replaces the width, both levels and the character limit, and flips the cut-last bit.
    // That bit is set in f, so it comes out clear; levels 2 and 6 become 1 and 3.
    uint32_t p = GfxPackTextFormat(f, 30, 2, 6, 5);
    EXPECT_FALSE(p & k_fmtCutLast);
    EXPECT_EQ(p & k_fmtWidthMask, 30u);
    EXPECT_EQ((p >> 10) & 3, 1u);
    EXPECT_EQ((p >> 14) & 3, 3u);
    EXPECT_EQ((p >> 21) & 127, 5u);
}

// A Chinese glyph as the source bitmap font draws it ("字", U+5B57, of
// WenQuanYi Bitmap Song at 12 and 16 pixels), from the top row of each line.
TEST(Fonts, ChineseGlyphsKeepTheSourceArtOnTheLine) {
    // One string is one pixel row, with '#' for ink. The art of font 1 has 11 rows for a line of
    // 12, so its last row must come out blank.
    struct Case {
        int font, lineHeight, advance;
        std::vector<std::string> art;
    } cases[] = {
        {1,
         12,
         12,
         {".....#.....", ".##########", ".#........#", "#..#####.#.", "......#....", ".....#.....",
          "###########", ".....#.....", ".....#.....", ".....#.....", "...###....."}},
        {2,
         16,
         16,
         {"......#.........", ".......#........", ".##############.", ".#............#.",
          "#............#..", "...########.....", ".........#......", "........#.......",
          ".......#........", "###############.", ".......#........", ".......#........",
          ".......#........", ".......#........", ".....#.#........", "......#........."}},
    };
    for (const Case& c : cases) {
        THeadlessScreen s;
        Cwindow w{&s.Desktop(), 0, 0, 256, 40};
        const uint32_t format = FmtFont(c.font) | FmtTextLevel(3) | FmtMost(127) | 100u;
        // The box of 100 columns does not clip the glyph, so the result is the plain pen position:
        // 22 for font 1 and 26 for font 2.
        EXPECT_EQ(w.DrawText(TDrawText{u"\u5B57", 10, 10, format, nullptr}), 10 + c.advance);
        for (int row = 0; row < c.lineHeight; ++row) {
            std::string drawn;
            for (int col = 0; col < 16; ++col)
                drawn += s.Desktop().ReadPixel(10 + col, 10 + row) >= 6 ? '#' : '.';
            std::string expected = row < static_cast<int>(c.art.size()) ? c.art[row] : "";
            // Padding to 16 columns also checks that nothing is drawn to the right of the narrower
            // art.
            expected.resize(16, '.');
            EXPECT_EQ(drawn, expected) << "font " << c.font << " row " << row;
        }
    }
}

// gtest builds a new fixture for each test, so no ink carries over from one test to the next. s
// must stay declared before w: the window needs the desktop when it is built, and members are
// destroyed in reverse order.
struct DrawFixture : ::testing::Test {
    THeadlessScreen s;
    Cwindow w{&s.Desktop(), 0, 0, 256, 40};
    // The window sits at the desktop's origin, so x here is also the desktop column the tests read
    // back.
    int Draw(const char16_t* text, int x, uint32_t format) {
        return w.DrawText(TDrawText{text, x, 0, format, nullptr});
    }
    // The width fills the low nine bits, and 0x1FF there means up to the window's right edge.
    // Flags in extra are simply ORed in.
    uint32_t Fmt(int width, uint32_t extra = 0) {
        return FmtFont(1) | FmtTextLevel(3) | FmtMost(127) | static_cast<uint32_t>(width) | extra;
    }
};

TEST_F(DrawFixture, ExactFitDrawsWholeOnePixelLessEndsInEllipsis) {
    int whole = Advance(u"AB", 1);  // ink of B ends one column before its advance
    int inkEnd = whole - 1;
    // The ink just fits, so no ellipsis is used. The pen would end one column further, but
    // DrawText returns no more than the right limit.
    EXPECT_EQ(Draw(u"AB", 0, Fmt(inkEnd, k_fmtEllipsis)), inkEnd);  // the pen, held to the box
    EXPECT_GT(InkCount(&s.Desktop(), 8, 0, 15, 11), 0);             // B drawn
    w.DrawRect(0, 0, 256, 40, 0, 0);
    int end = Draw(u"AB", 0, Fmt(inkEnd - 1, k_fmtEllipsis));
    // "A" (8) + ellipsis image (5) fit 13 columns, so A stays.
    EXPECT_EQ(end, inkEnd - 1);
    // The ellipsis image is 2 rows high with a yOffset of 4, so it starts at row 10 + 4 - 4 - 2 =
    // 8. Ink in rows 0 to 7 could come only from B.
    EXPECT_EQ(InkCount(&s.Desktop(), 8, 0, 15, 7), 0);  // rows above the dots: no B
    EXPECT_EQ(InkCount(&s.Desktop(), 8, 8, 12, 9), 6);  // the dots
}

TEST_F(DrawFixture, FullWidthBoxReachesTheRightEdge) {
    std::u16string many(60, u'A');
    // From column 200 the box becomes 256 - 200 = 56 columns, while sixty As need 480, so the pen
    // is held at 256.
    EXPECT_EQ(Draw(many.c_str(), 200, Fmt(0x1FF)), 256);
    EXPECT_EQ(InkCount(&s.Desktop(), 200, 0, 255, 11) > 0, true);
}

TEST_F(DrawFixture, NoCharactersStillFillsTheBackground) {
    // A character limit of 0 takes no text and leaves the text width at 0. k_fmtFullBox makes the
    // fill use the 50 columns of the box; without it only the margins would be painted.
    uint32_t f =
        FmtFont(1) | FmtTextLevel(3) | FmtMost(0) | 50 | k_fmtFill | FmtBackLevel(2) | k_fmtFullBox;
    Draw(u"ABC", 10, f);
    EXPECT_EQ(s.Desktop().ReadPixel(12, 5), 4);
    EXPECT_EQ(InkCount(&s.Desktop(), 10, 0, 60, 11), 0);
}

TEST_F(DrawFixture, CoveredBoxDrawsNothingAndReturnsTheFullAdvance) {
    // The cover hides columns 0 to 99 and rows 0 to 19, which contains the whole text box of
    // columns 10 to 59 and rows 0 to 11.
    Cwindow cover(&w, 0, 0, 100, 20);
    cover.background = 4;
    s.Desktop().Repaint(true);
    // Four advances of 8 give 32. The early return for a hidden box adds the full advance without
    // holding it to the box.
    EXPECT_EQ(Draw(u"AAAA", 10, Fmt(50)), 10 + 32);
    EXPECT_EQ(InkCount(&s.Desktop(), 0, 0, 99, 19), 0);
}

TEST_F(DrawFixture, CentreRightAnchorAndMissingGlyphs) {
    EXPECT_EQ(Draw(u"A\u0001A", 0, Fmt(100)), 16);  // the unknown character is skipped
    w.DrawRect(0, 0, 256, 40, 0, 0);
    // Two As are 16 wide, so the pen starts at 100 - 16 = 84 and the columns before it stay blank.
    EXPECT_EQ(Draw(u"AA", 0, Fmt(100, k_fmtRight)), 100);
    EXPECT_EQ(InkCount(&s.Desktop(), 0, 0, 83, 11), 0);
    w.DrawRect(0, 0, 256, 40, 0, 0);
    // The pen starts at (100 - 16) / 2 = 42 and ends at 42 + 16 = 58.
    EXPECT_EQ(Draw(u"AA", 0, Fmt(100, k_fmtCentre)), 58);
    w.DrawRect(0, 0, 256, 40, 0, 0);
    // With the anchor flag x is the middle of the text itself: the pen runs from 100 - 8 = 92 to
    // 108, and the width of 0 does not clip it.
    EXPECT_EQ(Draw(u"AA", 100, Fmt(0, k_fmtAnchor | k_fmtCentre)), 108);
    EXPECT_GT(InkCount(&s.Desktop(), 92, 0, 99, 11), 0);
}

TEST_F(DrawFixture, UnderlineAndStrikeSpanTheText) {
    Draw(u"AA", 10, Fmt(100, k_fmtUnderline | k_fmtStrike));
    // The lines run from the pen to pen + 16 with both ends included, so column 26 is drawn and 27
    // is not.
    for (int x = 10; x <= 26; ++x) {
        EXPECT_GE(s.Desktop().ReadPixel(x, 10), 6) << x;  // baseline offset 10
        EXPECT_GE(s.Desktop().ReadPixel(x, 6), 6) << x;   // half the line height
    }
    EXPECT_EQ(s.Desktop().ReadPixel(27, 10), 0);
}

TEST_F(DrawFixture, SinkCollectsTheTextInsteadOfPixels) {
    char16_t buf[8];
    TTextBuilder b;
    b.Init(buf, 8);
    // Eight units hold seven characters and the terminator; the sink drops the rest.
    w.DrawText(TDrawText{u"ABCDEFGHIJ", 0, 0, Fmt(200), &b});
    EXPECT_EQ(std::u16string(buf), u"ABCDEFG");
    EXPECT_EQ(InkCount(&s.Desktop(), 0, 0, 200, 11), 0);
}

TEST(TextWrap, WordsSpacesAndNewlines) {
    TWrappedLine lines[8];
    // count goes in as the capacity of lines and comes back as the number of lines written, so it
    // is set again before each call.
    int count = 8;
    int abW = Advance(u"ab", 1);
    GfxWrapText(nullptr, u"ab cd", lines, count, abW, 1);
    // The space stays with the first line, giving it length 3. An empty line at the end of the
    // text closes the list.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(lines[0].start, 0);
    EXPECT_EQ(lines[0].length, 3);
    EXPECT_EQ(lines[1].start, 3);
    EXPECT_EQ(lines[1].length, 2);
    EXPECT_EQ(lines[2].start, 5);
    EXPECT_EQ(lines[2].length, 0);

    count = 8;
    GfxWrapText(nullptr, u"ab\ncd", lines, count, 200, 1);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(lines[0].length, 2);
    // The newline at index 2 belongs to neither line, so the second starts at 3.
    EXPECT_EQ(lines[1].start, 3);
    EXPECT_EQ(lines[1].length, 2);

    count = 8;
    int widest = GfxWrapText(nullptr, u"ab cd", lines, count, 200, 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(widest, Advance(u"ab cd", 1));

    // With no array and a capacity of 0, the wrapper allocates the lines itself and hands them
    // over through grown; the caller frees them.
    count = 0;
    TWrappedLine* grown = nullptr;
    std::u16string longText(300, u'W');
    GfxWrapText(nullptr, longText.c_str(), nullptr, count, 20, 1, &grown);  // two W a line
    EXPECT_EQ(count, 151);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[149].start, 298);
    std::free(grown);
}

TEST(TextWrap, NarrowWidthStillMovesOn) {
    TWrappedLine lines[8];
    int count = 8;
    // One column is too narrow for either letter, yet each line must take at least one character
    // or wrapping would never end.
    GfxWrapText(nullptr, u"AB", lines, count, 1, 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(lines[1].start, 1);
}

TEST(Label, KeepsThirtyNineCharacters) {
    THeadlessScreen s;
    std::u16string forty(40, u'x');
    CLabelString label(&s.Desktop(), 0, 0, 100, u"hi", 0);
    EXPECT_TRUE(label.SetText(u"short"));
    // False reports that the text was cut, though 39 of the 40 characters are still stored.
    EXPECT_FALSE(label.SetText(forty.c_str()));
    EXPECT_EQ(std::u16string(label.Text()).size(), 39u);
    label.SetFlags(label.Flags() | 0x1000);
    s.Desktop().Repaint(true);
    EXPECT_EQ(s.Desktop().ReadPixel(99, 15), 7);  // inverted box
}

TEST(Caption, BarWithGreySidesAndCentredText) {
    THeadlessScreen s;
    Cwindow w(&s.Desktop(), 0, 0, 256, 20);
    // A background of 7 differs from the bar's 4 and 0, so the levels read below must come from
    // the caption.
    w.background = 7;
    s.Desktop().Repaint(true);
    GfxDrawCaptionBox(&w, 0, 0, 256, u"AB", nullptr);
    // The window holds no pixels of its own to read, so the checks go through the desktop.
    EXPECT_EQ(w.ReadPixel(0, 0), -1);
    EXPECT_EQ(s.Desktop().ReadPixel(0, 0), 4);
    EXPECT_EQ(s.Desktop().ReadPixel(255, 15), 4);
    EXPECT_EQ(s.Desktop().ReadPixel(128, 0), 0);
    EXPECT_GT(InkCount(&s.Desktop(), 100, 0, 156, 15), 0);
}

}  // namespace
