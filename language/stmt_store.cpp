// The statements that give names values: LOCAL, EXPORT, the store operators `:=` and `►`,
// EVAL, and the call of a user function, which turns its call frame into the function's
// program frame so that calls nest in the frame area, never on the machine stack.

#include <string>

#include "decimal/wstr.h"
#include "language/cmd_variables.h"
#include "language/eval_program.h"
#include "language/eval_teller.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/stmt_routines.h"

namespace {

TEvalStack* StackOf(TQVObj** args, int count) {
    return reinterpret_cast<TEvalStack*>(args[count < 0 ? -count : count]);
}

TEvalFrame* NearestProgramFrame(TEvalFrame* frame, bool withContext) {
    for (; frame; frame = frame->m_prev) {
        if (frame->m_kind == k_frameProgram && (!withContext || frame->m_context)) return frame;
    }
    return nullptr;
}

// Stores value through record (the stack in the slot after the index arguments); a store
// that answers error 0 or 1 stored the value.
TQVObj* StoreDirect(TEvalStack* stack, const TCmdRecord* record, TQVObj* value) {
    TQVObj* slots[2] = {reinterpret_cast<TQVObj*>(stack), ObjStaticZero()};
    TQVObj* result = record->m_store(record, value, slots, 0);
    if (ObjIsError(result) && ObjErrorCode(result) <= 1) return value;
    return result;
}

// The store operators: a target without index arguments is stored into at once; one with
// indices becomes a store call whose indices the evaluator evaluates by the record's mask.
TQVObj* Store(TQVObj** args, int count, int targetIndex, int valueIndex) {
    EvalTeller t(args, count);
    if (t.IsReentry()) return t.TakeSlot();
    TQVObj* target = args[targetIndex];
    TQVObj* value = args[valueIndex];
    if (!ObjIsCall(target)) return ObjErrorObject(k_errBadArgumentType);
    TEvalStack* stack = t.Stack();
    if (ObjCallArgCount(target) == 0 && !ObjCallRecord(target)) {
        // A local holding a list or matrix keeps its kind: its record's store routine
        // wraps or refuses a value of another kind.
        if (TQVObj** slot = EvalFindLocalSlot(stack, target)) {
            TQVObj* slots[2] = {reinterpret_cast<TQVObj*>(stack), ObjStaticZero()};
            return CmdStoreIntoObject(0, slots, value, slot);
        }
    }
    const TCmdRecord* record = ObjCallRecord(target);
    if (!record && !EvalResolveCallName(stack, target, &record, true))
        return ObjErrorObject(k_errBadArgumentType);
    if (!record->m_store) {
        CmdReleaseRecord(record);
        return ObjErrorObject(k_errBadArgumentType);
    }
    int n = ObjCallArgCount(target);
    if (n == 0) {
        TQVObj* result = StoreDirect(stack, record, value);
        CmdReleaseRecord(record);
        return result;
    }
    bool named = ObjCallRecord(target) == nullptr;
    CmdReleaseRecord(record);
    TQVObj* call = named ? ObjNewNamedCall(ObjCallAux(target), ObjCallArgs(target), ~n)
                         : ObjNewCall(record, ObjCallArgs(target), ~n);
    if (ObjIsError(call)) return call;
    ObjSetCallBinding(call, ObjCallBinding(target));
    call->m_flags |= k_objFlagStoreCall;
    ObjSetStoreValue(call, value);
    t.SetSlot(targetIndex, call);
    return t.Run(call);
}

// The names of a declaration's odd arguments as consecutive zero-terminated texts.
bool DeclaredNames(TQVObj** args, int count, std::u16string& names) {
    for (int i = 0; i + 1 < count; i += 2) {
        if (!ObjIsIdentifier(args[i])) return false;
        names.append(ObjIdentName(args[i]), ObjIdentNameLength(args[i]));
        names.push_back(0);
    }
    return true;
}

}  // namespace

bool StmtStoreOperands(const TQVObj* call, int* target, int* value) {
    if (!ObjIsCall(call) || ObjCallArgCount(call) != 2 || (call->m_flags & k_objFlagStoreCall))
        return false;
    const TCmdRecord* record = ObjCallRecord(call);
    if (!record || (record->m_evaluate != StmtAssign && record->m_evaluate != StmtStoreInto))
        return false;
    *target = record->m_evaluate == StmtAssign ? 0 : 1;
    *value = 1 - *target;
    return true;
}

const TQVObj* StmtTargetVariableValue(TEvalStack* stack, TQVObj* target) {
    if (!ObjIsCall(target) || (target->m_flags & k_objFlagStoreCall)) return nullptr;
    const TCmdRecord* record = ObjCallRecord(target);
    if (!record) {
        if (TQVObj** slot = EvalFindLocalSlot(stack, target)) return *slot;
        if (!EvalResolveCallName(stack, target, &record, true)) return nullptr;
    }
    TQVObj* value = nullptr;
    if (record->m_store && record->m_evaluate) {
        TQVObj* slots[2] = {reinterpret_cast<TQVObj*>(stack), ObjStaticZero()};
        value = record->m_evaluate(record, slots, 0);
        // A value made for this read is no variable's object.
        if (ObjIsHeap(value) && ObjRefCount(value) == 0) {
            ObjFreeIfUnused(value);
            value = nullptr;
        }
    }
    CmdReleaseRecord(record);
    return value;
}

TQVObj* StmtAssign(const TCmdRecord*, TQVObj** args, int count) { return Store(args, count, 0, 1); }

TQVObj* StmtStoreInto(const TCmdRecord*, TQVObj** args, int count) {
    return Store(args, count, 1, 0);
}

// LOCAL name1, value1, ...: a block of locals on the program frame that runs the statement.
TQVObj* StmtLocal(const TCmdRecord*, TQVObj** args, int count) {
    TEvalStack* stack = StackOf(args, count);
    std::u16string names;
    if (count % 2 != 0 || !DeclaredNames(args, count, names))
        return ObjErrorObject(k_errInvalidInput);
    if (!NearestProgramFrame(stack->m_current, false)) return ObjStaticZero();
    int n = count / 2;
    TQVObj* values[k_objCallMaxArgs / 2 + 1];
    for (int i = 0; i < n; ++i) values[i] = args[2 * i + 1];
    if (!EvalAddLocalBlock(*stack, n, names.c_str(), values))
        return ObjErrorObject(k_errInsufficientMemory);
    return ObjStaticZero();
}

// EXPORT name1, value1, ...: into the value slots of the running program's variables.
TQVObj* StmtExport(const TCmdRecord*, TQVObj** args, int count) {
    TEvalStack* stack = StackOf(args, count);
    TEvalFrame* frame = NearestProgramFrame(stack->m_current, true);
    if (!frame || count % 2 != 0) return ObjErrorObject(k_errInvalidInput);
    TEvalProgram* program = frame->m_context;
    for (int i = 0; i + 1 < count; i += 2) {
        if (!ObjIsIdentifier(args[i])) return ObjErrorObject(k_errInvalidInput);
        TQVObj** slot =
            program->VariableSlot(ObjIdentName(args[i]), ObjIdentNameLength(args[i]), true);
        if (!slot) return ObjErrorObject(k_errInvalidInput);
        ObjAddRef(args[i + 1]);
        ObjRelease(*slot);
        *slot = args[i + 1];
        program->VariableChanged();
    }
    return ObjStaticZero();
}

// EVAL x: the value of x evaluated once more.
TQVObj* StmtEval(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller t(args, count);
    if (t.IsReentry()) return t.TakeSlot();
    return t.Run(args[0]);
}

// The frame of the call becomes the program frame of the function's body: the arguments
// become local block 0 under the parameter names, the program that owns the function its
// context; the evaluator then runs the body's statements in this same frame.
TQVObj* StmtCallUserFunction(const TCmdRecord* record, TQVObj** args, int count) {
    TEvalStack* stack = StackOf(args, count);
    TEvalFrame* frame = stack->m_current;
    auto* function = static_cast<TQVObj*>(const_cast<void*>(record->m_helpId.m_pointer));
    auto* program = static_cast<TEvalProgram*>(const_cast<void*>(record->m_parameter.m_pointer));
    if (!ObjIsUserFunction(function) || !ObjIsProgram(ObjUfnBody(function)) || count < 0)
        return ObjErrorObject(k_errInvalidObject);
    TQVObj* body = ObjUfnBody(function);
    ObjAddRef(body);
    TQVObj* call = frame->m_node;
    frame->m_node = body;
    frame->m_kind = k_frameProgram;
    frame->m_next = 0;
    frame->m_state = 0;
    frame->m_localCount = 0;
    frame->m_context = program;
    bool ok = count == 0 || EvalAddLocalBlock(*stack, count, ObjSkipStrings(function, 0), args);
    for (int i = 0; i < count; ++i) {
        ObjRelease(args[i]);
        args[i] = ObjStaticZero();
    }
    frame->m_record = nullptr;
    CmdReleaseRecord(record);
    ObjRelease(call);
    if (!ok) return ObjErrorObject(k_errInsufficientMemory);
    stack->m_carrier.m_data = ObjStaticZero();
    return &stack->m_carrier.m_header;
}
