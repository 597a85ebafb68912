// The Symbolic and Numeric views of Statistics 2Var.
#include "apps/stat2var/stat2var_views.h"

#include "apps/stat2var/stat2var_data.h"
#include "system/sys_apps.h"

void Stat2VarEnterSymbolic(const TViewRecord*) { Stat2VarDataChanged(SysCurrentApp()); }
void Stat2VarLeaveSymbolic(const TViewRecord*) {}
void Stat2VarEnterNumeric(const TViewRecord*) { Stat2VarDataChanged(SysCurrentApp()); }
void Stat2VarLeaveNumeric(const TViewRecord*) {}
void Stat2VarSaveNumericState(const TViewRecord*, std::vector<std::uint8_t>&) {}
void Stat2VarRestoreNumericState(const TViewRecord*, std::size_t, const std::uint8_t*) {}
