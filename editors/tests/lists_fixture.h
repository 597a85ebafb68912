// Shared by the list and matrix editors' tests: the headless screen with the home screen and
// the list and matrix views installed, keys and text through the event queue, a restart on
// the same folder, and a scripted event pump for EDITLIST and EDITMAT that plays queued
// keys and texts into whatever has the focus.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <variant>

#include "editors/editors_install_lists.h"
#include "home/home_view.h"
#include "system/cmd_interactive.h"
#include "system/key_handler.h"
#include "system/sys_views.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/command_line.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

namespace lists_test {

using sysobj_test::Text;

enum : int {
    k_up = 9,
    k_right = 10,
    k_left = 14,
    k_down = 15,
    k_del = 20,
    k_cancel = 46,
    k_enter = 50,
    k_shiftUp = 60,
    k_shiftRight = 61,
    k_shiftDown = 66,
    k_clear = 71,
    k_copy = 79,
    k_listCatalog = 83,
    k_matrixCatalog = 88
};

// A step of the scripted pump: a key code or a typed text.
using TStep = std::variant<int, std::u16string>;

inline std::deque<TStep> s_script;
inline THeadlessScreen* s_screen = nullptr;

inline void Play(const TStep& step) {
    if (const int* key = std::get_if<int>(&step)) {
        s_screen->PostKey(*key);
    } else {
        s_screen->PostText(std::get<std::u16string>(step).c_str());
    }
    for (int guard = 0; guard < 100 && !s_screen->Queue().IsEmpty(); ++guard)
        s_screen->Queue().Run(SysOnKey);
    s_screen->RunUntilIdle();
}

// Plays the script into the modal editor; past its end the focused window is taken away,
// as a view switch would.
inline void ScriptedPump(volatile uint8_t* stop) {
    while (!*stop) {
        if (s_script.empty()) {
            g_desktop->Focus()->DestroyAndDelete();
            continue;
        }
        std::u16string text;
        TStep step = s_script.front();
        s_script.pop_front();
        Play(step);
    }
}

inline int NoKey(bool) { return -1; }
inline void NoSleep(uint32_t) {}

struct TInstalled {
    TInstalled() {
        HomeInstall();
        EditorsInstallLists();
    }
};

class ListsScreen : public ::testing::Test {
protected:
    sysobj_test::TTempFolder m_folder;
    THeadlessScreen m_screen;
    TInstalled m_installed;
    std::unique_ptr<sysobj_test::TStartedSystem> m_system = Start();

    ListsScreen() {
        s_screen = &m_screen;
        s_script.clear();
        m_getString = ToolkitLinks().getString;
        ToolkitLinks().getString = nullptr;  // the calculator's own texts
        CmdRegisterInteractiveCommands({NoKey, ScriptedPump, NoSleep});
        EditorsInstallLists();
    }
    ~ListsScreen() override {
        SysLeaveCurrentView();
        ToolkitLinks().getString = m_getString;
        s_screen = nullptr;
    }
    decltype(TToolkitLinks::getString) m_getString = nullptr;

    std::unique_ptr<sysobj_test::TStartedSystem> Start() {
        return std::make_unique<sysobj_test::TStartedSystem>(
            &m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal());
    }
    // Saves everything and starts the calculator again on the same folder.
    void Restart() {
        ASSERT_TRUE(SysSaveAll());
        m_system.reset();
        m_system = Start();
    }
    void Keys(std::initializer_list<int> codes) {
        for (int code : codes) Play(code);
    }
    void Type(const char16_t* text) { Play(std::u16string(text)); }
    void Enter(const char16_t* text) {
        Type(text);
        Keys({k_enter});
    }
    std::u16string Line() { return m_screen.CommandLine().Text(); }
    bool LineOpen() { return !m_screen.CommandLine().IsHidden(); }
    CMessageBox* Box() { return dynamic_cast<CMessageBox*>(g_desktop->Focus()); }
    std::string BoxText() { return Box() ? sysobj_test::Ascii(Box()->Text()) : std::string(); }
    std::string Home(const char16_t* line) { return sysobj_test::Enter(line); }
    std::string SoftKey(int i) { return sysobj_test::Ascii(m_screen.Menu().KeyLabel(i)); }
};

}  // namespace lists_test
