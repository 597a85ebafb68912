// The Statistics 2Var equation list (filled in below).
#include "apps/stat2var/stat2var_symbolic.h"

void Stat2VarOpenSymbolic() {}
void Stat2VarCloseSymbolic() {}
