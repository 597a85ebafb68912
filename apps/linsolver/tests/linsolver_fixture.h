// Shared by the Linear Solver's tests: the home screen's fixture with the app installed and
// current, entries answered as UTF-8 texts, and the stored system's cells.
#pragma once

#include <string>

#include "apps/linsolver/linsolver_block.h"
#include "apps/linsolver/linsolver_install.h"
#include "apps/linsolver/linsolver_view.h"
#include "decimal/wstr_utf8.h"
#include "home/tests/home_fixture.h"
#include "language/to_text.h"
#include "system/dialog.h"
#include "system/sys_apps.h"
#include "toolkit/label_string.h"

namespace linsolver_test {

using home_test::Ascii;

inline const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

enum : int { k_up = 9, k_right = 10, k_left = 14, k_down = 15, k_enter = 50, k_clear = 71 };
enum : int { k_copy = 79, k_home = 11 };

class LinSolverScreen : public home_test::HomeScreen {
protected:
    static void SetUpTestSuite() { LinSolverInstall(); }

    TAppInstance* App() { return SysFindApp(u"Linear Solver"); }
    void StartApp() { SysStartApp(App(), true); }
    std::uint8_t* Block() { return SysAppGetData(App()); }

    // The entry's answer as the home screen writes it.
    std::string Answer(const char16_t* text) {
        TQVObj* value = SysHomeEnter(text);
        char16_t* t = ObjToText(value);
        std::string s = t ? WStrToUtf8(t) : std::string();
        ObjFreeText(t);
        ObjRelease(value);
        return s;
    }
    // Cell k of the stored system as text.
    std::string Cell(int k) {
        TDecimal d;
        LinBlockCell(Block(), k, d);
        TQVObj* value = ObjNewReal(d, 0);
        ObjAddRef(value);
        std::string s = home_test::Text(value);
        ObjRelease(value);
        return s;
    }
    std::string LabelText(int k) {
        CLabelString* label = LinSolverLabel(k);
        return label ? home_test::Ascii(label->Text()) : "(none)";
    }
    bool LabelHidden(int k) {
        CLabelString* label = LinSolverLabel(k);
        return !label || label->IsHidden();
    }
    // Types a value into the focused field and accepts it.
    void Put(const char16_t* value) {
        Type(value);
        Keys({k_enter});
    }
};

}  // namespace linsolver_test
