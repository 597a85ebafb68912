// The Numeric view of Statistics 2Var (the data editor on the C columns) and the entry of
// its Symbolic view.
#include "apps/stat2var/stat2var_views.h"

#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_symbolic.h"
#include "apps/stat2var/stat2var_table.h"
#include "apps/stat_common/stat_numeric_view.h"
#include "system/sys_apps.h"

namespace {

void Changed() { Stat2VarDataChanged(SysCurrentApp()); }

}  // namespace

void Stat2VarEnterSymbolic(const TViewRecord*) {
    Stat2VarDataChanged(SysCurrentApp());
    Stat2VarOpenSymbolic();
}

void Stat2VarLeaveSymbolic(const TViewRecord*) { Stat2VarCloseSymbolic(); }

void Stat2VarEnterNumeric(const TViewRecord*) {
    TAppInstance* app = SysCurrentApp();
    Stat2VarDataChanged(app);
    TStatEditorData data;
    data.letter = u'C';
    data.columns = Stat2VarColumns(app);
    data.changed = Changed;
    data.key5Label = 375;
    data.key5Action = Stat2VarOpenStats;
    StatEnterNumeric(data, 23);
}

void Stat2VarLeaveNumeric(const TViewRecord*) {
    Stat2VarCloseStats();
    StatLeaveNumeric();
}
