// The variable files and calc.settings as hostile input: the files an outside fuzzing trial
// found (each crashed the calculator when the variable was used), values that break the
// number invariants, and mutations of a matrix file. What does not read is refused whole and
// the variable keeps its default; whatever reads is printed and computed with.

#include <cstring>
#include <ios>
#include <random>
#include <string>
#include <vector>

#include "decimal/dec_core.h"
#include "language/obj_new.h"
#include "language/obj_registry.h"
#include "language/obj_serialize.h"
#include "language/tests/fuzz/use_read_object.h"
#include "platform/le_bytes.h"
#include "system/sys_settings.h"
#include "system/sys_settings_file.h"
#include "system/sys_vars.h"
#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Hex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

class VarFileReaderTest : public ::testing::Test {
protected:
    TTempFolder m_folder;
};

// Each file alone in the folder; then what a user would type with the variable.
TEST_F(VarFileReaderTest, MalformedFilesGiveTheDefaultAndNeverCrash) {
    struct TCase {
        const char* file;
        const char* hex;
        const char16_t* variable;
        const char* shown;  // what typing the variable shows
    };
    const TCase cases[] = {
        // The three files of the outside trial.
        {"L1.qvlist", "060000000100000001000000080000000000000000000000", u"L1", "{}"},
        {"L1.qvlist", "06000000010000000100000000000001000000000100000000000000", u"L1", "{}"},
        {"M0.qvmat", "04000000020000000100000002000000ffffffffffffffff00a00000000000a0", u"M0",
         "[[0]]"},
        // A real as the name of a call without a record.
        {"L2.qvlist",
         "06000000010000000100000008000001010000000000000001000000"
         "00010001000000000000000000000002"
         "00000001000000000000000000000001",
         u"L2", "{}"},
        // Negative zero, a zero of kind 3, exponents 500 and 49999.
        {"L3.qvlist", "060000000100000001000000000000ff000000000000000000000000", u"L3", "{}"},
        {"L3.qvlist", "06000000010000000100000000000003000000000000000000000000", u"L3", "{}"},
        {"L4.qvlist", "06000000010000000100000000000001f40100000000000000000001", u"L4", "{}"},
        {"L4.qvlist", "060000000100000001000000000000014fc300000000000000000001", u"L4", "{}"},
        // Matrix cells: leading digit 0, negative zero, exponent 500, a zero with an exponent.
        {"M1.qvmat",
         "04000000020000000100000001000000"
         "0000000000001000",
         u"M1", "[[0]]"},
        {"M1.qvmat",
         "04000000020000000100000001000000"
         "0000000000000090",
         u"M1", "[[0]]"},
        {"M2.qvmat",
         "04000000020000000100000001000000"
         "f401000000000001",
         u"M2", "[[0]]"},
        {"M2.qvmat",
         "04000000020000000100000001000000"
         "0100000000000000",
         u"M2", "[[0]]"},
        // Controls: the same forms with valid values read.
        {"L5.qvlist", "06000000010000000100000000000001000000000000000000000002", u"L5", "{2}"},
        {"M3.qvmat",
         "04000000020000000100000001000000"
         "0000000000000002",
         u"M3", "[[2]]"},
    };
    for (const TCase& c : cases) {
        m_folder.Write(c.file, Hex(c.hex));
        TStartedSystem sys;
        const std::u16string v = c.variable;
        EXPECT_EQ(Enter(v.c_str()), c.shown) << c.file << " " << c.hex;
        for (const std::u16string& use : {v + u"+" + v, u"1/" + v, u"LN(" + v + u")", v + u"^2",
                                          v + u"^0.5", u"-" + v, v + u"/3"}) {
            Enter(use.c_str());  // any value or error message, never a fault
        }
    }
}

// The stored value of each form that reads, read directly: it prints and computes.
TEST_F(VarFileReaderTest, MatrixFileMutationsReadOrAreRefused) {
    const size_t live = ObjTrackCount();
    const Bytes seeds[] = {
        Hex("04000000020000000200000002000000000000000000000100000000000050"
            "91f3919999999999990d0e000000000001"),
        Hex("04100000010000000100000002000000000000000000000100000000000000"
            "404f939999999999690000000000000000"),
    };
    std::mt19937 rng(1217);
    int read = 0;
    for (int round = 0; round < 4000; ++round) {
        Bytes b = seeds[round % 2];
        for (int k = 1 + rng() % 3; k > 0; --k) b[rng() % b.size()] ^= uint8_t(1u << (rng() % 8));
        TQVObj* m = SysMatrixFromFileBytes(b.data(), b.size());
        if (!m) continue;
        ++read;
        reader_use::Use(m);
        ObjFreeIfUnused(m);
    }
    EXPECT_GT(read, 100);
    EXPECT_EQ(ObjTrackCount(), live);
}

TQVObj* BadReal() {
    TDecimal d{};
    DecSetValue(d, k_decKindPositive, 0, 1);  // a non-zero mantissa with leading digit 0
    return ObjNewReal(d, 0);
}

// A call without a record or a name, as only a hostile file holds it.
TQVObj* NamelessCall() {
    TQVObj* none = nullptr;
    return ObjNewCall(nullptr, &none, 0);
}

// Ans and the history of calc.settings go through the same reader: what does not read is
// the zero (Ans) or dropped (a history entry), and the block's variables are checked too.
TEST_F(VarFileReaderTest, SettingsFileDropsMalformedObjectsAndRefusesMalformedNumbers) {
    const size_t live = ObjTrackCount();
    for (TQVObj* bad : {BadReal(), NamelessCall()}) {
        {
            TCalcSettings block = SysDefaultSettings();
            TSettingsFileData data;
            data.SetAns(bad);
            data.AddHistory(bad);
            TQVObj* fine = ObjNewRealFromInt(7);
            data.AddHistory(fine);
            block.m_realVars[2] = TPackedDecimal{0x1F3, 0x92500000};  // C: valid, -2.5E499
            ASSERT_TRUE(SysWriteSettingsFile(block, data));
        }
        TCalcSettings block;
        TSettingsFileData data;
        ASSERT_EQ(SysReadSettingsFile(block, data), TSettingsReadResult::k_read);
        EXPECT_EQ(data.ans, ObjStaticZero());
        ASSERT_EQ(data.history.size(), 1u);
        EXPECT_EQ(Text(data.history[0]), "7");
        EXPECT_EQ(block.m_historyCount, 1u);
        EXPECT_EQ(block.m_realVars[2].m_high, 0x92500000u);
        data.Clear();
    }
    // A variable of the block that breaks the number invariants refuses the whole file.
    const TPackedDecimal k_badCells[] = {
        {0, 0x00100000},      // leading digit 0
        {0x1F4, 0x01000000},  // exponent 500
        {0, 0x90000000},      // negative zero
        {0, 0x0B000000},      // a digit of 11
    };
    for (const TPackedDecimal& bad : k_badCells) {
        for (bool complexCell : {false, true}) {
            TCalcSettings written = SysDefaultSettings();
            (complexCell ? written.m_complexVars[0][1] : written.m_realVars[1]) = bad;
            TSettingsFileData none;
            ASSERT_TRUE(SysWriteSettingsFile(written, none));
            TCalcSettings block;
            TSettingsFileData data;
            EXPECT_EQ(SysReadSettingsFile(block, data), TSettingsReadResult::k_discarded)
                << std::hex << bad.m_high;
            EXPECT_EQ(std::memcmp(&block, &SysDefaultSettings(), sizeof block), 0);
        }
    }
    EXPECT_EQ(ObjTrackCount(), live);
}

// Through the system: Ans of a hostile calc.settings is the zero, and using it computes.
TEST_F(VarFileReaderTest, StartUpWithAMalformedAnsUsesZero) {
    {
        TCalcSettings block = SysDefaultSettings();
        TSettingsFileData data;
        data.SetAns(NamelessCall());
        ASSERT_TRUE(SysWriteSettingsFile(block, data));
    }
    TStartedSystem sys;
    EXPECT_EQ(Text(sys->m_ans), "0");
    EXPECT_EQ(Enter(u"Ans+1"), "1");
}

// depth calls of the postfix square around the real 1.
TQVObj* SquareChain(int depth) {
    const TCmdRecord* square = CmdFindByName(u"\u00B2");
    TQVObj* o = ObjNewRealFromInt(1);
    for (int i = 0; i < depth; ++i) o = ObjNewCall(square, &o, 1);
    return o;
}

// A deep answer is written whole (the writer walks any depth); it loads back while the
// reader accepts its depth and is the zero beyond.
TEST_F(VarFileReaderTest, DeepAnsSavesAndLoadsUpToTheReaderLimit) {
    const size_t live = ObjTrackCount();
    for (int depth : {150000, k_objReadMaxDepth, k_objReadMaxDepth - 1}) {
        {
            TSettingsFileData data;
            data.SetAns(SquareChain(depth));
            ASSERT_TRUE(SysWriteSettingsFile(SysDefaultSettings(), data)) << depth;
            EXPECT_GT(m_folder.Read("calc.settings").size(), size_t(20) * depth) << depth;
        }
        TCalcSettings block;
        TSettingsFileData data;
        ASSERT_EQ(SysReadSettingsFile(block, data), TSettingsReadResult::k_read) << depth;
        if (depth < k_objReadMaxDepth) {
            TQVObj* expected = SquareChain(depth);
            ObjAddRef(expected);
            EXPECT_EQ(ObjSerializedSize(data.ans), ObjSerializedSize(expected)) << depth;
            EXPECT_EQ(Text(data.ans), Text(expected)) << depth;
            ObjRelease(expected);
        } else {
            EXPECT_EQ(data.ans, ObjStaticZero()) << depth;
        }
        data.Clear();
    }
    EXPECT_EQ(ObjTrackCount(), live);
}

}  // namespace
