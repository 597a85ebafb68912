// Sizes as the catalogs show them: the size text of one object and the memory box, the
// free-memory figure in the title bar of the full-screen catalogs.
#pragma once

#include <cstdint>
#include <string>

class Cbitmap;

// "0KB" up to 128 bytes, "<1KB" for 129-511, else (bytes + 512) / 1024 and "KB".
std::u16string FormatSizeKB(std::int64_t bytes);

// The caption-icon routine of the catalogs' title bars: the memory box (34 x 14) at the
// right end, redrawn with the free memory each time the bar is drawn.
std::int32_t CatMemoryBoxIcon(Cbitmap** image, int index, int width);
// The box as last drawn (null before the first draw).
Cbitmap* CatMemoryBox();
