// The Sequence app's variables and commands: U1..U9, U0 (the general term, a term, or a
// definition stored), the Plot and Numeric groups, CHECK and UNCHECK.
#pragma once

#include "system/sys_apps.h"

// The variable groups (Symbolic, Plot, Numeric, Modes) and the command group.
const TAppVarGroup* SeqVarGroups(int& count);
const TAppVarGroup* SeqCommandGroups(int& count);
// The checks of the stores into the Plot and Numeric variables (ticks positive, zoom factors
// above 1, the table's start and step positive integers, its zoom an integer above 1).
void SeqRegisterVarChecks();
