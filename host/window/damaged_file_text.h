// The window's message for a stored file refused at loading, in the window's language.
#pragma once

#include <QString>

// "<what>: damaged file, reset to defaults." and where the file was kept, or that it could not
// be copied and stays in place (an empty `keptPath`). `what` is an app's display name or a
// variable's name as the calculator gives it; the settings file's "Settings" is translated.
QString HostDamagedFileText(const QString& what, const QString& keptPath);
