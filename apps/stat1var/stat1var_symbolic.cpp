// The Statistics 1Var equation list (filled in below).
#include "apps/stat1var/stat1var_symbolic.h"

void Stat1VarOpenSymbolic() {}
void Stat1VarCloseSymbolic() {}
