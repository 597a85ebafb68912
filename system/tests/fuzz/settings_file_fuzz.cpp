// libFuzzer entry for calc.settings: any file reads without a fault or a leak, and what was
// read saves and reads back.

#include <cstdint>
#include <cstdlib>

#include "platform/tests/fuzz/fuzz_data_folder.h"
#include "system/sys_settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_folder::Write("calc.settings", data, size);
    TCalcSettings block;
    TSettingsFileData read;
    if (SysReadSettingsFile(block, read) != TSettingsReadResult::k_read) return 0;
    if (!SysWriteSettingsFile(block, read)) std::abort();
    TCalcSettings again;
    TSettingsFileData readAgain;
    if (SysReadSettingsFile(again, readAgain) != TSettingsReadResult::k_read) std::abort();
    if (readAgain.history.size() != read.history.size()) std::abort();
    return 0;
}
