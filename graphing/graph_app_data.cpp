// The graphing apps' common data head: defaults and its byte image.
#include "graphing/graph_app_data.h"

#include "decimal/dec_text.h"

namespace {

TDecimal Parse(const char* text) {
    TDecimal d{};
    DecParse(text, d, nullptr, true, '.', 0);
    return d;
}

// Lowest byte first on any machine: 0x14D is written as 4D 01 00 00.
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
    uint32_t v = 0;
    // Each byte is widened before the shift, as a top byte of 0x80 or more would not fit a signed
    // int.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

// A cell takes 16 bytes: four single-byte fields, the exponent at 4, then the low and high halves
// of the mantissa at 8 and 12.
void PutDecimal(uint8_t* p, const TDecimal& d) {
    p[0] = d.m_type;
    p[1] = d.m_flags;
    p[2] = d.m_refCount;
    p[3] = static_cast<uint8_t>(d.m_kind);
    Put32(p + 4, static_cast<uint32_t>(d.m_exp));
    Put32(p + 8, static_cast<uint32_t>(d.m_mant));
    Put32(p + 12, static_cast<uint32_t>(d.m_mant >> 32));
}
TDecimal GetDecimal(const uint8_t* p) {
    TDecimal d{};
    d.m_type = p[0];
    d.m_flags = p[1];
    d.m_refCount = p[2];
    d.m_kind = static_cast<int8_t>(p[3]);
    d.m_exp = static_cast<int32_t>(Get32(p + 4));
    // The high half must be 64 bits wide before it is shifted by 32.
    d.m_mant = Get32(p + 8) | static_cast<uint64_t>(Get32(p + 12)) << 32;
    return d;
}

}  // namespace

// 0x14D turns on axes, grid dots, grid lines and recentring, with method 1 and cursor 0; 0x149 is
// the same without grid dots.
TGraphAppHead GraphDefaultHead(bool sequence) {
    static const char* const standard[k_graphCells] = {"-12.7", "12.7", "-5.5", "5.5",
                                                       "2",     "2",    "1",    "1"};
    static const char* const seq[k_graphCells] = {"-1.4", "24", "-1", "10", "2", "2", "1", "1"};
    TGraphAppHead h;
    for (int i = 0; i < k_graphCells; ++i) h.cells[i] = Parse(sequence ? seq[i] : standard[i]);
    h.option = sequence ? 0x149 : 0x14D;
    return h;
}

// Eight cells of 16 bytes end at 128, where the option word starts; three words of 4 bytes bring
// the total to 140.
void GraphEncodeHead(const TGraphAppHead& head, uint8_t* out) {
    for (int i = 0; i < k_graphCells; ++i) PutDecimal(out + 16 * i, head.cells[i]);
    Put32(out + k_graphOptionOffset, head.option);
    Put32(out + k_graphMaskOffset, head.checkedMask);
    Put32(out + k_graphReservedOffset, head.reserved);
}

bool GraphDecodeHead(const uint8_t* in, std::size_t size, TGraphAppHead& head) {
    // Tested before the first write, so a refused block leaves the caller's head as it was.
    if (!in || size < k_graphHeadSize) return false;
    for (int i = 0; i < k_graphCells; ++i) head.cells[i] = GetDecimal(in + 16 * i);
    head.option = Get32(in + k_graphOptionOffset);
    head.checkedMask = Get32(in + k_graphMaskOffset);
    head.reserved = 0;
    return true;
}

int GraphOptionFlag(uint32_t option, uint32_t bit) { return (option & bit) ? 1 : 0; }

// With bit 0x4, turning off takes 0x14D to 0x149; turning on a bit that is already set changes
// nothing.
uint32_t GraphWithOptionFlag(uint32_t option, uint32_t bit, bool on) {
    return on ? option | bit : option & ~bit;
}

bool GraphOptionChoicesOk(uint32_t option) {
    return ((option >> k_optCursorShift) & 3) != 3 && ((option >> k_optMethodShift) & 3) != 3;
}
