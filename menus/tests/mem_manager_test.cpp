// The Memory Manager: rows that add up to the free-memory figure, a worked matrix size,
// deleting by kind and clearing all, CLONE and SEND without a link, and VIEW.

#include "menus/mem_manager.h"

#include "menus/app_library.h"
#include "menus/size_text.h"
#include "menus/tests/catalog_fixture.h"
#include "system/home_store.h"
#include "system/sys_apps.h"
#include "system/sys_system.h"
#include "system/sys_vars.h"
#include "toolkit/message_box.h"

using namespace catalog_test;

namespace {

constexpr std::int64_t k_budget = 262144;

using MemoryManager = CatalogScreen;

std::int64_t Sum(const std::vector<std::int64_t>& rows) {
    std::int64_t total = 0;
    for (std::int64_t r : rows) total += r;
    return total;
}

// Every row but Matrices adds up with the free-memory figure; the Matrices row counts the
// cells only, less the ten 1 x 1 zeros of a fresh calculator.
TEST_F(MemoryManager, RowsAddUpToTheFreeMemoryFigure) {
    sysobj_test::Store(u"M1", u"[[1,2,3],[4,5,6]]");
    sysobj_test::Store(u"M2", u"[1,2,3,4]");
    sysobj_test::Store(u"L1", u"{1,2,3}");
    Enter(u"1+1");
    std::vector<std::int64_t> rows = CatMemoryRowSizes();
    ASSERT_EQ(rows.size(), std::size_t(k_memRows));
    EXPECT_EQ(Sum(rows) - rows[k_memMatrices] + SysMemoryUsage().m_matrices,
              k_budget - SysFreeMemory());
    EXPECT_GT(rows[k_memHistory], 0);
    EXPECT_GT(rows[k_memLists], 0);
}

TEST_F(MemoryManager, MatricesRowCountsCellsLessTheFreshZeros) {
    struct TCase {
        const char16_t* name;
        const char16_t* value;
        std::int64_t row;  // bytes after this store, worked by hand
        const char16_t* shown;
    };
    const TCase cases[] = {
        {nullptr, nullptr, 0, u"0KB"},                 // ten 1 x 1 zeros: 80 - 80
        {u"M1", u"[[1,2,3],[4,5,6]]", 40, u"0KB"},     // 6 + 9 cells: 120 - 80
        {u"M2", u"[1,2,3,4]", 64, u"0KB"},             // 6 + 4 + 8 cells
        {u"M3", u"[[(1,2),3]]", 88, u"0KB"},           // two complex cells of 16 bytes
        {u"M4", u"MAKEMAT(I+J,20,20)", 3280, u"3KB"},  // 400 more cells
    };
    for (const TCase& c : cases) {
        if (c.name) sysobj_test::Store(c.name, c.value);
        std::int64_t row = CatMemoryRowSizes()[k_memMatrices];
        EXPECT_EQ(row, c.row) << (c.name ? "after " + std::string(c.name, c.name + 2) : "fresh");
        EXPECT_EQ(FormatSizeKB(row), c.shown);
    }
}

TEST_F(MemoryManager, DeleteKeyEmptiesTheRowsKindAndClearAllKeepsTheBuiltInApps) {
    sysobj_test::Store(u"L1", u"{1,2,3}");
    Enter(u"2+2");
    Keys({k_keyMemory});
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Focused(), u"Memory Manager");
    box->Select(k_memLists, true);
    Keys({20});
    auto* ask = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(std::u16string(ask->Text()), u"Are you sure you want to delete all lists?");
    Keys({SoftKey(5)});
    EXPECT_EQ(ObjItemCount(SysGetListVar(1)), 0);
    EXPECT_GT(SysHistoryCount(), 0);

    Keys({71, SoftKey(5)});
    EXPECT_EQ(SysHistoryCount(), 0);
    EXPECT_EQ(SysAppList().size(), std::size_t(k_builtinAppCount));
    std::vector<std::int64_t> rows = CatMemoryRowSizes();
    EXPECT_EQ(rows[k_memMatrices], 0);
    EXPECT_EQ(Sum(rows) - rows[k_memMatrices] + SysMemoryUsage().m_matrices,
              k_budget - SysFreeMemory());
}

TEST_F(MemoryManager, CloneAndSendWithoutALinkSayItOnce) {
    Keys({k_keyMemory});
    for (int key : {2, 3}) {  // CLONE, then SEND of the Apps row
        Keys({SoftKey(key)});
        auto* message = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
        ASSERT_NE(message, nullptr) << key;
        EXPECT_EQ(std::u16string(message->Text()),
                  u"USB error. Please disconnect and replug cable.");
        Keys({k_keyEnter});
        EXPECT_EQ(dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus()), nullptr) << key;
        EXPECT_EQ(Focused(), u"Memory Manager");
    }
    EXPECT_EQ(CatCloneAll(), 0);
    Keys({k_keyEnter});
    EXPECT_EQ(CatSendMemoryRow(k_memHistory), 0);  // nothing to send: no link check either
    EXPECT_EQ(dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus()), nullptr);
}

TEST_F(MemoryManager, ViewOpensTheCatalogOfTheRow) {
    Keys({k_keyMemory, k_keyEnter});  // the Apps row
    EXPECT_EQ(SysObject()->m_currentView, CatAppLibraryView());
    Keys({k_keyMemory});
    DesktopFocusedChoose()->Select(k_memHistory, true);
    Keys({k_keyEnter});
    EXPECT_NE(SysObject()->m_currentView, CatMemoryManagerView());
}

}  // namespace
