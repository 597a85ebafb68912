// The equation slots and own table values of a graphing app instance, kept beside its data
// block (the block holds only numbers and words), and the explicit serializer of the block
// and its chunks: chunk 0 the block, then one chunk per slot text, then the own values.
#pragma once

#include <cstdint>
#include <vector>

#include "graphing/equation_slot.h"
#include "platform/hal_chunked_file.h"

struct TAppInstance;

inline constexpr int k_graphMaxSlots = 20;

// What differs between the graphing apps' blocks.
struct TGraphAppLayout {
    int appIndex = 0;
    std::uint32_t blockSize = 0;       // 408, 456, 376
    int slotCount = 10;                // 10 equations, or 20 for X/Y pairs
    int partsPerEquation = 1;          // 2 for pairs
    std::uint32_t numOffset = 0;       // the numeric-view settings record
    std::uint32_t ownCountOffset = 0;  // the own-values count word (8-byte units)
    std::uint32_t ownPointerOffset = 0;
    // Byte ranges that hold decimals (first offset, count of 16-byte cells), after the head.
    struct TCells {
        std::uint32_t offset;
        int count;
    } cells[3] = {};
    // Byte offsets of 32-bit words after the head (zero-terminated list).
    std::uint32_t words[4] = {};
};

// The slots and own values of one instance.
struct TGraphAppSide {
    TEquationSlot slots[k_graphMaxSlots];
    std::vector<std::uint8_t> ownValues;  // 8 bytes per value, as the file holds them
};

// The side state of an instance whose data block is loaded (created empty on first use).
TGraphAppSide& GraphAppSide(TAppInstance* app);
// Forgets the side state (the descriptor's release routine).
void GraphAppReleaseSide(TAppInstance* app);

// The checked mask (bit i = equation i) of an instance's block, and its writer (marks the
// data changed).
std::uint32_t GraphAppCheckedMask(TAppInstance* app);
void GraphAppSetCheckedMask(TAppInstance* app, std::uint32_t mask);
// The symbolic data of an instance: its mask copy and its slots.
TSymbolicData GraphAppSymbolic(TAppInstance* app, const TGraphAppLayout& layout);

// The block's default image (the head's defaults, then `cells` at their offsets given as
// texts, the numeric settings 0, 0.1, 4).
void GraphAppFillDefaults(const TGraphAppLayout& layout, const char* const* extraCells,
                          int extraCount, std::uint32_t extraOffset, std::uint8_t* out);

// Load and save of the app file, in the descriptor's shapes.
bool GraphAppLoadChunk(const TGraphAppLayout& layout, int index, THalBytes& bytes,
                       std::uint32_t count, TAppInstance* app);
int GraphAppSaveChunk(const TGraphAppLayout& layout, int index, TAppInstance* app,
                      THalChunk& chunk);

// The block image as the file holds it: every cell and word written field by field in
// little-endian order and the pointer field zero; and back (false: wrong length).
void GraphAppEncodeBlock(const TGraphAppLayout& layout, const std::uint8_t* block,
                         std::uint8_t* out);
bool GraphAppDecodeBlock(const TGraphAppLayout& layout, const std::uint8_t* in, std::uint32_t count,
                         std::uint8_t* block);
