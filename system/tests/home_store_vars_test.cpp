// The list and matrix variable store's editing routines.

#include "language/obj_registry.h"
#include "system/sys_vars.h"
#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

// Checks the editing routines for list and matrix variables, their saving and reloading, and the
// balance of object references. Variables are set through Store, changed by calling the system
// routines directly, and read back as text by entering their names. Positions passed to the
// routines count from 0, while indexes in entered text such as M5(2,1) count from 1.
class VarStore : public ::testing::Test {
protected:
    TTempFolder m_folder;
    TStartedSystem m_system;
};

TEST_F(VarStore, ListInsertAndDelete) {
    Store(u"L1", u"{1,2,3,4,5}");
    // Two zeros go in before index 1, so 1,2,3,4,5 becomes 1,0,0,2,3,4,5.
    EXPECT_EQ(SysListVarInsertSlots(1, 1, 2), 0);
    EXPECT_EQ(Enter(u"L1"), "{1,0,0,2,3,4,5}");
    EXPECT_EQ(SysListVarInsertSlots(1, 99, 1), k_errInvalidInput);
    EXPECT_EQ(Enter(u"L1"), "{1,0,0,2,3,4,5}");
    // The list has 7 items here; 995 more would make 1002, which is refused.
    EXPECT_EQ(SysListVarInsertSlots(1, 0, 995), k_errInsufficientMemory);
    struct TCase {
        int first, end;
        const char* left;
    } cases[] = {
        {1, 3, "{1,2,3,4,5}"},  // items 1 and 2 (from 0)
        {2, 0, "{1,2,3}"},      // end 0: the last two
        {2, 1, "{1,2,3}"},      // first beyond end: nothing
        {0, 99, "{}"},          // end limited to the length
    };
    // The cases share one list and depend on their order: each starts from what the one before
    // left, the first from the 7 items above.
    for (const TCase& c : cases) {
        EXPECT_EQ(SysListVarDeleteRange(1, c.first, c.end), 0);
        EXPECT_EQ(Enter(u"L1"), c.left) << c.first << "," << c.end;
    }
}

TEST_F(VarStore, MatrixToComplexInsertAndRemove) {
    Store(u"M5", u"[[1,2],[3,4]]");
    EXPECT_EQ(SysMatrixVarInsert(5, 1, 2, 0, 0), 0);
    EXPECT_EQ(Enter(u"M5"), "[[1,2],[0,0],[3,4]]");
    EXPECT_EQ(SysMatrixVarRemove(5, 0, 1, -1, 0), 0);
    EXPECT_EQ(Enter(u"M5"), "[[0,0],[3,4]]");
    EXPECT_EQ(SysMatrixVarToComplex(5), 0);
    EXPECT_TRUE(SysGetMatrixVar(5)->IsComplexMatrix());
    EXPECT_EQ(Enter(u"M5(2,1)"), "3");
    SysClearMatrixVar(-1);
    SysClearListVar(1);
    EXPECT_EQ(Enter(u"M5"), "[[0]]");
    EXPECT_EQ(Enter(u"L1"), "{}");
}

TEST_F(VarStore, ListSizeOfAStubIsItsFileSize) {
    Store(u"L3", u"{1,2}");
    size_t loaded = SysListVarSize(3);
    ASSERT_TRUE(SysSaveListVars(3));
    // A second start on the same folder sees only what was saved, so L3 begins as a stub; entering
    // its name then loads it.
    TStartedSystem again;
    EXPECT_TRUE(again->m_listVars[3].m_stub);
    EXPECT_EQ(SysListVarSize(3), loaded);
    EXPECT_EQ(Enter(u"L3"), "{1,2}");
    EXPECT_FALSE(again->m_listVars[3].m_stub);
}

}  // namespace

namespace {

// Entries, stores and the history hold exactly the references they take: repeating the
// same work leaves the same number of objects alive.
TEST_F(VarStore, RepeatedEntriesLeaveNoObjectsBehind) {
    auto round = [] {
        Enter(u"5");
        Enter(u"1+2");
        Enter(u"{1,2}");
        Enter(u"1/0");
        Enter(u"A");
        Enter(u"M1(1)");
        Store(u"A", u"3");
        Store(u"Z1", u"#2");
        Store(u"L1(0)", u"1");
        Store(u"M1(2,2)", u"1");
        SysClearHistory();
        SysClearListVar(1);
        SysClearMatrixVar(1);
    };
    // The first round is left out of the measurement, because A and Z1 keep their values
    // afterwards. Later rounds only replace those, so both counts must stand still.
    round();
    size_t cells = ObjPoolCellsInUse();
    size_t tracked = ObjTrackCount();
    for (int i = 0; i < 5; ++i) round();
    EXPECT_EQ(ObjPoolCellsInUse(), cells);
    EXPECT_EQ(ObjTrackCount(), tracked);
}

}  // namespace
