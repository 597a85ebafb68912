// Shared by the Solve app's tests: the graphing apps' fixture with the app installed and
// current, and the app's block and solve-for name.
#pragma once

#include <string>

#include "apps/graph_apps_common/tests/graph_app_fixture.h"
#include "apps/solve/solve_block.h"
#include "apps/solve/solve_install.h"

namespace solve_test {

using home_test::Ascii;

inline const std::string k_dataDir = std::string(QV_TEST_DATA_DIR);

class SolveHome : public graph_app_test::GraphAppScreen {
protected:
    static void SetUpTestSuite() { SolveInstall(); }
    SolveHome() { StartApp(u"Solve"); }

    TAppInstance* App() { return SysFindApp(u"Solve"); }
    std::uint8_t* Block() { return SysAppGetData(App()); }
    std::string VarName() {
        std::u16string n = SolveVarName(Block());
        return Ascii(n.c_str());
    }
};

}  // namespace solve_test
