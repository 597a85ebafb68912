// Shared by the home screen's tests: the headless screen, a system started on a temporary
// folder with the home screen's views installed, keys through the event pump, and the
// texts that a full repaint draws.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "home/home_history.h"
#include "home/home_history_list.h"
#include "home/home_view.h"
#include "system/key_handler.h"
#include "system/sys_views.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/font.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

namespace home_test {

using sysobj_test::Ascii;
using sysobj_test::Text;

struct TDrawn {
    int x, y;
    std::string text;
    bool operator==(const TDrawn&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TDrawn& d) {
    return out << d.x << ' ' << d.y << ' ' << d.text;
}

// Installs the home views before the system starts, so that start-up opens the real home.
struct THomeInstalled {
    THomeInstalled() {
        HomeInstall();
        HomeResetEntryCounter();
    }
};

class HomeScreen : public ::testing::Test {
protected:
    sysobj_test::TTempFolder m_folder;
    THeadlessScreen m_screen;
    THomeInstalled m_installed;
    std::unique_ptr<sysobj_test::TStartedSystem> m_system = Start();

    HomeScreen() {
        m_getString = ToolkitLinks().getString;
        ToolkitLinks().getString = nullptr;  // the calculator's own texts
    }
    ~HomeScreen() override {
        SysLeaveCurrentView();
        ToolkitLinks().getString = m_getString;
    }
    decltype(TToolkitLinks::getString) m_getString = nullptr;

    std::unique_ptr<sysobj_test::TStartedSystem> Start() {
        return std::make_unique<sysobj_test::TStartedSystem>(&m_screen.Menu(), &m_screen.CommandLine(),
                                                             &m_screen.Terminal());
    }
    // Saves everything and starts the calculator again on the same folder.
    void Restart() {
        ASSERT_TRUE(SysSaveAll());
        m_system.reset();
        HomeResetEntryCounter();
        m_system = Start();
    }
    void Pump() {
        for (int guard = 0; guard < 100 && !m_screen.Queue().IsEmpty(); ++guard)
            m_screen.Queue().Run(SysOnKey);
        m_screen.RunUntilIdle();
    }
    void Keys(std::initializer_list<int> codes) {
        for (int code : codes) {
            m_screen.PostKey(code);
            Pump();
        }
    }
    void Type(const char16_t* text) {
        m_screen.PostText(text);
        Pump();
    }
    void Enter(const char16_t* text) {
        Type(text);
        Keys({50});
    }
    std::u16string Line() { return m_screen.CommandLine().Text(); }
    Clist* List() { return HomeCurrentList(); }
    int Count() { return HomeItemCount(); }
    std::string Item(int i) { return Text(HomeItemObject(i)); }
    std::uint32_t Flags(int i) { return *HomeItemFlags(i); }

    // Whether a full repaint of the screen draws the text (as one piece).
    bool Shows(const char* text) {
        std::vector<std::string> drawn;
        GfxSetTextDrawObserver(
            [](const char16_t* t, int n, int, int, Cbitmap*, void* user) {
                std::u16string s(t, size_t(n));
                static_cast<std::vector<std::string>*>(user)->push_back(Ascii(s.c_str()));
            },
            &drawn);
        m_screen.Desktop().Repaint(true);
        GfxSetTextDrawObserver(nullptr, nullptr);
        return std::find(drawn.begin(), drawn.end(), text) != drawn.end();
    }

    // The texts a full repaint draws inside the history list, "x y text" from the top.
    std::vector<TDrawn> ListTexts() {
        std::vector<TDrawn> drawn;
        GfxSetTextDrawObserver(
            [](const char16_t* t, int n, int x, int y, Cbitmap*, void* user) {
                std::u16string s(t, size_t(n));
                static_cast<std::vector<TDrawn>*>(user)->push_back({x, y, Ascii(s.c_str())});
            },
            &drawn);
        m_screen.Desktop().Repaint(true);
        GfxSetTextDrawObserver(nullptr, nullptr);
        std::vector<TDrawn> rows;
        for (const TDrawn& d : drawn)
            if (d.y >= k_homeTitleHeight && d.y < List()->Height()) rows.push_back(d);
        std::sort(rows.begin(), rows.end(), [](const TDrawn& a, const TDrawn& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        return rows;
    }
};

}  // namespace home_test
