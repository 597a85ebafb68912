// The packed grey pixel format shared by every bitmap: three pixels a byte,
// greys 0..7, the third pixel of a byte keeping only its two high bits.
#pragma once

#include <cstdint>

// Widest buffer the pixel position table can address, and the tallest one we
// accept (keeps height x bytes per row far below the int range).
inline constexpr int k_maxBitmapWidth = 256;
inline constexpr int k_maxBitmapHeight = 32767;

struct TPixelPos {
    uint8_t byteIndex;  // x / 3
    int8_t shift;       // 5, 2 or -1 for positions 0, 1, 2
};

// One entry per x in 0..255; all pixel addressing goes through it.
extern const TPixelPos k_pixelPos[k_maxBitmapWidth];

// The four uniform recolour words (every pixel to grey 0, 2, 4 or 7).
extern const uint32_t k_uniformRecolour[4];

inline int BytesPerRow(int width) { return (width + 2) / 3; }

// The byte that holds grey g in all three positions.
inline uint8_t ReplicatedByte(int g) {
    return static_cast<uint8_t>((g << 5) | (g << 2) | (g >> 1));
}

// The grey written back for a display level 0..3.
inline int LevelGrey(int level) { return level == 3 ? 7 : level * 2; }

inline uint8_t PixelMask(int x) {
    int s = k_pixelPos[x].shift;
    return static_cast<uint8_t>((7 << (s + 8)) >> 8);
}

inline void PutGrey(uint8_t* row, int x, int g) {
    const TPixelPos& p = k_pixelPos[x];
    uint8_t mask = static_cast<uint8_t>((7 << (p.shift + 8)) >> 8);
    uint8_t bits = static_cast<uint8_t>(((g & 7) << (p.shift + 8)) >> 8);
    row[p.byteIndex] = static_cast<uint8_t>((row[p.byteIndex] & ~mask) | bits);
}

inline int TakeGrey(const uint8_t* row, int x) {
    const TPixelPos& p = k_pixelPos[x];
    uint8_t b = row[p.byteIndex];
    return p.shift < 0 ? (b & 3) << 1 : (b >> p.shift) & 7;
}

// Replaces pixel x of the row by the pixel of the same position in `byte`.
inline void MergeByte(uint8_t* row, int x, uint8_t byte) {
    const TPixelPos& p = k_pixelPos[x];
    uint8_t mask = PixelMask(x);
    row[p.byteIndex] = static_cast<uint8_t>((row[p.byteIndex] & ~mask) | (byte & mask));
}

// Recolours pixel x through a recolour word (byte L for a pixel of level L).
inline void RecolourPixel(uint8_t* row, int x, uint32_t word) {
    int level = TakeGrey(row, x) >> 1;
    MergeByte(row, x, static_cast<uint8_t>(word >> (8 * level)));
}

// Writes greys x0..x1 of a row: partial first byte, whole bytes, partial last.
void FillSpan(uint8_t* row, int x0, int x1, int g);
