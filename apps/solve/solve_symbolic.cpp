// The Solve app's Symbolic view.
#include "apps/solve/solve_symbolic.h"

#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/solve/solve_block.h"
#include "apps/solve/solve_commands.h"
#include "editors/eq_list.h"
#include "language/obj.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace {

CEQList* s_list = nullptr;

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
        ObjFreeIfUnused(error);
        return false;
    }
    SolveActivate(App(), row);
    return true;
}

void Clear(CEQList*, int row, int) {
    if (!SolveBlock(App(), true)) return;
    GraphAppSide(App()).slots[row].Clear();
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

TEqColumn Label() {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellLabel, false, 2, 22);
    c.labelText = u"E?:";
    return c;
}
TEqColumn Expression() {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellExpression, true, 26, 190);
    c.text = SlotText;
    c.store = Store;
    c.clear = Clear;
    return c;
}
TEqColumn Check() {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellCheck, true, 220, 12);
    c.text = CheckText;
    return c;
}

const TEqColumn k_label = Label(), k_expression = Expression(), k_check = Check();

const TEqListSource k_source = [] {
    TEqListSource s;
    s.titleId = 1277;
    // "?" in the title is the app's name.
    s.title = [](CEQList*, std::uint32_t id) { return SysExpandAppTitle(id); };
    s.helpId = 10;
    s.rowCount = 10;
    s.toggleCheck = Toggle;
    s.checkAllowed = CheckAllowed;
    s.columns[0] = &k_label;
    s.columns[1] = &k_expression;
    s.columns[2] = &k_check;
    return s;
}();

}  // namespace

void SolveEnterSymbolic(const TViewRecord*) {
    s_list = CEQList::Create(&k_source, true);
    s_list->Select(0, 1);
}

void SolveLeaveSymbolic(const TViewRecord*) {
    if (!s_list) return;
    s_list->DestroyAndDelete();
    s_list = nullptr;
}
