// Shared by the Sequence app's tests: the graphing apps' fixture with the app installed and
// current, and the app's block and state bytes.
#pragma once

#include <string>

#include "apps/graph_apps_common/tests/graph_app_fixture.h"
#include "apps/sequence/seq_block.h"
#include "apps/sequence/seq_install.h"
#include "apps/sequence/seq_model.h"

namespace sequence_test {

using home_test::Ascii;

inline const std::string k_dataDir = std::string(QV_TEST_DATA_DIR);

class SequenceHome : public graph_app_test::GraphAppScreen {
protected:
    static void SetUpTestSuite() { SequenceInstall(); }
    SequenceHome() { StartApp(u"Sequence"); }

    TAppInstance* App() { return SysFindApp(u"Sequence"); }
    std::uint8_t* Block() { return SysAppGetData(App()); }
    std::uint8_t State(int seq) { return SeqState(App(), seq); }
};

}  // namespace sequence_test
