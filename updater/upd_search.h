// The search for a newer installer on the update server, its retries, and the download of
// the installer found into a private folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "updater/upd_settings.h"

enum : int {
    k_updCouldNotConnect = 1,  // the server could not be reached
    k_updNoNewer = 3,          // reached: no matching file, or none newer
    k_updFound = 4,            // a newer installer; its name comes back
    k_updNoServer = 5,         // no update server is configured
};

// One search of the folder of `remotePath` (the server's configured folder wins) for a file
// "<base>?<version><ext>" newer than `ownVersion`.
int UpdFindNewerInstaller(const TUpdServer& server, const std::string& remotePath,
                          const std::string& ownVersion, std::string* found);

// The pause between retries (tests replace it; null puts the real one back).
void UpdSetSleeper(std::function<void(int milliseconds)> sleeper);
// Searches; while the server could not be reached and fewer than two retries were made,
// tells `retry` the retry number, waits 3000 ms and searches again.
int UpdSearchWithRetries(const TUpdServer& server, const std::string& remotePath,
                         const std::string& ownVersion, std::string* found,
                         const std::function<void(int retry)>& retry);

// How a download ended.
enum class TUpdDownload {
    Saved,
    Cancelled,     // the caller stopped it
    NoConnection,  // the server could not be reached or broke the connection
    NotFound,      // the server has no such file or gives no size for it
    TooSlow,       // below the server's speed floor for the floor's whole time
    TooLarge,      // announced larger than the server's limit: not started
    SizeMismatch,  // shorter or longer than announced
    Failed,        // the local file could not be written
};

// Downloads the installer `name` (a server-supplied name, saved as its plain file name) from
// the folder of `remotePath` into a new private folder under the temporary folder. The file
// is created afresh (never through a link) and must match the server's size. `progress` gets
// the bytes so far and the size; `cancelled` is asked at least once a second. On success the
// local path comes back; on any other end nothing is left behind.
TUpdDownload UpdDownloadInstaller(const TUpdServer& server, const std::string& remotePath,
                                  const std::string& name,
                                  const std::function<void(uint64_t done, uint64_t size)>& progress,
                                  const std::function<bool()>& cancelled, std::string* localPath);
