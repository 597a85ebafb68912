// The Inference app's result descriptors (one per method and type: the rows of the results
// table and the cells the routine's outputs go to) and InferCompute, which runs the chosen
// test or interval on the data block and stores its outputs.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

// Row kinds of a result item.
enum : std::uint8_t {
    k_infRowPlain = 0,
    k_infRowCritScore = 1,
    k_infRowLower = 2,
    k_infRowUpper = 4,
};

struct TInferResultItem {
    std::uint32_t labelId;  // 0: never shown
    std::uint8_t cell;
    std::uint8_t kind;
};

struct TInferResultDesc {
    std::uint8_t count;
    const TInferResultItem* items;
    TDecStatus (*compute)(const std::uint8_t* block, TDecimal* result);
};

// The descriptor of a method (false: test, true: interval) and type 0-5.
const TInferResultDesc& InferResultDesc(bool interval, int type);
// The descriptor of the block's method and type.
const TInferResultDesc& InferCurrentDesc(const std::uint8_t* block);

// Runs the block's test or interval. Status 0 or 1: the outputs are stored (a test's verdict
// in Result) and the status returned; any other status: nothing is stored. The results-valid
// bit is left alone.
TDecStatus InferCompute(std::uint8_t* block);
