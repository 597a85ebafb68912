// The Sequence app's variables and commands: U1..U9, U0 (the general term, a term, or a
// definition stored), the Plot and Numeric groups, CHECK and UNCHECK.
#pragma once

#include "system/sys_apps.h"

// The variable groups (Symbolic, Plot, Numeric, Modes) and the command group.
const TAppVarGroup* SeqVarGroups(int& count);
const TAppVarGroup* SeqCommandGroups(int& count);

// The owner a pooled record carries, else the current app.
TAppInstance* SeqOwner(const TCmdRecord* record);
