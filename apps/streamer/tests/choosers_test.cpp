// The app's choosers and forms driven by keys: the export chooser (columns, target app, the
// STATS setting, refusals), the event choosers (duplicates, the overwrite question), the
// entry, sampling, jump and Experiment forms, and the visible window kept over a restart.

#include <gtest/gtest.h>

#include "apps/streamer/stream_data.h"
#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_install.h"
#include "apps/streamer/stream_plot.h"
#include "apps/streamer/tests/fake_transport.h"
#include "apps/streamer/tests/stat_columns_fixture.h"
#include "decimal/dec_intparts.h"
#include "editors/eq_list.h"
#include "system/dialog.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

using namespace stream_test;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

// Soft keys are codes 0-5; the list's and forms' keys.
constexpr int k_up = 9, k_down = 15, k_plus = 45, k_enter = 50, k_esc = 46, k_meterKey = 8;

// The target app's name lives beside the app's data: it starts as the standard one before the
// system (which saves the app's file) does.
struct TStandardTarget {
    TStandardTarget() { StreamTargetName() = u"Statistics 2Var"; }
};

class StreamChoosers : public TStandardTarget, public home_test::HomeScreen {
protected:
    static void SetUpTestSuite() { StreamerInstall(); }
    StreamChoosers() {
        InstallFake();
        InstallStatColumns();
    }
    ~StreamChoosers() override {
        SysLeaveCurrentView();
        delete g_streamExperiment;
        g_streamExperiment = nullptr;
        RemoveStatColumns();
        RemoveFake();
    }

    // The app open on a voltage probe (channel 1) and a microphone (channel 2).
    TStreamExperiment& Open() {
        SysStartApp(SysFindApp(u"RediRudivoda"), true);
        Pump();
        TStreamExperiment& e = *g_streamExperiment;
        e.Link().DispatchReport(StatusReport(4, {100, 450, 0, 0}).data());
        e.heard = true;
        e.Link().SendCommandNow(250);
        e.Link().DispatchReport(StatusReport(250, {100, 450, 0, 0}).data());
        e.Link().DispatchReport(TypeReport(1).data());
        return e;
    }
    // n samples stored and the measurement stopped.
    void Measure(TStreamExperiment& e, int n) {
        e.factor = 1;
        for (int k = 0; k < n; ++k) {
            e.AddSample(2048 + k, 0);
            e.AddSample(4095 - k, 1);
        }
        e.stopRequested = true;
        e.ReconcileStop();
        e.softKeysDirty = true;
    }
    std::string Answer(const char16_t* text) {
        TQVObj* value = SysHomeEnter(text);
        std::string s = home_test::Text(value);
        ObjRelease(value);
        return s;
    }
    Cwindow* Focus() { return g_desktop->Focus(); }
    CEQList* List() { return dynamic_cast<CEQList*>(Focus()); }
    Cdialog* Form() { return dynamic_cast<Cdialog*>(Focus()); }
    // The text of the message box that has the focus (empty when none has).
    std::string Message() {
        auto* box = dynamic_cast<CMessageBox*>(Focus());
        if (!box) return "";
        char16_t text[256] = {};
        box->CopyText(text, 256);
        return home_test::Ascii(text);
    }
    // The export chooser over an export range of the whole of 1000 samples.
    TStreamExperiment& OpenExportChooser() {
        TStreamExperiment& e = Open();
        Measure(e, 1000);
        Pump();
        Keys({3, 5});  // EXPRT, then the export bar
        EXPECT_EQ(StreamerBar(), 3);
        Keys({4});  // OK
        return e;
    }
    bool Golden(const char* name) {
        m_screen.Desktop().Repaint(true);
        m_screen.Desktop().PublishFrame();
        int diff = 0;
        bool same = m_screen.MatchesGolden(k_goldenDir, name, &diff);
        EXPECT_TRUE(same) << name << " differs in " << diff << " pixels";
        return same;
    }
};

TEST_F(StreamChoosers, ExportChooserWritesTheChosenColumns) {
    TStreamExperiment& e = OpenExportChooser();
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->Source()->titleId, 1602u);
    EXPECT_EQ(List()->SelectedRow(), 0) << "the App row first";
    Golden("streamer_export_chooser");
    // Time into C0 (stepped back from C1), channel 2 left out, STATS off: the chooser stays.
    Keys({k_down, 40});
    Keys({k_down, k_down, 1});
    Keys({3});
    Keys({5});
    EXPECT_NE(List(), nullptr) << "without STATS the chooser stays";
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C0)"), "100");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C2)"), "100");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C3)"), "0") << "left out";
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C1)"), "0");
    TStreamAppData d = StreamCurrentData();
    EXPECT_EQ(d.columns[0].column, 9);
    EXPECT_TRUE(d.columns[2].omitted);
    EXPECT_FALSE(d.OpenStatsAfterExport());
    EXPECT_EQ(e.exportCount, 100);
    Keys({4});  // CANCL
    EXPECT_EQ(Focus(), StreamerPlot());
}

TEST_F(StreamChoosers, ExportIntoAOneVarAppChosenFromTheList) {
    OpenExportChooser();
    Keys({0});  // CHOOS on the App row: the Statistics apps of the app list
    ASSERT_EQ(List(), nullptr) << "the list of apps has the focus";
    // Its title is wider than the box's usual width: it must stay clear of the number label.
    Golden("streamer_app_chooser");
    Keys({k_up, k_enter});  // 1Var stands before 2Var
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->CellText(0, 1, 0), u"Statistics 1Var");
    EXPECT_EQ(List()->CellText(1, 1, 0), u"D1") << "a 1Var app's columns are D1-D0";
    Keys({3, 5});
    EXPECT_EQ(Answer(u"SIZE(Statistics_1Var.D1)"), "100");
    EXPECT_EQ(Answer(u"SIZE(Statistics_1Var.D2)"), "100");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C1)"), "0");
    EXPECT_EQ(StreamTargetName(), u"Statistics 1Var");
}

TEST_F(StreamChoosers, ExportRefusalsWriteNothing) {
    OpenExportChooser();
    Answer(u"Statistics_2Var.C2:={7,8}");
    // Time onto C2, the column of channel 1.
    Keys({k_down, k_plus, 5});
    EXPECT_EQ(Message(), "Duplicate columns selected!");
    Keys({k_enter});
    ASSERT_NE(List(), nullptr) << "the chooser stays";
    EXPECT_EQ(Answer(u"Statistics_2Var.C2"), "{7,8}");
    EXPECT_EQ(StreamCurrentData().columns[0].column, 0) << "the settings are not kept";
    // Back to C1; column C3 (channel 2) refuses the store: C1 and C2 are put back.
    Keys({40});
    g_columns.refuse = 2;
    Keys({5});
    EXPECT_EQ(Message(), "Error:");
    Keys({k_enter});
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C1)"), "0");
    EXPECT_EQ(Answer(u"Statistics_2Var.C2"), "{7,8}");
    // Cancel keeps nothing of the chooser's changes.
    g_columns.refuse = -1;
    Keys({k_down, k_plus, k_plus});
    Keys({4});
    EXPECT_EQ(Focus(), StreamerPlot());
    EXPECT_EQ(StreamCurrentData().columns[1].column, 1);
}

TEST_F(StreamChoosers, ExportWithStatsOpensTheTargetApp) {
    TStreamExperiment& e = OpenExportChooser();
    Keys({5});
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C1)"), "100");
    TAppInstance* current = SysCurrentApp();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(std::u16string(SysAppDisplayName(current)), u"Statistics 2Var");
    EXPECT_EQ(StreamerBar(), 0) << "the bars were popped";
    EXPECT_EQ(e.exportCount, 0);
}

TEST_F(StreamChoosers, SamplingFormSetsCountAndRange) {
    TStreamExperiment& e = OpenExportChooser();
    Keys({4});  // out of the chooser, back on the export bar
    Keys({0});  // EDIT
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->FieldText(0), u"100");
    Golden("streamer_sampling_form");
    // 9 and 1000 samples are refused, 999 taken.
    for (const char16_t* refused : {u"9", u"1000"}) {
        Type(refused);
        Keys({k_enter});
        EXPECT_EQ(Message(), "ER: Invalid input") << home_test::Ascii(refused);
        Keys({k_enter});
    }
    Type(u"999");
    Keys({k_enter});
    // Start 0.1 s, end 0.3 s: the nearest samples, 100 x 567 / 256 = 221.48 -> 221 and
    // 300 x 567 / 256 = 664.45 -> 664.
    Type(u"0.1");
    Keys({k_enter});
    Type(u"0.3");
    Keys({k_enter});
    Keys({5});
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(e.exportCount, 999);
    EXPECT_EQ(e.exportStart, 221);
    EXPECT_EQ(e.exportEnd, 664);
    EXPECT_EQ(StreamerBar(), 3);
    // Cancel changes nothing; a range narrower than ten samples is refused.
    Keys({0});
    Type(u"50");
    Keys({k_enter, 4});
    EXPECT_EQ(e.exportCount, 999);
    Keys({0, k_down});
    Type(u"0.1");
    Keys({k_enter});
    Type(u"0.101");
    Keys({k_enter, 5});
    EXPECT_EQ(Message(), "ER: Invalid input");
    Keys({k_enter});
    EXPECT_NE(Form(), nullptr) << "the form stays for a correction";
    EXPECT_EQ(e.exportStart, 221);
}

TEST_F(StreamChoosers, JumpMovesTheCursorWithinTheData) {
    TStreamExperiment& e = Open();
    Measure(e, 1000);
    Pump();
    Keys({5});  // the mark bar
    ASSERT_EQ(StreamerBar(), 4);
    Keys({2});  // GOTO
    ASSERT_NE(Form(), nullptr);
    Golden("streamer_jump_form");
    Type(u"0.2");
    Keys({k_enter, 5});
    // 200 ms: 200 x 567 / 256 = 442.97 -> sample 443 (200.04 ms).
    EXPECT_EQ(e.cursor, 443);
    Keys({2});
    Type(u"1000");
    Keys({k_enter, 5});
    EXPECT_EQ(e.cursor, 999) << "held to the last stored sample";
}

TEST_F(StreamChoosers, MarkEventsChooserKeepsDistinctColumns) {
    TStreamExperiment& e = Open();
    Measure(e, 1000);
    Pump();
    Keys({5, 4});  // the mark bar, SETUP
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->Source()->titleId, 888u);
    EXPECT_EQ(List()->Source()->rowCount, 6);
    // Channel 4 onto C1, the time's column: refused.
    Keys({k_down, k_down, k_down, k_down, k_down});
    for (int i = 0; i < 6; ++i) Keys({k_plus});
    Keys({5});
    EXPECT_EQ(Message(), "Duplicate columns selected!");
    Keys({k_enter, 40, 5});  // back onto C0
    EXPECT_EQ(Focus(), StreamerPlot());
    EXPECT_EQ(StreamCurrentData().columns[4].column, 9);
    // ADD stores the cursor's time and the readouts.
    e.cursor = 443;
    e.current = {2048, 2048, 4095, 4095};
    Keys({3});
    EXPECT_EQ(Answer(u"Statistics_2Var.C1"), "{.2}");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C3)"), "1");
}

TEST_F(StreamChoosers, MeterEventsAskBeforeOverwritingUnequalColumns) {
    TStreamExperiment& e = Open();
    Keys({k_meterKey});
    ASSERT_EQ(StreamerBar(), 6);
    Answer(u"Statistics_2Var.C1:={5,6}");
    Answer(u"Statistics_2Var.C5:={9}");
    Keys({1});  // SETUP
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->Source()->rowCount, 7);
    EXPECT_EQ(List()->CellText(1, 1, 0), u"Auto number");
    Keys({k_down, k_plus});  // With entry
    Golden("streamer_meter_events");
    Keys({5});
    EXPECT_EQ(Message(), "Data column length not equal. Overwrite data?");
    Keys({k_esc});
    ASSERT_NE(List(), nullptr) << "declined: the chooser stays";
    EXPECT_EQ(Answer(u"Statistics_2Var.C1"), "{5,6}");
    Keys({5, k_enter});
    EXPECT_EQ(Focus(), StreamerPlot()) << "confirmed: emptied, then OK again";
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C1)"), "0");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C2)"), "0");
    EXPECT_EQ(Answer(u"Statistics_2Var.C5"), "{9}") << "channel 4 has no sensor";
    EXPECT_TRUE(StreamCurrentData().EntryTyped());
    // ADD while running asks for the entry; Cancel stores nothing, OK one row.
    e.running = true;
    e.current = {2048, 2048, 4095, 4095};
    Keys({0});
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->FieldText(0), u"1") << "suggested: the next number";
    Golden("streamer_entry_form");
    Keys({4});
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C1)"), "0");
    Keys({0});
    Type(u"42");
    Keys({k_enter, 5});
    EXPECT_EQ(Answer(u"Statistics_2Var.C1"), "{42}");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C2)"), "1");
    EXPECT_EQ(Answer(u"SIZE(Statistics_2Var.C3)"), "1");
    // Stopped, ADD gives the error signal.
    e.running = false;
    Keys({0});
    EXPECT_EQ(Form(), nullptr);
}

TEST_F(StreamChoosers, ExperimentFormTakesItsRanges) {
    TStreamExperiment& e = Open();
    ASSERT_TRUE(SysOpenAppView(6, nullptr));
    Pump();
    ASSERT_NE(Form(), nullptr);
    struct Case {
        const char16_t* text;
        int field;
        bool taken;
    } cases[] = {{u"0.5", 0, true},   {u"0", 0, false}, {u"9", 1, false},
                 {u"1000", 1, false}, {u"10", 1, true}, {u"999", 1, true}};
    for (const Case& c : cases) {
        Form()->SetCurrentField(k_groupEdit, c.field);
        Type(c.text);
        Keys({k_enter});
        EXPECT_EQ(Message().empty(), c.taken) << home_test::Ascii(c.text);
        if (!c.taken) Keys({k_enter});
    }
    Keys({5});
    EXPECT_NE(StreamerPlot(), nullptr) << "OK opens the Plot view";
    EXPECT_TRUE(e.captureOn);
    EXPECT_EQ(e.captureLength, 500u);
    EXPECT_EQ(e.armedExportCount, 999);
}

// The window shown when the app was left comes back when it opens again after a restart,
// once the sensors are identified.
TEST_F(StreamChoosers, TheVisibleWindowSurvivesARestart) {
    TStreamExperiment& e = Open();
    ASSERT_GT(e.channelCount, 0);
    // The voltage probe's 10 s window needs factor 2: a sample every 2 x 2 x 128 / 567 ms.
    ASSERT_EQ(e.factor, 2u);
    e.visible = 2048;
    e.firstColumn = 128;  // from sample 1024
    EXPECT_EQ(e.WindowStartMs(), 925u) << "1024 x 512 / 567 = 924.7";
    EXPECT_EQ(e.WindowEndMs(), 2774u) << "3072 x 512 / 567 = 2773.9";
    SysLeaveCurrentView();
    TStreamAppData saved = StreamCurrentData();
    EXPECT_EQ(StreamMillis(saved.windowStart), 925u);
    EXPECT_EQ(StreamMillis(saved.windowEnd), 2774u);
    delete g_streamExperiment;
    g_streamExperiment = nullptr;
    Restart();
    TStreamExperiment& again = Open();
    // 1849 ms hold 1849 x 567 / 512 = 2047.6 samples (the count truncates), from the sample
    // nearest 925 ms, 1024; the window starts on a screen column: 128 x 2047 / 256 = 1023.
    EXPECT_EQ(again.visible, 2047u);
    EXPECT_EQ(again.firstColumn, 128);
    EXPECT_EQ(again.WindowStartMs(), 924u) << "1023 x 512 / 567 = 923.8";
    // Sampling starts: the window is the user's from then on.
    again.MarkRunning();
    EXPECT_FALSE(again.windowWanted);
}

TEST_F(StreamChoosers, TriggerSlopeKeysSetTheSlope) {
    TStreamExperiment& e = Open();
    e.running = true;
    e.stopRequested = false;
    e.softKeysDirty = true;
    Pump();
    Keys({3});  // SCOPE: trigger mode
    ASSERT_EQ(e.cursorMode, k_modeTrigger);
    Keys({5});
    ASSERT_EQ(StreamerBar(), 5);
    Keys({2});  // falling
    EXPECT_EQ(e.triggerSlope, 2);
    EXPECT_EQ(StreamCurrentData().TriggerSlope(), 2);
    Golden("streamer_slope_bar");
    Keys({0});
    EXPECT_EQ(StreamCurrentData().TriggerSlope(), 0);
    Keys({5});
    EXPECT_EQ(StreamerBar(), 0);
}

// Leaving the view with a chooser and its message over the plot takes them along: none is
// left holding the freed plot as the window to give the focus back to.
TEST_F(StreamChoosers, LeavingTheViewClosesWhatIsOverThePlot) {
    OpenExportChooser();
    Keys({k_down, k_plus, 5});
    ASSERT_EQ(Message(), "Duplicate columns selected!");
    SysLeaveCurrentView();
    Pump();
    EXPECT_EQ(StreamerPlot(), nullptr);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(Message(), "");
    m_screen.Desktop().Repaint(true);
}

}  // namespace
