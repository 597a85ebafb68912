// The Sequence app's Numeric view: the checked sequences tabulated over N (whole numbers from
// 1), each cell a term as the app functions give it.
#pragma once

#include "system/sys_views.h"

void SeqEnterNumeric(const TViewRecord* view);
void SeqLeaveNumeric(const TViewRecord* next);
