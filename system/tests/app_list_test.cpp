// App instances over a data folder: save-as, delete, reset, restart, and app files that
// are corrupt or of another data version.

#include <cstring>

#include "system/sys_apps.h"
#include "system/sys_vars.h"
#include "system/tests/app_fixture.h"
#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;
using namespace app_fixture;

namespace {

// Xmin of an instance's data block, as an integer.
int Xmin(TAppInstance* app) {
    // -9999 reports an app without a data block. No test here stores that value, so a missing
    // block shows up as a failed comparison rather than a read through null.
    const uint8_t* data = SysAppGetData(app);
    if (!data) return -9999;
    TDecimal d;
    // Xmin is the first value of the block. It is copied out bytewise because the block is a plain
    // byte array, with no promise that it is aligned for a TDecimal.
    std::memcpy(&d, data, sizeof d);
    return DecToInt32(d);
}

// The counterpart of Xmin, but without its null check: the app passed in must have a data block.
void SetXmin(TAppInstance* app, int value) {
    TDecimal d;
    DecFromInt32(value, d);
    std::memcpy(SysAppGetDataForWrite(app), &d, sizeof d);
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (TAppInstance* app : SysAppList()) out.push_back(Ascii(app->m_name));
    return out;
}

// The system is not a member here: tests start it in their own scopes, so that closing one scope
// and opening the next over the same m_folder acts as a restart. Both members outlive every such
// system.
class AppList : public ::testing::Test {
protected:
    TTempFolder m_folder;
    TRegistered m_app;
};

TEST_F(AppList, SaveAsKeepsTheWorkUnderTheNewNameAndAFreshBuiltIn) {
    {
        TStartedSystem sys;
        TAppInstance* function = SysAppList()[0];
        EXPECT_EQ(Xmin(function), -10);
        SetXmin(function, -3);
        // Save-as renames the instance it is given and appends a new built-in in its place. The
        // pointer thus stays valid and current, keeps Xmin at -3, and the list grows from 15 to
        // 16.
        ASSERT_TRUE(SysAppSaveAs(function, u"MyFun"));
        EXPECT_EQ(SysCurrentApp(), function);
        EXPECT_EQ(Ascii(function->m_name), "MyFun");
        EXPECT_EQ(Xmin(function), -3);
        ASSERT_EQ(SysAppList().size(), 16u);
        TAppInstance* fresh = SysAppList().back();
        EXPECT_EQ(Ascii(fresh->m_name), "&Function");
        EXPECT_TRUE(SysIsBuiltInApp(fresh));
        EXPECT_FALSE(SysIsBuiltInApp(function));
        // Taken names, in any letter case, and invalid ones are refused.
        EXPECT_FALSE(SysAppSaveAs(fresh, u"MyFun"));
        EXPECT_FALSE(SysAppSaveAs(fresh, u"myfun"));
        EXPECT_FALSE(SysAppSaveAs(fresh, u"Solve"));
        EXPECT_FALSE(SysAppSaveAs(fresh, u"1st"));
        EXPECT_FALSE(SysAppSaveAs(fresh, u"../evil"));
        EXPECT_EQ(SysAppList().size(), 16u);
        // Saved while the system is still up, so that the files checked below and the second start
        // have the state to work from.
        ASSERT_TRUE(SysSaveAll());
    }
    EXPECT_TRUE(m_folder.Exists("MyFun.qvapp"));
    EXPECT_TRUE(m_folder.Exists("MyFun.qvappnote"));
    {
        TStartedSystem sys;
        std::vector<std::string> names = Names();
        ASSERT_EQ(names.size(), 16u);
        // The order of calc.settings comes back.
        EXPECT_EQ(names[0], "MyFun");
        // The fresh built-in was appended last, so after the restart it is still at index 15
        // instead of its first-start place 0.
        EXPECT_EQ(names[15], "&Function");
        // Looked up by name again: the instance pointers of the first scope belonged to a system
        // that has ended.
        EXPECT_EQ(Xmin(SysFindApp(u"MyFun")), -3);
        EXPECT_EQ(SysCurrentApp(), SysAppList()[0]);
    }
}

TEST_F(AppList, DeleteOfACopyRemovesItsFilesAndStartsTheFirstApp) {
    TStartedSystem sys;
    TAppInstance* function = SysAppList()[0];
    ASSERT_TRUE(SysAppSaveAs(function, u"Copy"));
    // Writes the copy's file first, so that the checks after the delete prove a removal and not
    // just a file that never existed.
    SysAppSave(function);
    ASSERT_TRUE(m_folder.Exists("Copy.qvapp"));
    // The copy is current and first in the list: the second instance starts.
    SysAppDelete(function);
    EXPECT_FALSE(m_folder.Exists("Copy.qvapp"));
    EXPECT_FALSE(m_folder.Exists("Copy.qvappnote"));
    EXPECT_EQ(SysFindApp(u"Copy"), nullptr);
    // 16 instances less the copy. Solve moves up from index 1 to 0, and the fresh Function from
    // the save-as stays at the end. The deleted pointer is not used from here on.
    ASSERT_EQ(SysAppList().size(), 15u);
    EXPECT_EQ(SysCurrentApp(), SysAppList()[0]);
    EXPECT_EQ(Ascii(SysCurrentApp()->m_name), "&Solve");
}

TEST_F(AppList, DeleteOfABuiltInResetsItInPlace) {
    TStartedSystem sys;
    TAppInstance* function = SysAppList()[0];
    // 7 is put both in memory and, by the save, on disk, so a return to -10 can come from neither.
    SetXmin(function, 7);
    SysAppSave(function);
    SysAppDelete(function);
    ASSERT_EQ(SysAppList().size(), 15u);
    // A built-in is not taken out of the list: the same instance stays at the same index with
    // default data, so pointers to it remain usable.
    EXPECT_EQ(SysAppList()[0], function);
    EXPECT_EQ(Xmin(function), -10);
    EXPECT_TRUE(m_folder.Exists("&Function.qvapp"));
}

TEST_F(AppList, CorruptAppFilesGiveDefaultsAndSpareTheOthers) {
    {
        TStartedSystem sys;
        TAppInstance* function = SysAppList()[0];
        ASSERT_TRUE(SysAppSaveAs(function, u"Keep"));
        // After the save-as this pointer is the instance named "Keep", so the 4 goes there. The
        // appended Function keeps its defaults and is the one whose file gets damaged below.
        SetXmin(function, 4);
        ASSERT_TRUE(SysSaveAll());
    }
    std::vector<uint8_t> good = m_folder.Read("&Function.qvapp");
    // A whole app file is a 24-byte header, a 4-byte chunk length and the data block: 24 + 4 + 128
    // = 156 bytes. The offsets used in the cases rest on this layout.
    ASSERT_EQ(good.size(), 24u + 4u + k_dataSize);
    struct TCase {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"header only, short", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"chunk cut short", std::vector<uint8_t>(good.begin(), good.end() - 40)},
        {"chunk of another size", [&] {
             // The header is kept and followed by a well-formed chunk: length 8 and exactly 8
             // bytes. Only the mismatch with the expected block size can give it away.
             std::vector<uint8_t> b(good.begin(), good.begin() + 24);
             b.insert(b.end(), {8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
             return b;
         }()},
        {"app index 99", [&] {
             std::vector<uint8_t> b = good;
             // Byte 0 is the low byte of the app index. The built-ins use 0 to 14, so 99 names no
             // app.
             b[0] = 99;
             return b;
         }()},
        {"huge chunk length", [&] {
             std::vector<uint8_t> b = good;
             // Bytes 24 to 27 hold the chunk length, low byte first, so this reads 0x7FFFFFFF with
             // only 128 bytes behind it. A reader has to compare the length with what is left
             // before it allocates or copies.
             b[24] = 0xFF, b[25] = 0xFF, b[26] = 0xFF, b[27] = 0x7F;
             return b;
         }()},
    };
    for (const TCase& c : cases) {
        // Written before the system starts, since app files are read at start. Each round replaces
        // the whole file, so no damage carries over from the case before.
        m_folder.Write("&Function.qvapp", c.bytes);
        TStartedSystem sys;
        TAppInstance* fresh = SysFindApp(u"Function");
        ASSERT_NE(fresh, nullptr) << c.what;
        EXPECT_EQ(fresh->m_header.m_appIndex, 0) << c.what;
        EXPECT_EQ(Xmin(fresh), -10) << c.what;
        EXPECT_EQ(Xmin(SysFindApp(u"Keep")), 4) << c.what;
        // Still 16: the damaged app is neither dropped nor added a second time beside its default.
        EXPECT_EQ(SysAppList().size(), 16u) << c.what;
    }
}

TEST_F(AppList, AnotherDataVersionKeepsTheOldFileAside) {
    {
        TStartedSystem sys;
        // 6 differs from the default -10, so the check after the restart can tell whether the old
        // data was taken over.
        SetXmin(SysAppList()[0], 6);
        ASSERT_TRUE(SysSaveAll());
    }
    std::vector<uint8_t> old = m_folder.Read("&Function.qvapp");
    old[4] = 25;  // the data version of an older release
    m_folder.Write("&Function.qvapp", old);
    {
        TStartedSystem sys;
        EXPECT_EQ(Xmin(SysAppList()[0]), -10);
        EXPECT_EQ(SysAppList()[0]->m_header.m_dataVersion, 26);
    }
    // Compared with the edited bytes, version 25 included: the copy set aside is the file as
    // found, not one converted or written anew.
    EXPECT_EQ(m_folder.Read("&Function.qvapp.old"), old);
}

TEST_F(AppList, AnOldFileThatCannotBeKeptAsideIsLeftAlone) {
    {
        TStartedSystem sys;
        SetXmin(SysAppList()[0], 6);
        ASSERT_TRUE(SysSaveAll());
    }
    std::vector<uint8_t> old = m_folder.Read("&Function.qvapp");
    old[4] = 25;
    m_folder.Write("&Function.qvapp", old);
    // A folder in the way of the copy.
    std::filesystem::create_directories(m_folder.File("&Function.qvapp.old"));
    {
        TStartedSystem sys;
        EXPECT_EQ(Xmin(SysAppList()[0]), -10);
        // The save as a whole still reports success, although the Function file has to stay as it
        // is: writing it would destroy the only copy of the old data.
        ASSERT_TRUE(SysSaveAll());
    }
    EXPECT_EQ(m_folder.Read("&Function.qvapp"), old);
}

TEST_F(AppList, ResetKeyHidesAppFilesWithoutDeletingThem) {
    {
        TStartedSystem sys;
        ASSERT_TRUE(SysAppSaveAs(SysAppList()[0], u"Hidden"));
        ASSERT_TRUE(SysSaveAll());
    }
    // The key has to be down before the system starts, because it is during the start that the app
    // files are passed over.
    HalSetKeyDown(20);
    {
        TStartedSystem sys;
        EXPECT_EQ(SysFindApp(u"Hidden"), nullptr);
        EXPECT_EQ(SysAppList().size(), 15u);
    }
    // Released before the last start, which would otherwise hide the file again. The key state is
    // not part of the system object, so it would also stay down for later tests.
    HalSetKeyUp(20);
    EXPECT_TRUE(m_folder.Exists("Hidden.qvapp"));
    TStartedSystem sys;
    EXPECT_NE(SysFindApp(u"Hidden"), nullptr);
}

TEST_F(AppList, SizeCountsTheFilesBeyondTheBaseline) {
    TStartedSystem sys;
    TAppInstance* function = SysAppList()[0];
    // 24 + 4 + 128 bytes of app file and a 2-byte note, less the baseline and 60.
    EXPECT_EQ(SysAppSize(function), 0);
    function->m_note = std::make_unique<TAppNote>();
    function->m_note->m_text = std::u16string(300, u'x');
    // The note is put straight into the instance, so the change flags are set by hand to have the
    // size worked out from memory.
    function->m_flags |= k_appNoteChanged | k_appDataChanged;
    // 300 characters of 2 bytes and a 2-byte terminator make 602; 156 + 602 - 452 - 60 = 246.
    EXPECT_EQ(SysAppSize(function), 156 + 602 - 452 - 60);
    EXPECT_EQ(Ascii(SysAppNoteText(function)).size(), 300u);
}

TEST_F(AppList, FreeMemoryShrinksWithANoteAndNeverGoesBelowZero) {
    TStartedSystem sys;
    // Fifteen default apps take nothing beyond their baselines; ten 1 x 1 matrices 24 each.
    std::int64_t fresh = SysFreeMemory();
    EXPECT_EQ(fresh, 262144 - 10 * 24 - 10 * int64_t(SysListVarSize(0)));
    TAppInstance* function = SysAppList()[0];
    function->m_note = std::make_unique<TAppNote>();
    function->m_note->m_text = std::u16string(1000, u'x');
    function->m_flags |= k_appNoteChanged | k_appDataChanged;
    // Free memory drops by just what the note adds: 2002 bytes of note give 156 + 2002 - 452 - 60
    // = 1646.
    EXPECT_EQ(SysFreeMemory(), fresh - (156 + 2002 - 452 - 60));
    // 140000 characters take 280002 bytes, more than the whole 262144, so the difference would be
    // negative.
    function->m_note->m_text = std::u16string(140000, u'x');
    function->m_flags |= k_appNoteChanged | k_appDataChanged;
    EXPECT_EQ(SysFreeMemory(), 0);
}

TEST_F(AppList, NoteFilesAreReadUpToTheirTerminatorOrEnd) {
    struct TCase {
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {
        {{'h', 0, 'i', 0, 0, 0}, "hi"},
        {{'h', 0, 'i', 0}, "hi"},     // no terminator
        {{'h', 0, 'i'}, "h"},         // an odd byte at the end
        {{}, ""},                     // empty
        {{'a', 0, 0, 0, 'b', 0}, "a"},  // text after the terminator
    };
    TStartedSystem sys;
    TAppInstance* function = SysAppList()[0];
    for (const TCase& c : cases) {
        m_folder.Write("&Function.qvappnote", c.bytes);
        // Dropping the note in memory forces the next call to read the file just written. Without
        // it each case would see the text of the first.
        function->m_note.reset();
        EXPECT_EQ(Ascii(SysAppNoteText(function)), c.text);
    }
    // A written note is its text and a terminator.
    function->m_note->m_text = u"ok";
    function->m_flags |= k_appNoteChanged;
    SysAppSaveNote(function);
    EXPECT_EQ(m_folder.Read("&Function.qvappnote"), (std::vector<uint8_t>{'o', 0, 'k', 0, 0, 0}));
}

TEST_F(AppList, LinkKeyMovesTheAppWithThatIndexToTheFront) {
    TStartedSystem sys;
    SysStartAppByIndex(9);
    // App 9 moves to the front and those before it shift down by one, so Finance goes from 8 to 9.
    // The order of the others is unchanged.
    EXPECT_EQ(Ascii(SysAppList()[0]->m_name), "&Linear Solver");
    EXPECT_EQ(Ascii(SysAppList()[1]->m_name), "&Function");
    EXPECT_EQ(Ascii(SysAppList()[9]->m_name), "&Finance");
    EXPECT_EQ(SysCurrentApp(), SysAppList()[0]);
}

}  // namespace

namespace {

TEST(AppRegistration, InstancesMadeBeforeTheAppRegistersAreBoundToIt) {
    TTempFolder folder;
    // Done before the system starts, so that the instances are built while app 0 has no descriptor
    // of its own. This is also why the test does without the fixture, whose TRegistered member
    // would come first.
    SysUnregisterApp(0);
    TStartedSystem sys;
    TAppInstance* function = SysAppList()[0];
    EXPECT_EQ(function->m_header.m_descriptor->m_viewCount, 0);  // the stand-in
    // Registration has to go through the instances already in the list: the pointer held from
    // before now leads to the real descriptor.
    SysRegisterApp(Header());
    EXPECT_EQ(function->m_header.m_descriptor, Header()->m_descriptor);
    SysUnregisterApp(0);
}

}  // namespace
