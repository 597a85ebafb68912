// The Inference results table's rows.
#include "apps/inference/infer_result_rows.h"

#include "apps/inference/infer_compute.h"
#include "apps/inference/infer_data.h"
#include "decimal/dec_core.h"
#include "decimal/num_value.h"
#include "platform/sys_texts.h"
#include "system/sys_settings_format.h"

namespace {

// Turns the data block into table rows of label and text. InferResultRows filters the items of the
// current descriptor, and the other lookups find their item by running that filter again through
// ItemOf. A row number is therefore a position among the items shown for the block's present
// settings, not an index into the descriptor. Nothing is cached, so after the block changes the
// same number may mean another item.
constexpr std::uint32_t k_textReject = 126, k_textFailToReject = 127;
constexpr int k_numberUnits = 48;

bool TwoSidedTest(const std::uint8_t* block) {
    return !InferIsInterval(block) && InferAltHyp(block) == 2;
}

std::u16string Number(const TDecimal& value, std::uint32_t widthAndFont) {
    char16_t buffer[k_numberUnits] = {};
    SysFormatNumber(value, buffer, k_numberUnits, widthAndFont);
    return buffer;
}

// A row outside the list, such as -1, gives null, which callers turn into NaN, id 0 or empty text.
// The pointer leads into the descriptor's items, not the local list, so it stays usable after the
// return.
const TInferResultItem* ItemOf(const std::uint8_t* block, int row) {
    const TInferRows rows = InferResultRows(block);
    return row >= 0 && row < rows.count ? rows.items[row] : nullptr;
}

}  // namespace

TInferRows InferResultRows(const std::uint8_t* block) {
    TInferRows rows;
    const TInferResultDesc& desc = InferCurrentDesc(block);
    const bool oneSidedTest = !InferIsInterval(block) && InferAltHyp(block) != 2;
    for (int k = 0; k < desc.count && rows.count < k_inferMaxRows; ++k) {
        const TInferResultItem& item = desc.items[k];
        if (item.labelId == 0) continue;
        // A one-sided test has a single critical value, so the upper row is dropped and later rows
        // move up by one.
        if (oneSidedTest && item.kind == k_infRowUpper) continue;
        rows.items[rows.count++] = &item;
    }
    return rows;
}

TDecimal InferRowValue(const std::uint8_t* block, int row) {
    const TInferResultItem* item = ItemOf(block, row);
    if (!item) return num::k_nan;
    if (row == 0 && !InferIsInterval(block)) return InferCellValue(block, k_infResult);
    return InferCellValue(block, item->cell);
}

std::uint32_t InferRowLabelId(const std::uint8_t* block, int row, bool description) {
    const TInferResultItem* item = ItemOf(block, row);
    if (!item) return 0;
    const std::uint32_t add = description ? 1 : 0;
    // A description's id is one above its label's. With labelId 100, row 0 uses 98 and 99, a lower
    // bound shown beside an upper one uses 102 and 103, and other rows use 100 and 101.
    if (row == 0) return item->labelId - 2 + add;
    if (item->kind == k_infRowLower && (InferIsInterval(block) || TwoSidedTest(block)))
        return item->labelId + 2 + add;
    return item->labelId + add;
}

std::u16string InferRowText(const std::uint8_t* block, int row, std::uint32_t widthAndFont,
                            bool plain) {
    const TInferResultItem* item = ItemOf(block, row);
    if (!item) return u"";
    const TDecimal value = InferRowValue(block, row);
    if (row == 0 && !plain) {
        if (InferIsInterval(block)) {
            // The value is a fraction: 0.99 is shown as 99%.
            TDecimal percent = num::Mul(value, num::FromInt(100));
            DecNormalize(1, percent);
            return Number(percent, 255) + u"%";
        }
        const std::uint32_t verdict = num::IsZero(value) ? k_textReject : k_textFailToReject;
        return std::u16string(SysGetString(verdict)) +
               Number(InferCellValue(block, k_infAlpha), 255);
    }
    // The limits lie on both sides of the centre. Abs keeps a negative score from showing two
    // signs: -1.96 becomes ±1.96.
    if (item->kind == k_infRowCritScore && (InferIsInterval(block) || TwoSidedTest(block)))
        return u"\u00B1" + Number(num::Abs(value), widthAndFont);
    return Number(value, widthAndFont);
}
