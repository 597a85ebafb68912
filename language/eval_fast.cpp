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

// A call by name without arguments: perhaps a local.
bool IsNameRead(const TQVObj* call) {
    return ObjCallArgCount(call) == 0 && !ObjCallRecord(call) &&
           !(call->m_flags & k_objFlagStoreCall);
}

// The locals a qualifying call reads, in the order its operands are met, found once by
// Qualifies and read again by Value.
constexpr int k_fastLocals = 8;
struct TFastPlan {
    TQVObj** m_slots[k_fastLocals];
    int m_count = 0;
    int m_next = 0;
};

bool Qualifies(TEvalStack& stack, const TQVObj* node, int depth, TFastPlan& plan) {
    if (ObjIsReal(node)) return true;
    if (!ObjIsCall(node) || (node->m_flags & k_objFlagStoreCall)) return false;
    const TCmdRecord* record = ObjCallRecord(node);
    if (!record) {
        TQVObj** slot = ObjCallArgCount(node) == 0 ? EvalFindLocalSlot(&stack, node) : nullptr;
        if (!slot || !ObjIsReal(*slot) || plan.m_count == k_fastLocals) return false;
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
TQVObj* Value(TEvalStack& stack, TQVObj* node, TFastPlan& plan, TQVObj* place = nullptr) {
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
TQVObj* OperatorValue(TEvalStack& stack, TQVObj* call, TQVObj* place = nullptr) {
    TFastPlan plan;
    if (!Qualifies(stack, call, 0, plan)) return nullptr;
    return Value(stack, call, plan, place);
}

// `name(i[, j]) := value` into an element of a local's list or matrix, the indices and the
// value qualifying: the store routine's answer, as the store call would give it.
TQVObj* AssignElement(TEvalStack& stack, TQVObj* target, TQVObj* expression) {
    int n = ObjCallArgCount(target);
    if (n > 2 || ObjCallRecord(target) || (target->m_flags & k_objFlagStoreCall)) return nullptr;
    TQVObj** slot = EvalFindLocalSlot(&stack, target);
    if (!slot) return nullptr;
    // The value is evaluated before the indices, as the store call evaluates them.
    TFastPlan plan;
    TQVObj* const* indices = ObjCallArgs(target);
    if (!Qualifies(stack, expression, 0, plan)) return nullptr;
    for (int i = 0; i < n; ++i) {
        if (!Qualifies(stack, indices[i], 0, plan)) return nullptr;
    }
    TQVObj* value = Value(stack, expression, plan);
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
        result = CmdStoreIntoObject(n, args, value, slot);
    }
    // Computed operands nobody kept are freed (a store copies numbers into its cells).
    for (int i = 0; i < made; ++i) {
        if (args[i] != result) ObjFreeIfUnused(args[i]);
    }
    if (value != result) ObjFreeIfUnused(value);
    return result;
}

// `target := value` (the call's record is the store operator's): the store's answer, or
// null when it does not qualify.
TQVObj* Assign(TEvalStack& stack, TQVObj* call) {
    if (ObjCallArgCount(call) != 2) return nullptr;
    TQVObj* const* args = ObjCallArgs(call);
    TQVObj* target = args[0];
    if (!ObjIsCall(target)) return nullptr;
    if (ObjCallArgCount(target) > 0) return AssignElement(stack, target, args[1]);
    if (!IsNameRead(target)) return nullptr;
    TQVObj** slot = EvalFindLocalSlot(&stack, target);
    if (!slot) return nullptr;
    TQVObj* value = args[1];
    if (!ObjIsReal(value)) {
        if (!ObjIsCall(value) || !ObjCallRecord(value)) return nullptr;
        // A real only this local holds takes the new value in place: no new real, and the
        // slot keeps its reference.
        TQVObj* place = ObjIsReal(*slot) && ObjIsExclusive(*slot) ? *slot : nullptr;
        value = OperatorValue(stack, value, place);
        if (!value || ObjIsError(value) || value == *slot) return value;
    }
    ObjAddRef(value);
    ObjRelease(*slot);
    *slot = value;
    return value;
}

// The store operator's call `target := value` when the shortcuts are on, or null.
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
    if (record->m_evaluate == StmtAssign) return Assign(stack, call);
    if (!IsPureOperator(call, record)) return nullptr;
    return OperatorValue(stack, call);
}

TQVObj** EvalFastAssignTarget(TEvalStack& stack, TQVObj* call) {
    if (!IsAssign(call) || ObjCallArgCount(call) != 2) return nullptr;
    TQVObj* target = ObjCallArgs(call)[0];
    if (!ObjIsCall(target) || ObjCallArgCount(target) > 2 || ObjCallRecord(target) ||
        (target->m_flags & k_objFlagStoreCall))
        return nullptr;
    return EvalFindLocalSlot(&stack, target);
}

TQVObj* EvalFastAssign(TEvalStack& stack, TQVObj* call) {
    return IsAssign(call) ? Assign(stack, call) : nullptr;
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
