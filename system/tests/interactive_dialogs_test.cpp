// CHOOSE and INPUT entered on Home (and in programs) over a headless screen. The scripted
// event pump feeds the next step (a key or typed text) to whatever has the focus; past the
// script it takes the focused window away, as a view switch would.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "decimal/wstr_utf8.h"
#include "system/cmd_interactive.h"
#include "system/dialog.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/testing/headless_screen.h"

using namespace sysobj_test;

namespace {

// A key code, or (key < 0) the text typed, or an action on the screen.
struct Step {
    int key = -1;
    std::u16string text;
    void (*action)() = nullptr;
};
Step Key(int code) { return Step{code, {}, nullptr}; }
Step Typed(const char16_t* text) { return Step{-1, text, nullptr}; }
Step Do(void (*action)()) { return Step{-1, {}, action}; }

std::deque<Step> s_steps;
THeadlessScreen* s_screen = nullptr;

// What the last box showed when the pump first ran.
struct TSeen {
    std::u16string title;
    std::vector<std::u16string> items;
    int selected = -1;
    std::u16string formTitle;
    std::u16string fieldText;
    std::u16string prompt;
} s_seen;

void Observe() {
    Cwindow* focus = g_desktop->Focus();
    if (auto* box = dynamic_cast<CChoose*>(focus)) {
        s_seen.items.clear();
        for (int i = 0; i < box->ItemCount(); ++i) s_seen.items.push_back(box->ItemText(i));
        s_seen.title = LabelText(box->Source(), box, 0, 0, 0);
        s_seen.selected = box->Selected();
    }
    if (auto* form = dynamic_cast<Cdialog*>(focus)) {
        const TFormTemplate* t = form->Template();
        s_seen.formTitle = t->titleFn ? t->titleFn(form, t->titleId) : u"";
        s_seen.fieldText = form->FieldText(0);
        s_seen.prompt = t->edits[0].prompt ? t->edits[0].prompt : u"";
    }
}

int NoKey(bool blocking) { return blocking ? -2 : -1; }

void ScriptedPump(volatile uint8_t* stop) {
    *stop = 0;
    bool first = true;
    while (!*stop) {
        if (first) Observe();
        first = false;
        if (s_steps.empty()) {
            g_desktop->Focus()->DestroyAndDelete();  // taken away unanswered
            continue;
        }
        Step step = s_steps.front();
        s_steps.pop_front();
        if (step.action) {
            step.action();
        } else if (step.key >= 0) {
            s_screen->PostKey(step.key);
        } else {
            s_screen->PostText(step.text.c_str());
        }
        s_screen->RunUntilIdle();
    }
}

void NoSleep(uint32_t) {}

class Dialogs : public ::testing::Test {
protected:
    Dialogs() {
        s_screen = &m_screen;
        s_steps.clear();
        s_seen = TSeen{};
        CmdRegisterInteractiveCommands({NoKey, ScriptedPump, NoSleep});
    }
    ~Dialogs() override { s_screen = nullptr; }

    // Enters the line with the script.
    std::string Run(const char16_t* line, std::vector<Step> steps) {
        s_steps.assign(steps.begin(), steps.end());
        return Enter(line);
    }

    TTempFolder m_folder;
    THeadlessScreen m_screen;
    TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal()};
};

struct TCase {
    const char16_t* entry;
    const char* shown;
};

constexpr int k_down = 15, k_enter = 50, k_cancel = 46;

std::string U8(const std::u16string& s) { return WStrToUtf8(s.c_str()); }

TEST_F(Dialogs, ChooseStoresThePositionIntoTheVariable) {
    struct Case {
        const char16_t* start;  // A's value before
        std::vector<Step> steps;
        const char* result;
        int selectedAtStart;  // 0-based
    };
    const Case cases[] = {
        {u"A:=2", {Key(k_enter)}, "2", 1},
        {u"A:=1", {Key(k_down), Key(k_enter)}, "2", 0},
        {u"A:=0", {Key(k_enter)}, "1", 0},           // 0 starts on the first item
        {u"A:=9", {Key(k_enter)}, "3", 2},           // beyond the last: the last
        {u"A:=-4", {Key(k_down), Key(k_enter)}, "2", 0},
        {u"A:=2", {Key(k_cancel)}, "0", 1},          // cancel stores and answers 0
    };
    for (const Case& c : cases) {
        Enter(c.start);
        EXPECT_EQ(Run(u"CHOOSE(A,\"Pick\",\"one\",\"two\",\"three\")", c.steps), c.result)
            << Ascii(c.start);
        EXPECT_EQ(Enter(u"A"), c.result) << Ascii(c.start);
        EXPECT_EQ(s_seen.selected, c.selectedAtStart) << Ascii(c.start);
    }
    EXPECT_EQ(U8(s_seen.title), "Pick");
    EXPECT_EQ(s_seen.items.size(), 3u);
}

TEST_F(Dialogs, ChooseItemsFromAListOrTheirTextsCut) {
    Enter(u"B:=1");
    EXPECT_EQ(Run(u"CHOOSE(B,\"T\",{\"x\",\"y\",\"z\"})", {Key(k_down), Key(k_down), Key(k_enter)}),
              "3");
    ASSERT_EQ(s_seen.items.size(), 3u);
    EXPECT_EQ(U8(s_seen.items[0]), "x");
    EXPECT_EQ(U8(s_seen.items[2]), "z");
    // Numbers by their text; every item cut to 15 characters.
    Enter(u"B:=1");
    EXPECT_EQ(Run(u"CHOOSE(B,\"T\",1+1,\"abcdefghijklmnopqrst\")", {Key(k_enter)}), "1");
    ASSERT_EQ(s_seen.items.size(), 2u);
    EXPECT_EQ(U8(s_seen.items[0]), "2");
    EXPECT_EQ(U8(s_seen.items[1]), "abcdefghijklmno");
}

TEST_F(Dialogs, ChooseRefusals) {
    Enter(u"A:=1");
    const TCase refusals[] = {
        {u"CHOOSE(A,5,\"a\",\"b\")", "ER: Bad argument type"},   // a title that is a number
        {u"CHOOSE(A,\"T\",{})", "ER: Invalid input"},              // nothing to choose from
        {u"A:=1.5", "1.5"},
        {u"CHOOSE(A,\"T\",\"a\",\"b\")", "ER: Invalid input"},     // a position that is not whole
        {u"CHOOSE(5,\"T\",\"a\",\"b\")", "ER: Bad argument type"}, // no variable to store into
    };
    for (const TCase& c : refusals) EXPECT_EQ(Run(c.entry, {Key(k_enter)}), c.shown) << Ascii(c.entry);
    EXPECT_EQ(Enter(u"A"), "1.5");
}

TEST_F(Dialogs, ChooseIntoALocalVariableOfAProgram) {
    EXPECT_EQ(Run(u"LOCAL a:=1; CHOOSE(a,\"T\",\"p\",\"q\"); a*10", {Key(k_down), Key(k_enter)}),
              "20");
    // The real variable of the same letter is left alone.
    Enter(u"A:=7");
    EXPECT_EQ(Run(u"LOCAL a:=1; CHOOSE(a,\"T\",\"p\",\"q\"); A", {Key(k_enter)}), "7");
}

TEST_F(Dialogs, ChooseTakenAwayEndsTheProgram) {
    Enter(u"A:=2");
    EXPECT_EQ(Run(u"CHOOSE(A,\"T\",\"a\",\"b\")", {}), "Program Interrupted");
    EXPECT_EQ(Enter(u"A"), "2");
    EXPECT_EQ(dynamic_cast<CChoose*>(m_screen.Desktop().Focus()), nullptr);
}

TEST_F(Dialogs, InputStoresTheEnteredValue) {
    Enter(u"A:=3");
    EXPECT_EQ(Run(u"INPUT(A)", {Typed(u"42"), Key(k_enter)}), "1");
    EXPECT_EQ(Enter(u"A"), "42");
    EXPECT_EQ(U8(s_seen.formTitle), "Input");
    EXPECT_EQ(U8(s_seen.fieldText), "3");  // the field starts with the variable's value
    EXPECT_EQ(U8(s_seen.prompt), "Enter value for A");
    // OK without an edit stores the value shown.
    EXPECT_EQ(Run(u"INPUT(A,\"Ask\",\"Len\",\"How long?\")", {Key(k_enter)}), "1");
    EXPECT_EQ(Enter(u"A"), "42");
    EXPECT_EQ(U8(s_seen.formTitle), "Ask");
    EXPECT_EQ(U8(s_seen.prompt), "How long?");
    // The field's reset goes to the fifth argument.
    EXPECT_EQ(Run(u"INPUT(A,\"T\",\"L\",\"H\",5)", {Key(20), Key(k_enter)}), "1");
    EXPECT_EQ(Enter(u"A"), "5");
}

TEST_F(Dialogs, InputStoresEveryDigitWhateverTheFieldShows) {
    // A label two thirds of the screen wide leaves the field too narrow for 12 digits.
    Enter(u"A:=-1.23456789012E-100");
    EXPECT_EQ(Run(u"INPUT(A,\"T\",\"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\")", {Key(k_enter)}),
              "1");
    EXPECT_NE(U8(s_seen.fieldText), "-1.23456789012E-100");
    EXPECT_EQ(Enter(u"-A*1E100"), "1.23456789012");
}

TEST_F(Dialogs, InputCancelledLeavesTheVariable) {
    Enter(u"A:=3");
    EXPECT_EQ(Run(u"INPUT(A)", {Typed(u"9"), Key(k_cancel), Key(k_cancel)}), "0");
    EXPECT_EQ(Enter(u"A"), "3");
    EXPECT_EQ(Run(u"INPUT(A)", {}), "Program Interrupted");  // taken away
    EXPECT_EQ(Enter(u"A"), "3");
}

// Typed values saturate, so an infinity reaches the field only from its owner.
void PutInfinityInTheField() {
    auto* form = dynamic_cast<Cdialog*>(g_desktop->Focus());
    ASSERT_NE(form, nullptr);
    TDecimal inf{};
    DecSetInf(inf, false);
    form->SetFieldValue(0, inf);
}

bool FormFocused() { return dynamic_cast<Cdialog*>(g_desktop->Focus()) != nullptr; }
bool s_stillOpen = false;

TEST_F(Dialogs, InputRefusesAnInfiniteValueAndStaysOpen) {
    Enter(u"A:=3");
    EXPECT_EQ(Run(u"INPUT(A)", {Do(PutInfinityInTheField), Key(k_enter),
                                Do([] { s_stillOpen = FormFocused(); }), Typed(u"8"), Key(k_enter)}),
              "1");
    EXPECT_TRUE(s_stillOpen);
    EXPECT_EQ(Enter(u"A"), "8");
}

TEST_F(Dialogs, InputRefusals) {
    Enter(u"S:=0");
    const TCase refusals[] = {
        {u"INPUT(A,5)", "ER: Bad argument type"},
        {u"INPUT(A,\"T\",5)", "ER: Bad argument type"},
        {u"INPUT(A,\"T\",\"L\",5)", "ER: Bad argument type"},
        {u"INPUT(A,\"T\",\"L\",\"H\",\"x\")", "ER: Bad argument type"},
        {u"INPUT(3)", "ER: Bad argument type"},
    };
    for (const TCase& c : refusals) EXPECT_EQ(Run(c.entry, {Key(k_enter)}), c.shown) << Ascii(c.entry);
}

TEST_F(Dialogs, InputIntoALocalVariable) {
    EXPECT_EQ(Run(u"LOCAL n:=4; INPUT(n); n+1", {Typed(u"10"), Key(k_enter)}), "11");
    EXPECT_EQ(U8(s_seen.prompt), "Enter value for n");
}

TEST_F(Dialogs, InputIntoAListElement) {
    Enter(u"L1:={1,2,3}");
    EXPECT_EQ(Run(u"INPUT(L1(2))", {Typed(u"9"), Key(k_enter)}), "1");
    EXPECT_EQ(Enter(u"L1"), "{1,9,3}");
}

TEST_F(Dialogs, InputKeepsTheHomeLine) {
    m_screen.CommandLine().SetText(u"1+2");
    m_screen.CommandLine().SetCursor(2);
    EXPECT_EQ(Run(u"INPUT(A)", {Typed(u"6"), Key(k_enter)}), "1");
    EXPECT_EQ(U8(m_screen.CommandLine().Text()), "1+2");
    EXPECT_EQ(m_screen.CommandLine().Cursor(), 2);
}

TEST_F(Dialogs, NoInteractionModeStoresNothing) {
    Enter(u"A:=2");
    CmdNoInteractionScope scope;
    EXPECT_EQ(Run(u"CHOOSE(A,\"T\",\"a\",\"b\")", {Key(k_enter)}), "ER: No input");
    EXPECT_EQ(Run(u"INPUT(A)", {Typed(u"5"), Key(k_enter)}), "ER: No input");
    EXPECT_EQ(Enter(u"A"), "2");
    EXPECT_EQ(s_steps.size(), 2u);  // no box took a step
}

}  // namespace
