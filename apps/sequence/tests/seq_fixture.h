// Shared by the Sequence app's tests: the home screen's fixture with the app installed and
// current, entries answered as UTF-8 texts, and the app's block and state bytes.
#pragma once

#include <string>

#include "apps/sequence/seq_block.h"
#include "apps/sequence/seq_install.h"
#include "apps/sequence/seq_model.h"
#include "decimal/wstr_utf8.h"
#include "home/tests/home_fixture.h"
#include "language/to_text.h"
#include "system/sys_apps.h"

namespace sequence_test {

using home_test::Ascii;

inline const std::string k_dataDir = std::string(QV_TEST_DATA_DIR);

class SequenceHome : public home_test::HomeScreen {
protected:
    static void SetUpTestSuite() { SequenceInstall(); }
    SequenceHome() { SysStartApp(App(), false); }

    TAppInstance* App() { return SysFindApp(u"Sequence"); }
    std::uint8_t* Block() { return SysAppGetData(App()); }
    std::uint8_t State(int seq) { return SeqState(App(), seq); }

    std::string Answer(const char16_t* text) {
        TQVObj* value = SysHomeEnter(text);
        char16_t* t = ObjToText(value);
        std::string s = t ? WStrToUtf8(t) : std::string();
        ObjFreeText(t);
        ObjRelease(value);
        return s;
    }
    std::string Answer(const std::string& utf8) {
        std::u16string u(utf8.begin(), utf8.end());
        return Answer(u.c_str());
    }
};

}  // namespace sequence_test
