// The screen and system a test grapher runs on: a temporary data folder, the headless screen,
// a started system object with the test app registered, and helpers that press keys the way
// the event pump delivers them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "graphing/caption.h"
#include "graphing/curtain.h"
#include "graphing/sketch.h"
#include "graphing/tests/test_grapher.h"
#include "platform/sys_texts.h"
#include "system/key_handler.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

namespace test_grapher {

inline std::string Ascii(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? char(c) : c == 0x2009 ? ' ' : c == 0x2212 ? '-' : '?';
    return out;
}

class TGrapherTest : public ::testing::Test {
protected:
    sysobj_test::TTempFolder m_folder;
    TRegistered m_app;
    THeadlessScreen m_screen;
    std::unique_ptr<sysobj_test::TStartedSystem> m_system =
        std::make_unique<sysobj_test::TStartedSystem>(&m_screen.Menu(), &m_screen.CommandLine(),
                                                      &m_screen.Terminal());

    // The texts the Plot view shows, from the program's own table.
    TGrapherTest() {
        for (std::uint32_t id : {5u, 690u, 1050u, 1078u, 1079u, 1080u, 1081u, 1082u, 1258u, 1259u,
                                 1260u, 1261u, 1262u, 1263u, 1309u})
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
    }

    // Leaving the Plot view deletes the grapher while the system and the slots still exist.
    ~TGrapherTest() override {
        if (SysObject()) SysShowHomeView();
    }

    void Keys(std::initializer_list<int> codes) {
        for (int code : codes) {
            m_screen.PostKey(code);
            Pump();
        }
    }
    void Pump() {
        for (int guard = 0; guard < 100 && !m_screen.Queue().IsEmpty(); ++guard)
            m_screen.Queue().Run(SysOnKey);
        m_screen.RunUntilIdle();
    }
    // Opens the Plot view over the equations in the layout, and lets it paint.
    TestGrapher* Open(std::vector<std::u16string> equations, std::uint32_t layout = 0) {
        Plan().equations = std::move(equations);
        Plan().layout = layout;
        EXPECT_TRUE(SysOpenAppView(1, nullptr));
        m_screen.RunUntilIdle();
        return Current();
    }
    // Writes cell i (0-3 the range, 4-5 the zoom factors, 6-7 the ticks) or the option word.
    void SetCell(int i, const char* value) {
        TDecimal d = Dec(value);
        std::memcpy(SysAppGetDataForWrite(SysCurrentApp()) + 16 * i, &d, sizeof d);
    }
    void SetOptionWord(std::uint32_t w) {
        std::memcpy(SysAppGetDataForWrite(SysCurrentApp()) + k_optionOffset, &w, 4);
    }
    std::string CaptionText() {
        Grapher* g = Current();
        return g && g->caption ? Ascii(g->caption->ContentText()) : std::string();
    }
    std::string State() {
        std::u16string s;
        if (Grapher* g = Current()) g->DescribeState(s);
        return Ascii(s);
    }
    std::string MessageText() {
        auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
        return box ? Ascii(box->Text()) : std::string();
    }
};

}  // namespace test_grapher
