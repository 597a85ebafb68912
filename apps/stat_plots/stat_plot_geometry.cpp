// The statistics plots' numbers: histogram binning and autoscale, box rows, normal quantiles,
// Pareto items and percentages, bar offsets and the trace's index steps.
#include "apps/stat_plots/stat_plot_geometry.h"

#include <algorithm>
#include <numeric>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_distributions.h"
#include "decimal/num_value.h"

namespace {

// Turns data columns into the numbers that the plots draw, with no state kept between calls. For
// histograms, the autoscale gives a width and range, the bin count limits the walk, and every bin
// edge comes from the same formula. Histogram and Pareto sort indices instead of values, so each
// value keeps its link to its frequency or its place in the data. The remaining functions work on
// single numbers or indices.
TDecimal FromInt(int64_t n) {
    TDecimal d;
    DecFromInt64(n, d);
    return d;
}

// Indices of `values` in ascending order of value (stable, so equal values keep data order).
std::vector<int32_t> AscendingOrder(const std::vector<TDecimal>& values) {
    std::vector<int32_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return DecLess(values[a], values[b]); });
    return order;
}

}  // namespace

int32_t StatHistogramBinCount(const TDecimal& hmin, const TDecimal& hmax, const TDecimal& hwidth) {
    if (!DecIsFinite(hmin) || !DecIsFinite(hmax) || !DecIsFinite(hwidth)) return 0;
    // A zero or negative width stops here, before it can become the divisor below.
    if (!DecLess(num::k_zero, hwidth) || !DecLess(hmin, hmax)) return 0;
    TDecimal span, quotient, bins;
    DecSub(hmax, hmin, span);
    DecDiv(span, hwidth, quotient);
    DecCeiling(quotient, bins);
    // A range of more bins than a column holds values is cut: no value could fill the rest.
    if (!DecLess(bins, FromInt(1000000))) return 1000000;
    // The count is below 1000000 here, so it fits an int32_t. From 0 to 10 with width 3 the
    // quotient 3.33 rounds up to 4 bins, the last of them ending at 12, past hmax.
    return DecToInt32(bins);
}

TDecimal StatHistogramEdge(const TDecimal& hmin, const TDecimal& hwidth, int32_t k) {
    TDecimal step, edge;
    // Each edge is worked out afresh from k instead of by adding widths one after another, so
    // rounding errors do not build up across many bins.
    DecMul(FromInt(k), hwidth, step);
    DecAdd(hmin, step, edge);
    return edge;
}

// One pass in ascending order, with k only moving forward. With hmin 0, hmax 10, hwidth 5 and
// values 0, 5, 10, the 0 falls in the bin ending at 5; the 5 moves on to the bin ending at 10, and
// the 10 stays there as hmax, giving heights 1 and 2. `freqs` must be empty or as long as
// `values`.
std::vector<TStatBin> StatHistogramBins(const std::vector<TDecimal>& values,
                                        const std::vector<TDecimal>& freqs, const TDecimal& hmin,
                                        const TDecimal& hmax, const TDecimal& hwidth) {
    std::vector<TStatBin> bins;
    const int32_t count = StatHistogramBinCount(hmin, hmax, hwidth);
    if (count <= 0) return bins;
    const std::vector<int32_t> order = AscendingOrder(values);
    int32_t k = 0;
    TDecimal upper = StatHistogramEdge(hmin, hwidth, 1);
    for (int32_t i : order) {
        const TDecimal& v = values[i];
        if (DecLess(v, hmin)) continue;
        while (k < count && !DecLess(v, upper)) {
            // Hmax closes the bin that ends at it.
            if (DecEqual(v, hmax) && DecEqual(upper, hmax)) break;
            ++k;
            upper = StatHistogramEdge(hmin, hwidth, k + 1);
        }
        // The values ascend, so once one lies past the last bin, so do all that follow.
        if (k >= count) break;
        const TDecimal f = freqs.empty() ? num::k_one : freqs[i];
        // The data are frequency-expanded: a value of frequency 0 is not there at all.
        if (DecIsZero(f)) continue;
        // An entry is opened by the first value counted in it, which is how empty bins stay out of
        // the result.
        if (bins.empty() || !DecEqual(bins.back().upper, upper))
            bins.push_back({upper, num::k_zero});
        DecAdd(bins.back().height, f, bins.back().height);
    }
    return bins;
}

void StatHistogramAutoscale(const TDecimal& smallest, const TDecimal& largest, TDecimal& hwidth,
                            TDecimal& hmin, TDecimal& hmax) {
    const TDecimal least = num::Lit("0.001");
    // Raised before the divisions, so they never see a zero or negative width; the caller gets the
    // raised width back.
    if (DecLess(hwidth, least)) hwidth = least;
    TDecimal q, whole;
    DecDiv(smallest, hwidth, q);
    // Floor and ceiling move the range outward to multiples of the width: 2.3 to 9.1 with width 2
    // becomes 2 to 10.
    DecFloor(q, whole);
    DecMul(whole, hwidth, hmin);
    DecDiv(largest, hwidth, q);
    DecCeiling(q, whole);
    DecMul(whole, hwidth, hmax);
    if (!DecLess(hmin, hmax)) DecAdd(hmin, hwidth, hmax);
}

int StatBoxHeight(int n) {
    static const int heights[] = {26, 22, 18, 14, 10};
    // Counts outside 1 to 5 take the nearest entry, so the index stays inside the array.
    return heights[std::clamp(n, 1, 5) - 1];
}

// The integer division comes first, which keeps the rows evenly spaced: height 100 with two plots
// gives rows 33 and 66.
int StatBoxCentreRow(int height, int n, int k) { return height / (n + 1) * (k + 1); }

TDecimal StatNormalQuantile(int32_t i, int32_t n) {
    TDecimal p, twice, z;
    // (i + 0.5) / n is formed as (2i + 1) / 2n, in 64 bits so that doubling cannot overflow. Point
    // 0 of 4 gives 1/8.
    DecFromInt64(2 * int64_t{i} + 1, twice);
    DecDiv(twice, FromInt(2 * int64_t{n}), p);
    // A return above 1 replaces z with 0.
    if (NumNormalIcdf(num::k_zero, num::k_one, p, z) > 1) DecFromInt32(0, z);
    return z;
}

std::vector<TStatParetoItem> StatParetoItems(const std::vector<TDecimal>& values) {
    std::vector<int32_t> order = AscendingOrder(values);
    // Largest first; equal values in data order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return DecLess(values[b], values[a]); });
    std::vector<TStatParetoItem> items;
    items.reserve(order.size());
    TDecimal sum = num::k_zero;
    for (int32_t i : order) {
        // The values 3, 5, 3 give the items 5, 3, 3 with running sums 5, 8, 11.
        DecAdd(sum, values[i], sum);
        items.push_back({values[i], sum});
    }
    return items;
}

bool StatPercentOfTotal(const TDecimal& y, const TDecimal& total, TDecimal& out) {
    if (!DecIsFinite(total) || DecIsZero(total)) return false;
    TDecimal q, percent;
    DecDiv(y, total, q);
    DecMul(q, FromInt(100), percent);
    if (!DecIsFinite(percent)) return false;
    // `out` is written only here, after every check; 1 of 3 gives 33.33.
    DecRoundTo(percent, 2, out, 0);
    return true;
}

TDecimal TStatBarLayout::Offset(int k) const {
    TDecimal stride, steps, offset;
    DecAdd(width, gap, stride);
    DecMul(FromInt(k), stride, steps);
    DecAdd(gap, steps, offset);
    return offset;
}

// n bars and n + 1 gaps fill exactly one unit of x. For n = 2 the width is 1/3 and the gap 1/9, so
// the bars start at 1/9 and 5/9 and the second ends one gap short of 1.
TStatBarLayout StatBarLayout(int n) {
    TStatBarLayout l;
    const TDecimal parts = FromInt(n + 1);
    DecDiv(num::k_one, parts, l.width);
    DecDiv(l.width, parts, l.gap);
    return l;
}

TStatStep StatStepIndex(int32_t index, int32_t d, int32_t last) {
    // Added in 64 bits, so a large step cannot wrap around.
    int64_t next = int64_t{index} + d;
    if (next < 0) return {index, true};
    // An empty list, passed as last = -1, gives index 0 with a beep.
    if (next > last) return {std::max(last, 0), true};
    return {static_cast<int32_t>(next), false};
}

int32_t StatNearestIndex(const std::vector<TDecimal>& xs, const TDecimal& value) {
    int32_t best = -1;
    TDecimal bestDistance{};
    for (size_t i = 0; i < xs.size(); ++i) {
        TDecimal d;
        DecSub(xs[i], value, d);
        // Dropping the sign turns the difference into a distance.
        if (d.m_kind < 0) d.m_kind = static_cast<int8_t>(-d.m_kind);
        // The strict comparison keeps the earlier index on a tie: for xs 1 and 3 and value 2 the
        // result is 0.
        if (best < 0 || DecLess(d, bestDistance)) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    return best;
}
