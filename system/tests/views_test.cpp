// The view switch and the app view keys on the headless screen: which enter and leave
// routines run, the app program's functions in place of views, and HOME on the Home view.

#include "system/key_handler.h"
#include "system/key_layers.h"
#include "system/sys_app_program.h"
#include "system/sys_apps.h"
#include "system/tests/app_fixture.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/testing/headless_screen.h"

using namespace sysobj_test;
using namespace app_fixture;

namespace {

// Drives the view switch with key codes on a headless screen and with direct calls, then checks
// the current view record and the fixture app's counts of enter and leave calls. Keys handles one
// key completely before the next, so a test sees a settled state. ProgramDefinesPlot can take the
// place of a view and logs its runs in this shared vector, which the ViewSwitch constructor
// empties. ViewRestart tests start two systems in turn over one folder to see which view and app
// come back after a save-all.
std::vector<std::u16string> s_programCalls;

// With run false this only answers whether the function exists; the call is logged only when run
// is true. Other names return false, which leaves the key to the normal view.
bool ProgramDefinesPlot(TAppInstance*, const char16_t* name, bool run) {
    if (std::u16string_view(name) != u"Plot" && std::u16string_view(name) != u"START") return false;
    if (run) s_programCalls.emplace_back(name);
    return true;
}

class ViewSwitch : public ::testing::Test {
protected:
    TTempFolder m_folder;
    TRegistered m_app;
    THeadlessScreen m_screen;
    // Declared last because it takes pointers to the screen's windows: it is built after them and
    // destroyed before them.
    TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal()};

    ViewSwitch() { s_programCalls.clear(); }
    // The system's own app programs again, before the instances that hold them go.
    ~ViewSwitch() override { SysInstallAppPrograms(); }

    void Keys(std::initializer_list<int> codes) {
        for (int code : codes) {
            m_screen.PostKey(code);
            // The bound of 100 stops a key whose handling keeps posting more keys from hanging the
            // test.
            for (int guard = 0; guard < 100 && !m_screen.Queue().IsEmpty(); ++guard)
                m_screen.Queue().Run(SysOnKey);
            m_screen.RunUntilIdle();
        }
    }
    const TViewRecord* Current() { return m_system->m_currentView; }
};

TEST_F(ViewSwitch, ViewKeysOpenTheCurrentAppsViews) {
    const TViewRecord* views = app_fixture::Views();
    Keys({7});
    EXPECT_EQ(Current(), &views[1]);
    EXPECT_EQ(Counts().enter[1], 1);
    Keys({8});
    EXPECT_EQ(Current(), &views[2]);
    // Leaving is counted on the old view, at the moment the next one takes over.
    EXPECT_EQ(Counts().leave[1], 1);
    // Shifted Symb, Plot: the setups; Num Setup has no enter routine and beeps.
    Keys({41, 6});
    EXPECT_EQ(Current(), &views[3]);
    Keys({41, 8});
    // A view that cannot be entered must not cost the current one: views[3] stays and has not been
    // left.
    EXPECT_EQ(Current(), &views[3]);
    // The same view again runs nothing.
    Keys({41, 6});
    EXPECT_EQ(Counts().enter[3], 1);
    EXPECT_EQ(Counts().leave[3], 0);
    Keys({11});
    EXPECT_EQ(Current(), SysSystemView(0));
    EXPECT_EQ(Counts().leave[3], 1);
}

TEST_F(ViewSwitch, ATerminalOnTopStaysOnTopAcrossTheSwitch) {
    m_screen.Terminal().Print(u"hello", true, false);
    ASSERT_FALSE(m_screen.Terminal().IsHidden());
    ASSERT_EQ(m_screen.Desktop().Focus(), &m_screen.Terminal());
    ASSERT_TRUE(SysOpenAppView(1, nullptr));
    EXPECT_EQ(Counts().enter[1], 1);
    EXPECT_FALSE(m_screen.Terminal().IsHidden());
    EXPECT_EQ(m_screen.Desktop().Focus(), &m_screen.Terminal());
    // The command line is hidden for the switch; the app view does not bring it back.
    EXPECT_TRUE(m_screen.CommandLine().IsHidden());
    // Going Home is what shows the command line again.
    SysShowHomeView();
    EXPECT_FALSE(m_screen.CommandLine().IsHidden());
}

TEST_F(ViewSwitch, OpenAppViewOutsideTheViewsFails) {
    EXPECT_FALSE(SysOpenAppView(6, nullptr));
    EXPECT_FALSE(SysOpenAppView(-1, nullptr));
    // Index 5 exists, but it is the Num Setup view without an enter routine, so it fails just like
    // the indexes outside the table.
    EXPECT_FALSE(SysOpenAppView(5, nullptr));
    EXPECT_TRUE(SysOpenAppView(4, nullptr));
    EXPECT_EQ(Current(), &app_fixture::Views()[4]);
}

TEST_F(ViewSwitch, AnAppProgramFunctionTakesOverItsViewKey) {
    TAppProgramOps ops;
    // Only the function hook is replaced; the other operations keep the defaults of
    // TAppProgramOps.
    ops.function = ProgramDefinesPlot;
    SysSetAppProgramOps(ops);
    Keys({7});
    ASSERT_EQ(s_programCalls.size(), 1u);
    EXPECT_EQ(s_programCalls[0], u"Plot");
    EXPECT_EQ(Counts().enter[1], 0);
    // The program does not define this view's function, so the key enters view 0 as usual.
    Keys({6});
    EXPECT_EQ(Counts().enter[0], 1);
    // Starting the app: its start routine, view 0 (current already), then START.
    int leaves = Counts().leaves;
    SysStartApp(SysCurrentApp(), true);
    EXPECT_EQ(Counts().starts, 1);
    // Pressing the key of the current view runs nothing, but starting the app leaves the view once
    // even though view 0 was already current.
    EXPECT_EQ(Counts().leaves, leaves + 1);
    ASSERT_EQ(s_programCalls.size(), 2u);
    EXPECT_EQ(s_programCalls[1], u"START");
}

TEST_F(ViewSwitch, HomeOnTheHomeViewKeepsTheLineAndAlphaLock) {
    ASSERT_EQ(Current(), SysSystemView(0));
    m_screen.Type(u"12");
    // Pressed twice, this key locks alpha, which is the state HOME must not clear.
    Keys({36, 36});
    ASSERT_TRUE(SysKeyLayerState().m_alphaLocked);
    Keys({11});
    EXPECT_EQ(m_screen.CommandLine().Text(), std::u16string(u"12"));
    EXPECT_EQ(m_screen.CommandLine().Cursor(), 2);
    EXPECT_TRUE(SysKeyLayerState().m_alphaLocked);
    EXPECT_TRUE(SysKeyLayerState().m_alphaOn);
    // Typing proves the lock still works: A goes in at cursor 2, after the kept 12.
    Keys({16});
    EXPECT_EQ(m_screen.CommandLine().Text(), std::u16string(u"12A"));
}

TEST_F(ViewSwitch, ARegisteredHomeViewReplacesTheStandIn) {
    static int enters = 0, leaves = 0;
    // Statics let the capture-free callbacks count, but they also outlive the test, so they are
    // reset in case it is repeated in the same process.
    enters = leaves = 0;
    TViewRecord home;
    home.m_enter = [](const TViewRecord*) { ++enters; };
    home.m_leave = [](const TViewRecord*) { ++leaves; };
    SysRegisterSystemView(0, &home);
    Keys({11, 11, 11});
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(Current(), &home);
    Keys({7, 11});
    // Key 7 leaves home once and key 11 enters it a second time.
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(leaves, 1);
    SysSetView(nullptr);
    EXPECT_EQ(enters, 2);
    // The registry holds the address of a local, so it is taken out before home goes out of scope.
    SysRegisterSystemView(0, nullptr);
    SysSetView(nullptr);
}

TEST_F(ViewSwitch, UnregisteredSystemViewsAreOnlyRemembered) {
    Keys({62});
    // The request is noted although no such view is registered, and the current view stays as it
    // was.
    EXPECT_EQ(SysRequestedSystemView(), 1);
    EXPECT_EQ(Current(), SysSystemView(0));
    EXPECT_EQ(SysSystemView(13), nullptr);
    EXPECT_EQ(SysSystemView(-1), nullptr);
}

TEST_F(ViewSwitch, TitlesNameTheCurrentApp) {
    m_screen.SetString(1278, u"? Plot View");
    EXPECT_EQ(Ascii(SysExpandAppTitle(1278)), "Function Plot View");
    // The question mark in the string stands for the current app's name, so the same string id
    // gives a new title after the save under another name.
    ASSERT_TRUE(SysAppSaveAs(SysCurrentApp(), u"Mine"));
    EXPECT_EQ(Ascii(SysExpandAppTitle(1278)), "Mine Plot View");
}

TEST_F(ViewSwitch, IndependentVariableKeyTypesTheAppsName) {
    Keys({19});
    EXPECT_EQ(m_screen.CommandLine().Text(), std::u16string(u"X"));
    SysStartAppByIndex(6);
    Keys({19});
    EXPECT_EQ(m_screen.CommandLine().Text(), std::u16string(u"X\u03B8"));
}

// Holds no screen or system, since each test builds two of them one after the other; the folder
// and the registered app stay for both.
class ViewRestart : public ::testing::Test {
protected:
    TTempFolder m_folder;
    TRegistered m_app;
};

TEST_F(ViewRestart, TheAppViewShownAtSaveAllComesBack) {
    {
        THeadlessScreen screen;
        TStartedSystem sys{&screen.Menu(), &screen.CommandLine(), &screen.Terminal()};
        ASSERT_TRUE(SysOpenAppView(2, nullptr));
        ASSERT_TRUE(SysSaveAll());
        EXPECT_EQ(Counts().leave[2], 1);
        // Save-all leaves the view itself, so no view is current afterwards and the system's end
        // has none to leave.
        EXPECT_EQ(sys->m_currentView, nullptr);
    }
    THeadlessScreen screen;
    TStartedSystem sys{&screen.Menu(), &screen.CommandLine(), &screen.Terminal()};
    EXPECT_EQ(sys->m_currentView, &app_fixture::Views()[2]);
    // The counts span both systems: one enter from opening the view and one from bringing it back.
    EXPECT_EQ(Counts().enter[2], 2);
    // Eight bytes are the view's identity alone, the app index and the view number.
    EXPECT_EQ(Counts().restoreBytes, 8);
}

// The fixture's app registered a second time, as app 2, for the test's life.
class TSecondApp {
public:
    TSecondApp() {
        for (int i = 0; i < 6; ++i) {
            // The records are copied so that the new app index does not alter the fixture's own
            // views.
            m_views[i] = app_fixture::Views()[i];
            m_views[i].m_appIndex = 2;
        }
        m_descriptor = *app_fixture::Header()->m_descriptor;
        m_descriptor.m_appIndex = 2;
        // Without this the copied descriptor would still lead to the fixture's views, and View(n)
        // would never be current.
        m_descriptor.m_views = m_views;
        m_descriptor.m_nameId = 695;  // "Solve": an instance name of its own
        m_header = *app_fixture::Header();
        m_header.m_appIndex = 2;
        m_header.m_descriptor = &m_descriptor;
        // Registration hands out a pointer into this object, so it must stay in place until the
        // destructor unregisters it.
        SysRegisterApp(&m_header);
    }
    ~TSecondApp() { SysUnregisterApp(2); }
    const TViewRecord* View(int n) const { return &m_views[n]; }

private:
    TViewRecord m_views[6];
    TAppDescriptor m_descriptor;
    TAppHeader m_header;
};

// Start-up makes the first app of the list current; a view of another app saved at
// save-all brings that app back with it, not Home with the first app current.
TEST_F(ViewRestart, AViewOfAnotherAppBringsThatAppBack) {
    // Declared before both systems, so the app is registered at each start and is removed only
    // after the last one has ended.
    TSecondApp second;
    // Looks the instance up again by index, because the list belongs to the running system and a
    // pointer from the first one is no use in the second.
    auto appWithIndex = [](int index) -> TAppInstance* {
        for (TAppInstance* app : SysAppList())
            if (app->m_header.m_appIndex == index) return app;
        return nullptr;
    };
    {
        THeadlessScreen screen;
        TStartedSystem sys{&screen.Menu(), &screen.CommandLine(), &screen.Terminal()};
        TAppInstance* app = appWithIndex(2);
        ASSERT_NE(app, nullptr);
        // If app 2 were first in the list, start-up would pick it anyway and the test would prove
        // nothing.
        ASSERT_NE(app, SysAppList()[0]);
        SysStartApp(app, false);
        ASSERT_TRUE(SysOpenAppView(1, nullptr));
        ASSERT_TRUE(SysSaveAll());
    }
    THeadlessScreen screen;
    TStartedSystem sys{&screen.Menu(), &screen.CommandLine(), &screen.Terminal()};
    ASSERT_NE(SysCurrentApp(), nullptr);
    EXPECT_EQ(SysCurrentApp(), appWithIndex(2));
    // The record must be the second app's own copy, not view 1 of the fixture's app, which has the
    // same number.
    EXPECT_EQ(sys->m_currentView, second.View(1));
    EXPECT_EQ(Counts().restoreBytes, 8);
}

}  // namespace
