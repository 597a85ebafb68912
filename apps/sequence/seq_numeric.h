// The Sequence app's Numeric view: the checked sequences tabulated over N (whole numbers from
// 1, or the own values in BuildYourOwn mode), each cell a term as the app functions give it;
// the table's settings are the block's record, so NumStart, NumType and NumIndep act on it.
#pragma once

#include "system/sys_views.h"

void SeqEnterNumeric(const TViewRecord* view);
