// Sizes as the catalogs show them: the size text of one object and the memory box, the
// free-memory figure in the title bar of the full-screen catalogs.
#pragma once

#include <cstdint>
#include <string>

#include "editors/program_size_text.h"  // FormatSizeKB, the size text of one object

class Cbitmap;


// The caption-icon routine of the catalogs' title bars: the memory box (34 x 14) at the
// right end, redrawn with the free memory each time the bar is drawn.
std::int32_t CatMemoryBoxIcon(Cbitmap** image, int index, int width);
// The box as last drawn (null before the first draw).
Cbitmap* CatMemoryBox();
