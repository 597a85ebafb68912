// The Sequence app's Symbolic view: a three-line equation list per sequence (U(1), U(2) and
// U(N)) with its check mark and a mark of the order the analysis found.
#pragma once

#include "system/sys_views.h"

TViewRecord SeqSymbolicViewRecord();
// The mark beside a sequence: "_" for order 0, "=" for order 1, "≡" for order 2 (also for a
// sequence without a valid general term): three short rows, the bottom one always.
const char16_t* SeqOrderMark(int order);
