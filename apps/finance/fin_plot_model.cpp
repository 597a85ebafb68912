// The amortization graph's content.
#include "apps/finance/fin_plot_model.h"

#include <algorithm>

#include "apps/finance/fin_data.h"
#include "decimal/num_tvm.h"
#include "decimal/num_value.h"
#include "platform/sys_text_ids.h"

namespace {

// Turns the TVM data into bars measured in pixel rows. The inputs are checked first, since the
// group search and the scale divide by them; then the schedule is walked with AddBar collecting a
// bar per group, and a last pass converts the amounts to rows. Errors leave through Fail, which
// empties the model except for the message and the reopen flag.
constexpr std::uint32_t k_textInvalidPyr = 610, k_textBadInput = 611, k_textInvalidRate = 612,
                        k_textInvalidN = 616;

struct TWalk {
    std::vector<TFinBar>* bars;
    bool growth;  // bars show the balance (PV zero or of PMT's sign), else the principal
};

TDecStatus AddBar(void* user, const TDecimal& first, const TDecimal& last, const TDecimal& balance,
                  const TDecimal& principal, const TDecimal& interest) {
    auto* walk = static_cast<TWalk*>(user);
    TFinBar bar;
    bar.first = first;
    bar.last = last;
    bar.value = walk->growth ? balance : principal;
    bar.interest = interest;
    walk->bars->push_back(bar);
    return 0;
}

// |scale x value| truncated to whole rows, clipped to 0..height.
int Rows(const TDecimal& scale, const TDecimal& value, int height, bool magnitude) {
    // A scale of 0.2 and a value of 499 give 99.8, hence 99 rows. Infinite and oversized products
    // are settled before the conversion to int, which could not hold them. Without magnitude a
    // negative product gives no rows.
    TDecimal r = num::Mul(scale, value);
    if (magnitude) r = num::Abs(r);
    if (!num::IsFinite(r)) return num::IsNeg(r) ? 0 : height;
    if (num::IsNeg(r)) return 0;
    if (num::Gt(r, num::FromInt(height))) return height;
    return std::clamp(int(DecToInt32(r)), 0, height);
}

bool SameSign(const TDecimal& a, const TDecimal& b) { return num::IsNeg(a) == num::IsNeg(b); }

std::uint32_t Fail(TFinPlotModel& m, std::uint32_t message, bool reopen) {
    // A walk that breaks off may already have added bars, and these must not be shown.
    m.bars.clear();
    m.plotHeight = -1;
    m.message = message;
    m.reopenNumeric = reopen;
    return message;
}

}  // namespace

int FinAmortPlaces(int numberFormat, int digits) { return numberFormat == 0 ? 12 : digits; }

std::uint32_t FinBuildPlot(const std::uint8_t* block, int width, int plotHeight, int places,
                           TFinPlotModel& m) {
    m = TFinPlotModel{};
    const TDecimal n = FinGet(block, k_finN), iyr = FinGet(block, k_finIYR),
                   pv = FinGet(block, k_finPV), pmt = FinGet(block, k_finPMT),
                   pyr = FinGet(block, k_finPYR), cyr = FinGet(block, k_finCYR);
    const int timing = FinTiming(block);
    if (!num::IsFinite(n) || !DecIsInteger(n) || num::Lt(n, num::k_one))
        return Fail(m, k_textInvalidN, true);
    if (!num::IsFinite(iyr) || num::Lt(num::IntPart(iyr), num::FromInt(-99)))
        return Fail(m, k_textInvalidRate, true);
    // A zero P/YR would be divided by below and would stay zero however often it is doubled.
    if (!num::IsFinite(pyr) || !num::IsFinite(cyr) || !num::Gt(pyr, num::k_zero) ||
        !num::Gt(cyr, num::k_zero))
        return Fail(m, k_textInvalidPyr, true);
    // Below 4 pixels even a single group could not reach the minimum bar width, and the search
    // below would never end.
    if (width < 4 || plotHeight < 1) return Fail(m, k_textBadInput, false);

    // The group size starts at P/YR and doubles until a bar is at least 4 pixels wide.
    TDecimal group = pyr;
    // With N 3600, P/YR 12 and width 320, groups of 12, 24 and 48 give 300, 150 and 75 bars of 1,
    // 2 and 4 pixels, so the size becomes 48.
    for (;;) {
        TDecimal groups;
        DecCeiling(num::Div(n, group), groups);
        TDecimal bar = num::IntPart(num::Div(num::FromInt(width), groups));
        if (num::Ge(bar, num::FromInt(4))) {
            m.barWidth = DecToInt32(bar);
            break;
        }
        group = num::Mul(group, num::k_two);
    }
    DecNormalize(0, group);
    m.groupSize = group;

    // A zero PMT counts with PV: the bars show the growing balance, never PMT's scale.
    const bool growth = DecIsZero(pv) || DecIsZero(pmt) || SameSign(pv, pmt);
    TDecimal scale;
    const TDecimal height = num::FromInt(plotHeight);
    if (growth) {
        TDecimal fv;
        TDecStatus st = NumTvmSolveFV(n, iyr, pv, pmt, fv, pyr, cyr, timing);
        if (!DecStatusOk(st)) return Fail(m, SysErrorTextId(st), false);
        // PV and PMT both zero: nothing grows, and there is no scale to draw with.
        if (DecIsZero(fv)) return Fail(m, k_textBadInput, false);
        // The final balance fills the whole height: 189 rows for an FV of 1890 make 0.1 row per
        // unit. A larger balance on the way is clipped by Rows.
        scale = num::Div(height, num::Abs(fv));
    } else {
        // A group's full payment fills the height. The scale keeps PMT's sign: with 189 rows, PMT
        // -100 and group 12, a principal of -600 gives 94 rows, while one of the opposite sign
        // gives none.
        scale = num::Div(height, num::Mul(pmt, group));
    }

    TWalk walk{&m.bars, growth};
    TDecStatus st = NumTvmAmortizeTable(num::k_one, group, n, iyr, pv, pmt, pyr, cyr, timing,
                                        places, AddBar, &walk);
    if (!DecStatusOk(st)) return Fail(m, SysErrorTextId(st), false);
    for (TFinBar& bar : m.bars) {
        if (growth) {
            // The bar grows from the bottom and the interest is taken from its upper end: in a
            // height of 100, a balance of 60 rows and interest of 10 give top 40 and split 50.
            bar.top = plotHeight - Rows(scale, bar.value, plotHeight, true);
            bar.split = std::min(plotHeight, bar.top + Rows(scale, bar.interest, plotHeight, true));
        } else {
            bar.top = 0;
            bar.split = Rows(scale, bar.value, plotHeight, false);
        }
    }
    m.plotHeight = plotHeight;
    return 0;
}
