// The program debugger driven from the program catalog's DEBUG key: the scripted event pump
// presses the debugger's keys at each stop and looks at the window it shows.
#include <string>
#include <vector>

#include "editors/debugger_vars.h"
#include "editors/debugger_window.h"
#include "editors/program_catalog.h"
#include "editors/tests/editors_fixture.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "toolkit/choose.h"
#include "toolkit/font.h"

using namespace editors_test;

namespace {

// Debug loads the whole script and then presses the DEBUG key. The run, with its nested waits in
// ScriptedPump, is over by the time Debug returns, so a test checks variables afterwards and
// anything about a stop inside a step's check.
class Debugger : public EditorsScreen {
protected:
    void AddProgram(const char16_t* name, const char16_t* source) {
        auto* p = new TProgram(name);
        ASSERT_TRUE(p->SetSource(source, true).m_ok);
        SysAddProgram(p);
    }
    // Opens the catalog on the program and presses DEBUG with the script.
    void Debug(const char16_t* name, std::initializer_list<TPumpStep> steps) {
        Keys({k_shift, k_one});
        CChoose* box = ProgramCatalogBox();
        ASSERT_NE(box, nullptr);
        // Programs are looked up from row 1 up to and including SysProgramCount().
        for (int row = 1; row <= SysProgramCount(); ++row) {
            if (std::u16string(ProgramCatalogRowProgram(row)->GetName()) == name)
                box->Select(row, false);
        }
        // The script is filled only once the catalog is open and the row selected, just before the
        // key that starts the run, so the first step meets the first stop.
        PumpScript().steps.assign(steps.begin(), steps.end());
        Keys({k_f5});
    }
    // A step that records the statement shown and presses a key.
    TPumpStep Shown(int key) {
        // ScriptedPump runs the check before it posts the key, so the text recorded is the
        // statement about to run, not the one the key has just run.
        return TPumpStep{key, [this] {
                             CDebWindow* w = DebCurrentWindow();
                             m_shown.push_back(w ? Ascii(w->Statement().c_str()) : "<no window>");
                         }};
    }
    std::vector<std::string> m_shown;
};

constexpr const char16_t* k_three = u"EXPORT DBG()\nBEGIN\nA:=1;\nB:=2;\nC:=3;\nEND;";
constexpr const char16_t* k_withCall =
    u"HLP()\nBEGIN\nB:=5;\nEND;\nEXPORT SK()\nBEGIN\nHLP;\nC:=7;\nEND;";

TEST_F(Debugger, StepRunsOneStatementAndStopEndsTheRunThere) {
    AddProgram(u"DBG", k_three);
    // The two F2 presses run A:=1 and B:=2. F4 ends the run while C:=3 is shown but not yet run,
    // which is why C stays 0 below.
    Debug(u"DBG", {Shown(k_f2), Shown(k_f2), Shown(k_f4)});
    EXPECT_EQ(m_shown, (std::vector<std::string>{"A:=1", "B:=2", "C:=3"}));
    EXPECT_EQ(Value(u"A"), "1");
    EXPECT_EQ(Value(u"B"), "2");
    EXPECT_EQ(Value(u"C"), "0");
    EXPECT_EQ(DebCurrentWindow(), nullptr);
    EXPECT_EQ(View(), k_viewProgramCatalog);

    Restart();
    // m_shown grows across Debug calls, so a second run in the same test has to start from an
    // empty list.
    m_shown.clear();
    Debug(u"DBG", {Shown(k_f5)});  // Cont
    EXPECT_EQ(m_shown, (std::vector<std::string>{"A:=1"}));
    EXPECT_EQ(Value(u"C"), "3");
}

TEST_F(Debugger, SkipRunsACallWithoutStoppingInsideAndDownActsAsSkip) {
    AddProgram(u"SK", k_withCall);
    // F1 on HLP runs the whole call: B becomes 5, yet the next stop is C:=7 and B:=5 is never
    // shown.
    Debug(u"SK", {Shown(k_f1), Shown(k_f5)});
    EXPECT_EQ(m_shown, (std::vector<std::string>{"HLP", "C:=7"}));
    EXPECT_EQ(Value(u"B"), "5");
    EXPECT_EQ(Value(u"C"), "7");

    m_shown.clear();
    Debug(u"SK", {Shown(k_down), Shown(k_f4)});
    EXPECT_EQ(m_shown, (std::vector<std::string>{"HLP", "C:=7"}));
}

TEST_F(Debugger, StepAndRightEnterTheCalledFunction) {
    AddProgram(u"SK", k_withCall);
    // Right on HLP stops at B:=5 inside it. F2 there finishes the function and the next stop is
    // back in the caller, at C:=7.
    Debug(u"SK", {Shown(k_right), Shown(k_f2), Shown(k_f5)});
    EXPECT_EQ(m_shown, (std::vector<std::string>{"HLP", "B:=5", "C:=7"}));
    EXPECT_EQ(Value(u"C"), "7");
}

// The watched pairs are laid out left to right, 10 pixels apart.
TEST_F(Debugger, WatchedPairsFollowEachOtherOnALine) {
    AddProgram(u"DBG", k_three);
    struct TDrawn {
        int x, y;
        std::string text;
    };
    std::vector<TDrawn> drawn;
    auto look = [&] {
        // The observer lambda captures nothing; the vector reaches it through the user pointer.
        GfxSetTextDrawObserver(
            [](const char16_t* t, int n, int x, int y, Cbitmap*, void* user) {
                // The text comes with a length, so exactly n characters are copied before the
                // string is converted.
                static_cast<std::vector<TDrawn>*>(user)->push_back(
                    {x, y, Ascii(std::u16string(t, std::size_t(n)).c_str())});
            },
            &drawn);
        // The observer is set around this one forced repaint only, so drawn holds a single picture
        // of the window, and nothing writes to it after the lambda ends.
        m_screen.Desktop().Repaint(true);
        GfxSetTextDrawObserver(nullptr, nullptr);
    };
    // The first step only presses F2, which runs A:=1. The second looks before B:=2 has run, so
    // the pairs expected are "A: 1" and "B: 0".
    Debug(u"DBG", {TPumpStep{k_f2, nullptr}, TPumpStep{k_f4, look}});
    const TDrawn* a = nullptr;
    const TDrawn* b = nullptr;
    for (const TDrawn& d : drawn) {
        if (d.text == "A: 1") a = &d;
        if (d.text == "B: 0") b = &d;
    }
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    int width = 0;
    GfxMeasureText(u"A: 1", &width, nullptr, 1, 1 << 20, 127);
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(b->y, a->y);
    // The first pair starts at x 0, so the second starts at the first one's measured width plus
    // the gap: a width of 30 would put it at 40.
    EXPECT_EQ(b->x, width + 10);
}

TEST_F(Debugger, WatchesAtMostSixteenNames) {
    // The statement uses 21 different names, Z and A to T, five more than the limit.
    AddProgram(u"MANY", u"EXPORT MANY()\nBEGIN\nZ:=A+B+C+D+E+F+G+H+I+J+K+L+M+N+O+P+Q+R+S+T;\nEND;");
    // The window exists only during the stop, so the check copies its values out. Starting at -1
    // makes the test fail if the check never ran.
    int watched = -1;
    std::string function;
    Debug(u"MANY", {TPumpStep{k_f5, [&] {
                                  watched = DebCurrentWindow()->WatchedCount();
                                  function = Ascii(DebCurrentWindow()->Function().c_str());
                              }}});
    EXPECT_EQ(watched, 16);
    EXPECT_EQ(function, "MANY");
}

// Nothing answers: the window is taken away at every stop, and the run goes on to its end
// instead of hanging in the wait.
TEST_F(Debugger, AWindowTakenAwayEndsTheWait) {
    AddProgram(u"DBG", k_three);
    Debug(u"DBG", {});
    EXPECT_EQ(Value(u"C"), "3");
    // The pump counts a turn before it finds the script empty, so the three statements, each with
    // one stop, give three turns.
    EXPECT_EQ(PumpScript().turns, 3);
}

TEST_F(Debugger, VariablesBrowserListsSystemGroupsAndTheFramesLocals) {
    AddProgram(u"LV", u"EXPORT LV()\nBEGIN\nLOCAL q:=4;\nA:=q;\nEND;");
    std::vector<std::u16string> columns, groups, modes, locals;
    std::u16string localValue, real;
    auto look = [&] {
        // A failed ASSERT here leaves only the lambda. The lists then stay empty, and the size
        // check after the run stops the test before columns is indexed.
        ASSERT_NE(DebOpenVariables(DebCurrentWindow()->Stack()), nullptr);
        columns = DebVariableColumns();
        groups = DebVariableGroups(0);
        // Group 3 of column 0 is "Modes", counting from 0 in the groups expected below.
        modes = DebVariableNames(0, 3);
        // The stopped function's locals are in the last column: with four columns that is index 3,
        // and q is name 0 of its group 0.
        locals = DebVariableNames(int(columns.size()) - 1, 0);
        localValue = DebVariableValue(int(columns.size()) - 1, 0, 0);
        // The browser is closed before the check returns, because the step's F4 is posted right
        // after it and is meant for the debugger.
        DebCloseVariables();
    };
    // F2 runs LOCAL q:=4 first, so q already holds 4 when the browser opens at the second stop.
    Debug(u"LV", {TPumpStep{k_f2, nullptr}, TPumpStep{k_f4, look}});
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0], u"SYSTEM");
    EXPECT_EQ(columns[1], u"APP");
    EXPECT_EQ(columns[2], u"Programs");
    EXPECT_EQ(columns[3], u"LV");
    EXPECT_EQ(groups,
              (std::vector<std::u16string>{u"Complex", u"Lists", u"Matrices", u"Modes", u"Real"}));
    EXPECT_EQ(modes, (std::vector<std::u16string>{u"Ans", u"HAngle", u"HDigits", u"HFormat",
                                                  u"HComplex"}));
    EXPECT_EQ(locals, (std::vector<std::u16string>{u"q"}));
    EXPECT_EQ(localValue, u"4");
    EXPECT_EQ(Value(u"A"), "0");  // stopped before A:=q
}

// Names can arrive over the link unchecked: a program whose name is a statement of its own
// is only a name in the browser, and showing its variable's value runs nothing.
TEST_F(Debugger, BrowserValuesComeFromTheirSlotsWithoutRunningNames) {
    AddProgram(u"DBG", k_three);
    auto* odd = new TProgram(u"Q;B:=99", true);
    // Each way of running something by mistake would leave its own mark in B: 99 from the
    // program's name, 98 from its function QF.
    ASSERT_TRUE(odd->SetSource(u"EXPORT v:=12;\nEXPORT QF()\nBEGIN\nB:=98;\nEND;", true).m_ok);
    SysAddProgram(odd);
    std::vector<std::u16string> programs, names;
    std::u16string value;
    auto look = [&] {
        DebOpenVariables(DebCurrentWindow()->Stack());
        programs = DebVariableGroups(2);
        for (std::size_t g = 0; g < programs.size(); ++g) {
            // The group is found by its name, so the test does not depend on the order in which
            // programs are listed.
            if (programs[g] != u"Q;B:=99") continue;
            names = DebVariableNames(2, int(g));
            value = DebVariableValue(2, int(g), 0);
        }
        DebCloseVariables();
    };
    // F4 at the first stop ends the run before DBG's own B:=2, so B can be 0 only if nothing else
    // assigned it.
    Debug(u"DBG", {TPumpStep{k_f4, look}});
    EXPECT_EQ(names, (std::vector<std::u16string>{u"v"}));
    EXPECT_EQ(value, u"12");
    EXPECT_EQ(Value(u"B"), "0");
}

TEST(DebuggerNames, OffsetsAndContainmentOfPackedLists) {
    // Each name ends with a zero: AB takes positions 0 to 2, C takes 3 and 4, and DEF starts at 5.
    const char16_t list[] = u"AB\0C\0DEF\0";
    EXPECT_EQ(EditDebugNamesOffset(list, 0), 0u);
    EXPECT_EQ(EditDebugNamesOffset(list, 1), 3u);
    EXPECT_EQ(EditDebugNamesOffset(list, 2), 5u);
    EXPECT_TRUE(EditDebugNamesContain(list, 3, u"DEF"));
    // The count bounds the search: with 2, only AB and C are looked at, though DEF follows in
    // memory.
    EXPECT_FALSE(EditDebugNamesContain(list, 2, u"DEF"));
    // A name has to match in full; A is only the beginning of AB.
    EXPECT_FALSE(EditDebugNamesContain(list, 3, u"A"));
}

}  // namespace
