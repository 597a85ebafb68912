// The Function app's Numeric view and its setup forms: the table's columns are the checked
// functions over NumStart by NumStep, the forms show the app's cells, refuse a tick that is
// not positive, and PLOT→ offers the Plot view's start and step.

#include "apps/function/function_install.h"
#include "apps/graph_apps_common/tests/graph_app_fixture.h"
#include "decimal/dec_intparts.h"
#include "graphing/num_view.h"
#include "language/obj_new.h"
#include "system/dialog.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

using namespace graph_app_test;

namespace {

class FunctionViews : public GraphAppScreen {
protected:
    static void SetUpTestSuite() { FunctionInstall(); }
    FunctionViews() { StartApp(u"Function"); }
    Cdialog* Form() { return dynamic_cast<Cdialog*>(m_screen.Desktop().Focus()); }
};

TEST_F(FunctionViews, TheNumericViewTabulatesTheCheckedFunctions) {
    for (const char16_t* e : {u"F1:=\"X^2-4\"", u"F2:=\"2*X\"", u"F3:=\"X\"", u"CHECK(1)",
                              u"CHECK(3)", u"NumStart:=1", u"NumStep:=0.5"})
        Answer(e);
    ASSERT_TRUE(SysOpenAppView(2, nullptr));
    ABCNumView* view = GraphCurrentNumView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetColumnCount(), 2);
    EXPECT_EQ(Ascii(view->GetColumnHeader(0).c_str()), "F1");
    EXPECT_EQ(Ascii(view->GetColumnHeader(1).c_str()), "F3");
    // Rows 1, 1.5, 2: F1 = X^2 - 4 and F3 = X, worked by hand.
    const double x[3] = {1, 1.5, 2}, f1[3] = {-3, -1.75, 0};
    for (int row = 0; row < 3; ++row) {
        const TDecimal v = view->RowValue(row);
        const double got[3] = {Number(v), Number(view->ComputeCell(0, v)),
                               Number(view->ComputeCell(1, v))};
        EXPECT_DOUBLE_EQ(got[0], x[row]) << row;
        EXPECT_DOUBLE_EQ(got[1], f1[row]) << row;
        EXPECT_DOUBLE_EQ(got[2], x[row]) << row;
    }
    // Leaving the view keeps the table's start.
    SysShowHomeView();
    EXPECT_EQ(Answer(u"NumStart"), "1");
}

TEST_F(FunctionViews, PlotSetupShowsTheWindowAndRefusesATickThatIsNotPositive) {
    Answer(u"Xmin:=-6");
    ASSERT_TRUE(SysOpenAppView(4, nullptr));
    Cdialog* form = Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Number(Answer(u"Xmin")), -6);
    EXPECT_EQ(Number(form->FieldValue(0)), -6);
    // XTICK is field 4: a zero is refused with its message and the cell keeps 1.
    TDecimal zero{};
    DecFromInt32(0, zero);
    EXPECT_FALSE(
        form->Notify(k_formValidate, reinterpret_cast<uintptr_t>(&zero), k_editFieldId + 4));
    EXPECT_EQ(Answer(u"Xtick"), "1");
    SysShowHomeView();
    EXPECT_EQ(Form(), nullptr);  // leaving the view closed the form
}

TEST_F(FunctionViews, PlotArrowOffersXminAndOnePixelColumnAsStartAndStep) {
    ASSERT_TRUE(SysOpenAppView(5, nullptr));
    ASSERT_NE(Form(), nullptr);
    Keys({4});  // the fifth soft key: PLOT→
    auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
    ASSERT_NE(box, nullptr);
    // Xmin -12.7 and (12.7 - -12.7) / 254 = 0.1.
    const std::string text = Ascii(box->Text());
    EXPECT_NE(text.find("12.7"), std::string::npos) << text;
    EXPECT_NE(text.find(".1"), std::string::npos) << text;
    Keys({50});  // OK
    EXPECT_EQ(Answer(u"NumStart"),
              "\xE2\x88\x92"
              "12.7");
    EXPECT_EQ(Answer(u"NumStep"), ".1");
}

}  // namespace
