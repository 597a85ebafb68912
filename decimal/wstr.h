// UTF-16 string helpers used across the calculator: zero-terminated char16_t
// strings in caller-owned buffers, integer-to-text writers, and small
// 32-bit-word memory helpers.
#pragma once

#include <cstddef>
#include <cstdint>

// Room, in units, for the longest text of each integer writer including the
// sign and the terminator: a 32-bit value in base 2, a 64-bit value in base 10.
inline constexpr std::size_t k_WStrUIntMaxUnits = 34;
inline constexpr std::size_t k_WStrInt64MaxUnits = 21;

// Pointer to the terminating 0 of s.
char16_t* WStrEnd(char16_t* s);
const char16_t* WStrEnd(const char16_t* s);

// Units before the terminator; 0 for a null string.
std::size_t WStrLen(const char16_t* s);

// Copies at most n - 1 units of src (stopping at its terminator) into dst and
// always terminates; a null src leaves an empty string. n counts the whole
// destination buffer, terminator included; n == 0 writes nothing.
char16_t* WStrCopyN(char16_t* dst, const char16_t* src, std::size_t n);

// Appends src so that dst stays within n - 1 units, then terminates. A null
// src, or a dst already holding n - 1 units or more, leaves dst untouched.
char16_t* WStrAppendN(char16_t* dst, const char16_t* src, std::size_t n);

// Integer writers. Each digit d is written as '0' + d, so bases above 10 give
// the characters after '9' (10 -> ':', 15 -> '?'). `room` is the number of
// units available at `out`, terminator included. When the text does not fit
// (or base < 2) nothing but a terminator is written (if room >= 1) and the
// result is null, so that a short buffer is never overrun.
//
// WStrFromUInt / WStrFromInt return a pointer to the written terminator, so a
// caller can go on writing there.
char16_t* WStrFromUInt(std::uint32_t value, char16_t* out, std::size_t room, unsigned base);
char16_t* WStrFromInt(std::int32_t value, char16_t* out, std::size_t room, unsigned base);

// Decimal text of value ('-' for negatives, "0" for zero); returns out, the
// start of the buffer. INT64_MIN is written exactly.
char16_t* WStrFromInt64(std::int64_t value, char16_t* out, std::size_t room);

// Fixed-array forms: the array size is the room, so the longest text always fits.
template <std::size_t N>
char16_t* WStrFromUInt(std::uint32_t value, char16_t (&out)[N], unsigned base) {
    return WStrFromUInt(value, out, N, base);
}
template <std::size_t N>
char16_t* WStrFromInt(std::int32_t value, char16_t (&out)[N], unsigned base) {
    return WStrFromInt(value, out, N, base);
}
template <std::size_t N>
char16_t* WStrFromInt64(std::int64_t value, char16_t (&out)[N]) {
    static_assert(N >= k_WStrInt64MaxUnits, "buffer too small for a 64-bit decimal");
    return WStrFromInt64(value, out, N);
}

// Stores value into bytes / 4 consecutive 32-bit words (nothing below 4 bytes).
// The buffer need not be aligned.
void NumFillDwords(void* buffer, std::uint32_t value, std::size_t bytes);

// Clears bytes / 4 consecutive 32-bit words.
void NumZeroDwords(void* buffer, std::size_t bytes);

// Reallocation with defined size-0 behaviour: (null, 0) -> null; (null, n) ->
// new block; (block, 0) -> block freed, null; (block, n) -> block resized.
// Allocation failure gives null (the old block then stays valid).
void* NumRealloc(void* block, std::size_t size);
