// The Memory Manager: rows that add up to the free-memory figure, a worked matrix size,
// deleting by kind and clearing all, CLONE and SEND without a link, and VIEW.

#include "menus/mem_manager.h"

#include "menus/app_library.h"
#include "menus/tests/catalog_fixture.h"
#include "system/home_store.h"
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

TEST_F(MemoryManager, RowsAddUpToTheFreeMemoryFigure) {
    sysobj_test::Store(u"M1", u"[[1,2,3],[4,5,6]]");
    sysobj_test::Store(u"M2", u"[1,2,3,4]");
    sysobj_test::Store(u"L1", u"{1,2,3}");
    Enter(u"1+1");
    std::vector<std::int64_t> rows = CatMemoryRowSizes();
    ASSERT_EQ(rows.size(), std::size_t(k_memRows));
    EXPECT_EQ(Sum(rows), k_budget - SysFreeMemory());
    // Matrices: 8 bytes a cell and 16 a matrix: 2 x 3, a 4-vector and eight 1 x 1 zeros.
    EXPECT_EQ(rows[k_memMatrices], (6 * 8 + 16) + (4 * 8 + 16) + 8 * (8 + 16));
    EXPECT_GT(rows[k_memHistory], 0);
    EXPECT_GT(rows[k_memLists], 0);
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
    EXPECT_EQ(Sum(CatMemoryRowSizes()), k_budget - SysFreeMemory());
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
