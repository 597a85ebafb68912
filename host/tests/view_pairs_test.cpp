// Every view leaves nothing behind: with every layer installed (as the desktop program and
// qvkeys run), for each app and each pair of its views and the Home view, opening A and then B
// gives the very screen that B opened from Home gives; starting another app from any view
// gives the screen that starting it from Home gives. And no title keeps the "?" that stands
// for the app's name.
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

namespace {

// The data streamer's Plot and Numeric views run its sampling loop, which waits for the
// device's reports on the pump of the desktop program: they are left to its own tests.
constexpr int k_streamerApp = 14;

struct TDrawn {
    int x, y;
    std::u16string text;
};

void Observe(const char16_t* text, int length, int x, int y, Cbitmap* root, void* user) {
    if (root != g_desktop) return;
    static_cast<std::vector<TDrawn>*>(user)->push_back(
        TDrawn{x, y, std::u16string(text, size_t(length))});
}

// One calculator for the whole table: the layers register once per process.
class ViewPairs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new sysobj_test::TTempFolder;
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

int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

TEST_F(ViewPairs, LeavingAViewLeavesNothingOnTheNext) {
    for (TAppInstance* app : BuiltInApps()) {
        MakeCurrent(app);
        std::vector<int> views = ViewsOf(app);
        views.insert(views.begin(), -1);
        for (int a : views) {
            for (int b : views) {
                if (a == b) continue;
                // B from Home first: a window that A leaves behind would stay on every
                // later screen.
                Open(-1);
                Open(b);
                TShot fresh = Shot();
                Open(-1);
                Open(a);
                // A view that cannot open may send the user to B itself (the Finance plot
                // of a bad N shows its message over the Numeric view): nothing is left then.
                if (IsCurrent(b)) continue;
                const bool redirected = !IsCurrent(a);
                Open(b);
                const TShot after = Shot();
                if (redirected) {
                    // The Views menu's entries write a range and open the Plot view: B is seen
                    // fresh again over the changed data.
                    Open(-1);
                    Open(b);
                    fresh = Shot();
                }
                EXPECT_EQ(after.windows, fresh.windows) << Name(app, a) << " then " << Name(app, b);
                EXPECT_EQ(Differing(after.levels, fresh.levels), 0)
                    << Name(app, a) << " then " << Name(app, b) << "\nafter A:\n"
                    << after.texts << "fresh:\n"
                    << fresh.texts;
            }
        }
        Open(-1);
    }
}

TEST_F(ViewPairs, StartingAnAppFromAnyViewLeavesNothing) {
    const std::vector<TAppInstance*> apps = BuiltInApps();
    for (std::size_t i = 0; i < apps.size(); ++i) {
        TAppInstance* app = apps[i];
        TAppInstance* next = apps[(i + 1) % apps.size()];
        if (next->m_header.m_appIndex == k_streamerApp) next = apps[(i + 2) % apps.size()];
        for (int a : ViewsOf(app)) {
            MakeCurrent(app);
            SysStartApp(next, true);
            Settle();
            const TShot fresh = Shot();
            MakeCurrent(app);
            Open(a);
            SysStartApp(next, true);
            Settle();
            const TShot after = Shot();
            EXPECT_EQ(after.windows, fresh.windows)
                << Name(app, a) << " then START of " << WStrToUtf8(SysAppDisplayName(next));
            EXPECT_EQ(Differing(after.levels, fresh.levels), 0)
                << Name(app, a) << " then START of " << WStrToUtf8(SysAppDisplayName(next))
                << "\nafter A:\n"
                << after.texts << "fresh:\n"
                << fresh.texts;
        }
    }
    Open(-1);
}

// Every title drawn in the title bar of every view has the app's name in place of "?"; the
// setup forms (titles "? Symbolic Setup", "? Plot Setup", "? Num Setup") show it in full.
TEST_F(ViewPairs, NoTitleKeepsTheAppNamePlaceholder) {
    for (TAppInstance* app : BuiltInApps()) {
        MakeCurrent(app);
        const TAppDescriptor* d = app->m_header.m_descriptor;
        for (int v : ViewsOf(app)) {
            Open(-1);
            Open(v);
            const std::vector<TDrawn> drawn = Texts();
            for (const TDrawn& t : drawn) {
                if (t.y >= 16) continue;
                EXPECT_EQ(t.text.find(u'?'), std::u16string::npos)
                    << Name(app, v) << ": " << WStrToUtf8(t.text);
            }
            const std::uint32_t title = d->m_views[v].m_titleId;
            if (v < 3 || v > 5 || !title) continue;
            const std::u16string expected = SysExpandAppTitle(title);
            bool shown = false;
            for (const TDrawn& t : drawn) shown = shown || (t.y < 16 && t.text == expected);
            // A setup view whose form carries a title of its own is not held to the record's.
            bool anyTitle = false;
            for (const TDrawn& t : drawn) anyTitle = anyTitle || t.y < 16;
            if (anyTitle && v != 3) {
                EXPECT_TRUE(shown) << Name(app, v) << ": " << WStrToUtf8(expected);
            }
        }
        Open(-1);
    }
}

}  // namespace
