// The window's saved values: position ("left", "top"), title-bar choice ("Titlebar"), skin
// ("Skin") and shell language ("LanguageId"), in the user's configuration folder.
#pragma once

#include <QSettings>
#include <memory>
#include <string>

std::unique_ptr<QSettings> HostWindowSettings();
// True when any window value is saved (the window then starts where it was left).
bool HostHasWindowSettings(const QSettings& settings);
// The skin to start with: the saved one, or "" (the first skin found) when nothing is saved.
std::string HostSavedSkinName(const QSettings& settings);
// The shell language identifier saved, 0 when none.
int HostSavedLanguageId();
void HostSaveLanguageId(int id);
