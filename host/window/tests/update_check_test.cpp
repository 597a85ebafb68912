// The window's calls into the update checker: the interval and the automatic check at
// start-up, and the menu command.

#include "host/window/update_check.h"

#include <QAction>
#include <QMenuBar>

#include "host/window/tests/window_fixture.h"
#include "updater/upd_exports.h"

namespace {

using window_test::WindowFixture;

class UpdateCheckWindow : public WindowFixture {};

TEST_F(UpdateCheckWindow, StartUpSetsTheIntervalAndRunsTheDueCheck) {
    // A fresh settings store: the automatic check is due today; starting moves the next one
    // 14 days on (no server is configured, so the search itself ends at once).
    EXPECT_EQ(QVGetNextUpdateDays(k_hostUpdateProduct), 0u);
    Start(false);
    EXPECT_EQ(QVGetUpdateFrequency(k_hostUpdateProduct), 14u);
    EXPECT_EQ(QVGetNextUpdateDays(k_hostUpdateProduct), 14u);
    QSettings file(QString::fromStdString(m_root.Path() + "config/Quorvane/QV Tavrin.ini"),
                   QSettings::IniFormat);
    EXPECT_EQ(file.value("UpdateCheck/51/UpdateCheckFrequency").toInt(), 14);
}

TEST_F(UpdateCheckWindow, TheHelpMenuOffersTheCheck) {
    Start(false);
    bool found = false;
    for (QAction* menu : m_window->menuBar()->actions()) {
        if (!menu->menu()) continue;
        for (QAction* item : menu->menu()->actions()) found |= item->text() == "Check for Update";
    }
    EXPECT_TRUE(found);
}

}  // namespace
