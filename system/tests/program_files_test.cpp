// Programs backed by files: compiling, the export table, saving and reading back after a
// restart, lazy loading, damaged files, the program list and the syntax-error message.

#include <algorithm>
#include <optional>

#include "platform/le_bytes.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_settings.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

using namespace sysobj_test;

namespace {

// Stores program sources in a started system, runs their functions from the home line with Enter,
// and checks what lands in the folder. SetSource compiles a source and writes its file; after a
// restart the export table is there at once, while the code is compiled at the first call. A
// failed compile leaves its line number in the system's deferred action, which shows the message
// when it is run. Further tests cover the program list and files with damaged tables.
constexpr const char16_t* k_library =
    u"EXPORT TOTAL:=5;\n"
    u"EXPORT ADD2(a,b)\n"
    u"BEGIN\n"
    u"  RETURN a+b;\n"
    u"END;\n"
    u"HELPER(x)\n"
    u"BEGIN\n"
    u"  x*10;\n"
    u"END;\n"
    u"EXPORT TENS(x)\n"
    u"BEGIN\n"
    u"  HELPER(x)+TOTAL;\n"
    u"END;\n"
    u"own:=1;\n";

class Programs : public ::testing::Test {
protected:
    // Keeps the compile result in m_last, so a test can check success or the error line and still
    // get the program. The program goes to the system's list, and nothing here deletes it.
    TProgram* Define(const char16_t* name, const char16_t* source) {
        auto* p = new TProgram(name, true);
        SysAddProgram(p);
        m_last = p->SetSource(source, false);
        return p;
    }

    TTempFolder m_folder;
    // Optional so that a test can end the system and start another on the same folder; it stands
    // after m_folder so that it is also destroyed first.
    std::optional<TStartedSystem> m_system{std::in_place};
    TProgramCompileResult m_last;
};

TEST_F(Programs, ExportTableListsExportedFunctionsFirst) {
    TProgram* p = Define(u"LIB", k_library);
    ASSERT_TRUE(m_last.m_ok);
    EXPECT_EQ(p->FunctionCount(), 3);
    EXPECT_EQ(p->CountExports(), 2);
    // One table holds both kinds: the functions, exported ones first, then the variables from
    // index FunctionCount() on, here 3. HELPER comes before TENS in the source but after it here
    // because it isn't exported.
    const auto& e = p->Exports();
    EXPECT_TRUE(e[0].m_name == u"ADD2" && e[0].m_kind == u'1');
    EXPECT_TRUE(e[1].m_name == u"TENS" && e[1].m_kind == u'1');
    EXPECT_TRUE(e[2].m_name == u"HELPER" && e[2].m_kind == u'0');
    EXPECT_EQ(p->VariableCount(), 2);
    EXPECT_TRUE(e[3].m_name == u"TOTAL" && e[3].m_kind == u'1');
    EXPECT_TRUE(e[4].m_name == u"own" && e[4].m_kind == u'0');
}

TEST_F(Programs, ExportedFunctionsAndVariablesRunFromHome) {
    Define(u"LIB", k_library);
    EXPECT_EQ(Enter(u"ADD2(2,3)"), "5");
    // HELPER(4) + TOTAL is 4*10 + 5 = 45. Once TOTAL is set to 7 from the home line, TENS(1) sees
    // the new value and gives 10 + 7 = 17.
    EXPECT_EQ(Enter(u"TENS(4)"), "45");
    EXPECT_EQ(Enter(u"TOTAL"), "5");
    EXPECT_EQ(Enter(u"TOTAL:=7"), "7");
    EXPECT_EQ(Enter(u"TENS(1)"), "17");
    EXPECT_EQ(Enter(u"LIB.TOTAL"), "7");
    EXPECT_EQ(Enter(u"HELPER(1)"), "ER: Syntax Error") << "a function that is not exported";
}

// NAME() calls a function without parameters, at Home and inside a program, and FNROOT in a
// function solves with the function's parameters.
TEST_F(Programs, EmptyParenthesesAndFnRootFromHome) {
    Define(u"ZERO",
           u"EXPORT SEVEN()\nBEGIN\n  7;\nEND;\n"
           u"EXPORT TWICE()\nBEGIN\n  SEVEN()*2;\nEND;\n"
           u"EXPORT SHIFT(a)\nBEGIN\n  LOCAL b:=1;\n  FNROOT(X-a-b,X,0);\nEND;\n");
    ASSERT_TRUE(m_last.m_ok) << m_last.m_line;
    EXPECT_EQ(Enter(u"SEVEN()"), "7");
    EXPECT_EQ(Enter(u"SEVEN"), "7");
    EXPECT_EQ(Enter(u"TWICE()+1"), "15");
    EXPECT_EQ(Enter(u"SEVEN(1)"), "ER: Syntax Error");
    // FNROOT solves X - 3 - 1 = 0, with a from the call and b from the LOCAL.
    EXPECT_EQ(Enter(u"SHIFT(3)"), "4");
}

TEST_F(Programs, SavedProgramsRunAfterARestartLoadedOnDemand) {
    Define(u"LIB", k_library);
    // With the first system gone, the program can only come from its file.
    m_system.reset();
    m_system.emplace();
    ASSERT_EQ(SysProgramCount(), 1);
    TProgram* p = SysProgramAt(0);
    EXPECT_FALSE(p->IsCompiled()) << "only the export table is read at start-up";
    EXPECT_EQ(p->CountExports(), 2);
    EXPECT_EQ(Enter(u"ADD2(20,3)"), "23");
    EXPECT_TRUE(p->IsCompiled());
    EXPECT_EQ(std::u16string(p->GetSource()), k_library);
}

TEST_F(Programs, ProgramStatementsInsideFunctions) {
    Define(u"RUN",
           u"EXPORT LOOPS()\n"
           u"BEGIN\n"
           u"  LOCAL s:=0;\n"
           u"  FOR I FROM 1 TO 5 DO\n"
           u"    WHILE 1 DO\n"
           u"      s:=s+1;\n"
           u"      IF s==7 THEN RETURN s*100+I; END;\n"
           u"      IF s MOD 2==0 THEN BREAK; END;\n"
           u"    END;\n"
           u"  END;\n"
           u"  RETURN -1;\n"
           u"END;\n"
           u"EXPORT STRAY()\n"
           u"BEGIN\n"
           u"  BREAK;\n"
           u"END;\n"
           u"EXPORT v:=3;\n"
           u"EXPORT SEE()\n"
           u"BEGIN\n"
           u"  v;\n"
           u"END;\n"
           u"EXPORT HIDE()\n"
           u"BEGIN\n"
           u"  LOCAL v:=40;\n"
           u"  v+SEE;\n"
           u"END;\n"
           u"EXPORT SETV(x)\n"
           u"BEGIN\n"
           u"  v:=x;\n"
           u"END;\n"
           u"EXPORT DEEP(n)\n"
           u"BEGIN\n"
           u"  IF n==0 THEN RETURN 0; END;\n"
           u"  RETURN 1+DEEP(n-1);\n"
           u"END;\n"
           u"EXPORT GUARD()\n"
           u"BEGIN\n"
           u"  IFERR KILL; THEN RETURN 9; END;\n"
           u"  0;\n"
           u"END;\n");
    ASSERT_TRUE(m_last.m_ok) << m_last.m_line;
    // Every second pass breaks the inner loop, so s is 2, 4 and 6 after I = 1, 2 and 3; at I = 4
    // it reaches 7, and 7*100 + 4 is returned.
    EXPECT_EQ(Enter(u"LOOPS"), "704") << "RETURN leaves both loops";
    EXPECT_EQ(Enter(u"STRAY"), "ER: Invalid input");
    EXPECT_EQ(Enter(u"HIDE"), "43") << "the local hides v here, not in SEE";
    EXPECT_EQ(Enter(u"SETV(8)"), "8");
    EXPECT_EQ(Enter(u"v"), "8");
    EXPECT_EQ(Enter(u"GUARD"), "9");
    // The calls nest 100000 deep and each level adds 1, so program calls must not run out of stack
    // at that depth.
    EXPECT_EQ(Enter(u"DEEP(100000)"), "100000");
}

TEST_F(Programs, SyntaxErrorGivesTheLineThroughTheDeferredAction) {
    TProgram* p = Define(u"BAD", u"EXPORT FN()\nBEGIN\n  1+;\nEND;");
    EXPECT_FALSE(m_last.m_ok);
    EXPECT_EQ(m_last.m_line, 3);
    EXPECT_EQ((*m_system)->m_deferredAction, &SysShowSyntaxError);
    // The line number itself travels in the pointer-sized argument, which must not be followed as
    // a pointer.
    EXPECT_EQ(reinterpret_cast<intptr_t>((*m_system)->m_deferredArgument), 3);
    EXPECT_EQ(Ascii(SysSyntaxErrorText(3).c_str()), "Syntax error in program line 3");
    SysRunDeferredAction();
    EXPECT_EQ((*m_system)->m_deferredAction, nullptr);
    EXPECT_FALSE(p->IsCompiled());
    EXPECT_EQ(p->FunctionCount(), 0);
    EXPECT_TRUE(m_folder.Exists("BAD.qvprgm")) << "the source is kept even when it fails";
    // Far down a long source the line is still reported.
    std::u16string longSource;
    for (int i = 0; i < 2500; ++i) longSource += u"// line\n";
    longSource += u"EXPORT FN2()\nBEGIN\n 1+;\nEND;";
    p->SetSource(longSource.c_str(), true);
    // 2500 comment lines, then EXPORT on 2501, BEGIN on 2502 and the bad expression on 2503.
    EXPECT_EQ(p->SetSource(longSource.c_str(), true).m_line, 2503);
}

TEST_F(Programs, ListFindsDeletesAndSorts) {
    Define(u"ZED", u"EXPORT z:=1;");
    Define(u"ABC", u"EXPORT a:=1;");
    EXPECT_EQ(SysFindProgram(u"ABCDEF", 6), 1) << "6 bytes are three units";
    EXPECT_EQ(SysFindProgram(u"AB", 4), -1);
    std::vector<int> order;
    // ZED is program 0 and ABC program 1. With the setting at 0 the list order is kept, with 1 the
    // names decide, and each call replaces what the vector held.
    SysSettings().m_programSortByName = 0;
    SysSortProgramOrder(order);
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    SysSettings().m_programSortByName = 1;
    SysSortProgramOrder(order);
    EXPECT_EQ(order, (std::vector<int>{1, 0}));
    SysDeleteProgramByName(u"ZED");
    EXPECT_EQ(SysProgramCount(), 1);
    EXPECT_FALSE(m_folder.Exists("ZED.qvprgm"));
    // Deleting ZED has moved ABC down to index 0.
    SysDeleteProgram(0, false);
    EXPECT_EQ(SysProgramCount(), 0);
    EXPECT_FALSE(m_folder.Exists("ABC.qvprgm"));
    EXPECT_TRUE((*m_system)->m_programs.empty());
}

// A program file whose table is damaged in each way reads as an empty program.
TEST_F(Programs, DamagedExportTablesAreRefused) {
    // Builds a program file with a chosen header: a 4-byte length, then the function, variable and
    // declaration counts, 4 bytes each and low byte first, then the texts. With entry the length
    // is 12 + 8 = 20 and the file is 24 bytes long.
    auto table = [](uint32_t f, uint32_t v, uint32_t d, std::vector<uint8_t> strings) {
        // Sized first and copied into (GCC 12 under link-time optimisation reports reads past
        // the end for the same bytes appended with insert, a false positive).
        std::vector<uint8_t> file(4 + 12 + strings.size());
        uint8_t* chunk = file.data() + 4;
        PutU32LE(file.data(), uint32_t(12 + strings.size()));
        PutU32LE(chunk, f);
        PutU32LE(chunk + 4, v);
        PutU32LE(chunk + 8, d);
        std::copy(strings.begin(), strings.end(), chunk + 12);
        return file;
    };
    // "1A", "" as one function entry.
    const std::vector<uint8_t> entry = {'1', 0, 'A', 0, 0, 0, 0, 0};
    // The files promise more than they hold: counts with no texts behind them, a text without its
    // ending zero, a 4-byte table with room for one count only, and a length of 0xFFFF with 2
    // bytes after it.
    struct TDamage {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"function count", table(0x40000000, 0, 0, entry)},
        {"variable count", table(1, 0xFFFFFFFF, 0, entry)},
        {"declaration count", table(1, 0, 7, entry)},
        {"unterminated text", table(1, 0, 0, {'1', 0, 'A', 0, 'B', 0})},
        {"short table", {4, 0, 0, 0, 1, 0, 0, 0}},
        {"chunk longer than the file", {0xFF, 0xFF, 0, 0, 1, 0}},
    };
    for (const TDamage& c : cases) {
        m_folder.Write("DMG.qvprgm", c.file);
        TProgram p(u"DMG");
        EXPECT_EQ(p.FunctionCount(), 0) << c.what;
        EXPECT_EQ(p.FindFunction(u"A", 1), nullptr) << c.what;
        p.LoadSource();
        EXPECT_FALSE(p.IsCompiled()) << c.what;
    }
    m_folder.Write("DMG.qvprgm", table(1, 0, 0, entry));
    // The same builder with true counts gives a readable file, so the refusals above come from the
    // damage and not from the layout.
    TProgram good(u"DMG");
    EXPECT_EQ(good.FunctionCount(), 1);
}

}  // namespace

namespace {

// On the screen the deferred action opens the message at the next pump round.
TEST(ProgramSyntaxMessage, OpensAMessageBoxWithTheLine) {
    TTempFolder folder;
    THeadlessScreen screen;
    TStartedSystem system{&screen.Menu(), &screen.CommandLine(), &screen.Terminal()};
    auto* p = new TProgram(u"BAD", true);
    SysAddProgram(p);
    p->SetSource(u"EXPORT FN()\nBEGIN\n  1+;\nEND;", false);
    EXPECT_EQ(dynamic_cast<CMessageBox*>(screen.Desktop().Focus()), nullptr);
    SysRunDeferredAction();
    // dynamic_cast gives null when another kind of window has the focus, so box must be checked
    // before its text is read.
    auto* box = dynamic_cast<CMessageBox*>(screen.Desktop().Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Ascii(box->Text()), "Syntax error in program line 3");
    screen.Press(5);  // OK
}

}  // namespace
