// The Sequence app's view records: Symbolic, Plot, Numeric, the Setup views, the split
// screens and Autoscale.
#pragma once

#include "system/sys_views.h"

const TViewRecord* SeqViews(int& count);
