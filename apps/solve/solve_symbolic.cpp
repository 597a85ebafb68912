// The Solve app's Symbolic view.
#include "apps/solve/solve_symbolic.h"

#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/graph_apps_common/graph_symbolic_view.h"
#include "apps/solve/solve_block.h"
#include "apps/solve/solve_commands.h"
#include "editors/eq_list.h"
#include "language/obj.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace {

// Supplies the equation list of the Symbolic view with its texts and actions. A row number is used
// directly as a slot index, so row 0 is E1 and row 9 is E0. Edits go to the slot first and then
// through SolveActivate or SolveDeactivate, which keep the check mark and the solve-for variable
// in step.
TAppInstance* App() { return SysCurrentApp(); }

const char16_t* SlotText(CEQList*, int row, int, int) {
    if (!SolveBlock(App(), false)) return u"";
    const char16_t* t = GraphAppSide(App()).slots[row].Text();
    return t ? t : u"";
}

const char16_t* CheckText(CEQList*, int row, int, int) {
    return SolveActive(App()) == row ? u"1" : u"";
}

// A stored equation that is not empty becomes the active one.
bool Store(CEQList*, int row, int, TQVObj* value) {
    if (!SolveBlock(App(), true)) return false;
    if (TQVObj* error = GraphAppSide(App()).slots[row].StoreObject(value)) {
        // A refused equation leaves the active one as it was, and the error object is freed here.
        ObjFreeIfUnused(error);
        return false;
    }
    SolveActivate(App(), row);
    return true;
}

void Clear(CEQList*, int row, int) {
    if (!SolveBlock(App(), true)) return;
    GraphAppSide(App()).slots[row].Clear();
    // Without this the mask would go on pointing at an emptied slot.
    if (SolveActive(App()) == row) SolveDeactivate(App());
}

void Toggle(CEQList*, int row, int) {
    if (SolveActive(App()) == row)
        SolveDeactivate(App());
    else
        SolveActivate(App(), row);
}

bool CheckAllowed(CEQList*, int row, int) {
    return SolveBlock(App(), false) && GraphAppSide(App()).slots[row].Text();
}

const TEqColumn k_label = GraphLabelColumn(u"E?:", 2, 22),
                k_expression = GraphExpressionColumn(26, 190, SlotText, Store, Clear),
                k_check = GraphCheckColumn(220, CheckText);

// Holds pointers to the columns above, so these are objects of the file and not locals.
const TEqListSource k_source = [] {
    TEqListSource s = GraphEqListSource(10, Toggle);
    s.checkAllowed = CheckAllowed;
    s.columns[0] = &k_label;
    s.columns[1] = &k_expression;
    s.columns[2] = &k_check;
    return s;
}();

}  // namespace

void SolveEnterSymbolic(const TViewRecord*) { GraphOpenEqList(&k_source)->Select(0, 1); }
