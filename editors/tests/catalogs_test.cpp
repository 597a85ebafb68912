// The list and matrix catalogs: their rows, the kept selection, DELETE and shifted DELETE
// with their questions, VECT's dot, the size texts, and the matrix cell store that the
// editor's accept goes through (growth, complex cells, refusals that change nothing).

#include <algorithm>

#include "decimal/dec_intparts.h"
#include "editors/list_catalog_shared.h"
#include "editors/matrix_editor.h"
#include "editors/tests/lists_fixture.h"
#include "language/obj.h"
#include "system/sys_settings.h"
#include "system/sys_vars.h"
#include "toolkit/choose.h"
#include "toolkit/font.h"

using namespace lists_test;

namespace {

using Catalogs = ListsScreen;

// The texts a full repaint draws on the catalog's row at y.
std::vector<std::string> RowTexts(THeadlessScreen& screen, int y) {
    struct TDrawn {
        int y;
        std::string text;
    };
    std::vector<TDrawn> drawn;
    GfxSetTextDrawObserver(
        [](const char16_t* t, int n, int, int y, Cbitmap*, void* user) {
            static_cast<std::vector<TDrawn>*>(user)->push_back(
                {y, sysobj_test::Ascii(std::u16string(t, size_t(n)).c_str())});
        },
        &drawn);
    screen.Desktop().Repaint(true);
    GfxSetTextDrawObserver(nullptr, nullptr);
    std::vector<std::string> row;
    for (const TDrawn& d : drawn)
        if (d.y == y) row.push_back(d.text);
    return row;
}

TEST(CatalogSizeText, KilobytesWithOneOrTwoDigits) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        // Below half a KB the two places count as significant digits, as in fixed mode.
        {0, "0KB"},      {-8, "0KB"},  // a size below nothing counts as nothing
        {100, ".098KB"}, {512, ".50KB"},  {1024, "1.0KB"},
        {1536, "1.5KB"}, {5000, "4.9KB"}, {10240, "10.0KB"},
    };
    for (const auto& c : cases) {
        char16_t text[16];
        EditCatalogSizeText(c.bytes, text);
        EXPECT_EQ(sysobj_test::Ascii(text), c.text) << c.bytes;
    }
}

// The catalog's keys, DELETE among them, with their labels whole.
TEST_F(Catalogs, GoldenListCatalog) {
    Home(u"{1,2,3}\u25BAL2");
    Keys({k_listCatalog});
    int diff = 0;
    EXPECT_TRUE(
        m_screen.MatchesGolden(std::string(QV_TEST_DATA_DIR) + "/golden", "list_catalog", &diff))
        << diff;
}

TEST_F(Catalogs, ListRowsDeleteAndTheKeptSelection) {
    Home(u"{1,2,3}\u25BAL2");
    Keys({k_listCatalog});
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ItemCount(), 10);
    Keys({k_down});
    EXPECT_EQ(box->Selected(), 1);
    // The row of L2: its name and its three elements.
    std::vector<std::string> texts;
    for (int y = 0; y < 111 && texts.empty(); ++y) {
        std::vector<std::string> row = RowTexts(m_screen, y);
        if (!row.empty() && row[0] == "L2") texts = row;
    }
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1], "3");
    // DELETE asks first; no keeps the list, yes clears it.
    Keys({k_del});
    EXPECT_EQ(BoxText(), "Are you sure you want to delete this list?");
    Keys({k_cancel});
    EXPECT_EQ(Text(SysGetListVar(2)), "{1,2,3}");
    Keys({k_del, k_enter});
    EXPECT_EQ(Text(SysGetListVar(2)), "{}");
    // Leaving keeps the selection in the high nibble of the catalogs' byte.
    SysShowHomeView();
    EXPECT_EQ(SysSettings().m_catalogPositions >> 4, 1);
    Keys({k_listCatalog});
    EXPECT_EQ(DesktopFocusedChoose()->Selected(), 1);
    Home(u"{5}\u25BAL7");
    Keys({k_clear});
    EXPECT_EQ(BoxText(), "Are you sure you want to delete all lists?");
    Keys({k_enter});
    EXPECT_EQ(Text(SysGetListVar(7)), "{}");
}

TEST_F(Catalogs, MatrixDeleteResetsAndVectShowsItsDot) {
    Home(u"[[1,2],[3,4]]\u25BAM1");
    Home(u"[5,6,7]\u25BAM2");
    Keys({k_matrixCatalog});
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    box->Select(1, false);
    EXPECT_EQ(SoftKey(2), "VECT?");  // M2 is a vector: "VECT" with its dot
    box->Select(0, false);
    EXPECT_EQ(SoftKey(2), "VECT");
    Keys({k_del});
    EXPECT_EQ(BoxText(), "Are you sure you want to delete this matrix?");
    Keys({k_enter});
    EXPECT_EQ(Text(SysGetMatrixVar(1)), "[[0]]");
    Keys({k_clear, k_enter});
    EXPECT_EQ(Text(SysGetMatrixVar(2)), "[[0]]");
    SysShowHomeView();
    EXPECT_EQ(SysSettings().m_catalogPositions & 0x0F, 0);
}

// The store behind the matrix editor's accept, on fresh variables.
TEST_F(Catalogs, MatrixCellStoreGrowsOrChangesNothing) {
    struct TCase {
        const char16_t* start;
        int row, column;
        int re, im;
        int status;
        const char* after;
    };
    const TCase cases[] = {
        {u"[[1,2],[3,4]]", 2, 0, 5, 0, 0, "[[1,2],[3,4],[5,0]]"},
        {u"[[1,2],[3,4]]", 2, 2, 5, 0, 0, "[[1,2,0],[3,4,0],[0,0,5]]"},
        {u"[[1,2],[3,4]]", 0, 1, 1, 2, 0, "[[1,1+2*i],[3,4]]"},
        {u"[[1,2],[3,4]]", 1, 2, 0, 1, 0, "[[1,2,0],[3,4,i]]"},
        {u"[7,8]", 2, 0, 9, 0, 0, "[7,8,9]"},
        {u"[[1,2],[3,4]]", 3, 0, 5, 0, 24, "[[1,2],[3,4]]"},  // past the growth row
        {u"[[1,2],[3,4]]", 3, 3, 5, 7, 24, "[[1,2],[3,4]]"},  // nor made complex
        {u"[7,8]", 0, 1, 9, 0, 24, "[7,8]"},                  // a vector has one column
    };
    for (const TCase& c : cases) {
        Home((std::u16string(c.start) + u"\u25BAM3").c_str());
        TDecComplex value;
        DecFromInt32(c.re, value.m_re);
        DecFromInt32(c.im, value.m_im);
        EXPECT_EQ(matedit::MatrixStoreCell(3, c.row, c.column, value), c.status)
            << sysobj_test::Ascii(c.start) << " " << c.row << "," << c.column;
        EXPECT_EQ(Text(SysGetMatrixVar(3)), c.after) << sysobj_test::Ascii(c.start);
    }
    // A matrix shared with Ans is copied before its cell changes.
    Home(u"[[1,2]]\u25BAM4");
    TDecComplex nine;
    DecFromInt32(9, nine.m_re);
    DecFromInt32(0, nine.m_im);
    ASSERT_EQ(matedit::MatrixStoreCell(4, 0, 0, nine), 0);
    EXPECT_EQ(Text(SysGetMatrixVar(4)), "[[9,2]]");
    EXPECT_EQ(Home(u"Ans"), "[[1,2]]");
}

}  // namespace
