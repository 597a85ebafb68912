// Shared by the Finance app's tests: the home screen's fixture with the app installed and
// current, Home-line answers as UTF-8 texts, the data block's values, and the fixture files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/finance/fin_data.h"
#include "apps/finance/fin_install.h"
#include "decimal/num_value.h"
#include "decimal/wstr_utf8.h"
#include "home/tests/home_fixture.h"
#include "language/to_text.h"
#include "system/sys_apps.h"

namespace fin_test {

using home_test::Ascii;

inline const std::string k_dataDir = std::string(QV_TEST_DATA_DIR);
inline const std::string k_goldenDir = k_dataDir + "/golden";

enum : int { k_up = 9, k_right = 10, k_left = 14, k_down = 15, k_enter = 50, k_clear = 71 };
enum : int { k_home = 11, k_plot = 7, k_num = 8, k_on = 46, k_copy = 79 };

// The lines of a fixture file, comments and blank lines left out.
inline std::vector<std::string> FixtureLines(const std::string& name) {
    std::ifstream in(k_dataDir + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// A number as the calculator prints it (U+2212 for minus) or as the fixtures write it.
inline TDecimal Number(std::string text) {
    for (std::size_t at; (at = text.find("\xE2\x88\x92")) != std::string::npos;)
        text.replace(at, 3, "-");
    if (!text.empty() && text[0] == '.') text = "0" + text;
    if (text.size() > 1 && text[0] == '-' && text[1] == '.') text.insert(1, "0");
    return num::Lit(text);
}

// |got - want| within `units` of the 12th significant digit of want (or of `scale` when
// that is larger: values that cancel down from larger ones).
inline bool Near(const TDecimal& got, const TDecimal& want, int units,
                 const TDecimal& scale = num::k_zero) {
    if (num::IsNaN(got) || num::IsNaN(want)) return false;
    TDecimal size = num::Abs(want);
    if (num::Gt(num::Abs(scale), size)) size = num::Abs(scale);
    if (DecIsZero(size)) return DecIsZero(got);
    TDecimal unit = num::Lit("1E-11");
    unit.m_exp += size.m_exp;
    TDecimal diff = num::Abs(num::Sub(got, want));
    return num::Le(diff, num::Mul(num::FromInt(units), unit));
}

class FinanceScreen : public home_test::HomeScreen {
protected:
    static void SetUpTestSuite() { FinanceInstall(); }

    TAppInstance* App() { return SysFindApp(u"Finance"); }
    void StartApp() { SysStartApp(App(), true); }
    std::uint8_t* Block() { return SysAppGetData(App()); }
    // Fixed 2 places (as the app's Modes form sets it) or the standard format.
    void FixedTwo() {
        App()->m_header.m_modes.m_format = 2;
        App()->m_header.m_modes.m_digits = 2;
    }

    std::string Answer(const std::string& entry) {
        std::u16string text;
        WStrFromUtf8(entry, text);
        TQVObj* value = SysHomeEnter(text.c_str());
        char16_t* t = ObjToText(value);
        std::string s = t ? WStrToUtf8(t) : std::string();
        ObjFreeText(t);
        ObjRelease(value);
        return s;
    }
    void Set(std::uint32_t offset, const char* value) { FinSet(Block(), offset, num::Lit(value)); }
    TDecimal Get(std::uint32_t offset) { return FinGet(Block(), offset); }
};

}  // namespace fin_test
