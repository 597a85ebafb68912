// The refused-file message, worded through the window's translations.

#include "host/window/damaged_file_text.h"

#include <QCoreApplication>

namespace {

// The menus' context: one translation file holds everything the window says.
QString Tr(const char* english) { return QCoreApplication::translate("CVornel_cDlg", english); }

}  // namespace

QString HostDamagedFileText(const QString& what, const QString& keptPath) {
    // The calculator names its settings file so; app and variable names stay as they are.
    const QString name = what == QLatin1String("Settings") ? Tr("Settings") : what;
    if (keptPath.isEmpty()) {
        return Tr("%1: damaged file, reset to defaults. The file could not be copied and was "
                  "left in place.")
            .arg(name);
    }
    return Tr("%1: damaged file, reset to defaults. The file was kept as %2").arg(name, keptPath);
}
