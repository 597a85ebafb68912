// The program folder and the skin files in it.

#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "host/window/skin.h"

namespace {

// Guards s_folder, since a skin can be loaded on the preload thread while the window thread asks
// for the folder.
std::mutex s_folderLock;
std::string s_folder;  // empty: the executable's folder

// Follows the kernel's link to the running binary, so the starting directory doesn't matter unless
// the link can't be read.
std::string ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string SkinProgramFolder() {
    std::lock_guard hold(s_folderLock);
    // Resolved on first use and kept; setting an empty folder makes the next call resolve it
    // again.
    if (s_folder.empty()) s_folder = ExecutableFolder();
    return s_folder;
}

void SkinSetProgramFolder(const std::string& folder) {
    std::lock_guard hold(s_folderLock);
    s_folder = folder;
    if (!s_folder.empty() && s_folder.back() != '/') s_folder += '/';
}

void SkinEnumerateFiles(TSkinFileCallback callback, void* user) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(SkinProgramFolder(), ec);
    // A folder that can't be opened sets ec, so the loop body never runs.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() <= 5 || file.compare(file.size() - 5, 5, ".skin") != 0) continue;
        // Kept apart from ec, so one entry whose type can't be read is skipped without ending the
        // loop.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (callback(it->path().string(), file, user)) return;
    }
}

std::vector<std::string> SkinListNames() {
    std::vector<std::string> names;
    SkinEnumerateFiles(
        [](const std::string&, const std::string& file, void* user) {
            // "classic.skin" has 12 characters, so the first 7 are kept.
            static_cast<std::vector<std::string>*>(user)->push_back(file.substr(0, file.size() - 5));
            return false;
        },
        &names);
    return names;
}
