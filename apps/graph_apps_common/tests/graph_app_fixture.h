// Shared by the graphing apps' tests: the home screen's fixture (each app's tests install their
// app), entries answered as UTF-8 texts, and the Plot view's grapher.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>

#include "decimal/wstr_utf8.h"
#include "graphing/caption.h"
#include "graphing/grapher.h"
#include "home/tests/home_fixture.h"
#include "language/to_text.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace graph_app_test {

using home_test::Ascii;

enum : int { k_f1 = 0, k_f4 = 3, k_f6 = 5, k_symb = 6, k_plot = 7, k_num = 8 };
enum : int { k_up = 9, k_right = 10, k_left = 14, k_down = 15, k_on = 46, k_enter = 50 };

class GraphAppScreen : public home_test::HomeScreen {
protected:
    void StartApp(const char16_t* name) { SysStartApp(SysFindApp(name), false); }

    // The entry's answer as the home screen writes it.
    std::string Answer(const std::u16string& text) {
        TQVObj* value = SysHomeEnter(text.c_str());
        char16_t* t = ObjToText(value);
        std::string s = t ? WStrToUtf8(t) : std::string();
        ObjFreeText(t);
        ObjRelease(value);
        return s;
    }
    std::string Answer(const std::string& utf8) {
        std::u16string text;
        WStrFromUtf8(utf8, text);
        return Answer(text);
    }

    // The answer as a number ("−" and "E" read as the home screen writes them); NaN when it is
    // no number.
    static double Number(std::string s) {
        for (std::size_t p; (p = s.find("\xE2\x88\x92")) != std::string::npos;)
            s.replace(p, 3, "-");
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        return end && *end == 0 && !s.empty() ? v : std::nan("");
    }

    Grapher* OpenView(int view) {
        EXPECT_TRUE(SysOpenAppView(view, nullptr));
        m_screen.RunUntilIdle();
        return GraphCurrent();
    }
    std::string CaptionText() {
        Grapher* g = GraphCurrent();
        return g && g->caption ? Ascii(g->caption->ContentText().c_str()) : std::string();
    }
};

}  // namespace graph_app_test
