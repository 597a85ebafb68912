// The app variables and commands of Statistics 2Var: results, S1 … S5 and their model types,
// the columns C1 … C0, the predictions, Resid, Do2VStats, SetDepend and SetIndep.
#include "apps/stat2var/stat2var_vars.h"

#include <vector>

#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_state.h"
#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_column_vars.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_stat.h"
#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "system/sys_apps.h"

namespace {

// Carries out the app's variables and commands, taking the instance from the command record and
// the result, fit or column number from its parameter. Reads of results first make them valid;
// predictions then copy them with their fit type through CurrentModel. Resid and Do2VStats use
// Stat2VarTakeResults to choose the fit that owns the results, and later predictions follow that
// choice. Changes to columns, expressions or types call Stat2VarDataChanged, so the next read
// computes again. Failures come back as error objects.
constexpr int k_errInfinite = 31;
constexpr int k_errNoneChecked = 61;

TAppInstance* Owner(const TCmdRecord* r) { return StatRecordOwner(r, k_stat2VarAppIndex); }
int Param(const TCmdRecord* r) { return int(r->m_parameter.m_value); }
TQVObj* Error(int code) { return ObjErrorObject(code); }

// The results' fit type and its 23 results, made valid first. The model must have
// coefficients of its own: a user-defined fit has none.
int CurrentModel(TAppInstance* app, int& type, TDecimal* results) {
    int failing = -1;
    if (int status = Stat2VarEnsureResults(app, &failing)) return status;
    // The owner is read only after the results are ensured, because computing them can settle
    // which fit they belong to.
    const int owner = Stat2VarResultsOwner(app);
    type = Stat2VarModelType(app, owner);
    for (int k = 0; k < k_r2Count; ++k) Stat2VarResult(app, k, results[k]);
    // The results array is already filled at this point, but callers give up on the status and do
    // not use it.
    if (type == k_modelUser) return k_errInvalidInput;
    return 0;
}

bool RealArg(TQVObj** args, int count, TDecimal& out) {
    return count >= 1 && args[0] && ObjGetReal(args[0], &out);
}

TQVObj* RealResult(int status, const TDecimal& value) {
    if (status) return Error(status);
    if (!DecIsFinite(value)) return Error(k_errInfinite);
    return ObjNewReal(value, 0);
}

TQVObj* SetSide(const TCmdRecord* r, TQVObj** args, int count, int part) {
    TAppInstance* app = Owner(r);
    if (count != 2) return Error(k_errInvalidInput);
    int n = StatNamedIndex(args[0], u'S');
    TEquationSlot* slot = Stat2VarSlot(app, n, part);
    // This one test covers a name that is not a fit, a fit number out of range, and a missing or
    // failed argument, all before anything is changed.
    if (n < 0 || !slot || !args[1] || ObjIsError(args[1])) return Error(k_errInvalidInput);
    std::u16string text = StatArgumentText(args[1]);
    if (text.empty()) return Error(k_errInvalidInput);
    // Validation is complete here, so a refused command leaves the fits and results intact. The
    // fit's check is not altered: S2 given both sides this way must still be checked separately.
    Stat2VarDataChanged(app);
    StatSlotSetRawText(*slot, text.c_str());
    SysAppGetDataForWrite(app);
    return ObjStaticOne();
}

// The fit a command names in its optional argument, else the first checked fit.
int NamedOrFirst(TAppInstance* app, TQVObj** args, int count, bool mustBeChecked, int& n) {
    const std::uint32_t mask = Stat2VarCheckedMask(app);
    if (count >= 1) {
        n = StatNamedIndex(args[0], u'S');
        // A fit named outright must be checked only if the caller demands it: Resid does,
        // Do2VStats does not.
        if (n < 0 || (mustBeChecked && !((mask >> n) & 1))) return k_errInvalidInput;
        return 0;
    }
    // The lowest set bit wins: mask 0x16 has bits 1, 2 and 4 set, so n becomes 1, which is S2.
    for (n = 0; n < k_stat2VarFits; ++n)
        if ((mask >> n) & 1) return 0;
    return k_errNoneChecked;
}

}  // namespace

TQVObj* Stat2VarGetResult(const TCmdRecord* r, TQVObj**, int) {
    TAppInstance* app = Owner(r);
    int failing = -1;
    if (int status = Stat2VarEnsureResults(app, &failing)) return Error(status);
    TDecimal d;
    if (!Stat2VarResult(app, Param(r), d)) return Error(k_errInvalidInput);
    return ObjNewReal(d, 0);
}

TQVObj* Stat2VarGetFitVar(const TCmdRecord*, TQVObj**, int) { return Error(0); }
TQVObj* Stat2VarSetFitVar(const TCmdRecord*, TQVObj*, TQVObj**, int) { return Error(0); }

TQVObj* Stat2VarGetType(const TCmdRecord* r, TQVObj**, int) {
    // Types are numbered from 1 for the user and from 0 in the model word.
    return ObjNewRealFromInt(Stat2VarModelType(Owner(r), Param(r)) + 1);
}

TQVObj* Stat2VarSetType(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TAppInstance* app = Owner(r);
    TDecimal d;
    if (!ObjGetReal(value, &d) || !DecIsInteger(d)) return Error(k_errInvalidInput);
    std::int64_t v = DecToInt64(d);
    if (v < 1 || v > k_modelCount) return Error(k_errInvalidInput);
    const int n = Param(r);
    std::uint16_t word = Stat2VarModelWord(app, n);
    // Entering 8 stores 7, the quadratic model. Both formula flags go as well, so an earlier
    // user-defined formula no longer overrides the type bits.
    word =
        std::uint16_t((word & ~(0xF << k_fitTypeShift) & ~(k_fitFormulaValid | k_fitUserDefined)) |
                      ((v - 1) << k_fitTypeShift));
    if (TEquationSlot* slot = Stat2VarSlot(app, n, k_fitFormula)) slot->Clear();
    Stat2VarSetModelWord(app, n, word);
    // The kept coefficients belong to the old model: the results are computed again.
    Stat2VarDataChanged(app);
    return value;
}

TQVObj* Stat2VarGetColumn(const TCmdRecord* r, TQVObj** args, int count) {
    TStatColumn* columns = Stat2VarColumns(Owner(r));
    if (!columns) return Error(k_errInvalidInput);
    return StatColumnGet(columns[Param(r)], args, count);
}

TQVObj* Stat2VarSetColumn(const TCmdRecord* r, TQVObj* value, TQVObj** args, int count) {
    TAppInstance* app = Owner(r);
    TStatColumn* columns = Stat2VarColumns(app);
    if (!columns) return Error(k_errInvalidInput);
    // The prepared fits may borrow the column's array: released before it changes.
    Stat2VarDataChanged(app);
    bool changed = false;
    TQVObj* result = StatColumnSet(columns[Param(r)], value, args, count, &changed);
    // Stat2VarDataChanged has run even if the assignment fails; write access is requested only
    // when the column really changed.
    if (changed) SysAppGetDataForWrite(app);
    return result;
}

TQVObj* Stat2VarPredYCmd(const TCmdRecord* r, TQVObj** args, int count) {
    TDecimal x;
    // The argument is checked before any results are computed, so a wrong type is reported ahead
    // of errors in the data.
    if (!RealArg(args, count, x)) return Error(k_errBadArgumentType);
    TAppInstance* app = Owner(r);
    int type = 0;
    TDecimal results[k_r2Count];
    if (int status = CurrentModel(app, type, results)) return Error(status);
    TDecimal y;
    // RealResult takes y by reference and reads it in its body, after Stat2VarPredictY has filled
    // it, so the order in which the arguments are evaluated does not matter.
    return RealResult(Stat2VarPredictY(app, type, results, x, y), y);
}

TQVObj* Stat2VarPredXCmd(const TCmdRecord* r, TQVObj** args, int count) {
    TDecimal y;
    if (!RealArg(args, count, y)) return Error(k_errBadArgumentType);
    TAppInstance* app = Owner(r);
    int type = 0;
    TDecimal results[k_r2Count];
    if (int status = CurrentModel(app, type, results)) return Error(status);
    const TDecimal* c = results + k_r2Coef0;
    TDecimal x;
    TDecStatus status;
    if (type >= k_modelQuadratic && type <= k_modelQuartic) {
        // The coefficient count follows from the type number: quadratic is 7 and gives 3, cubic
        // gives 4, quartic 5, which just fills high.
        const int n = type - 4;
        TDecimal high[5];
        // The root search gets the coefficients in the reverse of their stored order: for a
        // quadratic, high is c[2], c[1], c[0].
        for (int i = 0; i < n; ++i) high[i] = c[n - 1 - i];
        status = NumStatPredictXByRoot(n, high, y, x, nullptr, nullptr);
    } else {
        status = NumStatPredictX(type, c[0], c[1], x, y);
    }
    // Status 1 is let through as usable; RealResult still refuses a value that is not finite.
    if (status > 1) return Error(status);
    return RealResult(0, x);
}

TQVObj* Stat2VarResidCmd(const TCmdRecord* r, TQVObj** args, int count) {
    TAppInstance* app = Owner(r);
    int n = -1;
    if (int status = NamedOrFirst(app, args, count, true, n)) return Error(status);
    // The results are moved to fit n first, so the model and coefficients read next belong to the
    // same fit as the points. They stay there: PredY after Resid(S1) predicts with S1.
    if (int status = Stat2VarTakeResults(app, n)) return Error(status);
    int type = 0;
    TDecimal results[k_r2Count];
    if (int status = CurrentModel(app, type, results)) return Error(status);
    const TStatFitData* f = Stat2VarFit(app, n);
    if (!f || !f->count) return Error(32);
    std::vector<TQVObj*> items;
    int failure = 0;
    for (std::uint32_t i = 0; i < f->count && !failure; ++i) {
        TDecimal x, y, predicted, difference;
        f->Point(i, x, y);
        failure = Stat2VarPredictY(app, type, results, x, predicted);
        if (failure) break;
        // A residual is the measured y less the predicted one: y = 9 against a prediction of 8.5
        // gives 0.5.
        DecSub(y, predicted, difference);
        items.push_back(ObjNewReal(difference, 0));
    }
    TQVObj* list = failure ? nullptr : ObjNewListFrom(items.data(), int(items.size()));
    // The loop runs on both paths. After a failure no list was built, and this is what disposes of
    // the residuals made so far.
    for (TQVObj* item : items) ObjFreeIfUnused(item);
    return failure ? Error(failure) : list;
}

TQVObj* Stat2VarDo2VStats(const TCmdRecord* r, TQVObj** args, int count) {
    TAppInstance* app = Owner(r);
    int n = -1;
    if (int status = NamedOrFirst(app, args, count, false, n)) return Error(status);
    // The lasting effect is the change of owner: after Do2VStats(S2), PredY and PredX use the
    // coefficients of S2 until the results are taken for another fit or invalidated.
    if (int status = Stat2VarTakeResults(app, n)) return Error(status);
    return ObjStaticOne();
}

TQVObj* Stat2VarSetDepend(const TCmdRecord* r, TQVObj** args, int count) {
    return SetSide(r, args, count, k_fitDependent);
}

TQVObj* Stat2VarSetIndep(const TCmdRecord* r, TQVObj** args, int count) {
    return SetSide(r, args, count, k_fitIndependent);
}
