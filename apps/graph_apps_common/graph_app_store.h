// The equation slots of a graphing app instance, kept beside its data block (the block holds
// numbers, words and the numeric view's settings record), and the explicit serializer of the
// block and its chunks: chunk 0 the block, then one chunk per slot text, then the numeric
// view's own values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphing/equation_slot.h"
#include "graphing/num_view.h"
#include "platform/hal_chunked_file.h"

struct TAppInstance;

inline constexpr int k_graphMaxSlots = 20;

// What differs between the graphing apps' blocks.
struct TGraphAppLayout {
    int appIndex = 0;
    std::uint32_t blockSize = 0;  // 408, 456, 376
    int slotCount = 10;           // 10 equations, or 20 for X/Y pairs
    int partsPerEquation = 1;     // 2 for pairs
    // The numeric-view settings record (TNumSettings, up to the end of the block).
    std::uint32_t numOffset = 0;
    // The decimals between the slots and the settings: results or the independent range.
    std::uint32_t cellsOffset = 0;
    int cellCount = 0;
};
static_assert(sizeof(TNumSettings) == 104, "the settings record ends each block");

// The slots of one instance.
struct TGraphAppSide {
    TEquationSlot slots[k_graphMaxSlots];
};

// Makes the layout known by its app index (for the release routine).
void GraphAppRegisterLayout(const TGraphAppLayout* layout);
// The side state of an instance whose data block is loaded (created empty on first use).
TGraphAppSide& GraphAppSide(TAppInstance* app);
// Forgets the side state and frees the own values (the descriptor's release routine).
void GraphAppReleaseSide(TAppInstance* app);
// The numeric view's settings record in the instance's block (null without one).
TNumSettings* GraphAppNumSettings(TAppInstance* app);

// The checked mask (bit i = equation i) of an instance's block, and its writer (marks the
// data changed).
std::uint32_t GraphAppCheckedMask(TAppInstance* app);
void GraphAppSetCheckedMask(TAppInstance* app, std::uint32_t mask);
// The symbolic data of an instance: its mask copy and its slots.
TSymbolicData GraphAppSymbolic(TAppInstance* app, const TGraphAppLayout& layout);

// The block's default image: the head's defaults, the layout's cells from their texts (null:
// zero) and the numeric view's default settings with three visible columns.
void GraphAppFillDefaults(const TGraphAppLayout& layout, const char* const* cellTexts,
                          std::uint8_t* out);

// Load and save of the app file, in the descriptor's shapes.
// Chunk 0 of a graphing app's file passes every check of what it holds: the window's cells
// finite, the layout's cells valid decimals, and a sound numeric-view settings image.
bool GraphAppBlockImageOk(const TGraphAppLayout& layout, const std::uint8_t* in,
                          std::uint32_t count);
bool GraphAppLoadChunk(const TGraphAppLayout& layout, int index, THalBytes& bytes,
                       std::uint32_t count, TAppInstance* app);
int GraphAppSaveChunk(const TGraphAppLayout& layout, int index, TAppInstance* app,
                      THalChunk& chunk);

// A slot text's chunk (zero-terminated UTF-16, little-endian; empty for no text) and back (the
// text up to its terminator or the chunk's end).
std::vector<std::uint8_t> GraphTextChunk(const char16_t* text);
std::u16string GraphChunkText(const THalBytes& bytes, std::uint32_t count);
// Hands bytes to the app file's writer as an owned chunk (the save routine's answer).
int GraphPutChunk(THalChunk& chunk, const std::vector<std::uint8_t>& bytes);

// The block image as the file holds it: every cell and word written field by field in
// little-endian order and the own-values pointer as zero; and back (false: wrong length; the
// own values are left empty).
void GraphAppEncodeBlock(const TGraphAppLayout& layout, const std::uint8_t* block,
                         std::uint8_t* out);
bool GraphAppDecodeBlock(const TGraphAppLayout& layout, const std::uint8_t* in, std::uint32_t count,
                         std::uint8_t* block);
