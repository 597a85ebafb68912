// The evaluator's shortcuts (see eval_fast.h). An operator call qualifies when its row is one
// whose routine computes from its arguments alone (no teller, no store, no caught errors),
// every operand is a real, a local holding a real or another qualifying call, and the
// nesting stays within k_evalFastDepth. The operands are the very objects the general road
// would hand the routine, and the routine is the row's own, so the value is the same.

#include "language/eval_fast.h"

#include "language/cmd_variables.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/stmt_routines.h"

namespace {

bool s_shortcuts = true;

// NOT, ², NEG, + - − * /, ^, the relations, AND OR XOR MOD, and parentheses, by row.
constexpr uint32_t k_pureOperatorRows =
    (1u << 1) | (1u << 4) | (1u << 5) | (0x1Fu << 7) | (1u << 13) | (0x3FFFu << 16) | (1u << 31);

bool IsPureOperatorRow(int row) {
    return row >= 0 && row < 32 && ((k_pureOperatorRows >> row) & 1u) != 0;
}

const TCmdRecord* PureOperator(const TQVObj* call) {
    if (!ObjIsCall(call) || (call->m_flags & k_objFlagStoreCall)) return nullptr;
    const TCmdRecord* record = ObjCallRecord(call);
    if (!record || !IsPureOperatorRow(CmdRowIndex(record))) return nullptr;
    int n = ObjCallArgCount(call);
    if (n < 1 || n > 2 || (record->m_evaluated & ((1u << n) - 1)) != ((1u << n) - 1))
        return nullptr;
    return record;
}

// The value slot of the local a call without arguments names, or null.
TQVObj** LocalSlot(TEvalStack& stack, const TQVObj* call) {
    if (!ObjIsCall(call) || ObjCallArgCount(call) != 0 || ObjCallRecord(call) ||
        (call->m_flags & k_objFlagStoreCall))
        return nullptr;
    return EvalFindLocalSlot(&stack, ObjCallAux(call));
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
    if (!ObjIsCall(node)) return false;
    if (TQVObj** slot = LocalSlot(stack, node)) {
        if (!ObjIsReal(*slot) || plan.m_count == k_fastLocals) return false;
        plan.m_slots[plan.m_count++] = slot;
        return true;
    }
    if (depth >= k_evalFastDepth || !PureOperator(node)) return false;
    int n = ObjCallArgCount(node);
    for (int i = 0; i < n; ++i) {
        if (!Qualifies(stack, ObjCallArgs(node)[i], depth + 1, plan)) return false;
    }
    return true;
}

// The value of a qualifying node: a real or local's own object, or a computed one that
// nobody holds yet.
TQVObj* Value(TEvalStack& stack, TQVObj* node, TFastPlan& plan) {
    if (ObjIsReal(node)) return node;
    const TCmdRecord* record = ObjCallRecord(node);
    if (!record) return *plan.m_slots[plan.m_next++];
    int n = ObjCallArgCount(node);
    // The argument slots, then the stack and the result slot, as a frame lays them out.
    TQVObj* slots[4] = {nullptr, nullptr, nullptr, nullptr};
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
    TQVObj* result = record->m_evaluate(record, slots, n);
    for (int i = 0; i < n; ++i) {
        if (computed[i] && slots[i] != result) ObjFreeIfUnused(slots[i]);
    }
    return result;
}

// The value of a qualifying operator call, or null.
TQVObj* OperatorValue(TEvalStack& stack, TQVObj* call) {
    // A call with a record is no local: Qualifies checks it as an operator.
    TFastPlan plan;
    if (!ObjIsCall(call) || !ObjCallRecord(call) || !Qualifies(stack, call, 0, plan))
        return nullptr;
    return Value(stack, call, plan);
}

}  // namespace

void EvalSetShortcuts(bool on) { s_shortcuts = on; }
bool EvalShortcutsOn() { return s_shortcuts; }

TQVObj* EvalFastOperator(TEvalStack& stack, TQVObj* call) {
    return s_shortcuts ? OperatorValue(stack, call) : nullptr;
}

namespace {

// `name(i[, j]) := value` into an element of a local's list or matrix, the indices and the
// value qualifying: the store routine's answer, as the store call would give it.
TQVObj* AssignElement(TEvalStack& stack, TQVObj* target, TQVObj* expression) {
    int n = ObjCallArgCount(target);
    if (n > 2 || ObjCallRecord(target) || (target->m_flags & k_objFlagStoreCall)) return nullptr;
    TQVObj** slot = EvalFindLocalSlot(&stack, ObjCallAux(target));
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
    TQVObj* args[4] = {nullptr, nullptr, reinterpret_cast<TQVObj*>(&stack), ObjStaticZero()};
    args[n] = reinterpret_cast<TQVObj*>(&stack);
    args[n + 1] = ObjStaticZero();
    TQVObj* result = nullptr;
    int made = 0;
    for (; made < n; ++made) {
        args[made] = Value(stack, indices[made], plan);
        if (ObjIsError(args[made])) {
            result = args[made];
            break;
        }
    }
    if (!result) result = CmdStoreIntoObject(n, args, value, slot);
    // Computed operands nobody kept are freed (a store copies numbers into its cells).
    for (int i = 0; i < made; ++i) {
        if (args[i] != result) ObjFreeIfUnused(args[i]);
    }
    if (value != result) ObjFreeIfUnused(value);
    return result;
}

// The target call of `target := value` when the shortcuts are on and the call is such a
// store, or null.
TQVObj* AssignTarget(TQVObj* call) {
    if (!s_shortcuts || !ObjIsCall(call) || (call->m_flags & k_objFlagStoreCall) ||
        ObjCallArgCount(call) != 2)
        return nullptr;
    const TCmdRecord* record = ObjCallRecord(call);
    if (!record || record->m_evaluate != StmtAssign) return nullptr;
    TQVObj* target = ObjCallArgs(call)[0];
    return ObjIsCall(target) ? target : nullptr;
}

}  // namespace

TQVObj** EvalFastAssignTarget(TEvalStack& stack, TQVObj* call) {
    TQVObj* target = AssignTarget(call);
    if (!target || ObjCallArgCount(target) > 2 || ObjCallRecord(target) ||
        (target->m_flags & k_objFlagStoreCall))
        return nullptr;
    return EvalFindLocalSlot(&stack, ObjCallAux(target));
}

TQVObj* EvalFastAssign(TEvalStack& stack, TQVObj* call) {
    TQVObj* target = AssignTarget(call);
    if (!target) return nullptr;
    TQVObj* const* args = ObjCallArgs(call);
    if (ObjCallArgCount(target) > 0) return AssignElement(stack, target, args[1]);
    TQVObj** slot = LocalSlot(stack, args[0]);
    if (!slot) return nullptr;
    TQVObj* value = args[1];
    if (!ObjIsReal(value)) {
        value = OperatorValue(stack, value);
        if (!value || ObjIsError(value)) return value;
    }
    ObjAddRef(value);
    ObjRelease(*slot);
    *slot = value;
    return value;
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
