// The window's settings file.

#include "host/window/window_settings.h"

// Every call opens a new per-user INI store: the two language functions each use one of their own,
// while the other readers work on a store the caller passes in.
std::unique_ptr<QSettings> HostWindowSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Quorvane",
                                       "QV Tavrin");
}

// A saved LanguageId alone is enough to make this true.
bool HostHasWindowSettings(const QSettings& settings) { return !settings.childKeys().isEmpty(); }

std::string HostSavedSkinName(const QSettings& settings) {
    if (!HostHasWindowSettings(settings)) return std::string();
    return settings.value("Skin", "").toString().left(259).toStdString();
}

int HostSavedLanguageId() { return HostWindowSettings()->value("LanguageId", 0).toInt(); }

void HostSaveLanguageId(int id) {
    auto settings = HostWindowSettings();
    settings->setValue("LanguageId", id);
    settings->sync();
}
