// Start-up and save-all over a temporary data folder.

#include "language/obj_serialize.h"
#include "system/sys_vars.h"
#include "system/tests/sysobj_fixture.h"
#include "system/sys_settings.h"

using namespace sysobj_test;

namespace {

// Runs start-up and save-all against a temporary folder, then starts again on the files left
// there. A test usually keeps each TStartedSystem in its own block, so one system has ended before
// the next begins and what passes between them is what save-all wrote. Some tests change those
// files in between: they cut them, flip bytes in them or swap the version, and expect defaults for
// what no longer reads. Store and Enter act on the running system, and Text prints an object for
// comparison. One test calls the matrix file reader directly, and the last one exits inside a
// child process.
class SysStartUpTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this folder exists before the first system
    // starts and outlives the systems declared in the test body.
    TTempFolder m_folder;
};

TEST_F(SysStartUpTest, FirstStartOnAnEmptyFolder) {
    TStartedSystem sys;
    // No "language" file: the chooser waits as the deferred action; running it keeps English.
    ASSERT_NE(sys->m_deferredAction, nullptr);
    SysRunDeferredAction();
    EXPECT_EQ(sys->m_deferredAction, nullptr);
    EXPECT_EQ(SysSettings().m_language, 1u);
    EXPECT_EQ(sys->m_fallbackLanguage, 1);
    ASSERT_NE(sys->m_currentView, nullptr);
    EXPECT_EQ(sys->m_currentView->m_appIndex, -1);
    EXPECT_EQ(sys->m_currentView->m_viewNumber, 0);
    for (int i = 0; i < k_sysRealVars; ++i) EXPECT_EQ(Text(sys->m_realVars[i]), "0") << i;
    for (int i = 0; i < k_sysComplexVars; ++i) EXPECT_EQ(Text(sys->m_complexVars[i]), "0") << i;
    // The getters are used here rather than the slots, so each default has gone through the same
    // path that a formula would take.
    for (int n = 0; n < k_sysVarSlots; ++n) {
        EXPECT_EQ(Text(SysGetMatrixVar(n)), "[[0]]") << n;
        EXPECT_EQ(Text(SysGetListVar(n)), "{}") << n;
    }
    EXPECT_EQ(Text(sys->m_ans), "0");
    EXPECT_EQ(SysHistoryCount(), 0);
    EXPECT_EQ(SysSettings().m_digits, 4u);
}

// Three starts share one file. Only the first and third save, so the entries made in the second,
// read-only session never reach the disk and the byte comparison stays fair.
TEST_F(SysStartUpTest, SaveAllThenRestartIsByteIdentical) {
    {
        TStartedSystem sys;
        SysRunDeferredAction();
        Store(u"A", u"5");
        Store(u"Z2", u"1+2*i");
        Store(u"L1", u"{1,2,3}");
        Store(u"M4", u"[[1,2],[3,4]]");
        Store(u"HDigits", u"7");
        Enter(u"1+2");
        Enter(u"{4,5}");
        ASSERT_TRUE(SysSaveAll());
    }
    std::vector<uint8_t> first = m_folder.Read("calc.settings");
    // The fixed settings block alone would be exactly sizeof(TCalcSettings); the excess is the
    // saved Ans and history.
    ASSERT_GT(first.size(), sizeof(TCalcSettings));
    {
        TStartedSystem sys;
        EXPECT_EQ(Enter(u"A"), "5");
        EXPECT_EQ(Enter(u"L1"), "{1,2,3}");
        EXPECT_EQ(Enter(u"M4"), "[[1,2],[3,4]]");
        EXPECT_EQ(Enter(u"HDigits"), "7");
        // Reading the variables above added entries; the saved ones sit below them.
        EXPECT_EQ(Text(sys->m_history[4]), "{4,5}");
        // Index 0 is the newest entry. The four reads take 0 to 3, which moves {4,5} from 0 to 4
        // and 3 from 1 to 5.
        EXPECT_EQ(Text(sys->m_history[5]), "3");
    }
    {
        // Nothing is entered in this session before the save, because a single entry would change
        // Ans and the history and so the bytes.
        TStartedSystem sys;
        EXPECT_EQ(Text(sys->m_ans), "{4,5}");
        EXPECT_EQ(Text(sys->m_complexVars[2]), "1+2*i");
        ASSERT_TRUE(SysSaveAll());
    }
    std::vector<uint8_t> second = m_folder.Read("calc.settings");
    EXPECT_EQ(first, second);
    {
        // A load followed directly by a save must reproduce the file, with no variable looked at
        // in between.
        TStartedSystem sys;
        ASSERT_TRUE(SysSaveAll());
    }
    EXPECT_EQ(m_folder.Read("calc.settings"), second);
}

TEST_F(SysStartUpTest, AForeignSettingsVersionGivesTheDefaults) {
    {
        TStartedSystem sys;
        Store(u"B", u"9");
        Enter(u"1+1");
        ASSERT_TRUE(SysSaveAll());
    }
    std::vector<uint8_t> bytes = m_folder.Read("calc.settings");
    // Changing the first byte is enough to have the whole file refused: the stored B and the old
    // history both go, not just the version field.
    bytes[0] = 59;
    m_folder.Write("calc.settings", bytes);
    TStartedSystem sys;
    EXPECT_EQ(Enter(u"B"), "0");
    EXPECT_EQ(SysHistoryCount(), 1);  // only the entry just made
    EXPECT_EQ(SysSettings().m_version, k_settingsVersion);
}

TEST_F(SysStartUpTest, ResetKeyHidesSavedObjectsButKeepsTheirFiles) {
    m_folder.Write("prog.qvprgm", {'x'});
    m_folder.Write("memo.qvnote", {'y'});
    {
        TStartedSystem sys;
        // No settings file exists yet, so both lists are filled from the files found in the
        // folder.
        EXPECT_EQ(sys->m_programs.size(), 1u);
        EXPECT_EQ(sys->m_notes.size(), 1u);
        Store(u"M3", u"[[7]]");
        Store(u"C", u"3");
        ASSERT_TRUE(SysSaveAll());
    }
    // The key has to be down while the constructor below runs, since start-up looks at it there.
    HalSetKeyDown(20);
    {
        TStartedSystem sys;
        // Released as soon as start-up is over; otherwise the last start of this test would be a
        // reset too.
        HalSetKeyUp(20);
        EXPECT_TRUE(sys->m_resetHeld);
        EXPECT_TRUE(sys->m_programs.empty());
        EXPECT_TRUE(sys->m_notes.empty());
        EXPECT_EQ(Enter(u"M3"), "[[0]]");
        EXPECT_EQ(Enter(u"C"), "0");
        EXPECT_TRUE(m_folder.Exists("prog.qvprgm"));
        EXPECT_TRUE(m_folder.Exists("memo.qvnote"));
        ASSERT_TRUE(SysSaveAll());
    }
    TStartedSystem sys;
    EXPECT_FALSE(sys->m_resetHeld);
    EXPECT_EQ(sys->m_programs.size(), 1u);
    EXPECT_EQ(sys->m_notes.size(), 1u);
    // Programs and notes return because their files were kept. M3 does not: the reset session
    // showed [[0]] and then saved all.
    EXPECT_EQ(Enter(u"M3"), "[[0]]");
}

TEST_F(SysStartUpTest, AnUntouchedVariableFileIsNotRewritten) {
    // A matrix file whose header carries bytes that a rewrite would not keep.
    std::vector<uint8_t> m3 = {4, 0, 9, 9, 2, 0, 0, 0, 1, 0, 0, 0,
                               1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    m_folder.Write("M3.qvmat", m3);
    {
        TStartedSystem sys;
        // Start-up only marks M3 as a stub. The session never uses M3, so the save has to leave
        // its file alone, down to the two 9 bytes in the header.
        EXPECT_TRUE(sys->m_matrixVars[3].m_stub);
        // Reading M1 without storing to it is already enough for save-all to create M1.qvmat.
        Enter(u"M1");
        ASSERT_TRUE(SysSaveAll());
    }
    EXPECT_EQ(m_folder.Read("M3.qvmat"), m3);
    EXPECT_TRUE(m_folder.Exists("M1.qvmat"));
}

TEST_F(SysStartUpTest, ProgramOrderSkipsMissingNames) {
    for (const char* name : {"P1", "P2", "P3"})
        m_folder.Write(std::string(name) + ".qvprgm", {'x'});
    {
        TStartedSystem sys;
        // Gone has no file and P2 has a file but is not listed. The next start keeps the listed
        // order, drops Gone and puts P2 at the end: P3, P1, P2.
        sys->m_programs = {u"P3", u"Gone", u"P1"};
        ASSERT_TRUE(SysSaveAll());
    }
    TStartedSystem sys;
    ASSERT_EQ(sys->m_programs.size(), 3u);
    EXPECT_EQ(sys->m_programs[0], u"P3");
    EXPECT_EQ(sys->m_programs[1], u"P1");
    EXPECT_EQ(sys->m_programs[2], u"P2");
}

// Every cut and a scattering of flipped bytes of each kind of file start with defaults for
// what no longer reads, and never crash.
TEST_F(SysStartUpTest, CorruptAndTruncatedFilesGiveDefaults) {
    {
        TStartedSystem sys;
        Store(u"L2", u"{1,\"ab\",{3}}");
        Store(u"M2", u"[[1,2],[3,4]]");
        Enter(u"[1,2]");
        ASSERT_TRUE(SysSaveAll());
    }
    const std::vector<uint8_t> settings = m_folder.Read("calc.settings");
    const std::vector<uint8_t> list = m_folder.Read("L2.qvlist");
    const std::vector<uint8_t> matrix = m_folder.Read("M2.qvmat");
    // The cuts and flips below take remainders by list.size(), so an empty list file would mean a
    // division by zero.
    ASSERT_FALSE(list.empty());
    // A 16-byte header and four real cells of 8 bytes make 48 bytes.
    ASSERT_EQ(matrix.size(), 16u + 4 * 8);
    // Takes its vectors by value and writes all three files before starting. A failed ASSERT
    // inside leaves only this lambda, not the whole test.
    auto startWith = [&](std::vector<uint8_t> s, std::vector<uint8_t> l, std::vector<uint8_t> m) {
        m_folder.Write("calc.settings", s);
        m_folder.Write("L2.qvlist", l);
        m_folder.Write("M2.qvmat", m);
        TStartedSystem sys;
        // A flipped byte may still leave a valid value; anything else is the default.
        Text(SysGetListVar(2));
        Text(SysGetMatrixVar(2));
        // The result is ignored: damaged input may give a value or an error message, and either is
        // fine as long as Ans and both variables stay usable.
        Enter(u"L2(1)");
        Enter(u"M2(1,1)");
        ASSERT_NE(sys->m_ans, nullptr);
        EXPECT_TRUE(ObjIsList(SysGetListVar(2)));
        EXPECT_TRUE(ObjIsMatrix(SysGetMatrixVar(2)));
    };
    // Cut 0 empties all three files. Later cuts wrap round the shorter ones: 97 leaves 97 % 48 = 1
    // byte of the matrix.
    for (size_t cut = 0; cut < settings.size(); cut += 97) {
        startWith({settings.begin(), settings.begin() + std::ptrdiff_t(cut)},
                  {list.begin(), list.begin() + std::ptrdiff_t(cut % list.size())},
                  {matrix.begin(), matrix.begin() + std::ptrdiff_t(cut % matrix.size())});
    }
    uint32_t seed = 12345;
    for (int round = 0; round < 40; ++round) {
        std::vector<uint8_t> s = settings, l = list, m = matrix;
        for (int k = 0; k < 4; ++k) {
            // A fixed seed and unsigned wrap-around give the same damage on every run, so a
            // failure can be repeated.
            seed = seed * 1103515245u + 12345u;
            s[seed % s.size()] ^= uint8_t(seed >> 16);
            l[(seed >> 8) % l.size()] ^= uint8_t(seed >> 20);
            m[(seed >> 4) % m.size()] ^= uint8_t(seed >> 24);
        }
        startWith(s, l, m);
    }
    // A cut-short matrix or list file is the default value, not a partial one.
    startWith(settings, {list.begin(), list.end() - 1}, {matrix.begin(), matrix.end() - 1});
    // The system inside the lambda has ended, but its files remain; this start reads the same
    // one-byte-short list and matrix again.
    TStartedSystem sys;
    EXPECT_EQ(Text(SysGetListVar(2)), "{}");
    EXPECT_EQ(Text(SysGetMatrixVar(2)), "[[0]]");
}

TEST_F(SysStartUpTest, MatrixFileHeaderIsChecked) {
    struct TCase {
        const char* what;
        std::vector<uint8_t> bytes;
        bool valid;
    };
    // Type and flags are single bytes at 0 and 1, bytes 2 and 3 stay zero, and the three 32-bit
    // values sit at 4, 8 and 12.
    auto header = [](uint8_t type, uint8_t flags, int32_t kind, int32_t rows, int32_t columns) {
        std::vector<uint8_t> b(16, 0);
        b[0] = type;
        b[1] = flags;
        std::memcpy(&b[4], &kind, 4);
        std::memcpy(&b[8], &rows, 4);
        std::memcpy(&b[12], &columns, 4);
        return b;
    };
    // n counts bytes, not cells: a real cell takes 8 and a complex one 16, so complex 1 x 2 needs
    // 32.
    auto cells = [](std::vector<uint8_t> b, size_t n) {
        b.resize(b.size() + n, 0);
        return b;
    };
    // The data must match the header exactly, neither short nor long. 65536 x 65536 is 2^32 cells,
    // a count that wraps to 0 in 32 bits.
    const std::vector<TCase> cases = {
        {"1 x 1 real", cells(header(4, 0, 2, 1, 1), 8), true},
        {"vector of 3", cells(header(4, 0, 1, 1, 3), 24), true},
        {"complex 1 x 2", cells(header(4, 0x10, 2, 1, 2), 32), true},
        {"complex flag, real size", cells(header(4, 0x10, 2, 1, 2), 16), false},
        {"wrong type", cells(header(6, 0, 2, 1, 1), 8), false},
        {"vector with two rows", cells(header(4, 0, 1, 2, 2), 32), false},
        {"zero rows", header(4, 0, 2, 0, 1), false},
        {"negative columns", header(4, 0, 2, 1, -1), false},
        {"huge dimensions", cells(header(4, 0, 2, 65536, 65536), 8), false},
        {"one cell short", cells(header(4, 0, 2, 2, 2), 24), false},
        {"one byte long", cells(header(4, 0, 2, 1, 1), 9), false},
        {"header only", header(4, 0, 2, 1, 1), false},
    };
    for (const TCase& c : cases) {
        TQVObj* m = SysMatrixFromFileBytes(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(m != nullptr, c.valid) << c.what;
        // m is null for the refused rows and is passed on all the same.
        ObjFreeIfUnused(m);
    }
}

}  // namespace

namespace {

TEST_F(SysStartUpTest, SaveAllAndExitWritesThenEndsWithCodeZero) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's folder
    // The statement runs in a child process, so its memory is lost to this one. Only the files it
    // wrote carry E over to the start below.
    EXPECT_EXIT(
        {
            TStartedSystem sys;
            Store(u"E", u"2.5");
            SysSaveAllAndExit();
        },
        ::testing::ExitedWithCode(0), "");
    TStartedSystem sys;
    EXPECT_EQ(Enter(u"E"), "2.5");
}

}  // namespace
