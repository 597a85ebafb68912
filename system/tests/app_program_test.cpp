// App programs on the fixture app: their exported names from Home (before the program
// list's), a function named after a view taking over its key, START, and the program file
// kept across a restart, cleared by a reset and never made by merely asking.
#include <optional>

#include "platform/hal_files.h"
#include "system/key_handler.h"
#include "system/sys_app_program.h"
#include "system/sys_apps.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/tests/app_fixture.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/testing/headless_screen.h"

using namespace sysobj_test;
using namespace app_fixture;

namespace {

// TWICE also exists in another program, SHARED is an exported variable, and HIDDEN is reachable
// only from inside. Plot shares its name with a view. HIDDEN has no RETURN and yields its last
// expression, so START sets B to 9.
constexpr const char16_t* k_appSource =
    u"EXPORT TWICE(x)\n"
    u"BEGIN\n"
    u"  RETURN 2*x;\n"
    u"END;\n"
    u"EXPORT SHARED:=4;\n"
    u"HIDDEN(x)\n"
    u"BEGIN\n"
    u"  9*x;\n"
    u"END;\n"
    u"EXPORT Plot()\n"
    u"BEGIN\n"
    u"  A:=7;\n"
    u"END;\n"
    u"EXPORT START()\n"
    u"BEGIN\n"
    u"  B:=HIDDEN(1);\n"
    u"END;\n";

// m_screen comes before m_system because the system is given pointers to its parts. Destruction
// runs the other way, so the system ends while these still exist.
class AppPrograms : public ::testing::Test {
protected:
    TTempFolder m_folder;
    TRegistered m_app;
    THeadlessScreen m_screen;
    // Held in an optional so that Restart can end the system and start another within one test.
    // in_place builds the first one together with the fixture.
    std::optional<TStartedSystem> m_system{std::in_place, &m_screen.Menu(), &m_screen.CommandLine(),
                                           &m_screen.Terminal()};

    // Asked anew on each call, because a restart replaces the instances and a kept pointer would
    // dangle.
    TAppInstance* App() { return SysCurrentApp(); }
    void SetAppSource(const char16_t* source) {
        ASSERT_NE(App(), nullptr);
        // A failed assert leaves only this helper, not the test that called it. The line of the
        // compile error is in its message.
        TProgramCompileResult r = SysAppProgram(App())->SetSource(source, true);
        ASSERT_TRUE(r.m_ok) << r.m_line;
    }
    void Restart() {
        // The old system ends completely before the new one reads the same folder. Anything
        // expected after the restart must be on disk by then.
        m_system.reset();
        m_system.emplace(&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal());
    }
    void Key(int code) {
        m_screen.PostKey(code);
        // At most 100 rounds, so a handler that keeps posting events cannot hang the test.
        for (int guard = 0; guard < 100 && !m_screen.Queue().IsEmpty(); ++guard)
            m_screen.Queue().Run(SysOnKey);
        m_screen.RunUntilIdle();
    }
};

TEST_F(AppPrograms, ExportedNamesResolveFromHomeBeforeThoseOfThePrograms) {
    SetAppSource(k_appSource);
    auto* library = new TProgram(u"LIB", true);
    // The program list takes the program over, so there is no delete here, unlike for the program
    // that is never added in a later test.
    SysAddProgram(library);
    ASSERT_TRUE(library->SetSource(u"EXPORT TWICE(x)\nBEGIN\n  RETURN 3*x;\nEND;", true).m_ok);
    // 2*5 = 10 from the app against 3*5 = 15 from LIB. The qualified name at the end still reaches
    // the LIB version.
    EXPECT_EQ(Enter(u"TWICE(5)"), "10") << "the current app's program comes first";
    EXPECT_EQ(Enter(u"SHARED"), "4");
    EXPECT_EQ(Enter(u"SHARED:=6"), "6");
    // Evaluated as a separate entry: the 6 stored before persists, and 6*2 = 12.
    EXPECT_EQ(Enter(u"SHARED*2"), "12");
    EXPECT_EQ(Enter(u"HIDDEN(1)"), "ER: Syntax Error") << "not exported";
    EXPECT_EQ(Enter(u"LIB.TWICE(5)"), "15");
}

TEST_F(AppPrograms, AFunctionNamedAfterAViewTakesOverItsKeyAndStartRuns) {
    SetAppSource(k_appSource);
    // Both variables are set to 0 first, so that the 7 and the 9 below can only come from the
    // functions run by the key and by the start.
    Enter(u"A:=0");
    Enter(u"B:=0");
    Key(7);  // Plot
    EXPECT_EQ(Enter(u"A"), "7");
    EXPECT_EQ(Counts().enter[1], 0) << "the Plot view itself did not open";
    Key(8);  // Num: the program has no such function
    // The control case: view 2 opens normally, so the zero count for view 1 is due to the function
    // that took its place.
    EXPECT_EQ(Counts().enter[2], 1);
    SysStartApp(App(), true);
    EXPECT_EQ(Enter(u"B"), "9") << "START calls a function of its own program";
}

TEST_F(AppPrograms, TheProgramFileIsReadBackAfterARestart) {
    SetAppSource(k_appSource);
    Restart();
    TProgram* program = SysAppProgram(App());
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsCompiled()) << "only the export table is read";
    // TWICE, Plot and START. The exported variable SHARED is not counted, and HIDDEN is not
    // exported.
    EXPECT_EQ(program->CountExports(), 3);
    // The program was not compiled a moment ago, so the call itself has to bring it to a runnable
    // state: 2*21 = 42.
    EXPECT_EQ(Enter(u"TWICE(21)"), "42");
    EXPECT_EQ(std::u16string(SysAppProgram(App())->GetSource()), k_appSource);
}

TEST_F(AppPrograms, AResetClearsTheProgram) {
    SetAppSource(k_appSource);
    // Checked beforehand, so that the false after the reset means the function was removed.
    ASSERT_TRUE(SysAppHasFunction(App(), u"TWICE", false));
    SysAppReset(App());
    EXPECT_FALSE(SysAppHasFunction(App(), u"TWICE", false));
    EXPECT_EQ(Enter(u"TWICE(5)"), "ER: Syntax Error");
    // The reset must reach the file too, or this start would bring the old program back.
    Restart();
    EXPECT_FALSE(SysAppHasFunction(App(), u"TWICE", false));
}

TEST_F(AppPrograms, AskingAnAppWithoutAProgramWritesNoFile) {
    ASSERT_EQ(HalGetFileSize(TDataFileType::AppProgram, App()->m_name), 0u);
    // The lookup, the size and the key press each consult the app's program in their own way. None
    // of them may leave a file behind.
    EXPECT_FALSE(SysAppHasFunction(App(), u"Plot", true));
    SysAppSize(App());
    Key(7);
    EXPECT_EQ(Counts().enter[1], 1) << "the Plot view opens as usual";
    EXPECT_EQ(HalGetFileSize(TDataFileType::AppProgram, App()->m_name), 0u);
    EXPECT_EQ(Enter(u"TWICE(5)"), "ER: Syntax Error");
}

// An app's program carries its app's names: the display name shown, and the app's names
// (the stored "&" name, the display name) found by the name test.
TEST_F(AppPrograms, AnAppProgramAnswersToItsAppsNames) {
    TProgram* program = SysAppProgram(App());
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(std::u16string(program->GetDisplayName()), std::u16string(SysAppDisplayName(App())));
    const std::u16string display = SysAppDisplayName(App());
    // The length is passed along with the text, and the whole name has to match: "PLAI" with
    // length 4 is refused further down although it begins "PLAIN".
    EXPECT_TRUE(program->MatchesName(display.data(), display.size()));
    EXPECT_FALSE(program->MatchesName(u"Nothing", 7));
    auto* plain = new TProgram(u"PLAIN", true);
    EXPECT_EQ(std::u16string(plain->GetDisplayName()), u"PLAIN");
    EXPECT_TRUE(plain->MatchesName(u"PLAIN", 5));
    EXPECT_FALSE(plain->MatchesName(u"PLAI", 4));
    // Never added to the program list, so it still belongs to the test.
    delete plain;
}

TEST_F(AppPrograms, ACopyTakesItsProgramAlong) {
    SetAppSource(k_appSource);
    TAppInstance* app = App();
    ASSERT_TRUE(SysAppSaveAs(app, u"Mine"));
    // The program is already on disk under the new name when save-as returns, before any save of
    // the whole system.
    EXPECT_GT(HalGetFileSize(TDataFileType::AppProgram, u"Mine"), 0u);
    EXPECT_TRUE(SysAppHasFunction(SysFindApp(u"Mine"), u"TWICE", false));
    ASSERT_TRUE(SysSaveAll());
    Restart();
    TAppInstance* copy = SysFindApp(u"Mine");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(SysAppHasFunction(copy, u"TWICE", false));
}

}  // namespace
