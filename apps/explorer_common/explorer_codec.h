// The explorers' data blocks described field by field, little-endian: one table per app
// gives each field's offset, kind and range, and one decoder and encoder serve all three.
// A stored value outside what the keys produce comes back limited to it.
#pragma once

#include <cstdint>
#include <cstring>

#include "apps/explorer_common/explorer_common.h"

enum class TExpFieldKind {
    clamped,   // a 32-bit number limited to lo ... hi
    ranged,    // a 32-bit number in lo ... hi, else the default
    boolean,   // a 32-bit word read as 0 or 1
    testWord,  // the test-state word; the unused stage 2 reads as exploring
    byteFlag,  // one byte read as 0 or 1
};

template <class TData>
struct TExpField {
    TExpFieldKind kind;
    int offset;
    std::int32_t TData::*number = nullptr;
    std::uint8_t TData::*flag = nullptr;
    std::uint32_t TData::*test = nullptr;
    std::int32_t lo = 0, hi = 0;
};

template <class TData>
constexpr TExpField<TData> ExpClampedField(int offset, std::int32_t TData::*number, std::int32_t lo,
                                           std::int32_t hi) {
    return {TExpFieldKind::clamped, offset, number, nullptr, nullptr, lo, hi};
}
template <class TData>
constexpr TExpField<TData> ExpRangedField(int offset, std::int32_t TData::*number, std::int32_t lo,
                                          std::int32_t hi) {
    return {TExpFieldKind::ranged, offset, number, nullptr, nullptr, lo, hi};
}
template <class TData>
constexpr TExpField<TData> ExpBooleanField(int offset, std::int32_t TData::*number) {
    return {TExpFieldKind::boolean, offset, number, nullptr, nullptr, 0, 1};
}
template <class TData>
constexpr TExpField<TData> ExpTestField(int offset, std::uint32_t TData::*test) {
    return {TExpFieldKind::testWord, offset, nullptr, nullptr, test, 0, 0};
}
template <class TData>
constexpr TExpField<TData> ExpFlagField(int offset, std::uint8_t TData::*flag) {
    return {TExpFieldKind::byteFlag, offset, nullptr, flag, nullptr, 0, 1};
}

// The fields read from `block` over the defaults.
template <class TData, std::size_t N>
TData ExpDecodeFields(const std::uint8_t* block, const TExpField<TData> (&fields)[N]) {
    TData d;
    for (const TExpField<TData>& f : fields) {
        switch (f.kind) {
            case TExpFieldKind::clamped:
                d.*f.number = ExpClamp(ExpGetI32(block, f.offset), f.lo, f.hi);
                break;
            case TExpFieldKind::ranged: {
                std::int32_t v = ExpGetI32(block, f.offset);
                if (v >= f.lo && v <= f.hi) d.*f.number = v;
                break;
            }
            case TExpFieldKind::boolean:
                d.*f.number = ExpGetI32(block, f.offset) == 0 ? 0 : 1;
                break;
            case TExpFieldKind::testWord: {
                std::uint32_t t = static_cast<std::uint32_t>(ExpGetI32(block, f.offset));
                if ((t & k_expStageMask) == 2) t &= ~k_expStageMask;
                d.*f.test = t;
                break;
            }
            case TExpFieldKind::byteFlag:
                d.*f.flag = block[f.offset] ? 1 : 0;
                break;
        }
    }
    return d;
}

// The `size`-byte block of `d`: every field at its offset, the padding 0.
template <class TData, std::size_t N>
void ExpEncodeFields(const TData& d, std::uint8_t* block, std::uint32_t size,
                     const TExpField<TData> (&fields)[N]) {
    std::memset(block, 0, size);
    for (const TExpField<TData>& f : fields) {
        if (f.number)
            ExpPutI32(block, f.offset, d.*f.number);
        else if (f.test)
            ExpPutI32(block, f.offset, static_cast<std::int32_t>(d.*f.test));
        else
            block[f.offset] = d.*f.flag;
    }
}
