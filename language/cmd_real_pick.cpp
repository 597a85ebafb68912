// MAX and MIN, ROUND and TRUNCATE, and the reciprocal trigonometric functions built from the
// reciprocal operator and SIN, COS, ASIN, ACOS.

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/cmd_value_commands.h"
#include "language/eval_host.h"
#include "language/num_matrix.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/ops_routines.h"

namespace {

// Serves both as the limit on the digits argument, in either sign, and as the default when no
// digits are given.
constexpr int k_roundMaxDigits = 12;

// Whether v beats best: strictly larger for MAX, strictly smaller for MIN.
bool Beats(bool min, const TDecimal& v, const TDecimal& best) {
    // Both comparisons are strict, so on a tie the earlier value stays the winner.
    return min ? DecLess(v, best) : DecLess(best, v);
}

// The winner among n objects, or null with *code set.
TQVObj* PickObject(bool min, TQVObj* const* items, int n, int* code) {
    // A null winner also means that nothing has been compared yet. With n = 0 the result is null
    // and *code stays unset, so callers must keep empty input out.
    TQVObj* winner = nullptr;
    TDecimal best{};
    for (int i = 0; i < n; ++i) {
        TDecimal v{};
        if (!ObjGetReal(items[i], &v)) {
            *code = k_errBadArgumentType;
            return nullptr;
        }
        if (!winner || Beats(min, v, best)) {
            // The argument object itself is returned, not a new number, so an integer that wins
            // stays an integer; the decimal copy serves only for comparing.
            winner = items[i];
            best = v;
        }
    }
    return winner;
}

TQVObj* PickCell(bool min, const TQVObj* m) {
    // Complex cells have no order: refused rather than read as reals.
    if (m->IsComplexMatrix()) return ObjErrorObject(k_errBadArgumentType);
    TDecimal best{};
    // The flag is needed because `best` starts at zero: without it MAX over cells -3 and -5 would
    // give 0 instead of -3.
    bool first = true;
    for (int32_t r = 0; r < m->Rows(); ++r) {
        for (int32_t c = 0; c < m->Columns(); ++c) {
            TDecimal v{};
            m->GetMatrixCell(r, c, v);
            if (first || Beats(min, v, best)) best = v;
            first = false;
        }
    }
    return ObjNewReal(best, 0);
}

// ---- ROUND and TRUNCATE -----------------------------------------------------------------

struct TRounding {
    int m_digits;
    int m_flags;
    // Rounds in place through a temporary, so the same call serves a plain decimal and either part
    // of a complex number.
    void Apply(TDecimal& x) const {
        TDecimal out{};
        DecRoundToDigits(x, out, m_digits, m_flags);
        x = out;
    }
};

TQVObj* RoundMatrix(const TQVObj* m, const TRounding& how) {
    // Rounding is written into a clone, leaving the argument matrix unchanged; a null clone is
    // reported as lack of memory.
    TQVObj* result = NumMatrixClone(m);
    if (!result) return ObjErrorObject(k_errInsufficientMemory);
    for (int32_t r = 0; r < m->Rows(); ++r) {
        for (int32_t c = 0; c < m->Columns(); ++c) {
            if (m->IsComplexMatrix()) {
                TDecComplex z = m->GetCellComplex(r, c);
                how.Apply(z.m_re);
                how.Apply(z.m_im);
                result->SetCellComplex(r, c, z);
            } else {
                TDecimal v{};
                m->GetMatrixCell(r, c, v);
                how.Apply(v);
                result->SetMatrixCell(r, c, v);
            }
        }
    }
    return result;
}

TQVObj* RoundCommand(TQVObj** args, int count, bool truncate) {
    if (count < 1 || count > 2) return ObjErrorObject(k_errBadArgumentCount);
    // Digits come from the second argument if there is one, otherwise from the host's digit
    // setting when its number format is not 0, otherwise 12.
    int64_t n = k_roundMaxDigits;
    if (count == 2) {
        if (!ObjGetInt64(args[1], &n, false) || n < -k_roundMaxDigits || n > k_roundMaxDigits) {
            return ObjErrorObject(k_errInvalidInput);
        }
    } else if (EvalHost().m_numberFormat() != 0) {
        n = EvalHost().m_digits();
    }
    // The sign of n picks the mode and its size the digits. For 123.456, n = 2 keeps two decimals,
    // 123.46 or truncated 123.45, while n = -2 keeps two significant digits, 120. n = 0 is not
    // negative, so it means no decimals.
    TRounding how{int(n < 0 ? -n : n),
                  (n < 0 ? k_decRoundSignificant : 0) | (truncate ? k_decRoundTruncate : 0)};
    TQVObj* x = args[0];
    TDecimal v{};
    // Integer objects that read as reals are taken here too, and the answer is then a real object.
    if (ObjGetReal(x, &v)) {
        how.Apply(v);
        return ObjNewReal(v, 0);
    }
    if (ObjIsComplex(x)) {
        TDecComplex z = *ObjComplex(x);
        how.Apply(z.m_re);
        how.Apply(z.m_im);
        return ObjNewComplex(z, 0);
    }
    if (ObjIsMatrix(x)) return RoundMatrix(x, how);
    return ObjErrorObject(k_errBadArgumentType);
}

// ---- Reciprocal trigonometric functions ---------------------------------------------------

// f(x) through the routine of its row, with the argument in a private vector (these routines
// need no evaluator frame for numbers and matrices).
TQVObj* Apply(TCmdEvaluate routine, TQVObj* x) {
    // The record passed is null, so only a routine that does not read its record can be called
    // this way.
    TQVObj* args[2] = {x, nullptr};
    return routine(nullptr, args, 1);
}

TQVObj* InverseThen(TCmdEvaluate arc, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    // A unit's reciprocal is a unit, which the arc functions refuse.
    if (ObjIsUnit(args[0])) return ObjErrorObject(k_errBadArgumentType);
    TQVObj* reciprocal = Apply(CmdOpInverse, args[0]);
    if (ObjIsError(reciprocal)) return reciprocal;
    // The reciprocal is held across the call, and the result is held before the reciprocal is
    // released, in case the two are the same object. ObjDropRef then gives back the extra count
    // while the result still goes to the caller.
    ObjAddRef(reciprocal);
    TQVObj* result = Apply(arc, reciprocal);
    ObjAddRef(result);
    ObjRelease(reciprocal);
    ObjDropRef(result);
    return result;
}

TQVObj* ThenInverse(TCmdEvaluate function, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    TQVObj* value = Apply(function, args[0]);
    if (ObjIsError(value)) return value;
    ObjAddRef(value);
    TQVObj* result = Apply(CmdOpInverse, value);
    ObjAddRef(result);
    ObjRelease(value);
    ObjDropRef(result);
    // A function value of zero makes the reciprocal a division by zero, as with CSC at 0; that one
    // error is turned into the infinite-result error. InverseThen makes no such change, so ASEC(0)
    // reports the reciprocal's own error.
    if (ObjIsError(result) && ObjErrorCode(result) == k_decStatusDivideByZero) {
        return ObjErrorObject(k_decStatusInfiniteResult);
    }
    return result;
}

}  // namespace

TQVObj* CmdMaxMin(const TCmdRecord* record, TQVObj** args, int count) {
    if (count < 1) return ObjErrorObject(k_errBadArgumentCount);
    // Both commands share this routine: parameter value 1 selects MIN, and anything else, a null
    // record included, selects MAX.
    bool min = record && record->m_parameter.m_value == 1;
    int code = 0;
    if (count == 1 && ObjIsList(args[0])) {
        // An empty list must stop here, as PickObject would return null without setting an error
        // code.
        if (ObjItemCount(args[0]) == 0) return ObjErrorObject(k_errInvalidInput);
        TQVObj* winner = PickObject(min, ObjItems(args[0]), ObjItemCount(args[0]), &code);
        return winner ? winner : ObjErrorObject(code);
    }
    if (count == 1 && ObjIsMatrix(args[0])) return PickCell(min, args[0]);
    // With several arguments each one must itself read as a real; lists and matrices are opened
    // only when they stand alone.
    TQVObj* winner = PickObject(min, args, count, &code);
    return winner ? winner : ObjErrorObject(code);
}

TQVObj* CmdRound(const TCmdRecord*, TQVObj** args, int count) {
    return RoundCommand(args, count, false);
}

TQVObj* CmdTruncate(const TCmdRecord*, TQVObj** args, int count) {
    return RoundCommand(args, count, true);
}

TQVObj* CmdAsec(const TCmdRecord*, TQVObj** args, int count) {
    // The arc secant of x is the arc cosine of 1/x: for 2 it is ACOS(0.5), 60 degrees.
    return InverseThen(CmdOpAcos, args, count);
}

TQVObj* CmdAcsc(const TCmdRecord*, TQVObj** args, int count) {
    return InverseThen(CmdOpAsin, args, count);
}

TQVObj* CmdSec(const TCmdRecord*, TQVObj** args, int count) {
    return ThenInverse(CmdOpCos, args, count);
}

TQVObj* CmdCsc(const TCmdRecord*, TQVObj** args, int count) {
    return ThenInverse(CmdOpSin, args, count);
}
