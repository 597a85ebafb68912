// The Statistics 2Var Symbolic view from keys: a typed fit formula makes the fit user-defined,
// choosing a model clears it again, and FIT toggles the drawing of the fitted curves.
#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_install.h"
#include "apps/stat_common/tests/stat_fixture.h"
#include "editors/eq_list.h"
#include "graphing/equation_slot.h"

using namespace stat_test;

namespace {

class Stat2VarSymbolic : public StatScreen {
protected:
    static void SetUpTestSuite() { Stat2VarInstall(); }
    Stat2VarSymbolic() {
        SysStartApp(App(), true);
        Pump();
        Answer(std::string("C1:={1,2,3}"));
        Answer(std::string("C2:={2,4,6}"));
        SysOpenAppView(0, nullptr);
        Pump();
    }
    TAppInstance* App() { return StatScreen::App(u"Statistics 2Var"); }
};

TEST_F(Stat2VarSymbolic, ATypedFormulaIsUserDefinedUntilAModelIsChosen) {
    CEQList* list = EqlFocusedList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(home_test::Ascii(list->CellText(0, 11, 0).c_str()), "M*X+B");  // the template
    list->Select(0, 11);
    Type(u"X^2");
    Keys({k_enter});
    EXPECT_TRUE(Stat2VarModelWord(App(), 0) & k_fitUserDefined);
    EXPECT_EQ(Answer(std::string("S1Type")), "12");
    EXPECT_EQ(Answer(std::string("MeanY")), "4");
    EXPECT_EQ(Answer(std::string("PredY(2)")), "ER: Invalid input");
    EXPECT_EQ(home_test::Ascii(Stat2VarSlot(App(), 0, k_fitFormula)->Text()), "X^2");
    Answer(std::string("S1Type:=1"));
    EXPECT_EQ(Stat2VarSlot(App(), 0, k_fitFormula)->Text(), nullptr);
    EXPECT_EQ(Answer(std::string("PredY(4)")), "8");
    EXPECT_EQ(home_test::Ascii(Stat2VarSlot(App(), 0, k_fitFormula)->Text()), "2*X+0");
}

TEST_F(Stat2VarSymbolic, FitTogglesTheCurves) {
    ASSERT_NE(EqlFocusedList(), nullptr);
    const std::uint32_t before = Stat2VarOption(App()) & k_stat2OptFit;
    EXPECT_NE(before, 0u);  // on in a new app
    Keys({3});
    EXPECT_EQ(Stat2VarOption(App()) & k_stat2OptFit, 0u);
    Keys({3});
    EXPECT_EQ(Stat2VarOption(App()) & k_stat2OptFit, before);
}

}  // namespace
