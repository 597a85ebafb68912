// Shared by the menus' tests: the home screen's fixture with the Math menu, the character
// palette and the help viewer installed, and a few key helpers.
#pragma once

#include "home/tests/home_fixture.h"
#include "menus/char_palette.h"
#include "menus/help_viewer.h"
#include "menus/menus_install_b.h"
#include "toolkit/choose.h"
#include "toolkit/toolkit_links.h"

namespace menus_test {

inline const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

enum : int { k_up = 9, k_right = 10, k_left = 14, k_down = 15, k_del = 20, k_enter = 50 };
enum : int { k_math = 17, k_chars = 67, k_help = 64, k_alpha = 36 };

class MenusScreen : public home_test::HomeScreen {
protected:
    MenusScreen() {
        m_openHelp = ToolkitLinks().openHelp;
        m_beep = ToolkitLinks().beep;
        s_beeps = &m_beeps;
        ToolkitLinks().beep = [] { ++*s_beeps; };
        MenusInstallMathAndHelp();
    }
    ~MenusScreen() override {
        delete CCharChooser::Active();
        help::CHelp::CloseActive();
        while (CChoose* box = DesktopFocusedChoose()) delete box;
        ToolkitLinks().openHelp = m_openHelp;
        ToolkitLinks().beep = m_beep;
    }

    void Repeat(int code, int times) {
        for (int i = 0; i < times; ++i) Keys({code});
    }

    decltype(TToolkitLinks::openHelp) m_openHelp = nullptr;
    decltype(TToolkitLinks::beep) m_beep = nullptr;
    int m_beeps = 0;
    static inline int* s_beeps = nullptr;
};

}  // namespace menus_test
