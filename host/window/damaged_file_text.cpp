// The refused-file message, worded through the window's translations.

#include "host/window/damaged_file_text.h"

#include "host/window/shell_language.h"

QString HostDamagedFileText(const QString& what, const QString& keptPath) {
    // The calculator names its settings file so; app and variable names stay as they are.
    const QString name = what == QLatin1String("Settings") ? HostTr("Settings") : what;
    if (keptPath.isEmpty()) {
        return HostTr("%1: damaged file, reset to defaults. The file could not be copied and was "
                  "left in place.")
            .arg(name);
    }
    return HostTr("%1: damaged file, reset to defaults. The file was kept as %2").arg(name, keptPath);
}
