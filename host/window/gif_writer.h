// GIF89a files for palette pictures: one image, no extensions, compressed by giflib (opened
// at the first use). Plain C++ (no window system) so that screenshots can be written and
// tested anywhere.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct TGifPicture {
    int width = 0, height = 0;
    std::span<const uint32_t> palette;  // 0x00RRGGBB, 1-256 entries
    std::span<const uint8_t> indices;   // width x height, row by row, each below palette.size()
};

// NoEncoder: giflib could not be opened on this machine.
enum class TGifStatus { Ok, BadSize, BadPalette, BadIndex, NoEncoder, EncoderFailed };

// Appends the whole file (header to trailer) to out; on an error out is left as it was.
TGifStatus GifEncode(const TGifPicture& picture, std::vector<uint8_t>& out);
