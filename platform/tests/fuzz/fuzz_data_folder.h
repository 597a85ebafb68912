// For the libFuzzer entries that read data files: one temporary data folder for the whole
// run, and a data file written there as the input.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/hal_data_folder.h"

namespace fuzz_folder {

// The data folder (made on first use), under a temporary user data folder.
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvfuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        HalSetUserDataRoot(pattern);
        std::filesystem::path made = std::filesystem::path(pattern) / HalDataFolderName(0);
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

inline void Write(const std::string& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(Folder() / file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace fuzz_folder
