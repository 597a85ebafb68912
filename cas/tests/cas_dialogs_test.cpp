// CHOOSE, INPUT and EDITMAT called from CAS text run the calculator's own dialogs over a
// headless screen and store the answer into giac's variable. The scripted event pump feeds
// the next key or text to the focused window; past the script it takes the window away.

#include <deque>
#include <vector>

#include "cas/tests/cas_fixture.h"
#include "language/cmd_registry.h"
#include "language/parse.h"
#include "system/cmd_interactive.h"
#include "system/dialog.h"
#include "toolkit/choose.h"
#include "toolkit/testing/headless_screen.h"

namespace {

// A step with a key code of zero or more is posted as a key. Any other step is posted as text, so
// -1 marks a typed one.
struct Step {
    int key = -1;
    std::u16string text;
};
Step Key(int code) { return Step{code, {}}; }
Step Typed(const char16_t* text) { return Step{-1, text}; }

// These are file statics because the pump receives nothing but the stop flag and must find the
// script and the screen by itself.
std::deque<Step> s_steps;
THeadlessScreen* s_screen = nullptr;

// Holds copies of what the last observed dialog showed. It stays empty until a dialog runs, which
// lets a test prove that none was opened.
struct TSeen {
    std::u16string title;
    std::vector<std::u16string> items;
    int selected = -1;
    std::u16string formTitle, fieldText, prompt, label;
} s_seen;

// Copies the texts out instead of keeping pointers, since the dialog is gone by the time a test
// checks them. If the focused window is neither kind, the record is left as it was.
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
        s_seen.label = t->edits[0].label.text ? t->edits[0].label.text : u"";
    }
}

// Stands in for the dialogs' event loop and runs until something sets the stop flag. The window is
// observed once, before any input, so the record shows its opening state and not the result of the
// script.
void ScriptedPump(volatile uint8_t* stop) {
    *stop = 0;
    bool first = true;
    while (!*stop) {
        if (first) Observe();
        first = false;
        if (s_steps.empty()) {
            // A script that runs out must not leave the loop spinning. The flag is read again
            // after this, and if it is still clear the next focused window goes too.
            g_desktop->Focus()->DestroyAndDelete();
            continue;
        }
        Step step = s_steps.front();
        s_steps.pop_front();
        if (step.key >= 0)
            s_screen->PostKey(step.key);
        else
            s_screen->PostText(step.text.c_str());
        // The posted input is handled before the flag is read again, so a step that closes the
        // dialog ends the loop and leaves later steps unused.
        s_screen->RunUntilIdle();
    }
}

constexpr int k_down = 15, k_enter = 50, k_cancel = 46;

std::string U8(const std::u16string& s) { return WStrToUtf8(s.c_str()); }

std::string Cas(const std::string& text) {
    std::u16string wide;
    WStrFromUtf8(CasEvaluateText(text), wide);
    return cas_test::Plain(wide);
}

// The matrix editor stands above the bridge: a stand-in for EDITMAT's row that "edits" the
// matrix named in the call and answers its value, as the editor's routine does.
std::u16string s_editedName;
TQVObj* FakeEditMat(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1 || !ObjIsCall(args[0]) || !ObjCallRecord(args[0])) return ObjErrorObject(k_errInvalidInput);
    s_editedName = ObjCallRecord(args[0])->m_name;
    TQVObj* edited = ParseAndEvaluate(u"[[5,6],[7,8]]");
    // The reference keeps the matrix alive across the assignment and is paired with the release
    // below.
    ObjAddRef(edited);
    ParseAndAssign(edited, s_editedName.c_str());
    ObjRelease(edited);
    return ObjStaticOne();
}

class CasDialogs : public ::testing::Test {
protected:
    // The script and the record outlive each fixture, so both are cleared here. The host sleep
    // does nothing, so no test waits in real time.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "casd-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        HalSetUserDataRoot(m_root);
        s_screen = &m_screen;
        s_steps.clear();
        s_seen = TSeen{};
        m_system = new CSystem(&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal());
        SysInstall(m_system);
        CmdRegisterInteractiveCommands({[](bool b) { return b ? -2 : -1; }, ScriptedPump, [](uint32_t) {}});
        CmdRegisterRoutine(u"EDITMAT", FakeEditMat, nullptr);
        CasInstall();
        SysStartUp();
    }
    void TearDown() override {
        // Purging keeps a value stored by one test from becoming the starting value of a dialog in
        // the next.
        CasEvaluateText("purge(cc,xx)");
        delete m_system;
        s_screen = nullptr;
        HalSetUserDataRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // Replaces any steps left from an earlier run, but does not clear the record of what was seen.
    std::string Run(const std::string& text, std::vector<Step> steps) {
        s_steps.assign(steps.begin(), steps.end());
        return Cas(text);
    }

    THeadlessScreen m_screen;
    std::string m_root;
    CSystem* m_system = nullptr;
};

TEST_F(CasDialogs, ChooseStoresThePositionIntoGiacsVariable) {
    struct Case {
        std::vector<Step> steps;
        const char* result;
    };
    const Case cases[] = {
        {{Key(k_down), Key(k_enter)}, "2"},
        {{Key(k_enter)}, "1"},
        {{Key(k_cancel)}, "0"},
    };
    for (const Case& c : cases) {
        // Without the purge, the 2 stored by the first case would be the starting choice of the
        // second, and Enter alone would answer 2 instead of 1.
        Cas("purge(cc)");
        EXPECT_EQ(Run("CHOOSE(cc,\"Pick\",\"one\",\"two\")", c.steps), c.result);
        EXPECT_EQ(Cas("cc"), c.result);
    }
    EXPECT_EQ(U8(s_seen.title), "Pick");
    ASSERT_EQ(s_seen.items.size(), 2u);
    EXPECT_EQ(U8(s_seen.items[1]), "two");
}

TEST_F(CasDialogs, ChooseShowsItemsAsGiacPrintsThemAndStartsOnTheVariable) {
    Cas("cc:=2");
    EXPECT_EQ(Run("CHOOSE(cc,\"T\",x+1,\"b\",\"c\")", {Key(k_enter)}), "2");
    // The variable counts from 1 and the list from 0, so a stored 2 selects index 1.
    EXPECT_EQ(s_seen.selected, 1);
    ASSERT_EQ(s_seen.items.size(), 3u);
    EXPECT_EQ(U8(s_seen.items[0]), "x+1");
}

TEST_F(CasDialogs, BadArgumentsShowNothing) {
    // In turn: no items, a number in place of the variable, the same for INPUT, and six arguments
    // where the fullest valid call here has five.
    const char* const entries[] = {"CHOOSE(cc,\"T\")", "CHOOSE(5,\"T\",\"a\")", "INPUT(5)",
                                   "INPUT(xx,\"a\",\"b\",\"c\",1,2)"};
    for (const char* entry : entries) {
        EXPECT_EQ(Run(entry, {Key(k_enter)}), "\"Bad Argument Type\"") << entry;
        EXPECT_TRUE(s_seen.items.empty() && s_seen.formTitle.empty()) << entry;
    }
}

TEST_F(CasDialogs, InputStoresTheTypedNumber) {
    Cas("xx:=3");
    EXPECT_EQ(Run("INPUT(xx)", {Typed(u"42"), Key(k_enter)}), "1");
    // The typed text replaces the 3 shown in the field, giving 42 and not 342, and the number
    // comes back as a float. The second dialog gets Enter alone and keeps that value.
    EXPECT_EQ(Cas("xx"), "42.0");
    EXPECT_EQ(U8(s_seen.formTitle), "Input");
    EXPECT_EQ(U8(s_seen.label), "xx");
    EXPECT_EQ(U8(s_seen.prompt), "Enter value for xx");
    EXPECT_EQ(U8(s_seen.fieldText), "3");
    EXPECT_EQ(Run("INPUT(xx,\"Ask\",\"Len\",\"How long?\")", {Key(k_enter)}), "1");
    EXPECT_EQ(U8(s_seen.formTitle), "Ask");
    EXPECT_EQ(U8(s_seen.prompt), "How long?");
    EXPECT_EQ(Cas("xx"), "42.0");
}

TEST_F(CasDialogs, InputResetValueIsStoredFirst) {
    EXPECT_EQ(Run("INPUT(xx,\"T\",\"L\",\"H\",7)", {Key(k_enter)}), "1");
    EXPECT_EQ(U8(s_seen.fieldText), "7");
    EXPECT_EQ(Cas("xx"), "7.0");
}

TEST_F(CasDialogs, InputCancelledLeavesTheVariable) {
    Cas("xx:=3");
    // If one Cancel is enough to close the form, the other stays unused. The answer 3, not 3.0,
    // shows that nothing was written back.
    EXPECT_EQ(Run("INPUT(xx)", {Typed(u"9"), Key(k_cancel), Key(k_cancel)}), "0");
    EXPECT_EQ(Cas("xx"), "3");
}

TEST_F(CasDialogs, EditMatRunsTheEditorAndAnswersTheMatrix) {
    EXPECT_EQ(Cas("EDITMAT(M1)"), "[[5.0,6.0],[7.0,8.0]]");
    EXPECT_EQ(U8(s_editedName), "M1");
    s_editedName.clear();
    for (const char* entry : {"EDITMAT(M12)", "EDITMAT(L1)", "EDITMAT(5)"}) {
        EXPECT_EQ(Cas(entry), "\"Bad Argument Value\"") << entry;
        EXPECT_TRUE(s_editedName.empty()) << entry;
    }
}

}  // namespace
