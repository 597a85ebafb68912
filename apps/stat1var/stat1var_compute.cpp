// Preparing the analyses of Statistics 1Var from their expressions and computing the summary
// statistics and the five-number summary (quartiles by the median of halves over the
// frequency-expanded data).
#include <algorithm>
#include <cstring>

#include "apps/stat1var/stat1var_data.h"
#include "apps/stat1var/stat1var_state.h"
#include "apps/stat1var/stat1var_vars.h"
#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_results.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_stat.h"
#include "language/obj.h"

namespace {

constexpr int k_errInsufficient = k_statErrInsufficient;
constexpr int k_errBadFrequency = 60;
constexpr int k_errSizeNotEqual = k_statErrSizeNotEqual;

bool Checked(TAppInstance* app, int n) { return (Stat1VarCheckedMask(app) >> n) & 1; }

// Rebuilds the record of analysis n from its expressions. An unchecked analysis succeeds with an
// empty record, while a checked one without a data expression is an error. StatResolveSide
// supplies each side's array, count and single-value flag.
int PrepareAnalysis(TAppInstance* app, TStat1VarState& s, int n) {
    TStatAnalysisData& a = s.analyses[n];
    a.Release();
    const bool checked = Checked(app, n);
    if (!checked || !StatSlotHasText(s.slots[n][0])) return checked ? k_errInsufficient : 0;
    // These defaults describe a missing frequency expression: one value that serves every point,
    // so the size check below lets it pass.
    bool singleData = false, singleFreq = true;
    std::uint32_t dataCount = 0, freqCount = 1;
    const TPackedDecimal* data = nullptr;
    const TPackedDecimal* freq = nullptr;
    if (int status =
            StatResolveSide(s.columns, s.slots[n][0], u'D', singleData, dataCount, data, a.ownData))
        return status;
    // For the other plot types a frequency expression is ignored, even when its slot has text, and
    // every frequency is 1.
    const bool takesFreq = Stat1VarTypeTakesFrequency(Stat1VarPlotType(app, n));
    if (takesFreq && StatSlotHasText(s.slots[n][1])) {
        if (int status = StatResolveSide(s.columns, s.slots[n][1], u'D', singleFreq, freqCount,
                                         freq, a.ownFreq)) {
            a.Release();
            return status;
        }
        a.hasFrequencyExpr = true;
    }
    // An empty column counts as no data, also beside a single value on the other side.
    if (dataCount == 0 || freqCount == 0) {
        a.Release();
        return dataCount == 0 ? k_errInsufficient : k_errSizeNotEqual;
    }
    // Sizes may differ only when one side is a single value: 5 values with 1 frequency pass, 5
    // values with 3 frequencies do not.
    if (dataCount != freqCount && !singleData && !singleFreq) {
        a.Release();
        return k_errSizeNotEqual;
    }
    a.flags = std::uint16_t(
        (singleData ? k_anSingleData : 0) | (freq && singleFreq ? k_anSingleFreq : 0) |
        (a.ownData.empty() ? 0 : k_anOwnsData) | (a.ownFreq.empty() ? 0 : k_anOwnsFreq));
    // The longer side sets the number of points. A single value with 4 frequencies gives 4 points,
    // which all read data element 0.
    a.count = std::max(dataCount, freq ? freqCount : 1u);
    // The pointers are set only after all checks have passed; Stat1VarComputeAnalysis treats null
    // data as an unprepared analysis.
    a.data = data;
    a.freq = freq;
    return 0;
}

// The element callback of the statistics pass: value and frequency of point i.
struct PassContext {
    const TStatAnalysisData* analysis;
    TDecimal pair[2];
};
// Returns the context's own pair, which the next call overwrites.
const TDecimal* Element(void*, void* context, int32_t, int32_t index) {
    auto* c = static_cast<PassContext*>(context);
    c->analysis->Point(std::uint32_t(index), c->pair[0], c->pair[1]);
    return c->pair;
}

// Sorting point indexes by value.
struct SortContext {
    const TStatAnalysisData* analysis;
    std::vector<std::int32_t>* order;
    TDecimal pair[2];
};
// The index is a position in the order array, not a point number. Going through that array lets
// the sort leave the data where it is, which matters because it may be a column's own array.
const TDecimal* SortValue(void*, void* context, int32_t, int32_t index) {
    auto* c = static_cast<SortContext*>(context);
    c->analysis->Point(std::uint32_t((*c->order)[std::size_t(index)]), c->pair[0], c->pair[1]);
    return c->pair;
}
void SortSwap(void*, void* context, int32_t i, int32_t j) {
    auto* c = static_cast<SortContext*>(context);
    std::swap((*c->order)[std::size_t(i)], (*c->order)[std::size_t(j)]);
}

// The frequency-expanded sorted data: value at expanded position k.
class Expanded {
public:
    // Keeps references to both arguments, which must outlive this object, and expects the order to
    // be sorted by value already.
    Expanded(const TStatAnalysisData& a, const std::vector<std::int32_t>& order)
        : m_a(a), m_order(order) {
        std::int64_t total = 0;
        for (std::int32_t i : order) {
            TDecimal v, f;
            a.Point(std::uint32_t(i), v, f);
            // A negative frequency counts as 0, which keeps the totals from decreasing; the binary
            // search in At relies on that.
            total += std::max<std::int64_t>(0, DecToInt64(f));
            m_cumulative.push_back(total);
        }
    }
    std::int64_t Total() const { return m_cumulative.empty() ? 0 : m_cumulative.back(); }
    TDecimal At(std::int64_t k) const {
        // The first total greater than k marks the point. Points with frequency 0 are skipped:
        // with totals 2, 2, 3, position 2 lands on the third point.
        auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), k);
        // A position past the end reads the last point. The order must not be empty, or the
        // subtraction wraps around.
        std::size_t p =
            std::min<std::size_t>(std::size_t(it - m_cumulative.begin()), m_order.size() - 1);
        TDecimal v, f;
        m_a.Point(std::uint32_t(m_order[p]), v, f);
        return v;
    }
    // Median of expanded positions [start, end): the middle one, or the mean of the two.
    TDecimal Median(std::int64_t start, std::int64_t end) const {
        // From start 0, length 3 takes position 1, and length 4 averages positions 1 and 2.
        std::int64_t len = end - start;
        if (len <= 0) return At(start);
        if (len % 2) return At(start + len / 2);
        TDecimal a = At(start + len / 2 - 1), b = At(start + len / 2), sum, two, out;
        DecAdd(a, b, sum);
        DecFromInt32(2, two);
        DecDiv(sum, two, out);
        return out;
    }

private:
    const TStatAnalysisData& m_a;
    const std::vector<std::int32_t>& m_order;
    std::vector<std::int64_t> m_cumulative;
};

int FrequencyCheck(const TStatAnalysisData& a) {
    if (!a.hasFrequencyExpr || !a.freq) return 0;
    // A single frequency is stored as a one-element array whatever the point count, so only
    // element 0 may be read.
    std::uint32_t n = (a.flags & k_anSingleFreq) ? 1 : a.count;
    for (std::uint32_t i = 0; i < n; ++i) {
        TDecimal f;
        DecUnpack(a.freq[i], f);
        if (!DecIsInteger(f)) return k_errBadFrequency;
    }
    return 0;
}

void KeepResults(TAppInstance* app, int n, const TDecimal* results) {
    if (std::uint8_t* b = Stat1VarBlock(app, true))
        StatPutResults(b, k_s1ResultsOffset, n, results, k_r1Count);
}

// Counts points, not the sum of frequencies: a single value with frequency 5 is one point and does
// not pass.
bool EnoughPoints(TAppInstance* app, int n) { return Stat1VarAnalysis(app, n)->count >= 2; }

int Compute(TAppInstance* app, int n, TDecimal* results) {
    return Stat1VarComputeAnalysis(app, n, results, nullptr);
}

// The shared statistics routines reach this app only through this table. Its entries are
// positional, so their order must follow the fields of TStatResults.
const TStatResults k_results{
    k_stat1VarAnalyses,  k_r1Count,          k_statResultsValid, Stat1VarOption, Stat1VarSetOption,
    Stat1VarCheckedMask, Stat1VarPrepareAll, EnoughPoints,       Compute,        KeepResults};

}  // namespace

int Stat1VarPrepareAll(TAppInstance* app, int* failing) {
    // Set before the state is looked up, so a failure without a state blames no analysis.
    if (failing) *failing = -1;
    TStat1VarState* s = Stat1VarState(app);
    if (!s) return k_errInvalidInput;
    return StatPrepareEach(app, *s, k_stat1VarAnalyses, failing, PrepareAnalysis);
}

// Needs a prepared record. One pass over the points fills the sums, means, deviations and count;
// the minimum, maximum, median and quartiles then come from a sorted list of point indexes.
int Stat1VarComputeAnalysis(TAppInstance* app, int n, TDecimal results[k_r1Count],
                            std::vector<std::int32_t>* sorted) {
    const TStatAnalysisData* a = Stat1VarAnalysis(app, n);
    if (!a || a->count == 0 || !a->data) return k_errInsufficient;
    if (int status = FrequencyCheck(*a)) return status;
    for (int k = 0; k < k_r1Count; ++k) DecSetZero(results[k], 0);
    PassContext pass{a, {}};
    TNumStatOneVarResults r;
    r.m_sum = &results[k_r1SumX];
    r.m_sumSquares = &results[k_r1SumX2];
    r.m_mean = &results[k_r1MeanX];
    r.m_sampleDev = &results[k_r1SX];
    r.m_populationDev = &results[k_r1SigmaX];
    r.m_standardError = &results[k_r1SerrX];
    r.m_n = &results[k_r1NbItem];
    TDecStatus status =
        NumStatOneVar(nullptr, &pass, std::int32_t(a->count), Element, k_numStatWeight, r);
    // Only a status above 1 ends the computation; 0 and 1 carry on, and the status is passed to
    // the normalising step.
    if (status > 1) return status;
    DecNormalizeArray(status, results, k_r1Count);
    std::vector<std::int32_t> local;
    // The caller's vector, when given, is the working array itself, so it also receives points
    // whose frequency is 0.
    std::vector<std::int32_t>& order = sorted ? *sorted : local;
    order.resize(a->count);
    for (std::uint32_t i = 0; i < a->count; ++i) order[i] = std::int32_t(i);
    SortContext sort{a, &order, {}};
    NumStatQuickSort(nullptr, &sort, std::int32_t(a->count), SortValue, SortSwap);
    Expanded data(*a, order);
    const std::int64_t total = data.Total();
    // Reached when all frequencies are 0; without it the maximum would be looked up at position
    // -1.
    if (total <= 0) return k_errInsufficient;
    const std::int64_t half = total / 2;
    results[k_r1Min] = data.At(0);
    results[k_r1Max] = data.At(total - 1);
    results[k_r1Med] = data.Median(0, total);
    // The halves leave out the middle item of an odd total. With 5 items, Q1 averages positions 0
    // and 1 and Q3 averages 3 and 4; with 6 items they are positions 1 and 4. A total of 1 would
    // give empty halves, so both quartiles use the whole range.
    results[k_r1Q1] = data.Median(0, total == 1 ? total : half);
    results[k_r1Q3] = data.Median(total == 1 ? 0 : (total + 1) / 2, total);
    return 0;
}

int Stat1VarComputeResults(TAppInstance* app, int* failing,
                           std::vector<std::vector<TDecimal>>* all) {
    return StatComputeResults(k_results, app, failing, all);
}

int Stat1VarEnsureResults(TAppInstance* app, int* failing) {
    return StatEnsureResults(k_results, app, failing);
}

// Makes the results belong to analysis n (computing it when it is not their owner).
int Stat1VarTakeResults(TAppInstance* app, int n) {
    // The owner is looked up because the block keeps the results of one analysis at a time.
    return StatTakeResults(k_results, app, n, Stat1VarResultsOwner);
}
