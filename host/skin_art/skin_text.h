// The .skin text of a layout and the key table: the file the desktop window reads.
#pragma once

#include <string>

struct TSkinArtLayout;

// Plain 8-bit text; it never carries a "+" (the reader takes either sign as a minus).
std::string SkinArtText(const TSkinArtLayout& layout);
