// The bounded text writer that every formatter writes through: code points as
// UTF-16 or UTF-8 into a caller's buffer, never past its end.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decimal/dec_text_format_layout.h"
#include "decimal/dec_text_internal.h"

using dec_text_format::CopyBytes;
using dec_text_format::DecimalDigits;

void TDecTextWriter::Put(char32_t c) {
    if (!m_ok || c == 0) return;
    if (m_units16 != nullptr) {
        if (m_pos >= m_limit) {
            m_ok = false;
            return;
        }
        m_units16[m_pos++] = static_cast<char16_t>(c);  // the formatters write the BMP only
        return;
    }
    char bytes[3];
    std::size_t count;
    if (c < 0x80) {
        bytes[0] = static_cast<char>(c);
        count = 1;
    } else if (c < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        count = 2;
    } else {
        bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        count = 3;
    }
    if (m_limit - m_pos < count) {
        m_ok = false;
        return;
    }
    for (std::size_t i = 0; i < count; ++i) m_units8[m_pos++] = bytes[i];
}

void TDecTextWriter::PutRun(const char16_t* units, std::size_t count) {
    if (!m_ok || m_units16 == nullptr) return;
    if (m_limit - m_pos >= count) {
        CopyBytes(m_units16 + m_pos, units, count * sizeof(char16_t));
        m_pos += count;
        return;
    }
    // Near the end of the buffer: unit by unit, stopping where the text no longer fits.
    for (std::size_t i = 0; i < count && m_ok; ++i) Put(units[i]);
}

void TDecTextWriter::PutRun(const char* bytes, std::size_t count) {
    if (!m_ok || m_units8 == nullptr) return;
    if (m_limit - m_pos >= count) {
        CopyBytes(m_units8 + m_pos, bytes, count);
        m_pos += count;
        return;
    }
    // Near the end of the buffer: whole code points only, as Put writes them.
    std::size_t i = 0;
    while (i < count) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        if (m_limit - m_pos < length) break;
        std::memcpy(m_units8 + m_pos, bytes + i, length);
        m_pos += length;
        i += length;
    }
    m_ok = false;
}

void TDecTextWriter::PutUInt(uint32_t value) {
    char digits[10];
    const int count = DecimalDigits(value, digits);
    for (int i = 0; i < count; ++i) Put(static_cast<unsigned char>(digits[i]));
}

void TDecTextWriter::Terminate() {
    // m_pos never passes m_limit, which is size - 1, so the terminator fits.
    if (m_size == 0) return;
    if (m_units16 != nullptr) m_units16[m_pos] = 0;
    if (m_units8 != nullptr) m_units8[m_pos] = 0;
}
