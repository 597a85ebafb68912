// The Inference app's Symbolic form (method, type, alternative hypothesis) and its Numeric
// forms (one per method and type: the sample statistics with their checks, IMPRT and CALC).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "decimal/dec_types.h"

struct TViewRecord;
class Cdialog;
struct TFormTemplate;

void InferEnterSymbolic(const TViewRecord* view);
void InferEnterNumeric(const TViewRecord* view);
void InferLeaveForm(const TViewRecord* next);
// The Symbolic view's saved state: the form's page with the field that has the focus; the
// restore brings the focus back (the choices always show the data as it stands).
void InferSaveSymbolicState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool InferRestoreSymbolicState(const TViewRecord* view, std::size_t count,
                               const std::uint8_t* data);
// The Numeric view's saved state: which field has the focus and whether the results table or
// the import form is open over it; the restore reopens them.
void InferSaveNumericState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool InferRestoreNumericState(const TViewRecord* view, std::size_t count, const std::uint8_t* data);

// The Numeric form's template of a method and type.
const TFormTemplate* InferNumericTemplate(bool interval, int type);
// The open form of either view (null when none is open).
Cdialog* InferOpenForm();
// Reloads the open Numeric form's fields from the data block.
void InferReloadNumericForm();

// The checks of the Numeric fields: the message text of a refused value, 0 when accepted.
enum : int { k_infCheckNone = 0, k_infCheckP, k_infCheckN, k_infCheckS, k_infCheckA };
std::uint32_t InferCheckValue(int check, const TDecimal& value);

// CALC: computes when the results are not valid (a refusal shows its message) and opens the
// results table.
void InferCalc();
// Computes when the results-valid bit is clear and sets it on success; an error shows its
// message (text 587 + status). True when the results are valid afterwards.
bool InferEnsureResults();
