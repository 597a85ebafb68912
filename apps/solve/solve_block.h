// The Solve app's data block: 360 bytes, the graphing head (the checked mask holds at most the
// one active equation), the solve-for variable's name (65 units and a terminator at byte 220),
// and the Numeric view's selected field (352) and page (353). The ten equation slots live
// beside the block with the other graphing apps' slots.
#pragma once

#include <cstdint>
#include <string>

#include "apps/graph_apps_common/graph_app_store.h"

struct TAppInstance;

inline constexpr int k_solveAppIndex = 1;
inline constexpr std::uint32_t k_solveBlockBytes = 360;
inline constexpr std::uint32_t k_solveNameAt = 220;
inline constexpr int k_solveNameUnits = 65;  // the terminator follows
inline constexpr std::uint32_t k_solveFieldAt = 352;
inline constexpr std::uint32_t k_solvePageAt = 353;
inline constexpr int k_solveFieldsPerPage = 10;  // the Numeric view's fields on a page

const TGraphAppLayout& SolveLayout();
const std::uint8_t* SolveDefaults();

// The Solve instance's block, or null; write marks the data changed.
std::uint8_t* SolveBlock(TAppInstance* app, bool write);

// The solve-for name: always terminated within its room.
std::u16string SolveVarName(const std::uint8_t* block);
// False (nothing changes) for a name longer than the room.
bool SolveSetVarName(std::uint8_t* block, const std::u16string& name);

// The active equation (0..9), -1 when none.
int SolveActive(TAppInstance* app);

// Chunk 0 in and out: the head through the graphing apps' serializer, the name and the two
// bytes as they are; a block whose checked mask, field or name the app could not have set is
// refused.
bool SolveLoadChunk(int index, THalBytes& bytes, std::uint32_t count, TAppInstance* app);
int SolveSaveChunk(int index, TAppInstance* app, THalChunk& chunk);
