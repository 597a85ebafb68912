// libFuzzer entry for the downloaded table of user-interface texts (a payload from a link
// peer): any payload is taken whole or refused, every text of a table taken reads as a
// terminated text, and one replaced text is taken or ignored.

#include <cstdint>

#include "platform/sys_texts_downloaded.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (SysLoadDownloadedStrings(data, size)) {
        for (std::uint32_t index = 0; index < 64; ++index) {
            for (std::uint32_t row = 0; row < 8; ++row) {
                const char16_t* text = SysGetDownloadedString(index, row);
                std::size_t n = 0;
                while (text && text[n]) ++n;  // read to the terminator
            }
        }
    }
    SysSetDownloadedString(data, size);
    SysFreeDownloadedStrings();
    return 0;
}
