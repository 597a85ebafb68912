// The 29 physical constants of the Math menu's PHYS tab: name text, symbol, value with
// either decimal mark and unit, in three groups (Chemistry, Physics, Quantum).
#pragma once

#include <cstdint>

struct TPhysConstant {
    uint32_t m_nameId;
    char16_t m_symbol[5];
    char16_t m_valueDot[18];
    char16_t m_valueComma[18];
    char16_t m_unit[15];  // empty: the constant has no unit
};

inline constexpr int k_physConstantCount = 29;
inline constexpr int k_physGroupCount = 3;

extern const TPhysConstant k_physConstants[k_physConstantCount];

// The group's first constant and count; its name text.
struct TPhysGroup {
    uint32_t m_nameId;
    int m_first;
    int m_count;
};
extern const TPhysGroup k_physGroups[k_physGroupCount];

// The constant's value with the settings' decimal mark.
const char16_t* PhysConstantValue(const TPhysConstant& c);
