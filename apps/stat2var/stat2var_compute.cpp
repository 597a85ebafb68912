// Preparing the fits of Statistics 2Var from their expressions, computing the summaries and
// the model's coefficients, and writing the fitted formula into the fit's slot.
#include <algorithm>

#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_state.h"
#include "apps/stat2var/stat2var_vars.h"
#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_results.h"
#include "decimal/dec_core.h"
#include "decimal/num_stat.h"
#include "language/num_stat_obj_sine.h"
#include "language/obj.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"

namespace {

// Turns a fit's two expressions into point arrays, then into summaries, coefficients and a formula
// text. Stat2VarPrepareAll runs PrepareFit over the fits, and Stat2VarBuildFit works only on a
// record prepared that way. The numeric routines see the points through the Element and Swap
// callbacks, which share one PointContext. The three functions at the end hand the k_results table
// to the shared statistics code, which calls back into this file. Status values 0 and 1 from the
// numeric routines let the work go on; anything higher is returned as the error.
constexpr int k_errInsufficient = k_statErrInsufficient;
constexpr int k_errSizeNotEqual = k_statErrSizeNotEqual;

// Starts by releasing the old record, so an unchecked fit or a failure never leaves earlier points
// behind. An unchecked fit is no error and returns 0.
int PrepareFit(TAppInstance* app, TStat2VarState& s, int n) {
    TStatFitData& f = s.fits[n];
    f.Release();
    if (!((Stat2VarCheckedMask(app) >> n) & 1)) return 0;
    if (!StatSlotHasText(s.slots[n][k_fitIndependent]) ||
        !StatSlotHasText(s.slots[n][k_fitDependent]))
        return k_errInsufficient;
    bool singleX = false, singleY = false;
    std::uint32_t countX = 0, countY = 0;
    const TPackedDecimal *x = nullptr, *y = nullptr;
    // X is resolved before Y, so when both expressions are bad the error of X is the one reported.
    int status =
        StatResolveSide(s.columns, s.slots[n][k_fitIndependent], u'C', singleX, countX, x, f.ownX);
    if (!status)
        status = StatResolveSide(s.columns, s.slots[n][k_fitDependent], u'C', singleY, countY, y,
                                 f.ownY);
    if (!status && countX == 0) status = k_errInsufficient;
    if (!status && countY == 0) status = k_errSizeNotEqual;
    // One Y value may serve a whole X list, but not the reverse: 5 X values with a single Y pass,
    // a single X with 5 Y values is a size error.
    if (!status && countX != countY && !singleY) status = k_errSizeNotEqual;
    if (status) {
        f.Release();
        return status;
    }
    // An own array is filled when the values do not come straight from a column; the flags record
    // that for each side.
    f.flags = std::uint16_t((singleX ? k_fitSingleX : 0) | (singleY ? k_fitSingleY : 0) |
                            (f.ownX.empty() ? 0 : k_fitOwnsX) | (f.ownY.empty() ? 0 : k_fitOwnsY));
    // The counts are equal here unless Y is a single value, and then X decides: 5 X values with
    // one Y make 5 points.
    f.count = std::max(countX, countY);
    if (singleY) f.count = countX;
    f.x = x;
    f.y = y;
    return 0;
}

// Points in an index order (the sine fit sorts them through the swap routine).
struct PointContext {
    const TStatFitData* fit;
    // A permutation of the point indices. Sorting swaps these entries, so the column arrays behind
    // the fit are never reordered.
    std::vector<std::int32_t> order;
    TDecimal pair[2];
};
// The returned pair, x first and y second, lives in the context and is overwritten by the next
// call, so a caller must use it before asking for another point.
const TDecimal* Element(void*, void* context, int32_t, int32_t index) {
    auto* c = static_cast<PointContext*>(context);
    c->fit->Point(std::uint32_t(c->order[std::size_t(index)]), c->pair[0], c->pair[1]);
    return c->pair;
}
void Swap(void*, void* context, int32_t i, int32_t j) {
    auto* c = static_cast<PointContext*>(context);
    std::swap(c->order[std::size_t(i)], c->order[std::size_t(j)]);
}

// Points needed beyond the model's parameters.
std::uint32_t MinimumPoints(int type) {
    // EnoughPoints compares these numbers with the fit's whole point count: a quadratic needs 3
    // points, a quartic 5, the two-coefficient models and the user's formula 2.
    switch (type) {
        case k_modelQuadratic:
            return 3;
        case k_modelCubic:
        case k_modelLogistic:
        case k_modelTrigonometric:
            return 4;
        case k_modelQuartic:
            return 5;
        default:
            return 2;
    }
}

// Makes three passes over the points, for x, for y and for the products. The result fields point
// into r, so the values land in their slots without copying.
int Summaries(PointContext& c, std::int32_t n, TDecimal* r) {
    TNumStatOneVarResults x;
    x.m_sum = &r[k_r2SumX];
    x.m_sumSquares = &r[k_r2SumX2];
    x.m_mean = &r[k_r2MeanX];
    x.m_sampleDev = &r[k_r2SX];
    x.m_populationDev = &r[k_r2SigmaX];
    x.m_standardError = &r[k_r2SerrX];
    TDecStatus status = NumStatOneVar(nullptr, &c, n, Element, k_numStatFirst, x);
    if (status > 1) return status;
    TNumStatOneVarResults y;
    y.m_sum = &r[k_r2SumY];
    y.m_sumSquares = &r[k_r2SumY2];
    y.m_mean = &r[k_r2MeanY];
    y.m_sampleDev = &r[k_r2SY];
    y.m_populationDev = &r[k_r2SigmaY];
    y.m_standardError = &r[k_r2SerrY];
    if ((status = NumStatOneVar(nullptr, &c, n, Element, k_numStatSecond, y)) > 1) return status;
    TNumStatOneVarResults xy;
    xy.m_sum = &r[k_r2SumXY];
    xy.m_n = &r[k_r2NbItem];
    if ((status = NumStatOneVar(nullptr, &c, n, Element, k_numStatProducts, xy)) > 1) return status;
    // k_r2Coef0 serves as a length here: slots 0 to 17 are covered because the coefficients come
    // last in the enum.
    DecNormalizeArray(status, r, k_r2Coef0);
    return 0;
}

int Coefficients(TAppInstance* app, PointContext& c, std::int32_t n, int type, TDecimal* r) {
    const TDecimal none = Stat2VarNoValue();
    TDecStatus status = 0;
    // The branches compare ranges, so they depend on the order of TStat2VarModel: the six
    // two-coefficient models first, then logistic, then the polynomials.
    if (type <= k_modelInverse) {
        TNumStatFitResults fit;
        fit.m_m = &r[k_r2Coef0];
        fit.m_b = &r[k_r2Coef0 + 1];
        fit.m_r = &r[k_r2Corr];
        fit.m_r2 = &r[k_r2CoefDet];
        fit.m_sampleCov = &r[k_r2SCov];
        fit.m_populationCov = &r[k_r2SigmaCov];
        status = NumStatFitLinearFamily(nullptr, &c, n, Element, type, fit);
    } else if (type == k_modelLogistic) {
        TDecimal out[4];
        status = NumStatFitLogistic(nullptr, &c, n, Element, out);
        // Only three of the four values are kept, the ones the logistic formula and prediction
        // read.
        std::copy_n(out, 3, r + k_r2Coef0);
        r[k_r2Corr] = r[k_r2CoefDet] = r[k_r2SCov] = r[k_r2SigmaCov] = none;
    } else if (type <= k_modelQuartic) {
        // Types 7, 8 and 9 give degrees 2, 3 and 4. The degree is passed by pointer because the
        // fit may hand back a lower one.
        std::int32_t degree = type - 5;
        TDecimal coefficients[5], work[36];
        status = NumStatFitPolynomial(nullptr, &c, n, Element, coefficients, &degree, work,
                                      &r[k_r2CoefDet]);
        // Powers above the returned degree get a zero, so the formula and the prediction can go on
        // using the model's full degree. A cubic that comes back with degree 2 stores 0 for X^3.
        for (int i = 0; i <= type - 5; ++i) {
            if (i <= degree) {
                r[k_r2Coef0 + i] = coefficients[i];
            } else {
                DecSetZero(r[k_r2Coef0 + i], 0);
            }
        }
        r[k_r2Corr] = r[k_r2SCov] = r[k_r2SigmaCov] = none;
    } else if (type == k_modelTrigonometric) {
        TDecimal out[4];
        status = NumStatFitSine(nullptr, &c, n, Element, Swap, out,
                                SysGetAngleMode(app ? &app->m_header.m_modes : nullptr));
        std::copy_n(out, 4, r + k_r2Coef0);
        r[k_r2Corr] = r[k_r2CoefDet] = r[k_r2SCov] = r[k_r2SigmaCov] = none;
    }
    if (status > 1) return status;
    DecNormalizeArray(status, r + k_r2Corr, 2);
    DecNormalizeArray(status, r + k_r2SCov, 2);
    DecNormalizeArray(status, r + k_r2Coef0, 5);
    return 0;
}

bool EnoughPoints(TAppInstance* app, int n) {
    return Stat2VarFit(app, n)->count >= MinimumPoints(Stat2VarModelType(app, n));
}

// The entries are positional and must stay in the order of the fields of TStatResults.
const TStatResults k_results{k_stat2VarFits,     k_r2Count,         k_stat2ResultsValid,
                             Stat2VarOption,     Stat2VarSetOption, Stat2VarCheckedMask,
                             Stat2VarPrepareAll, EnoughPoints,      Stat2VarBuildFit,
                             Stat2VarKeepResults};

}  // namespace

int Stat2VarPrepareAll(TAppInstance* app, int* failing) {
    if (failing) *failing = -1;
    TStat2VarState* s = Stat2VarState(app);
    if (!s) return k_errInvalidInput;
    return StatPrepareEach(app, *s, k_stat2VarFits, failing, PrepareFit);
}

int Stat2VarBuildFit(TAppInstance* app, int n, TDecimal results[k_r2Count]) {
    TStat2VarState* s = Stat2VarState(app);
    const TStatFitData* f = Stat2VarFit(app, n);
    if (!s || !f || f->count == 0 || !f->x || !f->y) return k_errInsufficient;
    const TDecimal none = Stat2VarNoValue();
    // The marker goes in first, so what a model does not give stays marked: a linear fit writes
    // slots 18 and 19 and leaves 20 to 22 as no value.
    for (int k = 0; k < k_r2Count; ++k) results[k] = none;
    PointContext c{f, {}, {}};
    c.order.resize(f->count);
    // The order starts as the identity, point i at place i, and is built anew for each call.
    for (std::uint32_t i = 0; i < f->count; ++i) c.order[i] = std::int32_t(i);
    const std::int32_t count = std::int32_t(f->count);
    if (int status = Summaries(c, count, results)) return status;
    const std::uint16_t word = Stat2VarModelWord(app, n);
    const int type = Stat2VarModelType(app, n);
    if (type == k_modelUser) return 0;  // the user's formula stays; no coefficients
    if (int status = Coefficients(app, c, count, type, results)) return status;
    std::u16string text = Stat2VarFormulaText(type, results);
    TEquationSlot& slot = s->slots[n][k_fitFormula];
    slot.Clear();
    // Type and mark bits are kept, and the valid bit returns only if the slot accepts the text. A
    // quadratic with mark 0 goes from 7 << 2 = 0x1C to 0x1D; building it again gives the same
    // word, so the write below is skipped.
    std::uint16_t updated = std::uint16_t(word & ~(k_fitFormulaValid | k_fitUserDefined));
    if (!text.empty() && slot.SetText(text.c_str())) updated |= k_fitFormulaValid;
    if (updated != word) Stat2VarSetModelWord(app, n, updated);
    return 0;
}

int Stat2VarComputeResults(TAppInstance* app, int* failing,
                           std::vector<std::vector<TDecimal>>* all) {
    return StatComputeResults(k_results, app, failing, all);
}

int Stat2VarEnsureResults(TAppInstance* app, int* failing) {
    return StatEnsureResults(k_results, app, failing);
}

int Stat2VarTakeResults(TAppInstance* app, int n) {
    return StatTakeResults(k_results, app, n, Stat2VarResultsOwner);
}
