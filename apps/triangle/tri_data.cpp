// The Triangle Solver's data block, field by field.
#include "apps/triangle/tri_data.h"

#include <cstring>

#include "decimal/num_value.h"
#include "platform/le_bytes.h"

// Converts decimals to and from 16 little-endian bytes, so a stored block does not depend on how
// TDecimal is laid out in memory. The cell and Rect accessors work directly on a caller's block,
// and the reset and the defaults are built on them. The caller passes a whole block and a cell
// index from 0 to 5.
void TriDecimalFromBytes(const std::uint8_t* p, TDecimal& out) {
    out.m_type = p[0];
    out.m_flags = p[1];
    out.m_refCount = p[2];
    out.m_kind = static_cast<std::int8_t>(p[3]);
    out.m_exp = static_cast<std::int32_t>(GetU32LE(p + 4));
    out.m_mant = GetU32LE(p + 8) | std::uint64_t(GetU32LE(p + 12)) << 32;
}

void TriDecimalToBytes(const TDecimal& v, std::uint8_t* p) {
    p[0] = v.m_type;
    p[1] = v.m_flags;
    // The count in memory is not stored; a saved decimal has 0 here.
    p[2] = 0;
    p[3] = static_cast<std::uint8_t>(v.m_kind);
    PutU32LE(p + 4, static_cast<std::uint32_t>(v.m_exp));
    PutU32LE(p + 8, static_cast<std::uint32_t>(v.m_mant));
    PutU32LE(p + 12, static_cast<std::uint32_t>(v.m_mant >> 32));
}

void TriResetBlock(std::uint8_t* block) {
    std::memset(block, 0, k_triBlockBytes);
    TDecimal notGiven = num::k_minusOne;
    notGiven.m_flags = 0;
    // Rect and the spare word stay 0 from the clearing.
    for (int k = 0; k < k_triCells; ++k) TriSetCell(block, k, notGiven);
}

const std::uint8_t* TriDefaults() {
    static const struct TDefaults {
        std::uint8_t bytes[k_triBlockBytes] = {};
        TDefaults() { TriResetBlock(bytes); }
    } defaults;
    return defaults.bytes;
}

void TriCell(const std::uint8_t* block, int k, TDecimal& out) {
    // Cell 5 (δ) takes bytes 80 to 95, just below the Rect word.
    TriDecimalFromBytes(block + 16 * k, out);
}

void TriSetCell(std::uint8_t* block, int k, const TDecimal& value) {
    TriDecimalToBytes(value, block + 16 * k);
}

bool TriRect(const std::uint8_t* block) { return (GetU32LE(block + k_triRectAt) & 1) != 0; }

void TriSetRect(std::uint8_t* block, bool on) {
    std::uint32_t word = GetU32LE(block + k_triRectAt);
    PutU32LE(block + k_triRectAt, on ? word | 1u : word & ~1u);
}
