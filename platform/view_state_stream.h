// TSerialStream: one walk over a window's fields serves three passes, measure
// (count the bytes), write and read. A field that does not fit breaks the
// stream (count 0, cursor null) and every later field of it does nothing, so
// a short or corrupt saved state is read up to the break and no further.
// The same stream carries 2-bit pixel runs for save-unders and plot views.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class TSerialMode : std::uint8_t { k_read = 0, k_measure = 1, k_write = 2 };

struct TSerialStream {
    std::uint8_t* m_cursor = nullptr;  // null once broken (and while measuring)
    TSerialMode m_mode = TSerialMode::k_measure;
    // Read and write: bytes (pixel runs: pixels) still available.
    // Measure: bytes (pixels) counted so far.
    std::size_t m_count = 0;

    static TSerialStream Measure() { return {nullptr, TSerialMode::k_measure, 0}; }
    static TSerialStream Writer(std::uint8_t* buffer, std::size_t size) {
        return {buffer, TSerialMode::k_write, size};
    }
    // Reading never writes through the cursor.
    static TSerialStream Reader(const std::uint8_t* data, std::size_t size) {
        return {const_cast<std::uint8_t*>(data), TSerialMode::k_read, size};
    }

    bool IsReading() const { return m_mode == TSerialMode::k_read; }
    bool IsMeasuring() const { return m_mode == TSerialMode::k_measure; }
    bool IsBroken() const { return !IsMeasuring() && m_cursor == nullptr; }
    void Break() {
        m_cursor = nullptr;
        m_count = 0;
    }
};

// n raw bytes between the stream and `address`.
void ArchBytes(TSerialStream& s, std::size_t n, void* address);
// Fixed-width little-endian words.
void ArchU32(TSerialStream& s, std::uint32_t& value);
void ArchI32(TSerialStream& s, std::int32_t& value);
void ArchU8(TSerialStream& s, std::uint8_t& value);

// A 32-bit length in units counting the terminator (0 for no text), then the
// units. Reading replaces the text (cut at its first zero unit); a text that
// the stream cannot deliver whole, or any text read after a break, is empty.
void ArchString(TSerialStream& s, std::u16string& text);

// One byte: 1 when the masked bits are set; reading sets or clears them.
void ArchFlagBit(TSerialStream& s, std::uint32_t& flags, std::uint32_t mask);

// The flag bits of a window named by a zero-terminated mask list, packed into
// one 32-bit word by the window's own getter; reading hands the word to its
// setter. The toolkit supplies the two routines (the system core sits below
// the windows).
struct TWindowFlagAccess {
    std::uint32_t (*getBits)(void* window, const std::uint32_t* masks);
    void (*setBits)(void* window, const std::uint32_t* masks, std::uint32_t bits);
};
void ArchWindowFlags(TSerialStream& s, const TWindowFlagAccess& access, void* window,
                     const std::uint32_t* masks);

// The 10-byte header that opens a window's state: width, height, version.
inline constexpr std::uint16_t k_serialVersion = 17;
struct TSerialHeader {
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::uint16_t m_version = 0;
};
TSerialHeader ArchInitHeader(int width, int height);
// Transfers the header; a read that breaks leaves version 0.
void ArchHeader(TSerialStream& s, TSerialHeader& header);

// A body routine walks a window's fields through the stream.
using TSerialBody = void (*)(TSerialStream& s, void* window);

// The header of a window of this size, then the body only when the header's
// version is 17: a state of another version (or a broken header) leaves the
// window as it is. Another width or height does not stop the body.
void ArchWithHeader(TSerialStream& s, int width, int height, TSerialBody body, void* window);

// A measure pass, a buffer of the measured size and a write pass. False (and
// `out` empty) when the write pass did not fill the measured size exactly.
bool ArchSaveState(void* window, std::vector<std::uint8_t>& out, TSerialBody body);
// A read pass over saved bytes (none for null `data`). True when the pass read them exactly:
// the stream did not break and no byte is left over.
bool ArchRestoreState(void* window, std::size_t size, const std::uint8_t* data, TSerialBody body);

// ---- Pixel runs: a big-endian 16-bit pixel count, then two bits a pixel,
// aligned to the end (pixel k of n in bits 2 x ((n - 1 - k) mod 4) of its
// byte). Grey g (0-7) is stored as g >> 1 and read back as (v x 19) >> 3.

inline constexpr std::size_t k_maxPixelRun = 0xFFFF;

// After a measure pass over pixels: allocates the run for the counted pixels,
// writes its count and turns the stream into a writer over it. False, with
// no buffer, for a count of 0 or one above k_maxPixelRun.
bool ArchBitWriter(TSerialStream& s, std::vector<std::uint8_t>& out);
// A reader over a run; an empty, short or inconsistent run gives a broken
// stream that reads nothing.
void ArchBitReader(TSerialStream& s, const std::uint8_t* run, std::size_t size);

// The pixels of a bitmap, supplied by the toolkit.
struct TPixelAccess {
    int (*getPixel)(void* bitmap, int x, int y);  // grey 0-7
    void (*setPixel)(void* bitmap, int x, int y, int grey);
};
// The pixels of the inclusive rectangle, row by row, left to right. Reading
// sets them when `apply` is true and skips them otherwise.
void ArchBitmapRegion(TSerialStream& s, const TPixelAccess& access, void* bitmap, int x0, int y0,
                      int x1, int y1, bool apply);
// Moves past n pixels (reading or writing; measuring counts them).
void ArchSkipPixels(TSerialStream& s, std::size_t n);
