// The Inference app's data block, field by field.
#include "apps/inference/infer_data.h"

#include <cstring>

#include "decimal/num_value.h"
#include "platform/le_bytes.h"

namespace {

// The type occupies bits 3 to 6 of the flags byte, above the three single-bit flags: type 5 is
// stored as 0x28.
constexpr std::uint8_t k_typeShift = 3;
constexpr std::uint8_t k_typeMask = 0x78;

// The inputs' defaults: cells 0-13; the results start at zero.
constexpr TDecimal k_defaultInputs[14] = {
    num::Lit("0.461368"), num::Lit("0.522851"), num::Lit("50"),     num::Lit("50"),
    num::Lit("0.2887"),   num::Lit("0.2887"),   num::Lit("0.2776"), num::Lit("0.2943"),
    num::Lit("21"),       num::Lit("26"),       num::Lit("0.5"),    num::Lit("0.5"),
    num::Lit("0.99"),     num::Lit("0.05"),
};

std::uint8_t Flags(const std::uint8_t* block) { return block[k_inferFlagsAt]; }

// Changes one bit and keeps the rest: turning Pooled off in 0x2E gives 0x2C, still an interval of
// type 5.
void SetFlag(std::uint8_t* block, std::uint8_t bit, bool on) {
    block[k_inferFlagsAt] =
        static_cast<std::uint8_t>(on ? block[k_inferFlagsAt] | bit : block[k_inferFlagsAt] & ~bit);
}

}  // namespace

void InferDecimalFromBytes(const std::uint8_t* p, TDecimal& out) {
    out.m_type = p[0];
    out.m_flags = p[1];
    // Byte 2 of the stored form is ignored; a decoded value starts with no references.
    out.m_refCount = 0;
    out.m_kind = static_cast<std::int8_t>(p[3]);
    out.m_exp = static_cast<std::int32_t>(GetU32LE(p + 4));
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    out.m_mant = GetU32LE(p + 8) | std::uint64_t(GetU32LE(p + 12)) << 32;
}

void InferDecimalToBytes(const TDecimal& v, std::uint8_t* p) {
    p[0] = v.m_type;
    p[1] = v.m_flags;
    // The count belongs to the object in memory, so it is never saved.
    p[2] = 0;
    p[3] = static_cast<std::uint8_t>(v.m_kind);
    PutU32LE(p + 4, static_cast<std::uint32_t>(v.m_exp));
    PutU32LE(p + 8, static_cast<std::uint32_t>(v.m_mant));
    PutU32LE(p + 12, static_cast<std::uint32_t>(v.m_mant >> 32));
}

void InferResetInputs(std::uint8_t* block) {
    for (int k = 0; k < 14; ++k) {
        TDecimal d = k_defaultInputs[k];
        // Stored defaults carry no flags, whatever the literal has set.
        d.m_flags = 0;
        InferSetCell(block, k, d);
    }
}

void InferResetBlock(std::uint8_t* block) {
    // Also clears the flags, hypothesis, spare and padding bytes, which no cell write below
    // reaches.
    std::memset(block, 0, k_inferBlockBytes);
    TDecimal zero = num::k_zero;
    zero.m_flags = 0;
    for (int k = 14; k < k_inferCells; ++k) InferSetCell(block, k, zero);
    InferResetInputs(block);
}

const std::uint8_t* InferDefaults() {
    // Built on the first call and shared afterwards; callers get a read-only view and must copy it
    // to make a working block.
    static const struct TDefaults {
        std::uint8_t bytes[k_inferBlockBytes] = {};
        TDefaults() { InferResetBlock(bytes); }
    } defaults;
    return defaults.bytes;
}

void InferCell(const std::uint8_t* block, int k, TDecimal& out) {
    // Cells are 16 bytes apart: k_infResult, 22, starts at 352 and ends just before the flags byte
    // at 368. The index is not checked, so k must be 0 to 22.
    InferDecimalFromBytes(block + 16 * k, out);
}

TDecimal InferCellValue(const std::uint8_t* block, int k) {
    TDecimal d;
    InferCell(block, k, d);
    return d;
}

void InferSetCell(std::uint8_t* block, int k, const TDecimal& value) {
    InferDecimalToBytes(value, block + 16 * k);
}

bool InferIsInterval(const std::uint8_t* block) { return (Flags(block) & k_infInterval) != 0; }
// Can return up to 15; InferResultDesc handles values outside 0 to 5.
int InferType(const std::uint8_t* block) { return (Flags(block) & k_typeMask) >> k_typeShift; }
int InferAltHyp(const std::uint8_t* block) { return block[k_inferAltAt] & 3; }
bool InferPooled(const std::uint8_t* block) { return (Flags(block) & k_infPooled) != 0; }
bool InferValid(const std::uint8_t* block) { return (Flags(block) & k_infValid) != 0; }

// Like the other setters here, this leaves the valid bit alone; marking results stale is up to the
// caller, through InferSetValid.
void InferSetMethod(std::uint8_t* block, bool interval) { SetFlag(block, k_infInterval, interval); }

void InferSetType(std::uint8_t* block, int type) {
    // The shifted type is masked so that a large value cannot spill into bit 7: 16 becomes 0x80
    // and is stored as type 0.
    block[k_inferFlagsAt] = static_cast<std::uint8_t>((Flags(block) & ~k_typeMask) |
                                                      ((type << k_typeShift) & k_typeMask));
}

void InferSetAltHyp(std::uint8_t* block, int alt) {
    block[k_inferAltAt] = static_cast<std::uint8_t>((block[k_inferAltAt] & ~3) | (alt & 3));
}

void InferSetPooled(std::uint8_t* block, bool on) { SetFlag(block, k_infPooled, on); }
void InferSetValid(std::uint8_t* block, bool on) { SetFlag(block, k_infValid, on); }
