// Shared by the Triangle Solver's screen tests: the home screen's fixture with the app
// installed, entries answered as UTF-8 texts, and the data block's cells.
#pragma once

#include <string>

#include "apps/triangle/tri_data.h"
#include "apps/triangle/tri_install.h"
#include "apps/triangle/tri_view.h"
#include "decimal/wstr_utf8.h"
#include "home/tests/home_fixture.h"
#include "language/to_text.h"
#include "system/dialog.h"
#include "system/sys_apps.h"

namespace tri_test {

using home_test::Ascii;

inline const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

enum : int { k_up = 9, k_right = 10, k_left = 14, k_down = 15, k_enter = 50, k_clear = 71 };
// The soft keys go by menu index: 5 presses SOLVE, and the view test reads that label at index 5.
enum : int { k_copy = 79, k_home = 11, k_units = 2, k_rect = 3, k_alt = 4, k_solve = 5 };

class TriangleScreen : public home_test::HomeScreen {
protected:
    // GoogleTest runs this before it builds the suite's first fixture, so the app is installed
    // when TriangleView's constructor calls StartApp.
    static void SetUpTestSuite() { TriangleInstall(); }

    TAppInstance* App() { return SysFindApp(u"Triangle Solver"); }
    void StartApp() { SysStartApp(App(), true); }
    std::uint8_t* Block() { return SysAppGetData(App()); }

    std::string Answer(const char16_t* text) {
        TQVObj* value = SysHomeEnter(text);
        char16_t* t = ObjToText(value);
        std::string s = t ? WStrToUtf8(t) : std::string();
        ObjFreeText(t);
        ObjRelease(value);
        return s;
    }
    // Reads the stored decimal, not the form's text, so digits the field drops still show:
    // 36.8698976458 against 3.68698976E1. A value not given reads −1.
    std::string Cell(int k) {
        TDecimal d;
        TriCell(Block(), k, d);
        TQVObj* value = ObjNewReal(d, 0);
        // Takes the reference that ObjRelease gives back below; Answer releases its result without
        // adding one.
        ObjAddRef(value);
        char16_t* t = ObjToText(value);
        std::string s = t ? WStrToUtf8(t) : std::string();
        ObjFreeText(t);
        ObjRelease(value);
        return s;
    }
};

}  // namespace tri_test
