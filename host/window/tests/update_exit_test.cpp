// SIGTERM while the update dialog downloads from a server that trickles 2 bytes a second:
// the program saves, the download stops, and nothing of it is left in the temporary folder.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "host/window/tests/window_fixture.h"
#include "host/window/update_check.h"
#include "host/window/window_settings.h"
#include "updater/tests/update_fixture.h"

using namespace window_test;

namespace {

// Looks at the folder's direct entries only. rfind with position 0 can match nowhere but at the
// start, so it serves as a prefix test.
bool HasDownloadFolder(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("qvtavrin-update-", 0) == 0) return true;
    return false;
}

// Hidden and disabled buttons are passed over, so finding one also tells which state the dialog is
// in. Null means that state has not come yet.
QPushButton* ButtonOf(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && b->text() == text) return b;
    return nullptr;
}

class UpdateDuringExit : public WindowFixture {};

TEST_F(UpdateDuringExit, SigtermDuringASlowDownloadSavesAndStopsIt) {
    const std::string served = m_root.Path() + "served";
    std::filesystem::create_directories(served + "/pub/calculators/Tavrin");
    // At 2 bytes a second, 2000 bytes take 1000 seconds, far beyond the 60 second deadline, so the
    // download cannot finish by itself.
    std::ofstream(served + "/pub/calculators/Tavrin/QV_Tavrin_Virtual_Calculator_2099_1_1_slow.exe")
        << std::string(2000, 's');
    update_test::LocalFtpServer ftp(served);
    QV_NEED_FTP(ftp);
    {
        auto s = HostWindowSettings();
        s->setValue("UpdateServer/Host", "127.0.0.1");
        s->setValue("UpdateServer/Port", ftp.Port());
    }
    const std::string tmp = m_root.Path() + "tmp";
    std::filesystem::create_directories(tmp);
    // Set before the download begins, so that its folder lands in this private place and no other
    // program's files can be mistaken for it.
    setenv("TMPDIR", tmp.c_str(), 1);
    Start();

    bool downloading = false, signalled = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    QTimer driver;
    // Runs inside the modal dialog's own event loop, one step a tick: press Get It, wait for the
    // download, raise the signal, then close once the save is done.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        // The deadline closes the dialog as well, so a run that gets stuck ends in failed
        // expectations and does not hang.
        if (std::chrono::steady_clock::now() > deadline || (signalled && m_savedAndExited)) {
            dialog->close();
            return;
        }
        if (QPushButton* getIt = ButtonOf(dialog, "Get It"); getIt && !downloading) {
            getIt->click();
            return;
        }
        // The Cancel button alone does not prove that a download is under way, so the folder on
        // disk has to exist too.
        if (!signalled && ButtonOf(dialog, "Cancel") && HasDownloadFolder(tmp)) {
            downloading = true;
            signalled = true;
            raise(SIGTERM);
        }
    });
    // Has to start before the next call, which does not return while the dialog is open.
    driver.start(50);
    HostCheckForUpdate(false, 1033);  // the dialog, modal until the driver closes it
    driver.stop();
    unsetenv("TMPDIR");
    EXPECT_TRUE(downloading);
    EXPECT_TRUE(m_savedAndExited.load());
    EXPECT_FALSE(HasDownloadFolder(tmp)) << "a partial download was left behind";
}

}  // namespace
