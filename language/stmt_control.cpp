// The control statements: IF, IFERR, WHILE, REPEAT ... UNTIL, FOR, RETURN, BREAK, CONTINUE
// and KILL. Each hands its blocks to the evaluator through its teller and keeps its progress
// in its frame's state byte; the loops decode BREAK and CONTINUE from the stack's error copy,
// which lives as long as the stack (never from an error object a pop may free).

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/cmd_variables.h"
#include "language/eval_fast.h"
#include "language/eval_teller.h"
#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/stmt_routines.h"

namespace {

// The state byte of a statement frame that RETURN told to end: it hands the value on.
constexpr uint8_t k_stateReturning = 0xFF;
constexpr uint16_t k_programEnded = 0xFFFF;
constexpr int k_firstStatementRow = 32;  // IF, WHILE, FOR, UNTIL, IFERR
constexpr int k_lastStatementRow = 36;

// The value a frame told to end by RETURN hands on: the value of the block it ran, or (IFERR
// while its protected block ran) its first argument.
TQVObj* Returned(EvalTeller& t, TQVObj** args) {
    if (t.Frame()->m_next > t.Count()) return t.TakeSlot();
    return args[0];
}

bool IsZero(const TQVObj* value, bool* zero) {
    TDecimal d;
    if (!ObjGetReal(value, &d)) return false;
    *zero = DecIsZero(d);
    return true;
}

enum class TLoopAction { PassOn, End, Continue };

// What a loop does with the error handed to it: loop control only while its body runs;
// BREAK 1 ends it, CONTINUE 1 continues it, more levels go on one level less.
TLoopAction DecodeLoopControl(EvalTeller& t, bool runningBody) {
    TQVObj* copy = t.ErrorCopy();
    if (ObjErrorCode(copy) != k_errProgramInterrupted || !runningBody) return TLoopAction::PassOn;
    uint8_t b = copy->m_flags;
    if (b <= 1) return TLoopAction::PassOn;
    if (b > 0xFD) return TLoopAction::End;
    if (b >= 0x80) {
        copy->m_flags = uint8_t(b + 2);
        return TLoopAction::PassOn;
    }
    if (b <= 3) return TLoopAction::Continue;
    copy->m_flags = uint8_t(b - 2);
    return TLoopAction::PassOn;
}

// ---- FOR ----

// How FOR reaches its variable on every step: a local or program variable's value slot, a
// table row, or (neither) the name resolved again each time.
struct TForData {
    TQVObj** m_slot;
    const TCmdRecord* m_row;
    TDecimal m_bound;
    TDecimal m_step;
    // Slot 1 let the last body value go to the variable the body stores into (below).
    bool m_lent = false;
};

bool IsDownTo(const EvalTeller& t) { return (t.Frame()->m_node->m_flags & k_stmtFlagDownTo) != 0; }

// The variable's record: the call's row, or the record its name resolves to (pooled: the
// caller releases it). Null when it is no variable that can be written.
const TCmdRecord* LoopVariable(TEvalStack* stack, TQVObj* v) {
    if (!ObjIsCall(v) || ObjCallArgCount(v) != 0) return nullptr;
    const TCmdRecord* record = ObjCallRecord(v);
    if (!record && !EvalResolveCallName(stack, v, &record, true)) return nullptr;
    if (!record->m_store || !record->m_evaluate) {
        CmdReleaseRecord(record);
        return nullptr;
    }
    return record;
}

TForData DataFor(const TCmdRecord* record) {
    if (!(record->m_flags & k_cmdPooled)) return TForData{nullptr, record, {}, {}, false};
    if (record->m_evaluate == EvalLocalRead && record->m_store == EvalLocalStore) {
        auto** slot = static_cast<TQVObj**>(const_cast<void*>(record->m_parameter.m_pointer));
        return TForData{slot, nullptr, {}, {}, false};
    }
    return TForData{nullptr, nullptr, {}, {}, false};
}

// Reads (value null) or writes the variable; a read value nobody holds is the caller's.
TQVObj* Access(TEvalStack* stack, TQVObj* v, const TForData& d, TQVObj* value) {
    if (d.m_slot) {
        if (!value) return *d.m_slot;
        // The local's store routine: a list or matrix it holds keeps its kind.
        TQVObj* slots[2] = {reinterpret_cast<TQVObj*>(stack), ObjStaticZero()};
        return CmdStoreIntoObject(0, slots, value, d.m_slot);
    }
    const TCmdRecord* record = d.m_row ? d.m_row : LoopVariable(stack, v);
    if (!record) return ObjErrorObject(k_errBadArgumentType);
    TQVObj* slots[2] = {reinterpret_cast<TQVObj*>(stack), ObjStaticZero()};
    TQVObj* result =
        value ? record->m_store(record, value, slots, 0) : record->m_evaluate(record, slots, 0);
    CmdReleaseRecord(record);
    return result;
}

bool Beyond(const TDecimal& v, const TDecimal& bound, bool down) {
    return down ? DecLess(v, bound) : DecLess(bound, v);
}

// The counter's next value, x + d (DOWNTO: x - d) rounded once; false with the error.
bool NextCounter(const TDecimal& x, const TForData& data, bool down, TDecimal& sum,
                 TQVObj** error) {
    TDecStatus status = DecNormalize(DecAddSubRaw(x, data.m_step, sum, down), sum);
    if (status > 1) {
        *error = ObjErrorObject(status);
        return false;
    }
    sum.m_flags = 0;
    return true;
}

// A local counter that only its slot holds is stepped in its own object: the value a new
// object would carry, with the flags a new real gets.
bool StepInPlace(const TForData& data, bool down, TDecimal* sum, TQVObj** error) {
    if (!data.m_slot || !EvalShortcutsOn()) return false;
    TQVObj* current = *data.m_slot;
    if (!ObjIsReal(current) || !ObjIsHeap(current) || !ObjIsExclusive(current)) return false;
    TDecimal* value = ObjReal(current);
    if (!NextCounter(*value, data, down, *sum, error)) return true;
    DecCopyValue(*value, *sum);
    value->m_flags = k_objFlagHeap;
    return true;
}

// Steps the variable: null when it was stepped (beyond tells whether past the bound),
// otherwise the error met.
TQVObj* StepCounter(EvalTellerT<TForData>& t, TQVObj** args, bool* beyond) {
    TEvalStack* stack = t.Stack();
    if (EvalBreakKey(*stack)) return ObjStaticInterrupted();
    const TForData& data = t.Data();
    bool down = IsDownTo(t);
    TDecimal sum;
    TQVObj* error = nullptr;
    if (StepInPlace(data, down, &sum, &error)) {
        *beyond = !error && Beyond(sum, data.m_bound, down);
        return error;
    }
    TQVObj* current = Access(stack, args[0], data, nullptr);
    if (ObjIsError(current)) return current;
    TDecimal x;
    bool number = ObjIsReal(current) ? (x = *ObjReal(current), true) : ObjGetReal(current, &x);
    ObjFreeIfUnused(current);
    if (!number) return ObjErrorObject(k_errBadArgumentType);
    if (!NextCounter(x, data, down, sum, &error)) return error;
    TQVObj* next = ObjNewReal(sum, 0);
    if (ObjIsError(next)) return next;
    TQVObj* stored = Access(stack, args[0], data, next);
    if (ObjIsError(stored)) {
        ObjFreeIfUnused(next);
        return stored;
    }
    if (stored != next) ObjFreeIfUnused(stored);
    ObjFreeIfUnused(next);
    *beyond = Beyond(sum, data.m_bound, down);
    return nullptr;
}

// A body of one statement that is a store: the statement, else null.
TQVObj* BodyStore(TQVObj* body, TQVObj** variable) {
    TQVObj* statement = ObjIsProgram(body) && ObjItemCount(body) == 1 ? ObjItems(body)[0] : body;
    int target = 0, value = 0;
    if (!StmtStoreOperands(statement, &target, &value)) return nullptr;
    *variable = ObjCallArgs(statement)[target];
    return statement;
}

// Before the general road runs the body again. Slot 1 keeps the last body value; when the
// body is one store and that value is the list or matrix its variable holds (`L(K):=K`,
// `L:=CONCAT(L,K)`), the hold alone would make the store copy the whole object each step.
// Slot 1 then lets it go (the variable keeps it alive): a run that completes gives slot 1
// its value again, and a loop that ends without one (a CONTINUE raised before the store)
// reads it back from the variable, which still holds it.
void LendLastValue(EvalTellerT<TForData>& t, TQVObj** args) {
    if (t.Data().m_lent || !ObjInPlaceGrowth()) return;
    TQVObj* last = args[1];
    TQVObj* variable = nullptr;
    if (!ObjIsHeap(last) || (!ObjIsList(last) && !ObjIsMatrix(last)) ||
        !BodyStore(args[4], &variable) || StmtTargetVariableValue(t.Stack(), variable) != last)
        return;
    t.SetSlot(1, ObjStaticZero());
    t.Data().m_lent = true;
}

// The last body value, at the loop's end.
TQVObj* LastValue(EvalTellerT<TForData>& t, TQVObj** args) {
    TQVObj* variable = nullptr;
    if (!t.Data().m_lent || !BodyStore(args[4], &variable)) return args[1];
    const TQVObj* value = StmtTargetVariableValue(t.Stack(), variable);
    return value ? const_cast<TQVObj*>(value) : ObjStaticZero();
}

// Runs the body for the current counter: a body that is one store of an operator's value
// into a local runs here, step after step, without going back to the evaluator: prepared
// once (no block of locals comes or goes while it runs), then run each step; any other body
// (or a step whose operands are no longer reals) is handed to the evaluator.
TQVObj* RunBody(EvalTellerT<TForData>& t, TQVObj** args) {
    TQVObj* body = args[4];
    TEvalStack* stack = t.Stack();
    TQVObj* statement = ObjIsProgram(body) ? EvalFastSingleStatement(*stack, body) : body;
    TEvalFastStore store;
    if (!statement || !EvalFastStorePrepare(*stack, statement, &store)) {
        LendLastValue(t, args);
        return t.Run(body);
    }
    TQVObj** target = store.m_target;
    // Slot 1 keeps the last body value, usually the value of the variable stored into.
    // While the steps run here and it is, slot 1 lets it go and the variable alone holds it
    // (`lent`), so that a real or matrix the variable alone holds changes in place without a
    // count taken and dropped each step; slot 1 takes it back before the loop leaves. Not
    // when the variable is the counter, which the step changes.
    bool mayLend = target != t.Data().m_slot;
    bool lent = false;
    auto lend = [&]() {
        if (!lent) t.SetSlot(1, ObjStaticZero());
        lent = true;
    };
    if (mayLend && args[1] == *target) lend();
    for (;;) {
        TQVObj* value = EvalFastStoreRun(*stack, store);
        if (!value) {
            // Nothing ran: the evaluator takes this step, slot 1 as it was.
            if (lent) t.SetSlot(1, *target);
            LendLastValue(t, args);
            return t.Run(body);
        }
        if (ObjIsError(value)) return value;
        t.Data().m_lent = false;  // slot 1 follows this road's values from here
        if (mayLend && value == *target) {
            lend();
        } else {
            lent = false;
            t.SetSlot(1, value);
        }
        bool beyond = false;
        if (TQVObj* error = StepCounter(t, args, &beyond)) return error;
        if (beyond) {
            if (lent) t.SetSlot(1, *target);
            return args[1];
        }
    }
}

// Steps the variable and runs the body again, or ends with the last body value.
TQVObj* ForStep(EvalTellerT<TForData>& t, TQVObj** args) {
    bool beyond = false;
    if (TQVObj* error = StepCounter(t, args, &beyond)) return error;
    if (beyond) return LastValue(t, args);
    return RunBody(t, args);
}

TQVObj* ForStart(EvalTellerT<TForData>& t, TQVObj** args) {
    TDecimal a, b, d;
    if (!ObjGetReal(args[1], &a) || !ObjGetReal(args[2], &b) || !ObjGetReal(args[3], &d))
        return ObjErrorObject(k_errBadArgumentType);
    TEvalStack* stack = t.Stack();
    const TCmdRecord* record = LoopVariable(stack, args[0]);
    if (!record) return ObjErrorObject(k_errBadArgumentType);
    TForData data = DataFor(record);
    data.m_bound = b;
    data.m_step = d;
    CmdReleaseRecord(record);
    TQVObj* stored = Access(stack, args[0], data, args[1]);
    if (ObjIsError(stored)) return stored;
    if (stored != args[1]) ObjFreeIfUnused(stored);
    if (Beyond(a, b, IsDownTo(t))) return ObjStaticZero();
    t.SetSlot(1, ObjStaticZero());  // from now on slot 1 keeps the last body value
    if (!t.Reserve()) return ObjErrorObject(k_errInsufficientMemory);
    t.Data() = data;
    return RunBody(t, args);
}

}  // namespace

// IF c THEN t [ELSE e] END
TQVObj* StmtIf(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller t(args, count);
    if (t.State() == k_stateReturning) return Returned(t, args);
    if (t.IsReentry()) return t.TakeSlot();
    bool zero;
    if (!IsZero(args[0], &zero)) return ObjErrorObject(k_errBadArgumentType);
    if (!zero) return t.Run(args[1]);
    return count == 3 ? t.Run(args[2]) : ObjStaticZero();
}

// IFERR s THEN t [ELSE e] END: s has run when the routine is first called. The
// interruption of the break key is not taken: it ends the run.
TQVObj* StmtIfErr(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller t(args, count);
    if (t.State() == k_stateReturning) return Returned(t, args);
    if (t.IsErrorEntry()) {
        if (t.State() != 0) return t.ErrorCopy();
        bool broken = (t.Stack()->m_flags & k_evalFlagBreakKey) != 0;
        if (broken && ObjErrorCode(t.ErrorCopy()) == k_errProgramInterrupted) return t.ErrorCopy();
        return t.Run(args[1]);
    }
    if (t.IsReentry()) return t.TakeSlot();
    return count == 3 ? t.Run(args[2]) : ObjStaticZero();
}

// WHILE c DO s END. States: 0 or 1 (s ran) run c; 2 test c's value.
TQVObj* StmtWhile(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller t(args, count);
    if (t.State() == k_stateReturning) return Returned(t, args);
    if (t.IsErrorEntry()) {
        switch (DecodeLoopControl(t, t.State() == 1)) {
            case TLoopAction::PassOn:
                return t.ErrorCopy();
            case TLoopAction::End:
                return ObjStaticZero();
            case TLoopAction::Continue:
                break;
        }
        t.State() = 2;
        return t.Run(args[0]);
    }
    if (EvalBreakKey(*t.Stack())) return ObjStaticInterrupted();
    if (t.State() != 2) {
        t.State() = 2;
        return t.Run(args[0]);
    }
    bool zero;
    if (!IsZero(t.Slot(), &zero)) return ObjErrorObject(k_errBadArgumentType);
    if (zero) return ObjStaticZero();
    t.State() = 1;
    return t.Run(args[1]);
}

// REPEAT s UNTIL c. States: 0 run s; 1 (s ran) run c; 2 test c's value.
TQVObj* StmtUntil(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller t(args, count);
    if (t.State() == k_stateReturning) return Returned(t, args);
    if (t.IsErrorEntry()) {
        switch (DecodeLoopControl(t, t.State() == 1)) {
            case TLoopAction::PassOn:
                return t.ErrorCopy();
            case TLoopAction::End:
                return ObjStaticZero();
            case TLoopAction::Continue:
                break;
        }
        t.State() = 2;
        return t.Run(args[1]);
    }
    if (EvalBreakKey(*t.Stack())) return ObjStaticInterrupted();
    if (t.State() == 1) {
        t.State() = 2;
        return t.Run(args[1]);
    }
    if (t.State() == 2) {
        bool zero;
        if (!IsZero(t.Slot(), &zero)) return ObjErrorObject(k_errBadArgumentType);
        if (!zero) return ObjStaticZero();
    }
    t.State() = 1;
    return t.Run(args[0]);
}

// FOR v FROM a TO|DOWNTO b STEP d DO s END. The variable is read and written through its
// record on every step, so a body that changes it changes the iteration.
TQVObj* StmtFor(const TCmdRecord*, TQVObj** args, int count) {
    EvalTellerT<TForData> t(args, count);
    if (t.State() == k_stateReturning) return Returned(t, args);
    if (t.IsErrorEntry()) {
        switch (DecodeLoopControl(t, t.State() != 0)) {
            case TLoopAction::PassOn:
                return t.ErrorCopy();
            case TLoopAction::End:
                return ObjStaticZero();
            case TLoopAction::Continue:
                return ForStep(t, args);
        }
    }
    if (t.State() == 0) {
        if (EvalBreakKey(*t.Stack())) return ObjStaticInterrupted();
        return ForStart(t, args);
    }
    t.SetSlot(1, t.Slot());
    t.Data().m_lent = false;
    return ForStep(t, args);
}

// RETURN [e]: every program frame out to the running function's own (the first with a
// program context) ends at its next step, and the statements between them hand the value
// on, loops included (they do not test or step again).
TQVObj* StmtReturn(const TCmdRecord*, TQVObj** args, int count) {
    auto* stack = reinterpret_cast<TEvalStack*>(args[count]);
    for (TEvalFrame* frame = stack->m_current->m_prev; frame; frame = frame->m_prev) {
        if (frame->m_kind == k_frameProgram) {
            frame->m_next = k_programEnded;
            if (frame->m_context) break;
            continue;
        }
        int row = CmdRowIndex(frame->m_record);
        if (row >= k_firstStatementRow && row <= k_lastStatementRow)
            frame->m_state = k_stateReturning;
    }
    return count == 1 ? args[0] : ObjStaticZero();
}

namespace {

// BREAK n sets 0x01 | (256 - 2n), CONTINUE n sets 0x01 | 2n in the error's flags byte.
TQVObj* LoopControl(TQVObj** args, int count, bool isBreak) {
    int32_t n = 1;
    if (count == 1 && (!ObjGetInt32(args[0], &n, false) || n < 1 || n > k_stmtMaxLoopLevels))
        return ObjErrorObject(k_errInvalidInput);
    TQVObj* error = ObjErrorObject(k_errProgramInterrupted);
    if (!ObjIsHeap(error)) return error;
    uint8_t bits = isBreak ? uint8_t(256 - 2 * n) : uint8_t(2 * n);
    error->m_flags = uint8_t(k_objFlagHeap | bits);
    return error;
}

}  // namespace

TQVObj* StmtBreak(const TCmdRecord*, TQVObj** args, int count) {
    return LoopControl(args, count, true);
}

TQVObj* StmtContinue(const TCmdRecord*, TQVObj** args, int count) {
    return LoopControl(args, count, false);
}

TQVObj* StmtKill(const TCmdRecord*, TQVObj**, int) { return ObjStaticInterrupted(); }
