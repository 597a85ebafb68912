// The numbers behind the statistics plots, apart from any window: histogram bins and their
// autoscaled range, box-plot rows, normal-probability points, Pareto items and percentages,
// bar offsets, and the trace's index steps. The plot classes draw and trace what these give.
#pragma once

#include <cstdint>
#include <vector>

#include "decimal/dec_types.h"

// ---- Histogram ----------------------------------------------------------------------------

// One non-empty bin: its upper edge and the sum of the frequencies of its values.
struct TStatBin {
    TDecimal upper;
    TDecimal height;
};

// The number of bins, ceil((hmax - hmin) / hwidth); 0 when the range or width is unusable.
int32_t StatHistogramBinCount(const TDecimal& hmin, const TDecimal& hmax, const TDecimal& hwidth);

// The bins k = 0 .. count - 1, bin k covering [hmin + k hwidth, hmin + (k + 1) hwidth); a value
// equal to hmax belongs to the bin that ends at or above it. Values below hmin and at or past
// the end of the last bin (other than hmax itself) are not counted, so that every drawn bin is
// one the trace reaches. `freqs` empty: every value counts 1; a value of frequency 0 is not
// there. Empty bins are left out.
std::vector<TStatBin> StatHistogramBins(const std::vector<TDecimal>& values,
                                        const std::vector<TDecimal>& freqs, const TDecimal& hmin,
                                        const TDecimal& hmax, const TDecimal& hwidth);

// The autoscaled histogram range: hwidth at least 0.001, hmin = floor(smallest / hwidth) hwidth,
// hmax = ceil(largest / hwidth) hwidth, and one bin more when both fall together (all values
// equal and on a bin edge), so that the range always holds a bin.
void StatHistogramAutoscale(const TDecimal& smallest, const TDecimal& largest, TDecimal& hwidth,
                            TDecimal& hmin, TDecimal& hmax);

// The lower edge of bin k: hmin + k hwidth, rounded.
TDecimal StatHistogramEdge(const TDecimal& hmin, const TDecimal& hwidth, int32_t k);

// ---- Box-and-whisker -------------------------------------------------------------------------

// The box height of n box plots (26, 22, 18, 14, 10 for 1 .. 5) and the row of the k-th one's
// centre in a window `height` pixels high.
int StatBoxHeight(int n);
int StatBoxCentreRow(int height, int n, int k);

// ---- Normal probability ------------------------------------------------------------------------

// The normal quantile of point i of n: the z with P(Z <= z) = (i + 0.5) / n.
TDecimal StatNormalQuantile(int32_t i, int32_t n);

// ---- Pareto
// --------------------------------------------------------------------------------------

// One Pareto item: the value (largest first) and the sum of the items up to it.
struct TStatParetoItem {
    TDecimal value;
    TDecimal cumulative;
};
std::vector<TStatParetoItem> StatParetoItems(const std::vector<TDecimal>& values);

// y as a percentage of total, rounded to 2 decimals; false (out untouched) when the total is 0
// or the quotient is not finite.
bool StatPercentOfTotal(const TDecimal& y, const TDecimal& total, TDecimal& out);

// ---- Bars
// ------------------------------------------------------------------------------------------

// With n bar series: width 1 / (n + 1), gap width / (n + 1), and series k's x offset
// gap + k (width + gap).
struct TStatBarLayout {
    TDecimal width;
    TDecimal gap;
    TDecimal Offset(int k) const;
};
TStatBarLayout StatBarLayout(int n);

// ---- Trace steps -----------------------------------------------------------------------------

// index + d within 0 .. last: below 0 refused (false, index kept), above last clamped to last
// and refused when index was already there or the step asked for more (beep).
struct TStatStep {
    int32_t index;
    bool beep;
};
TStatStep StatStepIndex(int32_t index, int32_t d, int32_t last);

// The index of the x nearest `value` (the first of equal distances), -1 for none.
int32_t StatNearestIndex(const std::vector<TDecimal>& xs, const TDecimal& value);
