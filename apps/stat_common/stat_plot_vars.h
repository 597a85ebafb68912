// The "Plot" app variables of the statistics apps: range cells and option bits of the data
// block (the cells through the generic real routines, the options through the routines here).
#pragma once

#include <cstdint>

#include "language/cmd_table.h"

// Option variables: the parameter word is the bit's shift | (field width << 8).
TQVObj* StatOptionGet(const TCmdRecord* r, TQVObj** args, int count);
TQVObj* StatOptionSet(const TCmdRecord* r, TQVObj* value, TQVObj** args, int count);

// A record of a cell variable at a byte offset of the block.
TCmdRecord StatCellRecord(const char16_t* name, std::uint32_t offset);
// A record of an option field.
TCmdRecord StatOptionRecord(const char16_t* name, int shift, int width);
