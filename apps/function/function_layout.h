// The Function app's data block: 408 bytes, the graphing head, ten equation slots, the results
// and the numeric-view settings.
#pragma once

#include <cstdint>

#include "apps/graph_apps_common/graph_app_store.h"

inline constexpr int k_functionAppIndex = 0;
inline constexpr std::uint32_t k_fnSignedArea = 224;
inline constexpr std::uint32_t k_fnExtremum = 240;
inline constexpr std::uint32_t k_fnIsect = 256;
inline constexpr std::uint32_t k_fnRoot = 272;
inline constexpr std::uint32_t k_fnSlope = 288;
inline constexpr std::uint32_t k_fnNumSettings = 304;

const TGraphAppLayout& FunctionLayout();
// Stores a result into the current Function instance's cell (marked changed).
void FunctionStoreResult(std::uint32_t offset, const TDecimal& value);
