// The Finance app's Numeric view: the form "Time Value of Money" with the five TVM values,
// P/YR, C/YR, the group size and the payment-timing check box; SOLVE solves the value under
// the cursor, AMORT opens the amortization table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "decimal/dec_types.h"

struct TViewRecord;
class Cdialog;

void FinEnterNumeric(const TViewRecord* view);
void FinLeaveNumeric(const TViewRecord* next);
// The view's saved state: the open amortization table's (which reopens the table when
// restored), else the form's field under the cursor.
void FinSaveNumericState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool FinRestoreNumericState(const TViewRecord* view, std::size_t count, const std::uint8_t* data);

// The group size after N changes from oldN to newN (group and P/YR as stored). False when
// the result would not be a whole number of payments (a fractional N that the table could
// never amortize): such an N is refused where it is typed.
bool FinGroupAfterN(const TDecimal& oldN, const TDecimal& newN, const TDecimal& group,
                    const TDecimal& pyr, TDecimal& out);
// A group size the form and the table's setup accept: an integer with 1 <= size <= N.
bool FinGroupAllowed(const TDecimal& size, const TDecimal& n);
// The AMORT checks on the data: 0 when the table may open, else the message's text id.
std::uint32_t FinAmortRefusal(const std::uint8_t* block);

// Shows the data's values in the open form again (after the table's setup changed one).
void FinReloadForm();
// For the tests: the open form (null when closed).
Cdialog* FinForm();
