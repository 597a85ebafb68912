// The evaluator's shortcuts (see eval_fast.h). An operator call qualifies when its row is one
// whose routine computes from its arguments alone (no teller, no store, no caught errors),
// every operand is a real, a local holding a real or another qualifying call, and the
// nesting stays within k_evalFastDepth. The operands are the very objects the general road
// would hand the routine, and the routine is the row's own, so the value is the same.

#include "language/eval_fast.h"

#include "language/cmd_variables.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/ops_routines.h"
#include "language/stmt_routines.h"

namespace {

bool s_shortcuts = true;

// NOT, ², NEG, + - − * /, ^, the relations, AND OR XOR MOD, and parentheses, by row.
constexpr uint32_t k_pureOperatorRows =
    (1u << 1) | (1u << 4) | (1u << 5) | (0x1Fu << 7) | (1u << 13) | (0x3FFFu << 16) | (1u << 31);

bool IsPureOperatorRow(int row) {
    return row >= 0 && row < 32 && ((k_pureOperatorRows >> row) & 1u) != 0;
}

// A call of a pure operator row (the call has a record and is no store call).
bool IsPureOperator(const TQVObj* call, const TCmdRecord* record) {
    if (!IsPureOperatorRow(CmdRowIndex(record))) return false;
    int n = ObjCallArgCount(call);
    return n >= 1 && n <= 2 && (record->m_evaluated & ((1u << n) - 1)) == ((1u << n) - 1);
}

bool Qualifies(TEvalStack& stack, const TQVObj* node, int depth, TEvalFastPlan& plan) {
    if (ObjIsReal(node)) return true;
    if (!ObjIsCall(node) || (node->m_flags & k_objFlagStoreCall)) return false;
    const TCmdRecord* record = ObjCallRecord(node);
    if (!record) {
        TQVObj** slot = ObjCallArgCount(node) == 0 ? EvalFindLocalSlot(&stack, node) : nullptr;
        if (!slot || !ObjIsReal(*slot) || plan.m_count == k_evalFastLocals) return false;
        plan.m_slots[plan.m_count++] = slot;
        return true;
    }
    if (depth >= k_evalFastDepth || !IsPureOperator(node, record)) return false;
    int n = ObjCallArgCount(node);
    for (int i = 0; i < n; ++i) {
        if (!Qualifies(stack, ObjCallArgs(node)[i], depth + 1, plan)) return false;
    }
    return true;
}

// The value of a qualifying node: a real or local's own object, or a computed one that
// nobody holds yet. `place`, when given, is a real that only one local holds: an arithmetic
// operator over two reals writes its value there instead of into a new real, and the answer
// is then place itself.
TQVObj* Value(TEvalStack& stack, TQVObj* node, TEvalFastPlan& plan, TQVObj* place = nullptr) {
    if (ObjIsReal(node)) return node;
    const TCmdRecord* record = ObjCallRecord(node);
    if (!record) return *plan.m_slots[plan.m_next++];
    int n = ObjCallArgCount(node);
    // The argument slots, then the stack and the result slot, as a frame lays them out.
    TQVObj* slots[4];
    bool computed[2] = {false, false};
    for (int i = 0; i < n; ++i) {
        TQVObj* arg = ObjCallArgs(node)[i];
        TQVObj* v = Value(stack, arg, plan);
        computed[i] = ObjIsCall(arg) && ObjCallRecord(arg) != nullptr;
        if (ObjIsError(v)) {
            if (i == 1 && computed[0]) ObjFreeIfUnused(slots[0]);
            return v;
        }
        slots[i] = v;
    }
    slots[n] = reinterpret_cast<TQVObj*>(&stack);
    slots[n + 1] = ObjStaticZero();
    TQVObj* result =
        place && n == 2 ? OpsRealArithInto(record->m_evaluate, slots[0], slots[1], place) : nullptr;
    if (!result) result = record->m_evaluate(record, slots, n);
    for (int i = 0; i < n; ++i) {
        if (computed[i] && slots[i] != result) ObjFreeIfUnused(slots[i]);
    }
    return result;
}

// The value of a qualifying operator call (its record given), or null.
TQVObj* OperatorValue(TEvalStack& stack, TQVObj* call) {
    TEvalFastPlan plan;
    if (!Qualifies(stack, call, 0, plan)) return nullptr;
    return Value(stack, call, plan);
}

// `name(i[, j]) := value` into an element of a local's list or matrix, the indices and the
// value qualifying: the store routine's answer, as the store call would give it.
TQVObj* StoreElement(TEvalStack& stack, const TEvalFastStore& store, TEvalFastPlan& plan) {
    TQVObj* target = ObjCallArgs(store.m_call)[0];
    int n = ObjCallArgCount(target);
    TQVObj* const* indices = ObjCallArgs(target);
    // The value is evaluated before the indices, as the store call evaluates them.
    TQVObj* value = Value(stack, ObjCallArgs(store.m_call)[1], plan);
    if (ObjIsError(value)) return value;
    // The index slots, then the stack and the result slot, as a frame lays them out.
    TQVObj* args[4];
    TQVObj* result = nullptr;
    int made = 0;
    for (; made < n; ++made) {
        args[made] = Value(stack, indices[made], plan);
        if (ObjIsError(args[made])) {
            result = args[made];
            break;
        }
    }
    if (!result) {
        args[n] = reinterpret_cast<TQVObj*>(&stack);
        args[n + 1] = ObjStaticZero();
        result = CmdStoreIntoObject(n, args, value, store.m_target);
    }
    // Computed operands nobody kept are freed (a store copies numbers into its cells).
    for (int i = 0; i < made; ++i) {
        if (args[i] != result) ObjFreeIfUnused(args[i]);
    }
    if (value != result) ObjFreeIfUnused(value);
    return result;
}

// `name := value`: a real only this local holds takes the value of an arithmetic operator
// in place (no new real, and the slot keeps its reference). A local holding a list or a
// matrix takes the (real) value through its store routine: as a one-item list or a 1 x 1
// matrix.
TQVObj* StoreLocal(TEvalStack& stack, const TEvalFastStore& store, TEvalFastPlan& plan) {
    TQVObj** slot = store.m_target;
    TQVObj* value = ObjCallArgs(store.m_call)[1];
    if (!ObjIsReal(value)) {
        TQVObj* place = ObjIsReal(*slot) && ObjIsExclusive(*slot) ? *slot : nullptr;
        value = Value(stack, value, plan, place);
        if (ObjIsError(value) || value == *slot) return value;
    }
    if (ObjIsList(*slot) || ObjIsMatrix(*slot)) {
        TQVObj* args[2] = {reinterpret_cast<TQVObj*>(&stack), ObjStaticZero()};
        TQVObj* result = CmdStoreIntoObject(0, args, value, slot);
        if (value != result) ObjFreeIfUnused(value);
        return result;
    }
    ObjAddRef(value);
    ObjRelease(*slot);
    *slot = value;
    return value;
}

// Whether the call is the store operator's `target := value` and the shortcuts are on.
bool IsAssign(const TQVObj* call) {
    if (!s_shortcuts || !ObjIsCall(call) || (call->m_flags & k_objFlagStoreCall)) return false;
    const TCmdRecord* record = ObjCallRecord(call);
    return record && record->m_evaluate == StmtAssign;
}

}  // namespace

void EvalSetShortcuts(bool on) { s_shortcuts = on; }
bool EvalShortcutsOn() { return s_shortcuts; }

TQVObj* EvalFastCall(TEvalStack& stack, TQVObj* call) {
    if (!s_shortcuts || (call->m_flags & k_objFlagStoreCall)) return nullptr;
    const TCmdRecord* record = ObjCallRecord(call);
    if (record->m_evaluate == StmtAssign) {
        TEvalFastStore store;
        if (!EvalFastStorePrepare(stack, call, &store)) return nullptr;
        return EvalFastStoreRun(stack, store);
    }
    if (!IsPureOperator(call, record)) return nullptr;
    return OperatorValue(stack, call);
}

bool EvalFastStorePrepare(TEvalStack& stack, TQVObj* call, TEvalFastStore* store) {
    if (!IsAssign(call) || ObjCallArgCount(call) != 2) return false;
    TQVObj* target = ObjCallArgs(call)[0];
    TQVObj* value = ObjCallArgs(call)[1];
    int n = ObjIsCall(target) ? ObjCallArgCount(target) : 3;
    if (n > 2 || ObjCallRecord(target) || (target->m_flags & k_objFlagStoreCall)) return false;
    store->m_call = call;
    store->m_target = EvalFindLocalSlot(&stack, target);
    store->m_plan = TEvalFastPlan{};
    if (!store->m_target) return false;
    // A plain store takes a real as it is; anything else must be a qualifying operator.
    if (n == 0 && ObjIsReal(value)) return true;
    if (n == 0 && (!ObjIsCall(value) || !ObjCallRecord(value))) return false;
    if (!Qualifies(stack, value, 0, store->m_plan)) return false;
    for (int i = 0; i < n; ++i) {
        if (!Qualifies(stack, ObjCallArgs(target)[i], 0, store->m_plan)) return false;
    }
    return true;
}

TQVObj* EvalFastStoreRun(TEvalStack& stack, const TEvalFastStore& store) {
    TEvalFastPlan plan = store.m_plan;
    for (int i = 0; i < plan.m_count; ++i) {
        if (!ObjIsReal(*plan.m_slots[i])) return nullptr;
    }
    if (ObjCallArgCount(ObjCallArgs(store.m_call)[0]) > 0) return StoreElement(stack, store, plan);
    return StoreLocal(stack, store, plan);
}

TQVObj* EvalFastSingleStatement(const TEvalStack& stack, TQVObj* program) {
    if (!s_shortcuts || ObjItemCount(program) != 1 || stack.m_stepFlag || stack.m_breakpoint)
        return nullptr;
    TQVObj* statement = ObjItems(program)[0];
    if (ObjIsCall(statement) && ObjCallRecord(statement) &&
        ObjCallRecord(statement)->m_evaluate == StmtLocal)
        return nullptr;
    return statement;
}
