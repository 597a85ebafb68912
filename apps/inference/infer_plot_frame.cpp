// The Inference plot's frame: extents, centre, scale, curve and shading bounds.
#include "apps/inference/infer_plot_frame.h"

#include "apps/inference/infer_data.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_distributions.h"
#include "decimal/num_value.h"

namespace {

// Turns the block of a test or interval into the geometry of its plot, and answers the questions
// the drawing code asks about it. InferPlotFrame picks a descriptor row by kind and type, reads
// the score and scale, then settles the extents, centre, curve, shading bounds and mapping in that
// order, since each later step uses the earlier ones. The small functions after it convert between
// columns and values, give the density and decide the shading from a finished frame. A frame may
// be used only after k_inferFrameOk, because a refusal leaves it partly filled.
constexpr TDecimal k_testExtent = num::Lit("4");
constexpr TDecimal k_intervalExtent = num::Lit("3.5");
constexpr TDecimal k_widenFrom = num::Lit("4");
constexpr TDecimal k_mostExtent = num::Lit("30");
constexpr TDecimal k_mostDF = num::Lit("30");

// Texts.
enum : std::uint32_t {
    k_critT = 294,
    k_critZ = 295,
    k_testZ = 292,
    k_testT = 286,
    k_axisZ = 305,
    k_axisT = 299,
    k_axisP = 297,
    k_axisDP = 298,
    k_axisMu = 302,
    k_axisDMu = 301,
    k_axisMean = 300,
    k_axisProp = 303,
    k_axisDProp = 304,
    k_ci = 296,
    k_testMean = 289,
    k_testDMean = 278,
    k_testProp = 283,
    k_testDProp = 275,
};

// Both tables are indexed by the type, 0-5, and rows 4 and 5 are the Student's t ones. A zero for
// the centre or degrees-of-freedom cell means there is none.
const TInferPlotDesc k_tests[6] = {
    {0, k_critZ, k_testZ, 14, k_axisZ, k_axisMean, 11, k_testMean, 0, false},
    {0, k_critZ, k_testZ, 14, k_axisZ, k_axisDMu, 0, k_testDMean, 15, true},
    {0, k_critZ, k_testZ, 14, k_axisZ, k_axisP, 10, k_testProp, 15, false},
    {0, k_critZ, k_testZ, 14, k_axisZ, k_axisDP, 0, k_testDProp, 15, true},
    {21, k_critT, k_testT, 14, k_axisT, k_axisMean, 11, k_testMean, 0, true},
    {21, k_critT, k_testT, 14, k_axisT, k_axisDMu, 0, k_testDMean, 15, true},
};
const TInferPlotDesc k_intervals[6] = {
    {0, k_critZ, 0, 17, k_axisZ, k_axisMu, 0, k_ci, 0, true},
    {0, k_critZ, 0, 17, k_axisZ, k_axisDMu, 14, k_ci, 0, true},
    {0, k_critZ, 0, 17, k_axisZ, k_axisProp, 15, k_ci, 0, true},
    {0, k_critZ, 0, 17, k_axisZ, k_axisDProp, 15, k_ci, 0, true},
    {21, k_critT, 0, 17, k_axisT, k_axisMu, 0, k_ci, 0, true},
    {21, k_critT, 0, 17, k_axisT, k_axisDMu, 14, k_ci, 0, true},
};

TDecimal Cell(const std::uint8_t* b, int k) { return InferCellValue(b, k); }

}  // namespace

const TInferPlotDesc& InferPlotDesc(bool interval, int type) {
    if (type < 0 || type > 5) type = 0;
    return interval ? k_intervals[type] : k_tests[type];
}

int InferPlotFrame(const std::uint8_t* block, bool adjusting, int width, int height, int lineHeight,
                   TInferPlotFrame& f) {
    f = TInferPlotFrame{};
    f.interval = InferIsInterval(block);
    f.type = InferType(block);
    f.alt = InferAltHyp(block);
    const TInferPlotDesc& d = InferPlotDesc(f.interval, f.type);
    f.score = Cell(block, d.scoreCell);
    f.scale = Cell(block, k_infScale);
    // The scale multiplies the extents and divides in the density, so zero, negative or non-finite
    // values are refused before use.
    if (!num::IsFinite(f.scale) || num::IsNeg(f.scale) || num::IsZero(f.scale) ||
        !num::IsFinite(f.score))
        return k_inferFrameNoScale;

    // Extents: a statistic far out widens its side (both sides when two-sided). An interval
    // draws both critical lines, so its extents are always symmetric.
    const TDecimal base = f.interval ? k_intervalExtent : k_testExtent;
    const TDecimal magnitude = num::Abs(f.score);
    f.leftExtent = f.rightExtent = base;
    // The sign of the score, not the alternative, picks the side that grows in a one-sided test: a
    // score of -6 gives extents 6 and 4, a score of 45 gives 4 and 30.
    if (!num::Lt(magnitude, k_widenFrom)) {
        const TDecimal e = num::Gt(magnitude, k_mostExtent) ? k_mostExtent : magnitude;
        if (f.interval || f.alt == 2) {
            f.leftExtent = f.rightExtent = e;
        } else if (!num::IsNeg(f.score)) {
            f.rightExtent = e;
        } else {
            f.leftExtent = e;
        }
    }

    // Centre.
    f.centre = num::k_zero;
    // Types 4 and 5 keep the centre at 0, where the Student's t density has its peak.
    if (f.type <= 3) {
        if (d.centreCell)
            f.centre = Cell(block, d.centreCell);
        else if (f.interval)
            f.centre = Cell(block, k_infMean1);
    }

    // Curve.
    if (d.dfCell) {
        f.df = Cell(block, d.dfCell);
        // Above 30 degrees of freedom the normal curve is drawn instead: 30 still gives Student's
        // t, 31 does not.
        f.studentT = num::IsFinite(f.df) && !num::Gt(f.df, k_mostDF);
    }

    // Shading bounds.
    const TDecimal critScore = Cell(block, k_infCritScore);
    if (!f.interval && d.standardised) {
        f.shadeO = adjusting ? critScore : f.score;
        f.shadeP = num::Neg(f.shadeO);
    } else if (!f.interval) {
        f.shadeO = adjusting ? Cell(block, k_infCritVal1) : Cell(block, f.type == 0 ? 0 : 15);
        // These bounds are in the units of the data, so the opposite one is mirrored about the
        // centre and not negated: centre 50 and bound 53 give 47.
        f.shadeP = adjusting ? Cell(block, k_infCritVal2)
                             : num::Sub(num::Mul(num::k_two, f.centre), f.shadeO);
    } else if (f.type >= 4) {
        f.shadeO = critScore;
        f.shadeP = num::Neg(critScore);
    } else {
        f.shadeO = Cell(block, k_infCritVal1);
        f.shadeP = Cell(block, k_infCritVal2);
    }

    // Mapping.
    f.right = num::Add(f.centre, num::Mul(f.rightExtent, f.scale));
    f.left = num::Sub(f.centre, num::Mul(f.leftExtent, f.scale));
    // Dividing by width - 1 puts the left end on column 0 and the right end on the last column.
    f.step = num::Div(num::Sub(f.right, f.left), num::FromInt(width - 1));
    if (!num::IsFinite(f.step) || num::IsZero(f.step) || num::IsNeg(f.step))
        return k_inferFrameNoScale;
    // Counts the text rows kept free of the curve. With a height of 111 and a line height of 10 a
    // test's peak is 63 pixels high, which ends just below the statistic caption; an interval has
    // no such caption and gains a row. A window too low for this makes the scale negative and is
    // refused.
    const int k = f.interval ? 3 : 4;
    const TDecimal peak = InferDensity(f, f.centre);
    f.pixelScale = num::Div(peak, num::FromInt(height - k * lineHeight - 8));
    if (!num::IsFinite(f.pixelScale) || num::IsZero(f.pixelScale) || num::IsNeg(f.pixelScale))
        return k_inferFrameNoScale;
    return k_inferFrameOk;
}

TDecimal InferDensity(const TInferPlotFrame& f, const TDecimal& x) {
    TDecimal out = num::k_zero;
    TDecStatus st =
        f.studentT ? NumStudentPdf(f.df, x, out) : NumNormalPdf(x, f.centre, f.scale, out);
    // A density that cannot be computed counts as 0, so the curve touches the baseline there. At
    // the centre it makes the pixel scale 0 and the frame is refused.
    if (!DecStatusOk(st)) return num::k_zero;
    return out;
}

int InferValueToColumn(const TInferPlotFrame& f, const TDecimal& x) {
    // The inverse of InferColumnValue, without a range check, so callers clamp the value first.
    // With extents 4 and 8 over 256 columns the centre falls on column 85.
    return DecToInt32(num::Div(num::Sub(x, f.left), f.step));
}

TDecimal InferColumnValue(const TInferPlotFrame& f, int column) {
    return num::Add(f.left, num::Mul(num::FromInt(column), f.step));
}

bool InferColumnShaded(const TInferPlotFrame& f, int column) {
    const TDecimal x = InferColumnValue(f, column);
    // Shades between the bounds, both included; nothing is shaded if shadeO lies above shadeP.
    if (f.interval) return num::Le(f.shadeO, x) && num::Le(x, f.shadeP);
    switch (f.alt) {
        case 0:
            return num::Le(x, f.shadeO);
        case 1:
            return num::Le(f.shadeO, x);
        default: {
            // The score may have either sign, so the bounds are put in order first: a score of 1.8
            // gives 1.8 and -1.8, and the tails up to -1.8 and from 1.8 are shaded.
            const bool oFirst = num::Le(f.shadeO, f.shadeP);
            const TDecimal& low = oFirst ? f.shadeO : f.shadeP;
            const TDecimal& high = oFirst ? f.shadeP : f.shadeO;
            return num::Le(x, low) || num::Le(high, x);
        }
    }
}
