// What input forms need of the current app to bind fields to its data: its
// data block, its default values and the "app changed" mark. The app table
// registers these at start-up; until then no form is bound.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decimal/dec_types.h"

struct TFormAppData {
    // The current app's data block and its size in bytes (null: no app).
    std::uint8_t* (*dataBlock)(std::size_t* bytes) = nullptr;
    // The app's default values laid out like its data block.
    const std::uint8_t* (*defaults)(std::size_t* bytes) = nullptr;
    // Marks the app changed (flag bits 1 and 2, or 1 only).
    void (*markChanged)(std::uint32_t flags) = nullptr;
};
void SysSetFormAppData(const TFormAppData& links);
const TFormAppData& SysFormAppData();

// One bound edit field: the byte offset of its 16-byte value in the data
// block, the routine that judges a new value (null: any) and the message
// shown when it refuses.
struct TFormBinding {
    std::uint32_t slot = 0;
    bool (*check)(const TDecimal& value) = nullptr;
    std::uint32_t messageId = 0;
};
