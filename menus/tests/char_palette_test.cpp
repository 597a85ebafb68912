// The character palette through keys: ECHO and OK in alpha lock, pages at both ends, the
// syllable input with DEL and its letter limit, and the input table itself.

#include "menus/char_palette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "menus/pinyin_table.h"
#include "menus/tests/menus_fixture.h"
#include "system/key_layers.h"
#include "system/sys_settings.h"
#include "toolkit/font.h"

using namespace menus_test;

namespace {

enum : int { k_echo = 0, k_other = 1, k_prevPage = 2, k_nextPage = 3, k_cancel = 4, k_ok = 5 };
// Letter keys (the letters printed beside the keys): o on key 31, u on 38, z on 44.
enum : int { k_letterO = 31, k_letterU = 38, k_letterZ = 44, k_letterA = 16 };

class CharPalette : public MenusScreen {
protected:
    CCharChooser* Open() {
        Keys({k_chars});
        return CCharChooser::Active();
    }
    // Moves the selection to `code` with the page and arrow keys, as a user would.
    bool SelectCode(char16_t code) {
        for (int page = 0; page < 200; ++page) {
            CCharChooser* p = CCharChooser::Active();
            if (!p) return false;
            if (code <= p->PageEnd()) {
                for (int step = 0; step < 200 && p->SelectedCode() != code; ++step) Keys({k_right});
                return p->SelectedCode() == code;
            }
            Keys({k_nextPage});
        }
        return false;
    }
};

TEST_F(CharPalette, EchoThreeTimesThenOkTypesTheStringInAlphaLock) {
    Keys({k_alpha, k_alpha});
    ASSERT_TRUE(SysKeyLayerState().m_alphaLocked);
    CCharChooser* p = Open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(SelectCode(u'\u03B1'));
    Keys({k_echo, k_echo, k_echo});
    EXPECT_EQ(p->Collected(), u"\u03B1\u03B1\u03B1");
    Keys({k_ok});
    EXPECT_EQ(CCharChooser::Active(), nullptr);
    EXPECT_EQ(Line(), u"\u03B1\u03B1\u03B1");
}

TEST_F(CharPalette, OkWithoutEchoTypesTheSelectedCharacter) {
    Open();
    Keys({k_right, k_right});  // from the space to '"'
    Keys({k_ok});
    EXPECT_EQ(Line(), u"\"");
}

TEST_F(CharPalette, CancelTypesNothingAndGivesTheFocusBack) {
    Open();
    Keys({k_echo, k_cancel});
    EXPECT_EQ(CCharChooser::Active(), nullptr);
    EXPECT_EQ(Line(), u"");
    EXPECT_EQ(g_desktop->Focus(), &m_screen.CommandLine());
}

TEST_F(CharPalette, PagesStopWithTheErrorSignalAtBothEnds) {
    CCharChooser* p = Open();
    int beeps = m_beeps;
    Keys({k_prevPage});
    EXPECT_EQ(m_beeps, beeps + 1);
    EXPECT_EQ(p->PageStart(), 32);
    uint32_t last = GfxLastGlyph(p->Font());
    for (int guard = 0; guard < 500 && p->PageEnd() < last; ++guard) Keys({k_nextPage});
    ASSERT_EQ(p->PageEnd(), last);
    beeps = m_beeps;
    Keys({k_nextPage});
    EXPECT_EQ(m_beeps, beeps + 1);
    // Back again: a page that started after 32 goes back to 32 in the end.
    for (int guard = 0; guard < 500 && p->PageStart() > 32; ++guard) Keys({k_prevPage});
    EXPECT_EQ(p->PageStart(), 32);
}

TEST_F(CharPalette, ArrowsWrapInsideThePage) {
    CCharChooser* p = Open();
    Keys({k_left});  // from the first cell to the last
    EXPECT_EQ(p->SelectedCode(), p->PageEnd());
    Keys({k_right});
    EXPECT_EQ(p->SelectedCode(), p->PageStart());
    Keys({k_up});  // the top row wraps to the bottom row, same column
    int cols = p->Columns();
    int rows = (static_cast<int>(p->Cells().size()) + cols - 1) / cols;
    EXPECT_EQ(p->SelectedCode(), p->Cells()[(rows - 1) * cols]);
}

TEST_F(CharPalette, SyllableZuoOffersItsCandidatesAndDelLooksUpTheRest) {
    CCharChooser* p = Open();
    Keys({k_letterZ, k_letterU, k_letterO});
    ASSERT_TRUE(p->InSyllableMode());
    EXPECT_EQ(p->Letters(), u"zuo");
    int row = PinyinFindRow(u"zuo");
    ASSERT_EQ(row, 407);
    EXPECT_EQ(p->CandidateCount(), k_pinyinTable[row].m_count);
    ASSERT_FALSE(p->Cells().empty());
    EXPECT_EQ(p->Cells()[0], k_pinyinTable[row].m_candidates[0]);
    EXPECT_EQ(p->SelectedCandidate(), 0);
    // 坐 (sit) and 作 (do) read zuo.
    std::u16string cands(k_pinyinTable[row].m_candidates);
    EXPECT_NE(cands.find(u'\u5750'), std::u16string::npos);
    EXPECT_NE(cands.find(u'\u4F5C'), std::u16string::npos);
    Keys({k_del});
    EXPECT_EQ(p->Letters(), u"zu");
    EXPECT_EQ(p->SyllableRow(), PinyinFindRow(u"zu"));
    Keys({k_del, k_del});
    EXPECT_FALSE(p->InSyllableMode());
}

TEST_F(CharPalette, EchoOfACandidateLeavesSyllableModeAtThatCharacter) {
    CCharChooser* p = Open();
    Keys({k_letterZ, k_letterU, k_letterO, k_right});
    char16_t second = k_pinyinTable[PinyinFindRow(u"zuo")].m_candidates[1];
    Keys({k_echo});
    EXPECT_FALSE(p->InSyllableMode());
    EXPECT_EQ(p->Collected(), std::u16string(1, second));
    EXPECT_EQ(p->PageStart(), second);
    Keys({k_ok});
    EXPECT_EQ(Line(), std::u16string(1, second));
}

TEST_F(CharPalette, ANinthLetterIsIgnored) {
    CCharChooser* p = Open();
    Repeat(k_letterA, 9);
    EXPECT_EQ(p->Letters(), u"aaaaaaaa");
    EXPECT_EQ(p->SyllableRow(), -1);
    EXPECT_EQ(p->CandidateCount(), 0);
}

TEST(PinyinTable, HoldsTheSyllablesInOrderWithTheirReadings) {
    // Spot checks from outside the generator: common characters and their readings.
    struct Case {
        const char16_t* syllable;
        char16_t character;
    } cases[] = {{u"a", u'\u554A'},     {u"ai", u'\u7231'}, {u"yi", u'\u4E00'},
                 {u"lia", u'\u4FE9'},   {u"lv", u'\u7EFF'}, {u"nue", u'\u8650'},
                 {u"zhong", u'\u4E2D'}, {u"ren", u'\u4EBA'}};
    for (const Case& c : cases) {
        int row = PinyinFindRow(c.syllable);
        ASSERT_GE(row, 0) << home_test::Ascii(c.syllable);
        EXPECT_NE(std::u16string(k_pinyinTable[row].m_candidates).find(c.character),
                  std::u16string::npos)
            << home_test::Ascii(c.syllable);
    }
    EXPECT_EQ(PinyinFindRow(u"a"), 0);
    EXPECT_EQ(PinyinFindRow(u"zh"), -1);
    EXPECT_EQ(PinyinFindRow(u""), -1);
    EXPECT_EQ(k_pinyinTable[PinyinFindRow(u"lia")].m_count, 1);
    for (int i = 1; i < k_pinyinRowCount; ++i) {
        EXPECT_LT(std::u16string(k_pinyinTable[i - 1].m_syllable),
                  std::u16string(k_pinyinTable[i].m_syllable))
            << i;
        std::u16string cands(k_pinyinTable[i].m_candidates);
        EXPECT_EQ(static_cast<int>(cands.size()), k_pinyinTable[i].m_count) << i;
    }
}

TEST_F(CharPalette, OtherJumpsToTheFirstGlyphOfTheChosenBlock) {
    CCharChooser* p = Open();
    Keys({k_other});
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    TGlyphRangeList* ranges = GfxListGlyphRanges(p->Font());
    ASSERT_NE(ranges, nullptr);
    int greek = -1;
    for (uint32_t i = 0; i < ranges->count; ++i)
        if (ranges->blocks[i]->first <= 0x3B1 && 0x3B1 < ranges->blocks[i]->end)
            greek = static_cast<int>(i);
    ASSERT_GE(greek, 0);
    uint16_t first = ranges->blocks[greek]->first;
    std::free(ranges);
    EXPECT_EQ(box->Selected(), 0);  // the block of the space
    box->Select(greek, false);
    Keys({k_enter});
    EXPECT_EQ(DesktopFocusedChoose(), nullptr);
    EXPECT_EQ(g_desktop->Focus(), p);
    EXPECT_GE(p->PageStart(), first);
    EXPECT_LE(p->PageStart(), 0x3B1);
    EXPECT_NE(GfxGetGlyph(p->PageStart(), p->Font()), nullptr);
    EXPECT_EQ(p->SelectedCode(), p->PageStart());
}

TEST_F(CharPalette, PromptStaysInViewAboveTheHomeCommandLine) {
    // At Home the command line is kept over the palette's lower part; the prompt must not
    // go under it.
    Open();
    EXPECT_TRUE(Shows("Select a character and press OK"));
    Keys({k_cancel});
}

TEST_F(CharPalette, PagingBackRetracesThePagesForward) {
    // Forward and back must meet the same page starts in both font sizes, whatever number
    // of characters the grid holds above the command line.
    for (uint32_t font : {1u, 2u}) {
        SysSettings().m_font = font;
        CCharChooser* p = Open();
        ASSERT_NE(p, nullptr);
        std::vector<uint16_t> starts{p->PageStart()};
        for (int i = 0; i < 6; ++i) {
            Keys({k_nextPage});
            starts.push_back(p->PageStart());
        }
        for (int i = 5; i >= 0; --i) {
            Keys({k_prevPage});
            EXPECT_EQ(p->PageStart(), starts[size_t(i)]) << "font " << font << " page " << i;
        }
        Keys({k_cancel});
    }
}

TEST_F(CharPalette, GoldenSecondPageShowsBothArrowsClearOfPage) {
    Open();
    Keys({k_nextPage});
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "char_palette_second_page", &diff)) << diff;
    Keys({k_cancel});
}

TEST_F(CharPalette, GoldenFirstPage) {
    Open();
    Keys({k_right, k_right, k_echo});
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "char_palette_first_page", &diff)) << diff;
    Keys({k_cancel});
}

}  // namespace
