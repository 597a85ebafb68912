// POLYEVAL by Horner's scheme with the calculator's own `*` and `+`, and FNROOT over the root
// finder: the expression, with the variable replaced by a value cell, is evaluated at each
// trial point. The cell belongs to one search, so an FNROOT inside the expression of another
// searches with a cell of its own.

#include "language/cmd_poly.h"

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "decimal/num_solve.h"
#include "decimal/wstr.h"
#include "language/eval.h"
#include "language/eval_host.h"
#include "language/eval_substitute.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/ops_routines.h"

namespace {

TQVObj* Error(int code) { return ObjErrorObject(code); }

bool DefaultKeyDown(int code) { return code == k_fnRootCancelKey && EvalHost().m_breakKeyDown(); }
void NoClear(int) {}
void NoProgress(const char16_t* const*) {}

TFnRootHost s_host{DefaultKeyDown, NoClear, NoProgress};

// Display states of the progress lines.
constexpr int k_displayOff = 0;
constexpr int k_displayOn = 1;
constexpr int k_displayWaitRelease = 2;

struct TFnRootRecord {
    TQVObj* m_cell;  // the real the variable was replaced by, held by this search
    TQVObj* m_expr;  // the expression to evaluate, held
    int m_display;
};

void Evaluate(const TDecimal& x, void* user, TDecimal& out) {
    auto* record = static_cast<TFnRootRecord*>(user);
    TDecimal* cell = ObjReal(record->m_cell);
    cell->m_kind = x.m_kind;
    cell->m_exp = x.m_exp;
    cell->m_mant = x.m_mant;
    TQVObj* value = EvalObject(record->m_expr);
    TDecimal f{};
    // Anything but a real (an error, a list, a complex value) is an undefined point: NaN.
    if (!ObjGetReal(value, &f)) f = TDecimal{};
    out = f;
    ObjFreeIfUnused(value);
}

// "x:f" with the settings' decimal mark.
void PointText(const TDecimal& x, const TDecimal& f, char16_t* out, size_t room) {
    char16_t point = CmdListSeparator() == u';' ? u',' : u'.';
    uint32_t chars = DecFormatChars(point, 0, u'E');
    uint32_t layout = DecFormatLayout(12, 16, 12);
    char16_t number[40];
    DecFormatW(x, number, chars, layout, 0);
    WStrCopyN(out, number, room - 1);
    size_t n = WStrLen(out);
    if (n + 2 < room) {
        out[n] = u':';
        out[n + 1] = 0;
        DecFormatW(f, number, chars, layout, 0);
        WStrAppendN(out, number, room - n - 2);
    }
}

bool Progress(const TDecimal& low, const TDecimal& high, const TDecimal& fLow,
              const TDecimal& fHigh, void* user, int32_t count) {
    auto* record = static_cast<TFnRootRecord*>(user);
    if (record->m_display == k_displayOn) {
        char16_t lines[3][96] = {};
        WStrFromInt(count, lines[0], 10);
        PointText(low, fLow, lines[1], 96);
        PointText(high, fHigh, lines[2], 96);
        const char16_t* const shown[3] = {lines[0], lines[1], lines[2]};
        s_host.m_showProgress(shown);
    }
    if (s_host.m_keyDown(k_fnRootCancelKey)) {
        s_host.m_clearKey(k_fnRootCancelKey);
        return true;
    }
    bool accept = s_host.m_keyDown(k_fnRootAcceptKey);
    if (accept && record->m_display == k_displayOff) {
        record->m_display = k_displayOn;
        s_host.m_clearKey(k_fnRootAcceptKey);
    } else if (!accept && record->m_display == k_displayWaitRelease) {
        record->m_display = k_displayOff;
    }
    return false;
}

// The expression ready for the search: app functions expanded with the variable left in
// place, the variable replaced by the cell, an equation turned into left - right. Held.
TQVObj* PrepareExpression(TQVObj* expr, TQVObj* variable, TQVObj* cell) {
    TQVObj* rewritten = EvalWithOptions(expr, 40, EvalIsNotVar, 0, variable);
    if (ObjIsError(rewritten)) return rewritten;
    ObjAddRef(rewritten);
    TQVObj* substituted = EvalSubstitute(rewritten, variable, cell);
    ObjAddRef(substituted);
    ObjRelease(rewritten);
    TQVObj *left = nullptr, *right = nullptr;
    if (!ObjIsError(substituted) && ObjSplitEquation(substituted, &left, &right)) {
        TQVObj* difference = ObjNewCall2(CmdFindByName(u"-"), left, right);
        ObjAddRef(difference);
        ObjRelease(substituted);
        substituted = difference;
    }
    return substituted;
}

TQVObj* StatusResult(TDecStatus status, const TDecimal& root, const TDecimal& other) {
    if (status == 0) return ObjNewRealNormalized(root);
    int n = status == k_numStatusGap ? 3 : 2;
    if (status != k_numStatusExtremum && status != k_numStatusPole && status != k_numStatusGap) {
        return Error(status);
    }
    TQVObj* list = ObjNewList(n);
    if (ObjIsError(list)) return list;
    ObjSetItem(list, 0, Error(status));
    ObjSetItem(list, 1, ObjNewRealNormalized(root));
    if (n == 3) ObjSetItem(list, 2, ObjNewRealNormalized(other));
    return list;
}

// Element i of the coefficient vector as a number object.
TQVObj* Coefficient(const TQVObj* c, int32_t i) {
    if (c->IsComplexMatrix()) return ObjNewComplex(c->GetItemComplex(i), 0);
    TDecimal d{};
    c->GetVectorItem(i, d);
    return ObjNewReal(d, 0);
}

}  // namespace

void CmdSetFnRootHost(const TFnRootHost& host) {
    s_host.m_keyDown = host.m_keyDown ? host.m_keyDown : DefaultKeyDown;
    s_host.m_clearKey = host.m_clearKey ? host.m_clearKey : NoClear;
    s_host.m_showProgress = host.m_showProgress ? host.m_showProgress : NoProgress;
}

TDecStatus CmdFnRootSolve(TQVObj* expr, TQVObj* variable, const TDecimal* guess1,
                          const TDecimal* guess2, TDecimal& root, TDecimal& other) {
    root = TDecimal{};
    other = TDecimal{};
    TDecimal zero{};
    TQVObj* cell = ObjNewReal(DecFromInt32(0, zero), 0);
    if (ObjIsError(cell)) return ObjErrorCode(cell);
    ObjAddRef(cell);
    TQVObj* prepared = PrepareExpression(expr, variable, cell);
    if (ObjIsError(prepared)) {
        ObjRelease(cell);
        return ObjErrorCode(prepared);
    }
    TDecimal g1 = guess1 && guess1->m_kind != k_decKindNaN ? *guess1 : zero;
    TDecimal g2 = guess2 && guess2->m_kind != k_decKindNaN ? *guess2 : g1;
    TFnRootRecord record{cell, prepared,
                         s_host.m_keyDown(k_fnRootAcceptKey) ? k_displayWaitRelease : k_displayOff};
    TDecStatus status = NumSolveRoot(g1, g2, Evaluate, Progress, &record, root, other);
    root.m_flags = k_decFlagNormalized;
    other.m_flags = k_decFlagNormalized;
    ObjRelease(prepared);
    ObjRelease(cell);
    return status;
}

TQVObj* CmdFNROOT(const TCmdRecord*, TQVObj** args, int count) {
    TQVObj* variable = args[1];
    if (!ObjIsCall(variable) || ObjCallArgCount(variable) != 0) return Error(k_errBadArgumentType);
    TDecimal guesses[2] = {};
    for (int i = 2; i < count; ++i) {
        if (!ObjGetReal(args[i], &guesses[i - 2])) return Error(k_errBadArgumentType);
    }
    // The search evaluates on stacks of its own, which see no locals: the caller's parameters
    // and locals enter the expression as their values first.
    auto* stack = reinterpret_cast<TEvalStack*>(args[count]);
    TQVObj* expr = EvalBindLocals(args[0], stack, variable);
    if (ObjIsError(expr)) return expr;
    ObjAddRef(expr);
    TDecimal root{}, other{};
    TDecStatus status = CmdFnRootSolve(expr, variable, count > 2 ? &guesses[0] : nullptr,
                                       count > 3 ? &guesses[1] : nullptr, root, other);
    ObjRelease(expr);
    return StatusResult(status, root, other);
}

TQVObj* CmdPOLYEVAL(const TCmdRecord*, TQVObj** args, int) {
    TQVObj* c = args[0];
    TQVObj* x = args[1];
    if (!ObjIsMatrix(c) || c->DimensionKind() != k_matVector) return Error(k_errBadArgumentType);
    if (c->Columns() == 0) return Error(k_errInvalidDimension);
    // The unit operators hand their work back to the evaluator, which this loop has no frame
    // for: a unit x is refused rather than answered with a half-done value.
    if (ObjIsUnit(x)) return Error(k_errBadArgumentType);
    TQVObj* value = ObjStaticZero();
    for (int32_t i = 0; i < c->Columns(); ++i) {
        TQVObj* coefficient = Coefficient(c, i);
        ObjAddRef(coefficient);
        TQVObj* product = CmdMultiply(value, x);
        ObjAddRef(product);
        ObjRelease(value);
        TQVObj* sum = ObjIsError(product) ? product : CmdAdd(product, coefficient);
        ObjAddRef(sum);
        ObjRelease(product);
        ObjRelease(coefficient);
        value = sum;
        if (ObjIsError(value)) break;
    }
    ObjDropRef(value);
    return value;
}
