// MAKELIST, ∑, ITERATE and MAKEMAT. Each builds, once, a copy of its expression in which the
// loop variable is replaced by a private real object (the counter), and between passes
// changes that counter in place, so that the same copy yields the next term.
//
// Everything a loop owns (the copy, the counters, the list or matrix being filled) is kept
// in its frame's argument slots, never only in the teller's data words: an error while a term
// is evaluated pops the frame without calling the routine again, and the pop releases the
// slots. The teller's data holds plain numbers only.

#include "language/cmd_iterate.h"

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/eval.h"
#include "language/num_matrix.h"
#include "language/eval_substitute.h"
#include "language/eval_teller.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_support.h"

namespace {

TQVObj* Error(int code) { return ObjErrorObject(code); }

// Writes v over a counter's value; the header (type, heap flag, count) stays.
void SetCounter(TQVObj* counter, const TDecimal& v) {
    TDecimal* d = ObjReal(counter);
    d->m_kind = v.m_kind;
    d->m_exp = v.m_exp;
    d->m_mant = v.m_mant;
    d->m_flags = uint8_t(d->m_flags & k_objFlagHeap);
}

void SetCounter(TQVObj* counter, int32_t n) {
    TDecimal v{};
    SetCounter(counter, DecFromInt32(n, v));
}

// A new counter holding v, put into argument slot i (which holds it from then on).
TQVObj* NewCounterInSlot(EvalTeller& teller, int i, const TDecimal& v) {
    TQVObj* counter = ObjNewReal(v, 0);
    if (ObjIsError(counter)) return counter;
    teller.SetSlot(i, counter);
    return counter;
}

// expr with var replaced by counter, put into argument slot 0 in place of the expression.
TQVObj* SubstituteIntoSlot0(EvalTeller& teller, TQVObj** args, TQVObj* counter) {
    TQVObj* copy = EvalSubstitute(args[0], args[1], counter);
    if (ObjIsError(copy)) return copy;
    teller.SetSlot(0, copy);
    return copy;
}

// ---- MAKELIST ----

struct TMAKELISTtempdata {
    TDecimal m_step;
    uint32_t m_index;
    uint32_t m_count;
};

// The item count of start..end by step: the integer part of (end - start) / step, plus one;
// 0 or less for an empty list. Without a given step a falling range counts down by 1.
TDecStatus MakeListCount(const TDecimal& start, const TDecimal& end, TDecimal& step, bool stepGiven,
                         int64_t& count) {
    TDecimal span{}, n{}, whole{};
    TDecStatus status = DecSub(end, start, span);
    if (DecStatusOk(status)) status = DecDiv(span, step, n);
    if (!DecStatusOk(status)) return status;
    if (!stepGiven && n.m_kind == k_decKindNegative) {
        DecNegateInPlace(n);
        DecNegateInPlace(step);
    }
    DecIntPart(n, whole);
    if (!DecIsFinite(whole) || DecMagnitudeGreaterEq(whole, DecFromInt32(100000, span))) {
        count = n.m_kind == k_decKindNegative ? 0 : 100000;
        return 0;
    }
    count = DecToInt64(whole) + 1;
    return 0;
}

TQVObj* MakeListStart(EvalTellerT<TMAKELISTtempdata>& teller, TQVObj** args, int count) {
    TDecimal start{}, end{}, step{};
    bool stepGiven = count == 5;
    if (!ObjGetReal(args[2], &start) || !ObjGetReal(args[3], &end)) return Error(k_errBadArgumentType);
    if (stepGiven && !ObjGetReal(args[4], &step)) return Error(k_errBadArgumentType);
    if (!EvalIsVariable(teller.Stack(), args[1])) return Error(k_errBadArgumentType);
    if (!stepGiven) DecFromInt32(1, step);
    // A zero step would make the count undefined (a division by zero): refused.
    if (DecIsZero(step)) return Error(k_errInvalidInput);
    int64_t n = 0;
    TDecStatus status = MakeListCount(start, end, step, stepGiven, n);
    if (!DecStatusOk(status)) return Error(status);
    if (n > k_objListMaxItems) return Error(k_errInsufficientMemory);
    if (n <= 0) return ObjNewList(0);
    TQVObj* list = ObjNewList(int(n));
    if (ObjIsError(list)) return list;
    teller.SetSlot(3, list);
    TQVObj* counter = NewCounterInSlot(teller, 2, start);
    if (ObjIsError(counter)) return counter;
    TQVObj* copy = SubstituteIntoSlot0(teller, args, counter);
    if (ObjIsError(copy)) return copy;
    TQVObj* carrier = teller.Run(copy);
    teller.Data() = TMAKELISTtempdata{step, 0, uint32_t(n)};
    return carrier;
}

// The evaluated term, made independent of the counter; null with the error in `error`.
TQVObj* TakeDetached(EvalTeller& teller, TQVObj* counter, TQVObj** error) {
    TQVObj* value = teller.TakeSlot();
    ObjAddRef(value);
    TQVObj* detached = EvalDetachValue(value, counter);
    if (ObjIsError(detached) && detached != value) {
        ObjRelease(value);
        *error = detached;
        return nullptr;
    }
    ObjAddRef(detached);
    ObjRelease(value);
    ObjDropRef(detached);
    return detached;
}

// ---- ∑ ----

struct TSigmaData {
    uint32_t m_left;  // terms still to add, the one being evaluated included
};

// ---- ITERATE ----

struct TIterateData {
    uint32_t m_left;
};

// ---- MAKEMAT ----

struct TMAKEMATtempdata {
    int32_t m_row;
    int32_t m_column;
};

// Slot 1 of MAKEMAT holds a list of these three.
constexpr int k_makeMatI = 0;
constexpr int k_makeMatJ = 1;
constexpr int k_makeMatCells = 2;

// A call of the real variable I or J, as the parser writes one, for comparison.
TQVObj* VariableCall(const char16_t* name) {
    const TCmdRecord* record = CmdFindByName(name);
    return record ? ObjNewCall(record, nullptr, 0) : Error(k_errInvalidInput);
}

// expr with I and J replaced by the two counters.
TQVObj* SubstituteIJ(TQVObj* expr, TQVObj* counterI, TQVObj* counterJ) {
    TQVObj* varI = VariableCall(u"I");
    TQVObj* varJ = VariableCall(u"J");
    ObjAddRef(varI);
    ObjAddRef(varJ);
    TQVObj* first = EvalSubstitute(expr, varI, counterI);
    ObjAddRef(first);
    TQVObj* both = ObjIsError(first) ? first : EvalSubstitute(first, varJ, counterJ);
    ObjAddRef(both);
    ObjRelease(first);
    ObjRelease(varI);
    ObjRelease(varJ);
    ObjDropRef(both);
    return both;
}

TQVObj* MakeMatStart(EvalTellerT<TMAKEMATtempdata>& teller, TQVObj** args, int count) {
    int32_t rows = 0, columns = 0;
    if (!ObjGetInt32(args[1], &rows, false)) return Error(k_errBadArgumentType);
    if (count == 3 && !ObjGetInt32(args[2], &columns, false)) return Error(k_errBadArgumentType);
    int32_t kind = count == 3 ? k_matMatrix : k_matVector;
    if (count == 2) {
        columns = rows;
        rows = 1;
    }
    if (rows <= 0 || columns <= 0) return Error(k_errInvalidDimension);
    TQVObj* cells = NumNewMatrixLimited(rows, columns, kind, k_matFillZero, false);
    if (!cells) return Error(k_errInsufficientMemory);
    cells = ObjFinishMatrix(cells);
    TQVObj* held = ObjNewList(3);
    if (ObjIsError(held)) {
        ObjFreeIfUnused(cells);
        return held;
    }
    ObjSetItem(held, k_makeMatCells, cells);
    teller.SetSlot(1, held);
    TDecimal one{};
    DecFromInt32(1, one);
    for (int k : {k_makeMatI, k_makeMatJ}) {
        TQVObj* counter = ObjNewReal(one, 0);
        if (ObjIsError(counter)) return counter;
        ObjSetItemRelease(held, k, counter);
    }
    TQVObj* copy = SubstituteIJ(args[0], ObjItems(held)[k_makeMatI], ObjItems(held)[k_makeMatJ]);
    if (ObjIsError(copy)) return copy;
    teller.SetSlot(0, copy);
    TQVObj* carrier = teller.Run(copy);
    teller.Data() = TMAKEMATtempdata{0, 0};
    return carrier;
}

}  // namespace

TQVObj* CmdMAKELIST(const TCmdRecord*, TQVObj** args, int count) {
    EvalTellerT<TMAKELISTtempdata> teller(args, count);
    if (!teller.IsReentry()) return MakeListStart(teller, args, count);
    TMAKELISTtempdata& data = teller.Data();
    TQVObj* counter = args[2];
    TQVObj* list = args[3];
    TQVObj* error = nullptr;
    TQVObj* item = TakeDetached(teller, counter, &error);
    if (!item) return error;
    ObjSetItemRelease(list, int(data.m_index), item);
    if (++data.m_index == data.m_count) return list;
    TDecimal next{};
    TDecStatus status = DecAdd(*ObjReal(counter), data.m_step, next);
    if (!DecStatusOk(status)) return Error(status);
    SetCounter(counter, next);
    return teller.Run(args[0]);
}

TQVObj* CmdSigma(const TCmdRecord*, TQVObj** args, int count) {
    EvalTellerT<TSigmaData> teller(args, count);
    if (teller.IsReentry()) {
        TQVObj* running = args[0];
        TQVObj* counter = args[2];
        TQVObj* error = nullptr;
        TQVObj* sum = TakeDetached(teller, counter, &error);
        if (!sum) return error;
        if (--teller.Data().m_left == 0) return sum;
        TQVObj*& partial = ObjCallArgs(running)[0];
        ObjAddRef(sum);
        ObjRelease(partial);
        partial = sum;
        TDecimal next{}, one{};
        TDecStatus status = DecAdd(*ObjReal(counter), DecFromInt32(1, one), next);
        if (!DecStatusOk(status)) return Error(status);
        SetCounter(counter, next);
        return teller.Run(running);
    }
    TDecimal start{}, end{}, span{};
    if (!ObjGetReal(args[2], &start) || !ObjGetReal(args[3], &end)) return Error(k_errBadArgumentType);
    if (DecLess(end, start)) {
        TDecimal t = start;
        start = end;
        end = t;
    }
    if (!EvalIsVariable(teller.Stack(), args[1])) return Error(k_errBadArgumentType);
    TDecStatus status = DecSub(end, start, span);
    TDecimal limit{};
    DecFromInt32(k_cmdSigmaMaxTerms - 1, limit);
    if (!DecStatusOk(status) || !DecIsInteger(span) || DecGreater(span, limit)) {
        return Error(k_errInvalidInput);
    }
    TQVObj* counter = NewCounterInSlot(teller, 2, start);
    if (ObjIsError(counter)) return counter;
    TQVObj* term = EvalSubstitute(args[0], args[1], counter);
    if (ObjIsError(term)) return term;
    ObjAddRef(term);
    TQVObj* running = ObjNewCall2(CmdFindByName(u"+"), ObjStaticZero(), term);
    ObjRelease(term);
    if (ObjIsError(running)) return running;
    teller.SetSlot(0, running);
    TQVObj* carrier = teller.Run(running);
    teller.Data().m_left = uint32_t(DecToInt32(span) + 1);
    return carrier;
}

TQVObj* CmdITERATE(const TCmdRecord*, TQVObj** args, int count) {
    EvalTellerT<TIterateData> teller(args, count);
    if (teller.IsReentry()) {
        TQVObj* value = teller.TakeSlot();
        TDecimal d{};
        bool real = ObjGetReal(value, &d);
        ObjFreeIfUnused(value);
        if (!real) return Error(k_errBadArgumentType);
        // The last value leaves as a new object: the buffer belongs to this frame.
        if (--teller.Data().m_left == 0) return ObjNewReal(d, 0);
        SetCounter(args[2], d);
        return teller.Run(args[0]);
    }
    TDecimal start{};
    int64_t steps = 0;
    if (!ObjGetReal(args[2], &start) || !ObjGetInt64(args[3], &steps, false)) {
        return Error(k_errBadArgumentType);
    }
    if (!EvalIsVariable(teller.Stack(), args[1])) return Error(k_errBadArgumentType);
    if (steps < 0 || steps > k_cmdIterateMaxSteps) return Error(k_errInvalidInput);
    if (steps == 0) return args[2];
    TQVObj* buffer = NewCounterInSlot(teller, 2, start);
    if (ObjIsError(buffer)) return buffer;
    TQVObj* copy = SubstituteIntoSlot0(teller, args, buffer);
    if (ObjIsError(copy)) return copy;
    TQVObj* carrier = teller.Run(copy);
    teller.Data().m_left = uint32_t(steps);
    return carrier;
}

TQVObj* CmdMAKEMAT(const TCmdRecord*, TQVObj** args, int count) {
    EvalTellerT<TMAKEMATtempdata> teller(args, count);
    if (!teller.IsReentry()) return MakeMatStart(teller, args, count);
    TQVObj* held = args[1];
    TQVObj* cells = ObjItems(held)[k_makeMatCells];
    TQVObj* value = teller.TakeSlot();
    TDecimal d{};
    bool real = ObjGetReal(value, &d);
    ObjFreeIfUnused(value);
    // A value that is not a real ends the command with an error, never as its result.
    if (!real) return Error(k_errBadArgumentType);
    TMAKEMATtempdata& at = teller.Data();
    cells->SetMatrixCell(at.m_row, at.m_column, d);
    if (++at.m_column == cells->Columns()) {
        at.m_column = 0;
        if (++at.m_row == cells->Rows()) return cells;
    }
    SetCounter(ObjItems(held)[k_makeMatI], at.m_column + 1);
    SetCounter(ObjItems(held)[k_makeMatJ], at.m_row + 1);
    return teller.Run(args[0]);
}
