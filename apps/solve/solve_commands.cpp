// CHECK, UNCHECK and the one active equation of the Solve app.
#include "apps/solve/solve_commands.h"

#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/solve/solve_block.h"
#include "decimal/dec_intparts.h"
#include "language/cmd_table.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"

namespace {

// Keeps at most one of the ten equation slots active and holds the solve-for name in step with it.
// CHECK and UNCHECK both turn their argument into a slot index, make sure the owning app has a
// Solve block, then go through SolveActivate or SolveDeactivate and answer 1 or an error object.
// Activation reads the slot's equation, sets the checked mask, stores a variable name and resets
// the saved page and field.
TQVObj* Error(int code) { return ObjErrorObject(code); }

// 1..9 name E1..E9 and 0 names E0: the index 0..9, -1 otherwise.
int EquationIndex(TQVObj** args, int count) {
    std::int32_t n = 0;
    TDecimal d{};
    // The count is tested first because args[0] is read right after it. 1 gives 0, 9 gives 8, 0
    // gives 9; 10, -1 and 2.5 give -1.
    if (count != 1 || !ObjGetReal(args[0], &d) || !DecIsInteger(d) ||
        !ObjGetInt32(args[0], &n, true) || n < 0 || n > 9)
        return -1;
    return n == 0 ? 9 : n - 1;
}

void ResetPage(std::uint8_t* block) {
    block[k_solveFieldAt] = 0;
    block[k_solvePageAt] = 0;
}

}  // namespace

std::vector<std::u16string> SolveVariablesOf(TQVObj* expression) {
    std::vector<std::u16string> names;
    if (!expression) return names;
    char16_t* list = nullptr;
    const int count = EvalCollectNames(expression, &list);
    const char16_t* p = list;
    for (int i = 0; i < count && p; ++i) {
        std::u16string name(p);
        // The names lie back to back, each ended by a zero: after "AB" the next one starts three
        // units on.
        p += name.size() + 1;
        names.push_back(name);
    }
    delete[] list;
    return names;
}

bool SolveActivate(TAppInstance* app, int n) {
    std::uint8_t* block = SolveBlock(app, true);
    if (!block || n < 0 || n > 9) return false;
    TEquationSlot& slot = GraphAppSide(app).slots[n];
    TQVObj* equation = slot.GetObject();
    if (!equation) return false;
    // An empty slot has returned by now, so a failed CHECK leaves the old equation active. Slot 3
    // gives mask 8, which drops the previous bit.
    GraphAppSetCheckedMask(app, 1u << n);
    // A name longer than the room is passed over: a cut name would name another variable.
    std::u16string first;
    for (const std::u16string& name : SolveVariablesOf(equation)) {
        if (name.size() <= std::size_t(k_solveNameUnits)) {
            first = name;
            break;
        }
    }
    // Without a fitting variable this stores an empty name, so the last equation's variable does
    // not linger.
    SolveSetVarName(block, first);
    ResetPage(block);
    return true;
}

// The solve-for name stays as it was; the mask, page and field are what change.
void SolveDeactivate(TAppInstance* app) {
    std::uint8_t* block = SolveBlock(app, true);
    if (!block) return;
    GraphAppSetCheckedMask(app, 0);
    ResetPage(block);
}

TQVObj* SolveCmdCheck(const TCmdRecord* record, TQVObj** args, int count) {
    const int n = EquationIndex(args, count);
    if (n < 0) return Error(k_errOutOfBounds);
    TAppInstance* app = SysAppRecordOwner(record);
    if (!SolveBlock(app, false)) return Error(k_errInvalidInput);
    if (!SolveActivate(app, n)) return Error(k_errNoSymbolicDefinition);
    return ObjStaticOne();
}

TQVObj* SolveCmdUncheck(const TCmdRecord* record, TQVObj** args, int count) {
    const int n = EquationIndex(args, count);
    if (n < 0) return Error(k_errOutOfBounds);
    TAppInstance* app = SysAppRecordOwner(record);
    if (!SolveBlock(app, false)) return Error(k_errInvalidInput);
    // Unchecking an equation that is not active changes nothing and still answers 1.
    if (SolveActive(app) == n) SolveDeactivate(app);
    return ObjStaticOne();
}
