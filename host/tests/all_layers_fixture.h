// One calculator with every layer installed (as the desktop program and qvkeys run), on a
// headless screen, for the tests that go through whole views: the layers register once per
// process, so every suite of the process shares it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "decimal/wstr_utf8.h"
#include "host/host_install.h"
#include "platform/hal_keys.h"
#include "platform/sys_text_host.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/font.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

namespace host_test {

// The data streamer's Plot and Numeric views run its sampling loop, which waits for the
// device's reports on the pump of the desktop program: they are left to its own tests.
constexpr int k_streamerApp = 14;

struct TDrawn {
    int x, y;
    std::u16string text;
};

inline void Observe(const char16_t* text, int length, int x, int y, Cbitmap* root, void* user) {
    if (root != g_desktop) return;
    static_cast<std::vector<TDrawn>*>(user)->push_back(
        TDrawn{x, y, std::u16string(text, size_t(length))});
}

class AllLayers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new sysobj_test::TTempFolder;
        if (s_system) return;  // another suite of the process made the calculator
        s_screen = new THeadlessScreen;
        TToolkitLinks& links = ToolkitLinks();
        links.getString = nullptr;  // the calculator's own texts
        links.openHelp = nullptr;
        links.copyToClipboard = nullptr;
        s_system = new CSystem(&s_screen->Menu(), &s_screen->CommandLine(), &s_screen->Terminal());
        SysInstall(s_system);
        HostInstallLayers();
        SysSetLanguageChooserOpener(nullptr);
        SysStartUp();
        HalInitKeys();
        SysRestoreSavedView();
        SysRunDeferredAction();
        Settle();
    }
    static void TearDownTestSuite() {
        SysShowHomeView();
        // The calculator never takes its system object down; the folder goes.
        delete s_folder;
        s_folder = nullptr;
    }

    static void Settle() {
        for (int guard = 0; guard < 20; ++guard) {
            SysRunDeferredAction();
            for (int n = 0; n < 100 && !s_screen->Queue().IsEmpty(); ++n)
                s_screen->Queue().Run(SysOnKey);
            s_screen->RunUntilIdle();
            if (s_screen->Queue().IsEmpty() && !SysObject()->m_deferredAction) break;
        }
    }

    // A view of the current app by number; -1 the Home view.
    static void Open(int view) {
        if (view < 0) {
            SysShowHomeView();
        } else {
            const TAppDescriptor* d = SysCurrentApp()->m_header.m_descriptor;
            SysSetView(&d->m_views[view]);
        }
        Settle();
    }

    static bool IsCurrent(int view) {
        const TViewRecord* now = SysObject()->m_currentView;
        if (view < 0) return now == SysSystemView(k_viewHome);
        return now == &SysCurrentApp()->m_header.m_descriptor->m_views[view];
    }

    static std::vector<TDrawn> Texts() {
        std::vector<TDrawn> drawn;
        GfxSetTextDrawObserver(Observe, &drawn);
        s_screen->Desktop().Repaint(true);
        GfxSetTextDrawObserver(nullptr, nullptr);
        return drawn;
    }

    struct TShot {
        std::vector<std::uint8_t> levels;
        std::string texts;
        int windows = 0;  // the desktop's windows, shown or hidden
    };
    static TShot Shot() {
        TShot s;
        s.levels = s_screen->Levels();
        s.windows = s_screen->Desktop().ChildCount();
        for (const TDrawn& d : Texts())
            s.texts +=
                std::to_string(d.x) + " " + std::to_string(d.y) + " " + WStrToUtf8(d.text) + "\n";
        return s;
    }

    // The views of the app that open (an enter routine), the streamer's sampling views left
    // out.
    static std::vector<int> ViewsOf(const TAppInstance* app) {
        std::vector<int> out;
        const TAppDescriptor* d = app->m_header.m_descriptor;
        for (int n = 0; d && n < d->m_viewCount; ++n) {
            if (!d->m_views[n].m_enter) continue;
            if (app->m_header.m_appIndex == k_streamerApp && (n == 1 || n == 2)) continue;
            out.push_back(n);
        }
        return out;
    }

    static std::vector<TAppInstance*> BuiltInApps() {
        std::vector<TAppInstance*> out;
        for (int index = 0; index < k_builtinAppCount; ++index) {
            for (TAppInstance* app : SysObject()->m_apps)
                if (app && app->m_header.m_appIndex == index && SysIsBuiltInApp(app)) {
                    out.push_back(app);
                    break;
                }
        }
        return out;
    }

    static void MakeCurrent(TAppInstance* app) {
        SysShowHomeView();
        SysStartApp(app, false);
        Settle();
    }

    static std::string Name(TAppInstance* app, int view) {
        return WStrToUtf8(SysAppDisplayName(app)) + " " +
               (view < 0 ? std::string("Home") : "view " + std::to_string(view));
    }

    static inline sysobj_test::TTempFolder* s_folder = nullptr;
    static inline THeadlessScreen* s_screen = nullptr;
    static inline CSystem* s_system = nullptr;
};

}  // namespace host_test
