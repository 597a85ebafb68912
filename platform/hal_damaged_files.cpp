// Setting damaged data files aside in the data folder's "damaged" folder.

#include "platform/hal_damaged_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/hal_data_folder.h"

namespace {

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

enum class TKept { Written, Taken, Failed };

// Creates the file exclusively (an older kept file is never overwritten) and writes it whole.
TKept WriteNew(const std::string& path, const std::uint8_t* bytes, std::uint64_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? TKept::Taken : TKept::Failed;
    std::uint64_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::uint64_t(n);
    }
    bool ok = done == size && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(path.c_str());
    return ok ? TKept::Written : TKept::Failed;
}

// The damaged folder's path stem for the file: damaged/<name><extension>.<time>.
std::optional<std::string> KeptStem(TDataFileType type, const char16_t* name) {
    const char* extension = HalFileExtension(type);
    std::optional<std::string> base = name ? HalFileNameToUtf8(name) : std::nullopt;
    std::optional<std::string> folder = HalMakePath(TDataFileType::Plain, nullptr);
    if (!extension || !base || !folder) return std::nullopt;
    const std::string dir = *folder + k_halDamagedFolder;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    return dir + "/" + *base + extension + "." + TimeStamp();
}

// Renames without replacing: where the file system cannot promise that, a hard link and
// the removal of the old name do the same.
TKept MoveNew(const std::string& from, const std::string& to, bool* missing) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return TKept::Written;
    if (errno == EINVAL || errno == ENOSYS) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) == 0) return TKept::Written;
            ::unlink(to.c_str());
            return TKept::Failed;
        }
    }
    if (errno == EEXIST) return TKept::Taken;
    if (errno == ENOENT && missing) {
        struct stat info;
        *missing = ::lstat(from.c_str(), &info) != 0 && errno == ENOENT;
    }
    return TKept::Failed;
}

// Places the file at the first free name of stem, stem-1 ... stem-99, a kept file never being
// replaced; `place` tells whether the name was taken.
template <typename TPlace>
std::optional<std::string> FirstFree(const std::string& stem, TPlace place) {
    for (int n = 0; n < 100; ++n) {
        std::string path = n == 0 ? stem : stem + "-" + std::to_string(n);
        const TKept kept = place(path);
        if (kept == TKept::Written) return path;
        if (kept == TKept::Failed) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> HalMoveDamagedFile(TDataFileType type, const char16_t* name,
                                              bool* missing) {
    if (missing) *missing = false;
    const std::optional<std::string> from = HalMakePath(type, name);
    const std::optional<std::string> stem = from ? KeptStem(type, name) : std::nullopt;
    if (!stem) return std::nullopt;
    return FirstFree(*stem, [&](const std::string& path) { return MoveNew(*from, path, missing); });
}

std::optional<std::string> HalKeepDamagedFile(TDataFileType type, const char16_t* name,
                                              const std::uint8_t* bytes, std::uint64_t size) {
    if (size > 0 && !bytes) return std::nullopt;
    const std::optional<std::string> stem = KeptStem(type, name);
    if (!stem) return std::nullopt;
    return FirstFree(*stem, [&](const std::string& path) { return WriteNew(path, bytes, size); });
}
