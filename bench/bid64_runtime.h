// Options the side-by-side benchmark reads at run time, as the Home screen
// passes them. They come from another translation unit, built without
// interprocedural optimisation and read through volatiles, so that the
// library's entry points cannot be specialised to the benchmark's constants.
#pragma once

#include <cstdint>

namespace bid64bench {

// The angle mode asked for, as a setting read at run time.
int AngleMode(int requested);
// The Home screen's number format words in standard mode (12 digits).
void HomeFormatOptions(uint32_t& chars, uint32_t& layout, uint32_t& flags);
// The decimal point and grouping character the entry line parses with.
void ParseOptions(char& point, char& grouping);

}  // namespace bid64bench
