// Data files over POSIX calls: open/read/write/close stand in for the
// platform's file handles, mkstemp + fsync + rename give the safe write,
// unlink deletes and opendir/readdir enumerate.

#include "platform/hal_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/hal_data_folder.h"
#include "platform/hal_save_set.h"

namespace {

// Opens, reads, writes, deletes and lists data files, with a THalFile owning the descriptor in
// between. A write goes to a temporary file in the target's folder, and HalCloseFile syncs it and
// renames it over the target, so the old content stays until the new is complete. A THalFile
// dropped without that close deletes its temporary file. While a save set is active, closes and
// deletes are handed to it instead of taking effect at once.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// The names of the data folder's regular files, sorted.
std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        struct stat info;
        const std::string name = entry->d_name;
        // The check follows symbolic links, so a link to a regular file is listed too; folders,
        // including "." and "..", are not.
        if (stat((folder + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.push_back(name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

THalFile::THalFile(THalFile&& other) noexcept { *this = std::move(other); }

THalFile& THalFile::operator=(THalFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is given up first; otherwise its descriptor and temporary file
        // would be left behind.
        Abandon();
        m_fd = other.m_fd;
        m_writing = other.m_writing;
        m_failed = other.m_failed;
        m_tempPath = std::move(other.m_tempPath);
        m_targetPath = std::move(other.m_targetPath);
        // Marks the source as closed, so that its destructor neither closes the descriptor nor
        // deletes the temporary file that now belong here.
        other.m_fd = -1;
    }
    return *this;
}

THalFile::~THalFile() { Abandon(); }

// Gives up an open file without putting it in place: the target is never touched. Does nothing
// once HalCloseFile has cleared the descriptor.
void THalFile::Abandon() {
    if (m_fd < 0) return;
    close(m_fd);
    if (m_writing) unlink(m_tempPath.c_str());
    m_fd = -1;
}

bool HalOpenFile(TDataFileType type, const char16_t* name, THalFile& file, bool write) {
    // Whatever the caller's object still held is abandoned first, so a failed open leaves it
    // closed.
    file = THalFile{};
    const std::optional<std::string> path = HalMakePath(type, name);
    if (!path) return false;
    if (!write) {
        // Non-blocking, so that a FIFO in the folder cannot hang the open;
        // anything but a regular file is refused.
        const int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat info;
        if (fd < 0) return false;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(fd);
            return false;
        }
        file.m_fd = fd;
        return true;
    }
    // The temporary file sits beside its target because a rename can't cross file systems. mkstemp
    // writes the chosen name over the X's, so `temp` then holds the real path.
    std::string temp = FolderOf(*path) + std::string(k_halTempPrefix) + "XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    file.m_fd = fd;
    file.m_writing = true;
    file.m_tempPath = std::move(temp);
    file.m_targetPath = *path;
    return true;
}

std::int64_t HalFileSize(THalFile& file) {
    struct stat info;
    if (!file.IsOpen() || fstat(file.m_fd, &info) != 0) return -1;
    // Asking for the size also rewinds, so the next read starts at byte 0.
    if (lseek(file.m_fd, 0, SEEK_SET) != 0) return -1;
    return info.st_size;
}

std::uint32_t HalReadBytes(std::uint32_t count, void* buffer, THalFile& file) {
    std::uint32_t done = 0;
    while (file.IsOpen() && done < count) {
        const ssize_t n = read(file.m_fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the end of the file; the caller sees a short count and decides whether that
        // is an error.
        if (n <= 0) break;
        done += static_cast<std::uint32_t>(n);
    }
    return done;
}

std::uint32_t HalWriteBytes(std::uint32_t count, const void* buffer, THalFile& file) {
    std::uint32_t done = 0;
    while (file.IsOpen() && file.m_writing && done < count) {
        const ssize_t n = write(file.m_fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::uint32_t>(n);
    }
    // The mark stays set, so HalCloseFile refuses the file even if later writes succeed.
    if (done < count) file.m_failed = true;
    return done;
}

bool HalCloseFile(THalFile& file) {
    if (!file.IsOpen()) return false;
    if (!file.m_writing) {
        close(file.m_fd);
        file.m_fd = -1;
        return true;
    }
    // Synced before the rename, so that the target's name doesn't come to stand for data that
    // hasn't reached the disk.
    const bool complete = !file.m_failed && fsync(file.m_fd) == 0;
    const int fd = file.m_fd;
    // Cleared before the close, whose outcome doesn't matter here: the destructor must not close
    // the same number again, as it may by then belong to another file.
    file.m_fd = -1;
    if (close(fd) != 0 || !complete) {
        unlink(file.m_tempPath.c_str());
        return false;
    }
    // Within a save set the file is put in place with the rest of the set.
    if (HalSaveSetTakeWrite(file.m_tempPath, file.m_targetPath)) return true;
    if (std::rename(file.m_tempPath.c_str(), file.m_targetPath.c_str()) != 0) {
        unlink(file.m_tempPath.c_str());
        return false;
    }
    return true;
}

bool HalDeleteFile(TDataFileType type, const char16_t* name) {
    const std::optional<std::string> path = HalMakePath(type, name);
    if (!path) return false;
    bool pendingWrite = false;
    // When the set takes the delete, the answer is whether there was something to delete: a write
    // waiting in the set or a file on disk.
    if (HalSaveSetTakeDelete(*path, pendingWrite))
        return pendingWrite || access(path->c_str(), F_OK) == 0;
    return unlink(path->c_str()) == 0;
}

std::uint32_t HalGetFileSize(TDataFileType type, const char16_t* name) {
    THalFile file;
    if (!HalOpenFile(type, name, file, false)) return 0;
    const std::int64_t size = HalFileSize(file);
    HalCloseFile(file);
    // A result of 0 can mean an empty, missing, unreadable or oversized file; HalFileExists tells
    // a missing one from an empty one.
    return size < 0 || size > UINT32_MAX ? 0 : static_cast<std::uint32_t>(size);
}

bool HalFileExists(TDataFileType type, const char16_t* name) {
    const std::optional<std::string> path = HalMakePath(type, name);
    struct stat info;
    return path && stat(path->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void HalFindFiles(TDataFileType type, const std::function<bool(const char16_t*)>& found) {
    const std::optional<std::string> folder = HalMakePath(type, nullptr);
    if (!folder) return;
    const std::string_view extension = HalFileExtension(type);
    // The names are collected before the first callback, so the callback may create or delete
    // files without disturbing the walk.
    for (const std::string& fileName : ListFolder(*folder)) {
        const std::string_view name = fileName;
        // For ".qvgraph", "a.qvgraph" passes, but a file named just ".qvgraph" has no name left
        // before the extension and is skipped.
        if (name.size() <= extension.size() || !name.ends_with(extension)) continue;
        // The name must open again: the part before the extension is checked.
        if (!HalFileNameFromUtf8(name.substr(0, name.size() - extension.size()))) continue;
        // The callback gets the name cut at its last '.', the whole name without one.
        const std::optional<std::u16string> base =
            HalFileNameFromUtf8(name.substr(0, name.rfind('.')));
        // The callback answers true to stop, the reverse of a chunk reader. For Plain the
        // extension is empty, so every listed file is considered, and "calc.settings" arrives as
        // "calc".
        if (base && found(base->c_str())) return;
    }
}

bool HalDeleteAllFiles() {
    const std::optional<std::string> folder = HalMakePath(TDataFileType::Plain, nullptr);
    if (!folder) return false;
    bool all = true;
    for (const std::string& name : ListFolder(*folder)) {
        // One failure doesn't stop the rest from being deleted; it only turns the result false.
        // The folder itself and its subfolders stay.
        if (unlink((*folder + name).c_str()) != 0) all = false;
    }
    return all;
}
