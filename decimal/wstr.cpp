// UTF-16 string helpers and 32-bit-word memory helpers.
#include "decimal/wstr.h"

#include <cstdlib>
#include <cstring>

char16_t* WStrEnd(char16_t* s) {
    while (*s != 0) ++s;
    return s;
}

const char16_t* WStrEnd(const char16_t* s) {
    while (*s != 0) ++s;
    return s;
}

std::size_t WStrLen(const char16_t* s) {
    if (s == nullptr) return 0;
    return static_cast<std::size_t>(WStrEnd(s) - s);
}

char16_t* WStrCopyN(char16_t* dst, const char16_t* src, std::size_t n) {
    if (n == 0) return dst;
    std::size_t i = 0;
    if (src != nullptr) {
        for (; i + 1 < n && src[i] != 0; ++i) dst[i] = src[i];
    }
    dst[i] = 0;
    return dst;
}

char16_t* WStrAppendN(char16_t* dst, const char16_t* src, std::size_t n) {
    if (src == nullptr) return dst;
    // Look for the terminator only within the buffer: a destination without
    // one inside n units is "n units long or longer" and stays untouched.
    std::size_t len = 0;
    while (len < n && dst[len] != 0) ++len;
    if (len + 1 >= n) return dst;
    WStrCopyN(dst + len, src, n - len);
    return dst;
}

namespace {

// Writes the digits of value in base, most significant first, plus a
// terminator, if they fit in room units. Returns the terminator or null.
char16_t* WriteDigits(std::uint64_t value, char16_t* out, std::size_t room, unsigned base) {
    char16_t digits[64];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % base);
        value /= base;
    } while (value != 0);
    if (count + 1 > room) return nullptr;
    for (std::size_t i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
    out[count] = 0;
    return out + count;
}

char16_t* WriteSigned(bool negative, std::uint64_t magnitude, char16_t* out, std::size_t room,
                      unsigned base) {
    if (room > 0) out[0] = 0;
    if (base < 2) return nullptr;
    std::size_t used = 0;
    if (negative) {
        if (room < 2) return nullptr;
        out[0] = u'-';
        used = 1;
    }
    char16_t* end = WriteDigits(magnitude, out + used, room - used, base);
    if (end == nullptr && room > 0) out[0] = 0;
    return end;
}

}  // namespace

char16_t* WStrFromUInt(std::uint32_t value, char16_t* out, std::size_t room, unsigned base) {
    return WriteSigned(false, value, out, room, base);
}

char16_t* WStrFromInt(std::int32_t value, char16_t* out, std::size_t room, unsigned base) {
    // The magnitude in 64 bits keeps -2147483648 exact.
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                 : static_cast<std::uint64_t>(value);
    return WriteSigned(negative, magnitude, out, room, base);
}

char16_t* WStrFromInt64(std::int64_t value, char16_t* out, std::size_t room) {
    const bool negative = value < 0;
    // Two's complement negation in unsigned arithmetic covers INT64_MIN.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return WriteSigned(negative, magnitude, out, room, 10) != nullptr ? out : nullptr;
}

void NumFillDwords(void* buffer, std::uint32_t value, std::size_t bytes) {
    auto* p = static_cast<unsigned char*>(buffer);
    for (std::size_t i = 0; i < bytes / 4; ++i) std::memcpy(p + 4 * i, &value, 4);
}

void NumZeroDwords(void* buffer, std::size_t bytes) {
    if (bytes >= 4) std::memset(buffer, 0, bytes / 4 * 4);
}

void* NumRealloc(void* block, std::size_t size) {
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}
