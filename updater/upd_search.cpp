/*
 * Asks the update server for a newer installer and downloads the one chosen. A search lists one
 * folder and lets UpdFirstNewer pick a name; the retry loop repeats it only while the server stays
 * out of reach. A download takes that name, asks the file's size, then fetches into a new folder,
 * undoing its steps on failure. Search and download each make their own transport, so the only
 * state shared between calls is the replaceable pause.
 */
#include "updater/upd_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "updater/upd_transport.h"
#include "updater/upd_version.h"

namespace {

std::mutex s_sleepLock;
std::function<void(int)> s_sleeper;

// Copies the function under the lock and calls it after the lock is released, so a long pause
// blocks nobody and a sleeper may itself call UpdSetSleeper without a deadlock.
void Sleep(int ms) {
    std::function<void(int)> sleeper;
    {
        std::lock_guard<std::mutex> lock(s_sleepLock);
        sleeper = s_sleeper;
    }
    if (sleeper) {
        sleeper(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

// The folder the installers are listed in.
std::string Folder(const TUpdServer& server, const TUpdRemotePath& remote) {
    std::string folder = server.folder.empty() ? remote.folder : server.folder;
    // The trailing slash goes on first, so front() never meets an empty string: "pub/x" becomes
    // "/pub/x/" and an empty folder becomes "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    if (folder.front() != '/') folder.insert(folder.begin(), '/');
    return folder;
}

std::string TempRoot() {
    const char* tmp = getenv("TMPDIR");
    std::string root = tmp && *tmp ? tmp : "/tmp";
    if (root.back() != '/') root += '/';
    return root;
}

}  // namespace

int UpdFindNewerInstaller(const TUpdServer& server, const std::string& remotePath,
                          const std::string& ownVersion, std::string* found) {
    // Cleared before anything can return, so a name left from an earlier search never survives a
    // result other than k_updFound.
    found->clear();
    if (server.host.empty()) return k_updNoServer;
    TUpdRemotePath remote = UpdSplitRemotePath(remotePath);
    std::unique_ptr<TUpdTransport> net = UpdNewTransport(server);
    std::vector<std::string> names;
    switch (net->List(Folder(server, remote), &names)) {
        case TUpdNet::Ok:
            break;
        // A missing folder is still an answer from the server, so it ends the search; the errors
        // under default become the one result that is retried.
        case TUpdNet::NotFound:
            return k_updNoNewer;
        default:
            return k_updCouldNotConnect;
    }
    std::optional<std::string> newer = UpdFirstNewer(names, remote, ownVersion);
    if (!newer) return k_updNoNewer;
    *found = *newer;
    return k_updFound;
}

void UpdSetSleeper(std::function<void(int)> sleeper) {
    std::lock_guard<std::mutex> lock(s_sleepLock);
    s_sleeper = std::move(sleeper);
}

int UpdSearchWithRetries(const TUpdServer& server, const std::string& remotePath,
                         const std::string& ownVersion, std::string* found,
                         const std::function<void(int)>& retry) {
    int result = UpdFindNewerInstaller(server, remotePath, ownVersion, found);
    // At most three searches and two pauses, 6 seconds of waiting in all; any other result ends
    // the loop at once.
    for (int n = 1; result == k_updCouldNotConnect && n <= 2; ++n) {
        if (retry) retry(n);
        Sleep(3000);
        result = UpdFindNewerInstaller(server, remotePath, ownVersion, found);
    }
    return result;
}

namespace {

TUpdDownload OfNet(TUpdNet net) {
    switch (net) {
        case TUpdNet::Ok:
            return TUpdDownload::Saved;
        case TUpdNet::Cancelled:
            return TUpdDownload::Cancelled;
        case TUpdNet::TooSlow:
            return TUpdDownload::TooSlow;
        case TUpdNet::SizeMismatch:
            return TUpdDownload::SizeMismatch;
        case TUpdNet::NotFound:
            return TUpdDownload::NotFound;
        case TUpdNet::NoConnection:
            return TUpdDownload::NoConnection;
        case TUpdNet::Failed:
            break;
    }
    return TUpdDownload::Failed;
}

}  // namespace

TUpdDownload UpdDownloadInstaller(const TUpdServer& server, const std::string& remotePath,
                                  const std::string& name,
                                  const std::function<void(uint64_t, uint64_t)>& progress,
                                  const std::function<bool()>& cancelled, std::string* localPath) {
    std::string plain = UpdPlainFileName(name);
    if (plain.empty() || server.host.empty()) return TUpdDownload::NotFound;
    TUpdRemotePath remote = UpdSplitRemotePath(remotePath);
    std::string remoteFile = Folder(server, remote) + plain;
    std::unique_ptr<TUpdTransport> net = UpdNewTransport(server);
    uint64_t size = 0;
    // The size comes before any local file exists: it decides whether to start, gives progress its
    // total and tells Fetch how many bytes to expect.
    const TUpdNet asked = net->Size(remoteFile, &size);
    if (asked != TUpdNet::Ok) return OfNet(asked);
    // A file of exactly maxBytes is accepted: with the default limit 1073741824 bytes pass and one
    // more is refused.
    if (size > server.maxBytes) return TUpdDownload::TooLarge;
    if (cancelled && cancelled()) return TUpdDownload::Cancelled;

    std::string folder = TempRoot() + "qvtavrin-update-XXXXXX";
    // mkdtemp overwrites the six X in place, so from here on folder holds the real name.
    if (!mkdtemp(folder.data())) return TUpdDownload::Failed;  // only its owner may enter it
    // Creating and removing the file through this descriptor keeps both in the same folder, even
    // if its path is renamed meanwhile.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int fd = dir < 0 ? -1
                     : openat(dir, plain.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    TUpdDownload result = TUpdDownload::Failed;
    if (fd >= 0) {
        auto onBytes = [&](uint64_t total) {
            if (progress) progress(total, size);
        };
        if (progress) progress(0, size);
        result = OfNet(net->Fetch(remoteFile, fd, size, onBytes, cancelled));
        // A delayed write error may surface only at close; it turns Saved into Failed but leaves
        // an earlier reason for failure as it was.
        if (close(fd) != 0 && result == TUpdDownload::Saved) result = TUpdDownload::Failed;
        if (result != TUpdDownload::Saved) unlinkat(dir, plain.c_str(), 0);
    }
    if (dir >= 0) close(dir);
    if (result != TUpdDownload::Saved) {
        // rmdir removes only an empty folder, so the partial file has to be unlinked first.
        rmdir(folder.c_str());
        return result;
    }
    *localPath = folder + "/" + plain;
    return result;
}
