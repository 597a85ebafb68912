// The window's settings file.

#include "host/window/window_settings.h"

std::unique_ptr<QSettings> HostWindowSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Quorvane",
                                       "QV Tavrin");
}

int HostSavedLanguageId() { return HostWindowSettings()->value("LanguageId", 0).toInt(); }

void HostSaveLanguageId(int id) {
    auto settings = HostWindowSettings();
    settings->setValue("LanguageId", id);
    settings->sync();
}
