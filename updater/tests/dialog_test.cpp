// The update dialog offscreen: its states and texts, the check box, the download with its
// notices, and the next check date moved when it closes.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <chrono>
#include <thread>

#include "updater/tests/update_fixture.h"
#include "updater/upd_dialog.h"
#include "updater/upd_exports.h"
#include "updater/upd_state.h"

namespace {

using update_test::UpdateTest;

// Drives the update dialog through checking, offering and downloading, with a scripted server in
// place of the network. The fixture installs a factory that makes a FakeServer for each transport,
// a hook that collects notices in m_notices and a callback that counts saves in s_saves. A test
// first sets the server's static answers and the request state, then creates the dialog. Work runs
// on worker threads and its results reach the dialog through Qt's event loop, so Check and
// AwaitDownload process events before the state is looked at.
QApplication& App() {
    // QApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "updater_tests";
    static char* argv[] = {name, nullptr};
    // A process can have only one QApplication, so all tests share this one. It is never deleted,
    // which keeps it out of the destruction of statics at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The factory makes the instances and the tests never hold one, so the answers are static and can
// be set beforehand.
class FakeServer : public TUpdTransport {
public:
    static inline TUpdNet s_list = TUpdNet::Ok;
    static inline std::vector<std::string> s_names;
    static inline TUpdNet s_size = TUpdNet::Ok;
    TUpdNet List(const std::string&, std::vector<std::string>* names) override {
        *names = s_names;
        return s_list;
    }
    TUpdNet Size(const std::string&, uint64_t* size) override {
        *size = 2048;
        return s_size;
    }
    // With s_trickle the server sends 16 bytes every 10 ms until the caller cancels.
    static inline bool s_trickle = false;
    TUpdNet Fetch(const std::string&, int fd, uint64_t size,
                  const std::function<void(uint64_t)>& progress,
                  const std::function<bool()>& cancelled) override {
        // This transfer pays no heed to the size: it ends only on a cancel or a failed write, so a
        // test that cancels does not race against a finished download.
        if (s_trickle) {
            uint64_t done = 0;
            while (!cancelled()) {
                if (write(fd, "0123456789abcdef", 16) != 16) return TUpdNet::Failed;
                // The callback gets the running total, not the step: 16, 32, 48 and so on.
                progress(done += 16);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return TUpdNet::Cancelled;
        }
        std::string chunk(1024, 'z');
        // Whole chunks are written, so the size must be a multiple of 1024 for the file to fit it:
        // 2048 takes two rounds, reporting 1024 and then 2048.
        for (uint64_t done = 0; done < size; done += chunk.size()) {
            if (write(fd, chunk.data(), chunk.size()) != ssize_t(chunk.size()))
                return TUpdNet::Failed;
            progress(done + chunk.size());
        }
        return TUpdNet::Ok;
    }
};

// Outside the fixture because the save callback is a lambda without captures and cannot reach a
// member.
int s_saves = 0;

class DialogTest : public UpdateTest {
protected:
    void SetUp() override {
        // Qt needs the application object before the first widget is made.
        App();
        UpdateTest::SetUp();
        // Static answers outlive a test, so each one starts from a server that works, lists
        // nothing and sends at full speed.
        FakeServer::s_list = TUpdNet::Ok;
        FakeServer::s_names.clear();
        FakeServer::s_size = TUpdNet::Ok;
        FakeServer::s_trickle = false;
        UpdSetTransportFactory([](const TUpdServer&) { return std::make_unique<FakeServer>(); });
        QVCalcUpdateDialog::SetNoticeHook(
            [this](QWidget*, const QString& title, const QString& text) {
                m_notices.push_back((title + "|" + text).toStdString());
            });
        s_saves = 0;
        QVSetSaveStateCallback([] { ++s_saves; });
        UpdSetState(TUpdRequestState{});
    }
    void TearDown() override {
        // The hook holds this fixture's address and must be gone before the fixture is.
        QVCalcUpdateDialog::SetNoticeHook(nullptr);
        QVSetSaveStateCallback(nullptr);
        UpdSetState(TUpdRequestState{});
        UpdateTest::TearDown();
    }
    // Splits the flags into the request state: 12 is 8 + 4, which gives flags 4 and endAfter true.
    // The 4 asks for the check box; the 8 has the caller's state saved after a successful
    // download.
    void Request(uint32_t flags, uint32_t language) {
        TUpdRequestState s;
        s.flags = flags & 7;
        s.endAfter = (flags & 8) != 0;
        s.languageId = language;
        UpdSetState(s);
    }
    // Runs the interactive check to its end.
    void Check(QVCalcUpdateDialog& dialog) {
        dialog.StartCheck();
        // The worker may be done while the dialog still says Checking, because its result is taken
        // in only by the event loop below. The time limit there turns a lost result into a failed
        // expectation in the test instead of a hang.
        ASSERT_TRUE(UpdWaitForWorkers(10000));
        QElapsedTimer t;
        t.start();
        while (dialog.CurrentState() == QVCalcUpdateDialog::State::Checking && t.elapsed() < 5000) {
            QCoreApplication::processEvents();
        }
    }
    // Processes events until the download has ended (or 10 s).
    void AwaitDownload(QVCalcUpdateDialog& dialog) {
        // Running out of time is not reported here; the caller's next check of the state or the
        // notices shows it.
        QElapsedTimer t;
        t.start();
        while (dialog.CurrentState() == QVCalcUpdateDialog::State::Downloading &&
               t.elapsed() < 10000) {
            QCoreApplication::processEvents();
        }
    }
    std::vector<std::string> m_notices;
};

// The names offered by the server are this file name with a date before the extension, which is
// compared with the date text given to the dialog.
const std::string k_path = "/pub/QV_Tavrin_Virtual_Calculator.exe";

TEST_F(DialogTest, WithoutAServerTheCheckSaysSo) {
    // No host is written to the settings, so the outcome is NoServer although the fake transport
    // would have answered.
    Request(12, 1033);
    QVCalcUpdateDialog dialog(0x51, k_path, "_2013_11_10", true);
    EXPECT_EQ(dialog.MainButtonText(), "Cancel");
    EXPECT_EQ(dialog.Message(), "Connecting to server...");
    EXPECT_FALSE(dialog.SecondButtonShown());
    EXPECT_TRUE(dialog.CheckBoxShown());
    Check(dialog);
    EXPECT_EQ(dialog.CurrentState(), QVCalcUpdateDialog::State::NoServer);
    EXPECT_EQ(dialog.Message(), "No update server is configured.");
    EXPECT_EQ(dialog.MainButtonText(), "Finish");
}

TEST_F(DialogTest, AnUnreachableServerRetriesTwiceThenCannotConnect) {
    WriteSetting("[UpdateServer]\nHost=127.0.0.1\n");
    FakeServer::s_list = TUpdNet::NoConnection;
    Request(0, 1033);
    QVCalcUpdateDialog dialog(0x51, k_path, "_2013_11_10", true);
    EXPECT_FALSE(dialog.CheckBoxShown());
    // Called directly because Check returns only after the last attempt, when the retry text has
    // already been replaced.
    dialog.OnRetry(1);
    EXPECT_EQ(dialog.Message(), "Connecting to server. Retry #1...");
    Check(dialog);
    EXPECT_EQ(m_slept, 6000);
    EXPECT_EQ(dialog.CurrentState(), QVCalcUpdateDialog::State::ConnectionFailed);
    EXPECT_TRUE(dialog.Message().startsWith("Could not connect to the update server."));
    EXPECT_EQ(dialog.MainButtonText(), "Check Online");
    EXPECT_TRUE(dialog.SecondButtonShown());
}

TEST_F(DialogTest, NoNewerInstallerFinishes) {
    WriteSetting("[UpdateServer]\nHost=127.0.0.1\n");
    // The only installer offered carries the date of the running version, and an equal date is no
    // update.
    FakeServer::s_names = {"QV_Tavrin_Virtual_Calculator_2013_11_10.exe"};
    // Language 1031 is German, 1033 in the other tests is US English; the texts follow the
    // request, not the system.
    Request(12, 1031);
    QVCalcUpdateDialog dialog(0x51, k_path, "_2013_11_10", true);
    EXPECT_EQ(dialog.windowTitle(), "Nach Updates suchen");
    Check(dialog);
    EXPECT_EQ(dialog.CurrentState(), QVCalcUpdateDialog::State::NoUpdate);
    EXPECT_EQ(dialog.Message(), "Zurzeit ist kein Update verf\u00fcgbar.");
    EXPECT_EQ(dialog.MainButtonText(), "Fertig");
}

TEST_F(DialogTest, GetItSavesTheInstallerShowsWhereAndNeverStartsIt) {
    WriteSetting("[UpdateServer]\nHost=127.0.0.1\n");
    FakeServer::s_names = {"QV_Tavrin_Virtual_Calculator_2014_1_1.exe"};
    Request(12, 1033);
    QVCalcUpdateDialog dialog(0x51, k_path, "_2013_11_10", true);
    Check(dialog);
    ASSERT_EQ(dialog.CurrentState(), QVCalcUpdateDialog::State::UpdateAvailable);
    EXPECT_EQ(dialog.MainButtonText(), "Get It");
    EXPECT_EQ(dialog.Message(),
              "An update is available.\n\nYou can download and install a new version now.");
    dialog.MainButton()->click();
    AwaitDownload(dialog);
    // Stops the test here if no notice came, as the next lines read the first one.
    ASSERT_EQ(m_notices.size(), 1u);
    const std::string saved = dialog.SavedPath();
    EXPECT_EQ(m_notices[0], "Check for Updates|The update was saved as:\n" + saved);
    EXPECT_EQ(std::filesystem::file_size(saved), 2048u);
    // The installer is saved without the owner's execute permission, so it cannot be run straight
    // from where it lies.
    EXPECT_EQ(std::filesystem::status(saved).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
    EXPECT_EQ(dialog.ProgressValue(), 100);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(s_saves, 1);  // flag 8: the caller's state saved, nothing started
    // Removes the whole folder around the file, which relies on the download having a folder of
    // its own.
    std::filesystem::remove_all(std::filesystem::path(saved).parent_path());
}

TEST_F(DialogTest, AFailedDownloadShowsErrorAndKeepsTheDialogOpen) {
    WriteSetting("[UpdateServer]\nHost=127.0.0.1\n");
    FakeServer::s_names = {"QV_Tavrin_Virtual_Calculator_2014_1_1.exe"};
    // Only the size query fails. The listing still works, so the check offers the update and the
    // error appears in the download.
    FakeServer::s_size = TUpdNet::NotFound;
    Request(4, 1033);
    QVCalcUpdateDialog dialog(0x51, k_path, "_2013_11_10", true);
    Check(dialog);
    dialog.MainButton()->click();
    AwaitDownload(dialog);
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0], "Error|The download failed. Nothing was kept.");
    // 0 is the result of a dialog never closed but also of a rejected one, so the state is checked
    // as well.
    EXPECT_EQ(dialog.result(), 0);  // not closed
    EXPECT_EQ(dialog.CurrentState(), QVCalcUpdateDialog::State::UpdateAvailable);
    EXPECT_EQ(s_saves, 0);
}

// The download runs on a worker: the dialog answers while the bytes come in, shows them, and
// offers Cancel, which stops the transfer and keeps nothing.
TEST_F(DialogTest, ADownloadKeepsTheDialogAnsweringAndCancelStopsIt) {
    WriteSetting("[UpdateServer]\nHost=127.0.0.1\n");
    FakeServer::s_names = {"QV_Tavrin_Virtual_Calculator_2014_1_1.exe"};
    FakeServer::s_trickle = true;
    Request(12, 1033);
    QVCalcUpdateDialog dialog(0x51, k_path, "_2013_11_10", true);
    Check(dialog);
    dialog.MainButton()->click();
    // Checked before any event is processed: the click has returned while the worker is still
    // sending.
    EXPECT_EQ(dialog.CurrentState(), QVCalcUpdateDialog::State::Downloading);
    EXPECT_EQ(dialog.MainButtonText(), "Cancel");
    EXPECT_FALSE(dialog.SecondButtonShown());
    QElapsedTimer t;
    t.start();
    // The byte count keeps changing, so the loop waits for the fixed end of the text, and only its
    // start and end are compared.
    while (!dialog.Message().contains(" of 2,048 bytes") && t.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.Message().startsWith("Downloading file\u2026\n"))
        << dialog.Message().toStdString();
    EXPECT_TRUE(dialog.Message().endsWith(" of 2,048 bytes")) << dialog.Message().toStdString();
    // The same button that started the download is now Cancel. Cancelling is not an error, so no
    // notice may appear.
    dialog.MainButton()->click();
    AwaitDownload(dialog);
    EXPECT_EQ(dialog.CurrentState(), QVCalcUpdateDialog::State::UpdateAvailable);
    EXPECT_TRUE(dialog.SecondButtonShown());
    EXPECT_TRUE(dialog.CheckBoxShown());  // flags 12 ask for it
    EXPECT_TRUE(m_notices.empty());
    EXPECT_TRUE(dialog.SavedPath().empty());
    EXPECT_EQ(dialog.result(), 0);  // still open: Get It again or Not Now
    EXPECT_TRUE(UpdWaitForWorkers(5000));
}

// Closing the dialog, or the program's exit, stops a download under way.
TEST_F(DialogTest, ClosingTheDialogOrExitingStopsTheDownload) {
    WriteSetting("[UpdateServer]\nHost=127.0.0.1\n");
    FakeServer::s_names = {"QV_Tavrin_Virtual_Calculator_2014_1_1.exe"};
    FakeServer::s_trickle = true;
    Request(12, 1033);
    {
        QVCalcUpdateDialog dialog(0x51, k_path, "_2013_11_10", true);
        Check(dialog);
        dialog.MainButton()->click();
        dialog.reject();
    }
    // The trickling transfer would not end by itself, so the workers finishing in time shows that
    // rejecting the dialog cancelled it, even with the dialog already destroyed.
    EXPECT_TRUE(UpdWaitForWorkers(5000));
    QVCalcUpdateDialog dialog(0x51, k_path, "_2013_11_10", true);
    Check(dialog);
    dialog.MainButton()->click();
    // The program's exit path stops the worker but does not close this dialog, which returns to
    // its offer once the events are processed.
    EXPECT_EQ(QVCancelUpdateDownloads(5000), 1);
    AwaitDownload(dialog);
    EXPECT_EQ(dialog.CurrentState(), QVCalcUpdateDialog::State::UpdateAvailable);
    EXPECT_TRUE(m_notices.empty());
}

TEST_F(DialogTest, CheckBoxWritesAtOnceAndClosingMovesTheNextCheck) {
    Request(12, 1033);
    QVSetUpdateFrequency(0x51, 14);
    {
        QVCalcUpdateDialog dialog(0x51, k_path, "_2013_11_10", false);
        EXPECT_TRUE(dialog.CheckBox()->isChecked());
        dialog.CheckBox()->setChecked(false);
        // Read while the dialog is still open: the switch is stored at once, whereas the date
        // stays due today until the dialog goes.
        EXPECT_EQ(QVGetAutoUpdateCheck(0x51), 0);
        EXPECT_EQ(QVGetNextUpdateDays(0x51), 0u);
    }
    // The end of the block destroyed the dialog, and that moved the date by the frequency of 14
    // days, although no check ran and automatic checks are now off.
    EXPECT_EQ(QVGetNextUpdateDays(0x51), 14u);
}

}  // namespace
