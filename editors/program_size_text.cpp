// Catalog size texts.

#include "editors/program_size_text.h"

// Writes a byte count as rounded kilobytes: 1536 + 512 = 2048 gives 2KB. The do loop yields a
// digit even for zero.
std::u16string FormatSizeKB(std::int64_t bytes) {
    if (bytes < 0) bytes = 0;
    if (bytes >= 129 && bytes <= 511) return u"<1KB";
    std::int64_t kb = (bytes + 512) / 1024;
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + kb % 10));
        kb /= 10;
    } while (kb > 0);
    return digits + u"KB";
}
