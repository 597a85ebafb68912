// Shared by the Inference app's screen tests: the home screen's fixture with the app
// installed and started, Home-line entries answered as UTF-8 texts, the data block, the open
// message box and the soft-key labels.
#pragma once

#include <string>

#include "apps/inference/infer_data.h"
#include "apps/inference/infer_install.h"
#include "decimal/num_value.h"
#include "decimal/wstr_utf8.h"
#include "home/tests/home_fixture.h"
#include "language/to_text.h"
#include "system/home_store.h"
#include "system/sys_apps.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"

namespace infer_test {

inline const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

enum : int { k_up = 9, k_right = 10, k_left = 14, k_down = 15, k_enter = 50, k_cancel = 46 };

inline std::string Utf8(const std::u16string& s) { return WStrToUtf8(s.c_str()); }

class InferScreen : public home_test::HomeScreen {
protected:
    static void SetUpTestSuite() { InferenceInstall(); }

    TAppInstance* App() { return SysFindApp(u"Inference"); }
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
    // The text of the message box that has the focus ("" when none).
    std::string Message() {
        auto* box = g_desktop ? dynamic_cast<CMessageBox*>(g_desktop->Focus()) : nullptr;
        return box ? WStrToUtf8(box->Text()) : std::string();
    }
    void CloseMessage() {
        if (auto* box = g_desktop ? dynamic_cast<CMessageBox*>(g_desktop->Focus()) : nullptr)
            box->CloseWithAnswer(1);
        Pump();
    }
    std::string SoftKey(int i) {
        const char16_t* label = m_screen.Menu().KeyLabel(i);
        return label ? WStrToUtf8(label) : std::string();
    }
    void SetCell(int k, const char* value) {
        InferSetCell(Block(), k, num::Lit(value));
        InferSetValid(Block(), false);
    }
};

}  // namespace infer_test
