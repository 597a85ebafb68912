// Four-grey PNG files of the screen: written with stored deflate blocks (no
// compression library) and read back when they were written that way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `levels` holds width x height display levels 0..3 (0 the background), row
// by row; the PNG shows level 0 white and level 3 black.
bool WriteLevelsPng(const std::string& path, const std::vector<uint8_t>& levels, int width, int height);
// Reads a 2-bit greyscale PNG written by WriteLevelsPng; false on any other file.
bool ReadLevelsPng(const std::string& path, std::vector<uint8_t>& levels, int& width, int& height);
