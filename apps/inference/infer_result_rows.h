// The rows of the Inference results table: which result items show, their labels and the
// text of their cells, from the data block and its method, type and alternative.
#pragma once

#include <cstdint>
#include <string>

#include "decimal/dec_types.h"

struct TInferResultItem;

inline constexpr int k_inferMaxRows = 9;

struct TInferRows {
    int count = 0;
    const TInferResultItem* items[k_inferMaxRows] = {};
};

TInferRows InferResultRows(const std::uint8_t* block);
// The value of row r (row 0 of a test: Result).
TDecimal InferRowValue(const std::uint8_t* block, int row);
// The label text id of row r, or of its description line.
std::uint32_t InferRowLabelId(const std::uint8_t* block, int row, bool description);
// The cell text of row r fitted to `widthAndFont` (SysFormatNumber's box word); `plain`
// gives row 0's number instead of its verdict or percentage.
std::u16string InferRowText(const std::uint8_t* block, int row, std::uint32_t widthAndFont,
                            bool plain);
