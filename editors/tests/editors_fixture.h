// Shared by the program and note editors' tests: the headless screen with the home screen
// and the program and note views installed, a system started on a temporary folder, keys
// through the event queue and its global key handler, and a scripted event pump for the
// debugger's waits.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "editors/editors_install_programs.h"
#include "home/home_history.h"
#include "home/home_view.h"
#include "system/cmd_interactive.h"
#include "system/key_handler.h"
#include "system/sys_views.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

namespace editors_test {

using sysobj_test::Ascii;
using sysobj_test::Text;

// Key codes.
enum : int {
    k_f1 = 0,
    k_f2 = 1,
    k_f3 = 2,
    k_f4 = 3,
    k_f5 = 4,
    k_f6 = 5,
    k_right = 10,
    k_down = 15,
    k_shift = 41,
    k_one = 42,
    k_zero = 47,
    k_on = 46,
    k_enter = 50,
};

// What the scripted pump does at each turn of a modal wait: a key to press, or a check to run
// with the wait's window on the screen.
struct TPumpStep {
    int key = -1;
    std::function<void()> check;
};

struct TPumpScript {
    THeadlessScreen* screen = nullptr;
    std::deque<TPumpStep> steps;
    int turns = 0;
};

inline TPumpScript& PumpScript() {
    static TPumpScript script;
    return script;
}

inline void RunQueue(THeadlessScreen& screen) {
    for (int guard = 0; guard < 200 && !screen.Queue().IsEmpty(); ++guard)
        screen.Queue().Run(SysOnKey);
    screen.RunUntilIdle();
}

// Past the script the focused window is taken away, as a view switch would: a wait must end
// then instead of hanging.
inline void ScriptedPump(volatile uint8_t* stop) {
    TPumpScript& script = PumpScript();
    while (!*stop) {
        ++script.turns;
        if (script.steps.empty()) {
            if (g_desktop && g_desktop->Focus()) g_desktop->Focus()->DestroyAndDelete();
            break;
        }
        TPumpStep step = script.steps.front();
        script.steps.pop_front();
        if (step.check) step.check();
        if (step.key >= 0) {
            script.screen->PostKey(step.key);
            RunQueue(*script.screen);
        }
    }
}

inline int NoKeyWait(bool blocking) { return blocking ? -2 : -1; }
inline void NoSleep(uint32_t) {}

struct TInstalled {
    explicit TInstalled(THeadlessScreen* screen) {
        HomeInstall();
        HomeResetEntryCounter();
        EditorsInstallPrograms();
        PumpScript() = TPumpScript{};
        PumpScript().screen = screen;
        CmdRegisterInteractiveCommands({NoKeyWait, ScriptedPump, NoSleep});
    }
};

class EditorsScreen : public ::testing::Test {
protected:
    sysobj_test::TTempFolder m_folder;
    THeadlessScreen m_screen;
    TInstalled m_installed{&m_screen};
    std::unique_ptr<sysobj_test::TStartedSystem> m_system = Start();

    EditorsScreen() {
        m_getString = ToolkitLinks().getString;
        ToolkitLinks().getString = nullptr;  // the calculator's own texts
    }
    ~EditorsScreen() override {
        // Boxes a test left open go with it.
        while (auto* box = g_desktop ? dynamic_cast<CMessageBox*>(g_desktop->Focus()) : nullptr)
            delete box;
        SysLeaveCurrentView();
        ToolkitLinks().getString = m_getString;
    }
    decltype(TToolkitLinks::getString) m_getString = nullptr;

    std::unique_ptr<sysobj_test::TStartedSystem> Start() {
        return std::make_unique<sysobj_test::TStartedSystem>(
            &m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal());
    }
    // Saves everything and starts the calculator again on the same folder.
    void Restart() {
        ASSERT_TRUE(SysSaveAll());
        SysFreeAll();
        m_system.reset();
        HomeResetEntryCounter();
        m_system = Start();
    }
    void Keys(std::initializer_list<int> codes) {
        for (int code : codes) {
            m_screen.PostKey(code);
            RunQueue(m_screen);
        }
    }
    void Type(const char16_t* text) {
        m_screen.PostText(text);
        RunQueue(m_screen);
    }
    // Types a name into the open name form and presses OK.
    void Name(const char16_t* text) {
        Type(text);
        Keys({k_enter, k_enter});
    }
    int View() {
        const TViewRecord* v = SysObject()->m_currentView;
        return v ? v->m_viewNumber : -1;
    }
    // The text of the message box on top, "" when none.
    std::string Message() {
        auto* box = g_desktop ? dynamic_cast<CMessageBox*>(g_desktop->Focus()) : nullptr;
        return box ? Ascii(box->Text()) : "";
    }
    std::string Value(const char16_t* entry) { return sysobj_test::Enter(entry); }
};

}  // namespace editors_test
