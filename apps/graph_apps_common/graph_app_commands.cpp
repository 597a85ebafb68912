// The graphing apps' program commands and the searches and area they share with the Plot view.
#include "apps/graph_apps_common/graph_app_commands.h"

#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/graph_apps_common/graph_app_vars.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_solve.h"
#include "graphing/area_pieces.h"
#include "graphing/evaluator.h"
#include "language/cmd_table.h"
#include "language/eval_teller.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "system/sys_app_resolve.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"

namespace {

constexpr int k_errNoSolution = 39;
constexpr int k_errUndefinedResult = 56;

TQVObj* Error(int code) { return ObjErrorObject(code); }

// The set every command compiles into: one item over the variable X.
struct TXSet {
    TEquationSet set;
    bool ok = false;
    explicit TXSet(TQVObj* expression) {
        TQVObj* variable = ParseText(u"X", nullptr, false, nullptr, nullptr);
        ObjAddRef(variable);
        set.Reset(variable, 1);
        ObjRelease(variable);
        ok = set.Add(expression, nullptr, u'F', u'1') == 1;
    }
    const TObjRef& Compiled() const { return set.Item(0).m_expression; }
};

// The equation number 1..9, 0 of CHECK and UNCHECK as an index 0..9; -1 when out of range.
int EquationIndex(TQVObj* arg) {
    std::int32_t n = 0;
    TDecimal d{};
    if (!ObjGetReal(arg, &d) || !DecIsInteger(d) || !ObjGetInt32(arg, &n, true)) return -1;
    if (n < 0 || n > 9) return -1;
    return n == 0 ? 9 : n - 1;
}

TQVObj* RealResult(const TDecimal& d) { return ObjNewRealNormalized(d); }

// ROOT and EXTREMUM: the guess is pre-evaluated, the expression taken as written.
TQVObj* SolveCommand(TQVObj** args, bool extremum) {
    if (ObjIsError(args[1])) return args[1];
    TDecimal guess{};
    if (!ObjIsReal(args[1]) || !ObjGetReal(args[1], &guess)) return Error(k_errBadArgumentType);
    TQVObj* expression = GraphResolveEquationArg(args[0]);
    if (ObjIsError(expression)) return expression;
    const TGraphRootResult r = GraphSolveExpression(expression, guess, extremum);
    if (r.rootClass != k_rootFound && r.rootClass != k_rootExtremum &&
        r.rootClass != k_rootSignReversal)
        return Error(k_errNoSolution);
    return RealResult(r.value);
}

// f, or f - g with a third argument (an error object on either side stands for the result).
TObjRef Integrand(TQVObj** args, bool difference) {
    TObjRef f(GraphResolveEquationArg(args[0]));
    if (!difference) return f;
    TObjRef g(GraphResolveEquationArg(args[1]));
    return f.Minus(g);
}

struct TIntegrandCall {
    TDecimal* placeholder;
    const TObjRef* expression;
    TPlotEvalContext context;
};

void EvaluateIntegrand(const TDecimal& x, void* user, TDecimal& out) {
    auto* call = static_cast<TIntegrandCall*>(user);
    GraphSetPlaceholder(*call->placeholder, x);
    out = call->expression->EvalReal(call->context);
}

TDecimal NaN() { return TDecimal{}; }

// The area's result, with the set's placeholder left undefined again.
TDecimal Done(TEquationSet& set, const TDecimal& area) {
    GraphSetPlaceholder(*set.Placeholder(), NaN());
    return area;
}

// |x - y| <= 1E-3 * max(1, |x|).
bool Agrees(const TDecimal& x, const TDecimal& y) {
    TDecimal difference{}, scale{}, one{}, bound{};
    if (!DecStatusOk(DecSub(x, y, difference)) || !DecIsFinite(difference)) return false;
    DecFromInt32(1, one);
    DecAbs(x, scale);
    if (DecLess(scale, one)) scale = one;
    TDecimal thousandth{};
    DecFromInt32(1, thousandth);
    thousandth.m_exp -= 3;
    if (!DecStatusOk(DecMul(scale, thousandth, bound))) return false;
    TDecimal magnitude{};
    DecAbs(difference, magnitude);
    return DecLessEq(magnitude, bound);
}

}  // namespace

TQVObj* GraphResolveEquationArg(TQVObj* arg) {
    if (!arg || !ObjIsCall(arg) || ObjCallArgCount(arg) != 0) return arg;
    const TCmdRecord* record = ObjCallRecord(arg);
    if (record)
        return record->m_evaluate == GraphAppGetExpr ? GraphAppGetExpr(record, nullptr, 0) : arg;
    // A name not bound when parsed: the current app's variable of that name.
    const TQVObj* name = ObjCallAux(arg);
    if (!name || !ObjIsIdentifier(name)) return arg;
    record = SysResolveCurrentAppName(name, true);
    if (!record) return arg;
    TQVObj* result =
        record->m_evaluate == GraphAppGetExpr ? GraphAppGetExpr(record, nullptr, 0) : arg;
    CmdReleaseRecord(record);
    return result;
}

TGraphRootResult GraphSolveExpression(TQVObj* expression, const TDecimal& guess, bool extremum) {
    TGraphRootResult r;
    TXSet x(expression);
    if (x.ok) x.set.SolveForRoot(r, extremum, x.Compiled(), guess);
    return r;
}

int GraphAreaDigits() {
    const TAppModeWords* modes = SysCurrentAppModes();
    return SysGetNumberFormat(modes) != 0 ? SysGetDigits(modes) : 12;
}

TDecimal GraphSignedArea(TEquationSet& set, const TObjRef& compiled, const TDecimal& a,
                         const TDecimal& b) {
    // The numeric integral runs first: it samples the integrand across [a, b]. A sample where
    // the integrand is undefined means there is no finite area, whatever F(b) - F(a) says.
    TIntegrandCall call{set.Placeholder(), &compiled, {}};
    TDecimal tolerance{}, numeric{}, estimate{};
    DecFromInt32(1, tolerance);
    tolerance.m_exp -= GraphAreaDigits();
    const TDecStatus status =
        NumIntegrate(EvaluateIntegrand, &call, tolerance, a, b, numeric, &estimate);
    if (!DecStatusOk(status)) return Done(set, NaN());
    const bool settled = estimate.m_kind != k_decKindNegative;

    // A pole inside has no finite area; steps are integrated piece by piece, where no
    // antiderivative giac gives for them (FLOOR(X)*X) holds across a jump.
    std::vector<TDecimal> breaks;
    switch (GraphFindBreaks(EvaluateIntegrand, &call, a, b, breaks)) {
        case TGraphBreaks::k_singular:
            return Done(set, NaN());
        case TGraphBreaks::k_steps: {
            TDecimal pieces{};
            const bool ok =
                GraphIntegratePieces(EvaluateIntegrand, &call, tolerance, a, b, breaks, pieces);
            return Done(set, ok ? pieces : NaN());
        }
        case TGraphBreaks::k_none:
            break;
    }

    TObjRef antiderivative = set.AntiderivativeOf(compiled);
    TDecimal exact{};
    bool haveExact = false;
    if (!ObjIsError(antiderivative.Get())) {
        // F at an end where it has no value is its limit from inside; one that grows without
        // bound there is an integral that diverges (1/(X-1) up to 1). F must also be
        // continuous across [a, b] for F(b) - F(a) to be the area.
        TIntegrandCall primitive{set.Placeholder(), &antiderivative, {}};
        TDecimal fa{}, fb{};
        const TGraphLimit atB = GraphEndpointLimit(EvaluateIntegrand, &primitive, b, a, fb);
        const TGraphLimit atA = GraphEndpointLimit(EvaluateIntegrand, &primitive, a, b, fa);
        if (atA == TGraphLimit::k_diverges || atB == TGraphLimit::k_diverges)
            return Done(set, NaN());
        std::vector<TDecimal> jumps;
        haveExact =
            atA == TGraphLimit::k_value && atB == TGraphLimit::k_value &&
            GraphFindBreaks(EvaluateIntegrand, &primitive, a, b, jumps) == TGraphBreaks::k_none &&
            DecStatusOk(DecSub(fb, fa, exact)) && DecIsFinite(exact);
    }
    if (!haveExact) return Done(set, settled ? numeric : NaN());
    if (settled) return Done(set, exact);
    // The table did not settle: a kink or an endpoint singularity slows it down, but a pole
    // inside keeps it far from any finite value. F(b) - F(a) stands only where the numeric
    // value agrees with it to a thousandth.
    return Done(set, Agrees(exact, numeric) ? exact : NaN());
}

TQVObj* GraphCmdCheck(const TCmdRecord* record, TQVObj** args, int) {
    const int index = EquationIndex(args[0]);
    if (index < 0) return Error(k_errOutOfBounds);
    TAppInstance* app = SysAppRecordOwner(record);
    if (!app || !SysAppGetData(app)) return Error(k_errOutOfBounds);
    const int parts = record->m_parameter.m_value == 2 ? 2 : 1;
    TGraphAppSide& side = GraphAppSide(app);
    for (int part = 0; part < parts; ++part) {
        const char16_t* text = side.slots[index * parts + part].Text();
        if (!text || !*text) return Error(k_errNoSymbolicDefinition);
    }
    GraphAppSetCheckedMask(app, GraphAppCheckedMask(app) | (1u << index));
    return ObjStaticOne();
}

TQVObj* GraphCmdUncheck(const TCmdRecord* record, TQVObj** args, int) {
    const int index = EquationIndex(args[0]);
    if (index < 0) return Error(k_errOutOfBounds);
    TAppInstance* app = SysAppRecordOwner(record);
    if (!app || !SysAppGetData(app)) return Error(k_errOutOfBounds);
    GraphAppSetCheckedMask(app, GraphAppCheckedMask(app) & ~(1u << index));
    return ObjStaticOne();
}

TQVObj* GraphCmdRoot(const TCmdRecord*, TQVObj** args, int) { return SolveCommand(args, false); }

TQVObj* GraphCmdExtremum(const TCmdRecord*, TQVObj** args, int) { return SolveCommand(args, true); }

// ISECT (f, [g,] guess): the guess is evaluated here, on this frame, in a second pass.
TQVObj* GraphCmdIsect(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller t(args, count);
    const int n = t.Count();
    if (!t.IsReentry()) {
        if (TQVObj* error = t.FindError()) return error;
        return t.Run(args[n - 1]);
    }
    TQVObj* guessObj = t.TakeSlot();
    ObjAddRef(guessObj);
    TDecimal guess{};
    const bool real = ObjIsReal(guessObj) && ObjGetReal(guessObj, &guess);
    const bool error = ObjIsError(guessObj);
    TQVObj* result = nullptr;
    if (error) {
        result = guessObj;
        ObjDropRef(guessObj);
        return result;
    }
    ObjRelease(guessObj);
    if (!real) return Error(k_errBadArgumentType);
    TObjRef expression = Integrand(args, n == 3);
    if (ObjIsError(expression.Get())) return Error(k_errNoSolution);
    TXSet x(expression.Get());
    TGraphRootResult r;
    if (x.ok) x.set.SolveForRoot(r, false, x.Compiled(), guess);
    if (r.rootClass != k_rootFound) return Error(k_errNoSolution);
    return RealResult(r.value);
}

// AREA (f, [g,] a, b): a and then b are evaluated here in two further passes; the frame's
// state byte tells the passes apart (1: a is in the slot, 2: b is).
TQVObj* GraphCmdArea(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller t(args, count);
    const int n = t.Count();
    if (!t.IsReentry()) {
        if (TQVObj* error = t.FindError()) return error;
        return t.Run(args[n - 2]);
    }
    TQVObj* value = t.TakeSlot();
    ObjAddRef(value);
    if (ObjIsError(value)) {
        ObjDropRef(value);
        return value;
    }
    if (t.State() == 1) {
        t.SetSlot(n - 2, value);
        ObjRelease(value);
        TQVObj* carrier = t.Run(args[n - 1]);
        t.State() = 2;
        return carrier;
    }
    TDecimal a{}, b{};
    const bool real = ObjIsReal(args[n - 2]) && ObjGetReal(args[n - 2], &a) && ObjIsReal(value) &&
                      ObjGetReal(value, &b);
    ObjRelease(value);
    if (!real) return Error(k_errBadArgumentType);
    TObjRef integrand = Integrand(args, n == 4);
    if (ObjIsError(integrand.Get())) return Error(k_errBadArgumentType);
    TXSet x(integrand.Get());
    if (!x.ok) return Error(k_errBadArgumentType);
    const TDecimal area = GraphSignedArea(x.set, x.Compiled(), a, b);
    if (!DecIsFinite(area)) return Error(k_errUndefinedResult);
    return RealResult(area);
}

TQVObj* GraphCmdSlope(const TCmdRecord*, TQVObj** args, int) {
    if (ObjIsError(args[1])) return args[1];
    TDecimal at{};
    if (!ObjIsReal(args[1]) || !ObjGetReal(args[1], &at)) return Error(k_errBadArgumentType);
    TQVObj* expression = GraphResolveEquationArg(args[0]);
    if (ObjIsError(expression)) return expression;
    TXSet x(expression);
    if (!x.ok) return Error(k_errBadArgumentType);
    TObjRef derivative = x.set.DerivativeOf(x.Compiled());
    if (ObjIsError(derivative.Get())) return RealResult(NaN());
    TPlotEvalContext context;
    GraphSetPlaceholder(*x.set.Placeholder(), at);
    const TDecimal slope = derivative.EvalReal(context);
    GraphSetPlaceholder(*x.set.Placeholder(), NaN());
    return RealResult(slope);
}
