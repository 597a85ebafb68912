// The Numeric view of Statistics 1Var (the data editor on the D columns) and the entry of
// its Symbolic view.
#include "apps/stat1var/stat1var_views.h"

#include "apps/stat1var/stat1var_data.h"
#include "apps/stat1var/stat1var_symbolic.h"
#include "apps/stat1var/stat1var_table.h"
#include "apps/stat_common/stat_numeric_view.h"
#include "system/sys_apps.h"

namespace {

void Changed() { Stat1VarDataChanged(SysCurrentApp()); }

}  // namespace

void Stat1VarEnterSymbolic(const TViewRecord*) {
    Stat1VarDataChanged(SysCurrentApp());
    Stat1VarOpenSymbolic();
}

void Stat1VarLeaveSymbolic(const TViewRecord*) { Stat1VarCloseSymbolic(); }

void Stat1VarEnterNumeric(const TViewRecord*) {
    TAppInstance* app = SysCurrentApp();
    Stat1VarDataChanged(app);
    TStatEditorData data;
    data.letter = u'D';
    data.columns = Stat1VarColumns(app);
    data.changed = Changed;
    data.key5Label = 375;
    data.key5Action = Stat1VarOpenStats;
    StatEnterNumeric(data, 18);
}

void Stat1VarLeaveNumeric(const TViewRecord*) {
    Stat1VarCloseStats();
    StatLeaveNumeric();
}
