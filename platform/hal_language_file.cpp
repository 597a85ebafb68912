// Reading and writing the "language" file.

#include "platform/hal_language_file.h"

#include <cstdint>

#include "platform/hal_chunked_file.h"
#include "platform/hal_files.h"
#include "platform/le_bytes.h"
#include "platform/sys_text_host.h"
#include "platform/sys_text_ids.h"

namespace {

constexpr const char16_t* k_languageFileName = u"language";

}  // namespace

bool HalWriteLanguageFile(int language, const char16_t* name) {
    std::uint8_t bytes[k_languageFileSize] = {};
    PutU32LE(bytes, static_cast<std::uint32_t>(language));
    // With a 40-unit name, i runs from 0 to 30 and the last unit stored fills bytes 64 and 65, so
    // bytes 66 and 67 keep their initial zero as the terminator. A null name leaves the whole
    // field zero.
    for (std::size_t i = 0; name != nullptr && i + 1 < k_languageNameUnits && name[i] != 0; ++i) {
        bytes[4 + 2 * i] = static_cast<std::uint8_t>(name[i]);
        bytes[5 + 2 * i] = static_cast<std::uint8_t>(name[i] >> 8);
    }
    return HalWriteFile(TDataFileType::Plain, k_languageFileName, bytes, sizeof bytes, nullptr,
                        nullptr) == 0;
}

int HalReadLanguageFile(char16_t* name) {
    std::uint8_t bytes[k_languageFileSize];
    THalFile file;
    // The size test also turns away longer files, which a 68-byte read alone would accept, and it
    // leaves the position at the start for that read.
    const bool whole = HalOpenFile(TDataFileType::Plain, k_languageFileName, file, false) &&
                       HalFileSize(file) == static_cast<std::int64_t>(k_languageFileSize) &&
                       HalReadBytes(sizeof bytes, bytes, file) == sizeof bytes;
    HalCloseFile(file);
    // When any step failed, the bytes may be unset, so 0 stands in and fails the range check
    // below.
    const std::uint32_t language = whole ? GetU32LE(bytes) : 0;
    if (language < 1 || language > k_languageCount) {
        SysRequestFirstStartChooser();
        return k_languageEnglish;
    }
    if (name != nullptr) {
        for (std::size_t i = 0; i < k_languageNameUnits; ++i) {
            name[i] = static_cast<char16_t>(bytes[4 + 2 * i] | (bytes[5 + 2 * i] << 8));
        }
        // The stored field may fill all 32 units without a zero.
        name[k_languageNameUnits - 1] = 0;
    }
    return static_cast<int>(language);
}
