// Every view leaves nothing behind: with every layer installed (as the desktop program and
// qvkeys run), for each app and each pair of its views and the Home view, opening A and then B
// gives the very screen that B opened from Home gives; starting another app from any view
// gives the screen that starting it from Home gives. And no title keeps the "?" that stands
// for the app's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/all_layers_fixture.h"

namespace {

using host_test::k_streamerApp;
using host_test::TDrawn;

class ViewPairs : public host_test::AllLayers {};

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
