// Notes: UTF-16 files without a terminator, loaded on first use, written when changed.

#include "system/sys_notes.h"
#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

// Takes notes through a whole life in a temporary folder: two files written before the system
// starts are found, loaded on demand, sorted, changed, saved and deleted. Utf16 gives the bytes,
// low byte first, both for preparing a file and for checking the saved one.
std::vector<uint8_t> Utf16(const std::u16string& s) {
    std::vector<uint8_t> out;
    for (char16_t c : s) {
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
    }
    return out;
}

TEST(Notes, LoadChangeSaveFindDeleteAndSort) {
    TTempFolder folder;
    folder.Write("zeta.qvnote", Utf16(u"last \u00e9"));
    folder.Write("alpha.qvnote", {});
    TStartedSystem system;
    ASSERT_EQ(SysNoteCount(), 2);
    // The length is in bytes, so the four units of "zeta" make 8. The match is exact: the prefix
    // "zet" with 6 finds nothing.
    int zeta = SysFindNote(u"zeta", 8);
    int alpha = SysFindNote(u"alpha", 10);
    ASSERT_GE(zeta, 0);
    ASSERT_GE(alpha, 0);
    EXPECT_EQ(SysFindNote(u"zet", 6), -1);
    EXPECT_FALSE(SysNoteAt(zeta)->m_loaded) << "loaded on first use";
    EXPECT_EQ(std::u16string(SysLoadNote(zeta)), u"last \u00e9");
    EXPECT_EQ(std::u16string(SysLoadNote(alpha)), u"");
    std::vector<int> order;
    SysSortNoteOrder(order);
    EXPECT_EQ(order, (std::vector<int>{alpha, zeta}));
    SysSetNoteText(alpha, u"new text");
    EXPECT_TRUE(SysSaveAll());
    EXPECT_EQ(folder.Read("alpha.qvnote"), Utf16(u"new text"));
    SysDeleteNoteByName(u"zeta");
    EXPECT_FALSE(folder.Exists("zeta.qvnote"));
    EXPECT_EQ(SysNoteCount(), 1);
    SysDeleteNote(0, true);
    EXPECT_EQ(SysNoteCount(), 0);
    EXPECT_FALSE(folder.Exists("alpha.qvnote"));
}

}  // namespace
