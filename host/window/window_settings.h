// The window's saved values: position ("left", "top"), title-bar choice ("Titlebar"), skin
// ("Skin") and shell language ("LanguageId"), in the user's configuration folder.
#pragma once

#include <QSettings>
#include <memory>

std::unique_ptr<QSettings> HostWindowSettings();
// The shell language identifier saved, 0 when none.
int HostSavedLanguageId();
void HostSaveLanguageId(int id);
