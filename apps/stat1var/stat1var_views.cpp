// The Symbolic and Numeric views of Statistics 1Var.
#include "apps/stat1var/stat1var_views.h"

#include "apps/stat1var/stat1var_data.h"
#include "system/sys_apps.h"

void Stat1VarEnterSymbolic(const TViewRecord*) { Stat1VarDataChanged(SysCurrentApp()); }
void Stat1VarLeaveSymbolic(const TViewRecord*) {}
void Stat1VarEnterNumeric(const TViewRecord*) { Stat1VarDataChanged(SysCurrentApp()); }
void Stat1VarLeaveNumeric(const TViewRecord*) {}
void Stat1VarSaveNumericState(const TViewRecord*, std::vector<std::uint8_t>&) {}
void Stat1VarRestoreNumericState(const TViewRecord*, std::size_t, const std::uint8_t*) {}
