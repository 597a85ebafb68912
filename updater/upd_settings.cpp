/*
 * Reads and writes the update checker's values through a QSettings object opened anew for each
 * call. The file path and the product's group are process-wide state under one lock, so a product
 * has to be selected before its values are read or stored. Values that are missing or out of range
 * give way to defaults, so the getters report no errors, while the setters return whether the
 * value is stored.
 */
#include "updater/upd_settings.h"

#include <QSettings>
#include <QString>
#include <memory>
#include <mutex>

#include "updater/upd_dates.h"

#ifndef QV_UPDATE_SERVER_HOST
#define QV_UPDATE_SERVER_HOST ""
#endif
#ifndef QV_UPDATE_SERVER_PORT
#define QV_UPDATE_SERVER_PORT 21
#endif

namespace {

// Guards s_file and s_group. It is not recursive, and Open and Key both take it, so neither may be
// called with it held.
std::mutex s_lock;
std::string s_file;  // empty: the window's settings file
std::string s_group = "CheckForUpdates";

std::unique_ptr<QSettings> Open() {
    std::string file;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        file = s_file;
    }
    if (file.empty()) {
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Quorvane",
                                           "QV Tavrin");
    }
    return std::make_unique<QSettings>(QString::fromStdString(file), QSettings::IniFormat);
}

QString Key(const char* name) { return QString::fromStdString(UpdCurrentGroup() + "/" + name); }

// A stored whole number; anything else (missing, text, negative, too large) is no value.
std::optional<uint32_t> Read(const char* name) {
    auto settings = Open();
    QVariant v = settings->value(Key(name));
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    qulonglong n = v.toString().trimmed().toULongLong(&ok);
    // Checked before narrowing: 4294967296 would otherwise come back as 0.
    if (!ok || n > 0xFFFFFFFFull) return std::nullopt;
    return uint32_t(n);
}

bool Write(const char* name, uint32_t value) {
    auto settings = Open();
    // The window sets the interval at every start: the same value again leaves the file as
    // it is rather than rewriting it.
    const QVariant stored = settings->value(Key(name));
    // Compared as text, since an INI file hands its values back as strings.
    if (stored.isValid() && stored.toString() == QString::number(value)) return true;
    settings->setValue(Key(name), value);
    // Writes now, so that the status below covers this write; without it the change would still be
    // pending when the status is asked.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

}  // namespace

void UpdSetSettingsFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(s_lock);
    s_file = path;
}

void UpdSelectProduct(uint32_t productId) {
    char hex[16];
    // The id is written in hexadecimal from its low 16 bits: 81 gives "UpdateCheck/51", and so
    // does 0x10051.
    snprintf(hex, sizeof hex, "%x", unsigned(productId & 0xFFFF));
    std::lock_guard<std::mutex> lock(s_lock);
    s_group = std::string("UpdateCheck/") + hex;
}

std::string UpdCurrentGroup() {
    std::lock_guard<std::mutex> lock(s_lock);
    return s_group;
}

// With no usable value the check is on; a stored number other than 0 also counts as on.
bool UpdGetAutoCheck() { return Read("AutoUpdateCheck").value_or(1) != 0; }
bool UpdSetAutoCheck(uint32_t on) { return Write("AutoUpdateCheck", on); }

uint32_t UpdGetFrequency() { return Read("UpdateCheckFrequency").value_or(k_updDefaultFrequency); }
bool UpdSetFrequency(uint32_t days) {
    return Write("UpdateCheckFrequency", days < k_updMaxDays ? days : k_updMaxDays);
}

uint16_t UpdGetNextDate() {
    std::optional<uint32_t> v = Read("NextUpdateDate");
    // A number above 65535 gives UpdToday() rather than being cut to 16 bits, where 65536 would
    // become 0.
    return v && *v <= 0xFFFF ? uint16_t(*v) : UpdToday();
}
bool UpdSetNextDate(uint16_t dosDate) { return Write("NextUpdateDate", dosDate); }

TUpdServer UpdGetServer() {
    auto settings = Open();
    TUpdServer server;
    // The build's host serves only when the file has no Host key.
    server.host = settings->value("UpdateServer/Host", QString(QV_UPDATE_SERVER_HOST))
                      .toString()
                      .trimmed()
                      .toStdString();
    bool ok = false;
    int port = settings->value("UpdateServer/Port", QV_UPDATE_SERVER_PORT).toString().toInt(&ok);
    // Text, 0 or 65536 gives port 21, not the port the build names.
    server.port = ok && port > 0 && port < 65536 ? port : 21;
    server.folder = settings->value("UpdateServer/Folder").toString().trimmed().toStdString();
    QString page = settings->value("UpdateServer/Page").toString().trimmed();
    if (page.startsWith("https://") || page.startsWith("http://")) {
        server.page = page.toStdString();
    }
    const uint64_t floor = settings->value("UpdateServer/LowSpeedBytes").toULongLong(&ok);
    // Each read sets ok anew, so it is tested before the next one; a rejected value leaves the
    // default from TUpdServer in place.
    if (ok && floor > 0 && floor <= 1u << 30) server.lowSpeedBytes = uint32_t(floor);
    const uint64_t seconds = settings->value("UpdateServer/LowSpeedSeconds").toULongLong(&ok);
    if (ok && seconds > 0 && seconds <= 3600) server.lowSpeedSeconds = uint32_t(seconds);
    const uint64_t most = settings->value("UpdateServer/MaxBytes").toULongLong(&ok);
    if (ok && most > 0) server.maxBytes = most;
    return server;
}
