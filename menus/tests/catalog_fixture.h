// Shared by the command menus', Vars, Views, App Library and Memory Manager tests: the home
// screen's fixture with the menus installed, a stand-in app with views and variables, and
// the keys the tests press.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/tests/home_fixture.h"
#include "language/cmd_table.h"
#include "menus/menus_install_a.h"
#include "system/sys_apps.h"
#include "toolkit/choose.h"

namespace catalog_test {

enum : int {
    k_keyUp = 9,
    k_keyRight = 10,
    k_keyLeft = 14,
    k_keyDown = 15,
    k_keyEnter = 50,
    k_keyOn = 46,
    k_keyViews = 13,
    k_keyVars = 16,
    k_keyToolbox = 68,
    k_keyPlot = 7,
    k_keyAppLibrary = 12,
    k_keyMemory = 82,
};

// Soft key n (0-5) as the key code the bar takes.
inline int SoftKey(int n) { return n; }

// A Function app with a variable group "Plot" (Xmin, Xmax) and, on request, more views.
struct TTestFunctionApp {
    TCmdRecord vars[2] = {};
    TAppVarGroup group{};
    TViewRecord views[8] = {};
    TAppDescriptor descriptor{};
    TAppHeader header{};
    static inline int s_entered = -1;

    explicit TTestFunctionApp(int viewCount = 0) {
        vars[0].m_name = u"Xmin";
        vars[1].m_name = u"Xmax";
        group.m_textId = 370;  // any text: the group's name
        group.m_count = 2;
        group.m_records = vars;
        const TBuiltinAppFacts& facts = SysBuiltinAppFacts(0);
        for (int v = 0; v < 8; ++v) {
            views[v].m_appIndex = 0;
            views[v].m_viewNumber = v;
            views[v].m_titleId = 661 + v;  // distinct texts
            views[v].m_enter = [](const TViewRecord* view) { s_entered = view->m_viewNumber; };
        }
        descriptor.m_appIndex = 0;
        descriptor.m_nameId = facts.m_nameId;
        descriptor.m_helpId = facts.m_helpId;
        descriptor.m_viewCount = viewCount;
        descriptor.m_views = views;
        descriptor.m_varGroupCount = 1;
        descriptor.m_varGroups = &group;
        header.m_appIndex = 0;
        header.m_dataVersion = facts.m_dataVersion;
        header.m_modes = facts.m_modes;
        header.m_descriptor = &descriptor;
        SysRegisterApp(&header);
        // The instances copied the stand-in's header at start-up: bind them to this one.
        for (TAppInstance* app : SysAppList())
            if (app->m_header.m_appIndex == 0) app->m_header.m_descriptor = &descriptor;
        s_entered = -1;
    }
    ~TTestFunctionApp() {
        SysUnregisterApp(0);
        for (TAppInstance* app : SysAppList())
            if (app->m_header.m_appIndex == 0)
                app->m_header.m_descriptor = SysAppTable(0)->m_descriptor;
    }
};

class CatalogScreen : public home_test::HomeScreen {
protected:
    // The system's error signal flashes a picture; the tests count it instead.
    CatalogScreen() {
        MenusInstallCatalogs();
        m_beep = ToolkitLinks().beep;
        s_beeps = 0;
        ToolkitLinks().beep = [] { ++s_beeps; };
    }
    ~CatalogScreen() override { ToolkitLinks().beep = m_beep; }
    decltype(TToolkitLinks::beep) m_beep = nullptr;
    static inline int s_beeps = 0;
    int Beeps() const { return s_beeps; }

    std::u16string Focused() {
        CChoose* box = DesktopFocusedChoose();
        return box ? std::u16string(LabelText(box->Source(), box, 0, 0, 0)) : u"";
    }
    int AppRow(TAppInstance* app) {
        std::vector<TAppInstance*>& list = SysAppList();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == app) return int(i);
        return -1;
    }
    TAppInstance* FindBuiltIn(int appIndex) {
        for (TAppInstance* app : SysAppList())
            if (app->m_header.m_appIndex == appIndex && SysIsBuiltInApp(app)) return app;
        return nullptr;
    }
    void Down(int n) {
        for (int i = 0; i < n; ++i) Keys({k_keyDown});
    }
};

}  // namespace catalog_test
