// Save sets over POSIX calls. The journal ".qvsave" is a text of one step a
// line, "W\t<temporary name>\t<file name>" or "D\t<file name>", closed by a
// line "END"; names are bare names in the data folder (data file names hold
// no control characters, so a tab or a line feed can never be part of one).
// It is itself written to a temporary file and renamed into place, so it is
// either absent or whole.

#include "platform/hal_save_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/hal_data_folder.h"
#include "platform/hal_files.h"

namespace {

constexpr std::string_view k_journalName = ".qvsave";
constexpr std::string_view k_journalEnd = "END";

struct TWrite {
    std::string temp;    // bare name of the flushed temporary file
    std::string target;  // bare name of the file it replaces
};

struct TSaveSet {
    bool open = false;
    std::string folder;  // ends with '/'; taken from the first step
    std::vector<TWrite> writes;
    std::vector<std::string> deletions;
};

std::mutex s_mutex;
TSaveSet s_set;

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool IsTempName(std::string_view name) {
    return name.starts_with(k_halTempPrefix) && name.find('/') == std::string_view::npos;
}

// A name the journal may rename onto or delete: a plain name of the folder.
bool IsTargetName(std::string_view name) {
    return !name.empty() && name[0] != '.' && name.find('/') == std::string_view::npos;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool WriteWhole(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::string JournalText(const TSaveSet& set) {
    std::string text;
    for (const TWrite& w : set.writes) text += "W\t" + w.temp + "\t" + w.target + "\n";
    for (const std::string& d : set.deletions) text += "D\t" + d + "\n";
    text += k_journalEnd;
    text += '\n';
    return text;
}

bool WriteJournal(const std::string& folder, const std::string& text) {
    std::string temp = folder + std::string(k_halTempPrefix) + "XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    const bool written = WriteWhole(fd, text) && fsync(fd) == 0;
    if (close(fd) != 0 || !written ||
        std::rename(temp.c_str(), (folder + std::string(k_journalName)).c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

// Carries out the steps; a write whose temporary file is gone was already
// renamed by an earlier, interrupted run of the same journal.
bool Apply(const std::string& folder, const TSaveSet& set) {
    bool all = true;
    for (const TWrite& w : set.writes) {
        const std::string temp = folder + w.temp;
        if (access(temp.c_str(), F_OK) != 0) continue;
        if (std::rename(temp.c_str(), (folder + w.target).c_str()) != 0) all = false;
    }
    for (const std::string& d : set.deletions) {
        if (unlink((folder + d).c_str()) != 0 && errno != ENOENT) all = false;
    }
    SyncFolder(folder);
    return all;
}

// The steps of a whole journal; nothing for a missing, cut or malformed one.
std::optional<TSaveSet> ReadJournal(const std::string& folder) {
    const int fd = open((folder + std::string(k_journalName)).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) text.append(buffer, size_t(n));
        if (text.size() > (1u << 20)) break;  // no save-all writes a journal this long
    }
    close(fd);
    TSaveSet set;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return std::nullopt;
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (line == k_journalEnd) return at == text.size() ? std::optional(set) : std::nullopt;
        if (line.starts_with("W\t")) {
            const std::string_view rest = line.substr(2);
            const size_t tab = rest.find('\t');
            if (tab == std::string_view::npos) return std::nullopt;
            TWrite w{std::string(rest.substr(0, tab)), std::string(rest.substr(tab + 1))};
            if (!IsTempName(w.temp) || !IsTargetName(w.target)) return std::nullopt;
            set.writes.push_back(std::move(w));
        } else if (line.starts_with("D\t") && IsTargetName(line.substr(2))) {
            set.deletions.emplace_back(line.substr(2));
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void RemoveTemps(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        if (IsTempName(entry->d_name)) stale.emplace_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : stale) unlink((folder + name).c_str());
}

void DropWrites(TSaveSet& set) {
    for (const TWrite& w : set.writes) unlink((set.folder + w.temp).c_str());
    set = TSaveSet{};
}

bool SameFolder(TSaveSet& set, const std::string& path) {
    const std::string folder = FolderOf(path);
    if (set.folder.empty()) set.folder = folder;
    return set.folder == folder;
}

}  // namespace

void HalBeginSaveSet() {
    std::lock_guard lock(s_mutex);
    DropWrites(s_set);
    s_set.open = true;
}

bool HalCommitSaveSet() {
    TSaveSet set;
    {
        std::lock_guard lock(s_mutex);
        set = std::move(s_set);
        s_set = TSaveSet{};
    }
    if (!set.open) return false;
    if (set.writes.empty() && set.deletions.empty()) return true;
    if (!WriteJournal(set.folder, JournalText(set))) {
        DropWrites(set);
        return false;
    }
    if (!Apply(set.folder, set)) return false;
    unlink((set.folder + std::string(k_journalName)).c_str());
    SyncFolder(set.folder);
    return true;
}

void HalAbandonSaveSet() {
    std::lock_guard lock(s_mutex);
    DropWrites(s_set);
}

void HalRecoverDataFolder() {
    const std::optional<std::string> folder = HalMakePath(TDataFileType::Plain, nullptr);
    if (!folder) return;
    if (const std::optional<TSaveSet> set = ReadJournal(*folder)) {
        if (Apply(*folder, *set)) unlink((*folder + std::string(k_journalName)).c_str());
    } else {
        // Absent, or not whole: the set it describes never took effect.
        unlink((*folder + std::string(k_journalName)).c_str());
    }
    SyncFolder(*folder);
    RemoveTemps(*folder);
}

bool HalSaveSetTakeWrite(const std::string& tempPath, const std::string& targetPath) {
    std::lock_guard lock(s_mutex);
    if (!s_set.open || !SameFolder(s_set, targetPath)) return false;
    const std::string target = NameOf(targetPath);
    std::erase(s_set.deletions, target);
    for (TWrite& w : s_set.writes) {
        if (w.target != target) continue;
        // Written twice in one set: the later contents win.
        unlink((s_set.folder + w.temp).c_str());
        w.temp = NameOf(tempPath);
        return true;
    }
    s_set.writes.push_back(TWrite{NameOf(tempPath), target});
    return true;
}

bool HalSaveSetTakeDelete(const std::string& targetPath, bool& droppedWrite) {
    std::lock_guard lock(s_mutex);
    if (!s_set.open || !SameFolder(s_set, targetPath)) return false;
    const std::string target = NameOf(targetPath);
    droppedWrite = std::erase_if(s_set.writes, [&](const TWrite& w) {
        if (w.target != target) return false;
        unlink((s_set.folder + w.temp).c_str());
        return true;
    }) != 0;
    if (std::find(s_set.deletions.begin(), s_set.deletions.end(), target) == s_set.deletions.end())
        s_set.deletions.push_back(target);
    return true;
}
