// The plots inside the real statistics apps: data stored from the Home line, the Plot view
// opened as the user opens it, its caption and soft keys; the Plot Setup forms.
#include <gtest/gtest.h>

#include "apps/stat1var/stat1var_install.h"
#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_install.h"
#include "apps/stat_plots/stat2var_grapher.h"
#include "apps/stat_plots/stat_plot_install.h"
#include "apps/stat_plots/tests/stat_plot_fixture.h"
#include "decimal/wstr_utf8.h"
#include "language/obj.h"
#include "system/dialog.h"
#include "system/home_store.h"
#include "system/sys_system.h"

namespace stat_plot_test {
namespace {

constexpr int k_right = 10, k_down = 15;

// Unlike the other plot tests, these run the installed apps with their own variables: data go in
// through the Home line and results are read from the screen or back through Home.
class StatAppsPlot : public ::testing::Test {
protected:
    // The apps and their plots are installed before the system starts, because starting may
    // already open a saved Plot view, as the restart test shows.
    StatAppsPlot() {
        Stat1VarInstall();
        Stat2VarInstall();
        StatPlotsInstall();
        m_system = std::make_unique<sysobj_test::TStartedSystem>(
            &m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal());
        // The screen has its own table of texts, so the system's strings are copied into it; the
        // upper bounds are exclusive, 587 to 663 and 830 to 836.
        for (std::uint32_t id = 587; id < 664; ++id)
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
        for (std::uint32_t id = 830; id < 837; ++id)
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
    }
    ~StatAppsPlot() override {
        // The open view is left while the system and the screen still exist; the members are
        // destroyed after this body.
        if (SysObject()) SysShowHomeView();
    }
    // Enters a line as the user would on Home and returns the result as UTF-8. The value and its
    // text are both owned here and are released after the copy; a result without text gives an
    // empty string.
    std::string Answer(const char16_t* text) {
        TQVObj* value = SysHomeEnter(text);
        char16_t* t = ObjToText(value);
        std::string s = t ? WStrToUtf8(t) : std::string();
        ObjFreeText(t);
        ObjRelease(value);
        return s;
    }
    // A failed ASSERT ends this helper but not the test that called it. The queue is run dry so
    // that the app has started before the next step.
    void Start(const char16_t* name) {
        TAppInstance* app = SysFindApp(name);
        ASSERT_NE(app, nullptr);
        SysStartApp(app, true);
        m_screen.RunUntilIdle();
    }
    void Keys(std::initializer_list<int> codes) { PressKeys(m_screen, codes); }
    std::string CaptionText() {
        Grapher* g = GraphCurrent();
        return g && g->caption ? Ascii(g->caption->ContentText()) : std::string();
    }
    // The label stays UTF-8 instead of going through Ascii, which would turn the bullet of a key
    // that is on into a question mark. A key without a label gives an empty string.
    std::string Label(int key) {
        const char16_t* t = m_screen.Menu().KeyLabel(key);
        return t ? WStrToUtf8(t) : std::string();
    }

    sysobj_test::TTempFolder m_folder;
    THeadlessScreen m_screen;
    // Declared last and so destroyed first: the system holds pointers to the screen's menu,
    // command line and terminal.
    std::unique_ptr<sysobj_test::TStartedSystem> m_system;
};

TEST_F(StatAppsPlot, OneVarHistogramOfAColumn) {
    Start(u"Statistics 1Var");
    Answer(u"D1:={1,2,2,3}");
    Answer(u"Hmin:=0");
    Answer(u"Hmax:=4");
    Answer(u"Hwidth:=1");
    ASSERT_TRUE(SysOpenAppView(1, nullptr));
    m_screen.RunUntilIdle();
    ASSERT_NE(GraphCurrent(), nullptr);
    EXPECT_EQ(CaptionText(), "H1[0~1) F:0");
    Keys({k_right});
    EXPECT_EQ(CaptionText(), "H1[1~2) F:1");
    // A change of the column is seen by the next Plot view.
    SysShowHomeView();
    Answer(u"D1:={3,3,3}");
    ASSERT_TRUE(SysOpenAppView(1, nullptr));
    m_screen.RunUntilIdle();
    // Three presses lead from [0,1) to [3,4], which now holds all three values, so F:3 can only
    // come from the new list.
    Keys({k_right, k_right, k_right});
    EXPECT_EQ(CaptionText(), "H1[3~4] F:3");
}

// Saved with everything and started again on the same folder: the Plot view comes back, its
// trace started afresh on the first bin with the cursor on it.
TEST_F(StatAppsPlot, ARestartBringsThePlotBack) {
    SysStartAppByIndex(2);  // first in the app list: the one started again
    m_screen.RunUntilIdle();
    Answer(u"D1:={1,2,2,3}");
    Answer(u"Hmax:=4");
    ASSERT_TRUE(SysOpenAppView(1, nullptr));
    m_screen.RunUntilIdle();
    Keys({k_right});
    ASSERT_EQ(CaptionText(), "H1[1~2) F:1");
    ASSERT_TRUE(SysSaveAll());
    // The old system must be gone before the new one is made. Assigning make_unique directly would
    // build the second while the first was still running.
    m_system.reset();
    m_system = std::make_unique<sysobj_test::TStartedSystem>(
        &m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal());
    m_screen.RunUntilIdle();
    Grapher* g = GraphCurrent();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(CaptionText(), "H1[0~1) F:0");
    EXPECT_TRUE(DecEqual(g->cursor_x, D("0.5")));
    // The pixel position is compared with the value's own pixel, since a trace could carry the
    // right x while its cursor had not yet been placed there.
    EXPECT_EQ(g->mainSketch->cursorX, g->mainSketch->window.x.ValueToPixel(D("0.5")));
}

TEST_F(StatAppsPlot, OneVarParetoFromTheTypeVariable) {
    Start(u"Statistics 1Var");
    Answer(u"D1:={3,1,2}");
    // Type 6 selects the Pareto plot. The largest value is 3 of a total of 6, hence 50 % in the
    // first caption.
    Answer(u"H1Type:=6");
    ASSERT_TRUE(SysOpenAppView(1, nullptr));
    m_screen.RunUntilIdle();
    EXPECT_EQ(CaptionText(), "H1: 3 % of Total:50");
}

TEST_F(StatAppsPlot, TwoVarScatterWithTheFittedLine) {
    Start(u"Statistics 2Var");
    Answer(u"C1:={1,2,3}");
    Answer(u"C2:={2,4,6}");
    ASSERT_TRUE(SysOpenAppView(1, nullptr));
    m_screen.RunUntilIdle();
    auto* g = dynamic_cast<Stat2VarGrapher*>(GraphCurrent());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(CaptionText(), "S1:1  X:1 Y:2");
    // The app has fitted its model by the time the plot is open, with no further step by the user.
    EXPECT_TRUE(g->Fit(0).formulaValid);
    Keys({k_down});
    EXPECT_TRUE(g->TracingCurve());
    // The column of x = 1 in -1.4 .. 24 lies at x = 25.4 / 254 * 24 - 1.4 = 1: on the line 2x.
    EXPECT_EQ(CaptionText(), "X: 1 PREDY: 2");
    // FIT is on by default; the plot's FIT key turns it off.
    g->HideCaption();
    // Keys count from 0, so 3 is the fourth one. The label is there to read only because the
    // caption is hidden; with it shown the bar has MENU alone. The bullet means the option is on.
    EXPECT_EQ(Label(3), "FIT\u2022");
    m_screen.Menu().PressKey(3);
    m_screen.RunUntilIdle();
    EXPECT_EQ(Label(3), "FIT");
    EXPECT_EQ(Answer(u"PredY(4)"), "8");
}

// MENU on the caption hides it and shows the plot's own bar; MENU there brings the caption
// back with its bar of one key.
TEST_F(StatAppsPlot, MenuShowsThePlotsBar) {
    // One app with two Home lines of data and the six labels of its plot's bar; empty strings are
    // keys without a label.
    struct Case {
        const char16_t* app;
        const char16_t* data[2];
        std::vector<std::string> bar;
    };
    const Case cases[] = {
        {u"Statistics 1Var", {u"D1:={1,2,2,3}", u"Hmax:=4"},
         {"ZOOM", "TRACE\u2022", "", "", "DEFN", "MENU"}},
        {u"Statistics 2Var", {u"C1:={1,2,3}", u"C2:={2,4,6}"},
         {"ZOOM", "TRACE\u2022", "GOTO", "FIT\u2022", "DEFN", "MENU"}},
    };
    // Texts this test needs beyond those the constructor copies.
    for (std::uint32_t id = 191; id < 200; ++id)
        m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
    for (const Case& c : cases) {
        Start(c.app);
        for (const char16_t* line : c.data) Answer(line);
        ASSERT_TRUE(SysOpenAppView(1, nullptr));
        m_screen.RunUntilIdle();
        Grapher* g = GraphCurrent();
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->caption && !(g->caption->Flags() & Cbitmap::k_hidden));
        const std::vector<std::string> captionBar = {"", "", "", "", "", "MENU"};
        std::vector<std::string> shown;
        for (int k = 0; k < 6; ++k) shown.push_back(Label(k));
        EXPECT_EQ(shown, captionBar) << Ascii(c.app);
        // The whole picture is kept as a hash: it must change when the caption is hidden and be
        // exactly the same once it is back.
        const std::uint32_t withCaption = m_screen.FrameHash();

        // Code 5 is the sixth soft key, MENU in both bars, so the same press works in both
        // directions.
        Keys({5});
        shown.clear();
        for (int k = 0; k < 6; ++k) shown.push_back(Label(k));
        EXPECT_EQ(shown, c.bar) << Ascii(c.app);
        EXPECT_TRUE(g->caption->Flags() & Cbitmap::k_hidden);
        EXPECT_NE(m_screen.FrameHash(), withCaption) << Ascii(c.app);

        Keys({5});
        EXPECT_FALSE(g->caption->Flags() & Cbitmap::k_hidden);
        EXPECT_EQ(Label(0), "");
        EXPECT_EQ(m_screen.FrameHash(), withCaption) << Ascii(c.app);
        SysShowHomeView();
    }
}

TEST_F(StatAppsPlot, PlotSetupFormsOpenOnTheirFields) {
    Start(u"Statistics 1Var");
    ASSERT_TRUE(SysOpenAppView(4, nullptr));
    m_screen.RunUntilIdle();
    auto* form = dynamic_cast<Cdialog*>(m_screen.Desktop().Focus());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Ascii(form->FieldText(0)), "1");   // Hwidth
    EXPECT_EQ(Ascii(form->FieldText(2)), "24");  // Hmax
    EXPECT_EQ(form->PageCount(), 2);
    SysShowHomeView();
    Start(u"Statistics 2Var");
    ASSERT_TRUE(SysOpenAppView(4, nullptr));
    m_screen.RunUntilIdle();
    form = dynamic_cast<Cdialog*>(m_screen.Desktop().Focus());
    ASSERT_NE(form, nullptr);
    // Choices, edit fields and check boxes are numbered separately: index 1 is S2's mark as a
    // choice and Xmax as an edit field.
    EXPECT_EQ(form->Choice(1), 1);               // S2's mark
    EXPECT_EQ(Ascii(form->FieldText(1)), "24");  // Xmax
    // CONNECT is on a later page, so the form is turned before its box is read; it is off by
    // default.
    form->NextPage();
    EXPECT_FALSE(form->Checked(4));  // CONNECT
}

TEST_F(StatAppsPlot, PlotSetupFieldsStoreIntoTheApps) {
    Start(u"Statistics 1Var");
    ASSERT_TRUE(SysOpenAppView(4, nullptr));
    m_screen.RunUntilIdle();
    auto* form = dynamic_cast<Cdialog*>(m_screen.Desktop().Focus());
    ASSERT_NE(form, nullptr);
    // CommitEdit acts on the current field, so the field is selected first. A refused value leaves
    // the field open for another one: 0 is rejected, 2.5 is then taken.
    form->SetCurrentField(k_groupEdit, 0);  // Hwidth must be positive
    EXPECT_FALSE(form->CommitEdit(D("0")));
    EXPECT_TRUE(form->CommitEdit(D("2.5")));
    form->SetCurrentField(k_groupEdit, 1);
    EXPECT_TRUE(form->CommitEdit(D("-5")));
    // The form is left before the variables are read on Home, which shows that the values reached
    // the app and not just the form.
    SysShowHomeView();
    EXPECT_EQ(Answer(u"Hwidth"), "2.5");
    EXPECT_EQ(Answer(u"Hmin"), "\u22125");  // the calculator's minus sign

    Start(u"Statistics 2Var");
    ASSERT_TRUE(SysOpenAppView(4, nullptr));
    m_screen.RunUntilIdle();
    form = dynamic_cast<Cdialog*>(m_screen.Desktop().Focus());
    ASSERT_NE(form, nullptr);
    form->SetCurrentField(k_groupChoice, 2);  // S3's mark becomes the filled square
    form->SetChoice(6);
    EXPECT_EQ(Stat2VarMark(SysCurrentApp(), 2), 6);
    EXPECT_EQ(Stat2VarModelType(SysCurrentApp(), 2), 0);  // the other bits kept
    form->NextPage();
    form->SetCurrentField(k_groupCheck, 4);  // CONNECT
    form->SetCheck(1);
    // The option word holds other flags too, so only the CONNECT bit is tested, once set and once
    // cleared.
    EXPECT_TRUE(Stat2VarOption(SysCurrentApp()) & k_stat2VarOptConnect);
    form->SetCheck(0);
    EXPECT_FALSE(Stat2VarOption(SysCurrentApp()) & k_stat2VarOptConnect);
}

}  // namespace
}  // namespace stat_plot_test
