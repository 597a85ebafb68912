// The Solve app's Symbolic view: ten equations E1..E9, E0, of which one at most is checked
// (its leave is the graphing apps' GraphLeaveSymbolicView).
#pragma once

#include "system/sys_views.h"

void SolveEnterSymbolic(const TViewRecord* view);
