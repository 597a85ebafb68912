// The unit table (165 units and a terminating record), the 20 SI prefixes and the dimension
// vectors the unit routines compute with. Record and prefix indexes are stored in unit objects
// and their files, so the order of both tables is part of the data format.
#pragma once

#include <array>
#include <cstdint>

#include "decimal/dec_types.h"

struct TUnitNameEntry;

// Powers of m, s, kg, K, A, cd, rad and amount of substance, one signed byte each, handled as
// one 64-bit word (byte i = position i).
using TUnitDim = uint64_t;
inline constexpr TUnitDim k_unitDimOverflow = ~TUnitDim(0);
inline constexpr int k_unitDimPositions = 8;

// Record flags.
inline constexpr uint8_t k_unitNotParsed = 0x01;  // display forms (and Kg): the parser skips them
inline constexpr uint8_t k_unitSI = 0x02;         // mksa and the SI factorisation use it

struct TUnitRecord {
    const char16_t* m_name;
    uint8_t m_flags;
    uint8_t m_group;
    int8_t m_dim[k_unitDimPositions];
    TDecimal m_factor;  // the size in base units; 0 on display-only records (never read)
    uint32_t m_helpId;
};

inline constexpr int k_unitCount = 165;
inline constexpr int k_unitPrefixCount = 20;
inline constexpr uint8_t k_unitNoPrefix = 0xFF;  // prefix byte -1
inline constexpr uint8_t k_unitEndGroup = 255;

// Indexes the routines name.
inline constexpr int k_unitMetre = 0;
inline constexpr int k_unitSecond = 55;
inline constexpr int k_unitKelvin = 129;
inline constexpr int k_unitRankine = 130;
inline constexpr int k_unitCelsius = 131;
inline constexpr int k_unitFahrenheit = 132;
inline constexpr int k_unitRadian = 147;

// 165 records and the terminator (empty name, group 255).
extern const std::array<TUnitRecord, k_unitCount + 1> k_unitTable;

struct TUnitPrefix {
    char16_t m_letter;
    int8_t m_exponent;
    uint32_t m_helpId;
};
extern const std::array<TUnitPrefix, k_unitPrefixCount> k_unitPrefixes;

// The table as the parser reads it (names and flags up to the empty name).
const TUnitNameEntry* UnitParserTable();

// The record's vector as one word.
TUnitDim UnitRecordDim(int index);
inline int UnitDimPower(TUnitDim d, int position) { return int8_t(uint8_t(d >> (8 * position))); }
inline TUnitDim UnitDimWithPower(TUnitDim d, int position, int power) {
    TUnitDim mask = TUnitDim(0xFF) << (8 * position);
    return (d & ~mask) | (TUnitDim(uint8_t(int8_t(power))) << (8 * position));
}
// Byte-by-byte sums and differences modulo 256.
TUnitDim ObjUnitDimAdd(TUnitDim a, TUnitDim b);
TUnitDim ObjUnitDimSub(TUnitDim a, TUnitDim b);
// The sum of the absolute values of the eight powers.
int ObjUnitDimWeight(TUnitDim d);
