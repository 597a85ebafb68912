// Locating and creating the data folder; the Linux stand-in for the
// application-data folder is the XDG data home.

#include "platform/hal_data_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

constexpr const char* k_folderName = "QVTavrin";

// Set once at start-up, but save-all may run on another thread than the one
// that set them, so they are read under a lock.
std::mutex s_mutex;
std::string s_root;
unsigned s_instance = 0;

std::string UserDataRootFromEnvironment() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;  // relative values are ignored
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share";
    return {};
}

// The user data folder's missing parents are made as usual; the data folder
// itself, which lists the user's program and note names, is made for its user
// alone (mkdir applies the creation mask, which can only take bits away). An
// existing folder is left as it is.
bool MakePrivateFolder(const std::string& root, const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return std::filesystem::is_directory(folder, error);
}

}  // namespace

void HalSetUserDataRoot(std::string root) {
    std::lock_guard lock(s_mutex);
    s_root = std::move(root);
}

void HalSetInstanceNumber(unsigned instance) {
    std::lock_guard lock(s_mutex);
    s_instance = instance;
}

std::string HalDataFolderName(unsigned instance) {
    std::string name = k_folderName;
    if (instance != 0) {
        name += '_';
        name += std::to_string(instance);
    }
    return name;
}

std::optional<std::string> HalMakePath(TDataFileType type, const char16_t* name) {
    const char* extension = HalFileExtension(type);
    if (extension == nullptr) return std::nullopt;
    std::optional<std::string> fileName;
    if (name != nullptr) {
        fileName = HalFileNameToUtf8(name);
        if (!fileName) return std::nullopt;
    }
    std::string root;
    unsigned instance;
    {
        std::lock_guard lock(s_mutex);
        root = s_root;
        instance = s_instance;
    }
    if (root.empty()) root = UserDataRootFromEnvironment();
    if (root.empty()) return std::nullopt;
    std::string folder = root + "/" + HalDataFolderName(instance);
    if (!MakePrivateFolder(root, folder)) return std::nullopt;
    folder += '/';
    if (fileName) folder += *fileName + extension;
    return folder;
}
