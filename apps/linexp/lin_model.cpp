// The Linear Explorer's data block, keys, questions and texts.

#include "apps/linexp/lin_model.h"

#include "apps/explorer_common/explorer_codec.h"
#include "apps/explorer_common/explorer_common.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"

namespace linexapp {

namespace {

// Slope sizes in tenths, ascending, so 5 is 0.5 and 50 is 5. LinStepSlope passes the length 8 by
// hand; change both together.
constexpr std::int32_t k_magnitudes[] = {0, 1, 2, 3, 5, 10, 20, 50};

// Only kinds 1 and -1 are rounded to 3 places. Other kinds, such as the infinite result of a zero
// slope, go to the formatter unchanged.
std::u16string Rounded(const TDecimal& value) {
    TDecimal r = value;
    if (value.m_kind == 1 || value.m_kind == -1) DecRoundTo(value, 3, r, 0);
    return ExpFormat(r, k_expRootDigits);
}

// The block, field by field.
constexpr TExpField<TLinData> k_fields[] = {
    ExpClampedField(0, &TLinData::a, -50, 50),
    ExpClampedField(4, &TLinData::b, -k_bLimit, k_bLimit),
    ExpBooleanField(8, &TLinData::level),
    ExpTestField(12, &TLinData::test),
    ExpClampedField(16, &TLinData::targetA, -50, 50),
    ExpClampedField(20, &TLinData::targetB, -k_bLimit, k_bLimit),
    ExpRangedField(24, &TLinData::step, 0, 2),
    ExpFlagField(28, &TLinData::checkPending),
    ExpFlagField(29, &TLinData::viewMode),
    ExpFlagField(30, &TLinData::moved),
};

}  // namespace

// Both signs of every size in k_magnitudes, with 0 once, so a player can reach each target with
// the step and negate keys. LinNewQuestion draws from 15 entries, which must match this length.
const std::int32_t k_targetSlopes[15] = {-50, -20, -10, -5, -3, -2, -1, 0, 1, 2, 3, 5, 10, 20, 50};

TLinData LinDecode(const std::uint8_t* b) { return ExpDecodeFields(b, k_fields); }

void LinEncode(const TLinData& d, std::uint8_t* b) { ExpEncodeFields(d, b, k_dataSize, k_fields); }

const std::uint8_t* LinDefaultImage() { return ExpDefaultImage<TLinData, k_dataSize, LinEncode>(); }

// Up means a larger size, not a larger number: -20 steps up to -50, and -3 steps down to -2. The
// ends hold, so 50 stays at 50.
std::int32_t LinStepSlope(std::int32_t a, bool up) {
    return ExpStepMagnitude(a, up, k_magnitudes, 8);
}

std::int32_t LinInterceptStep(const TLinData& d) { return ExpShiftStep(d.test, d.step); }

namespace {

// A step that would pass the limit is refused, not cut short: with a step of 10, b = 45 stays 45
// while 40 becomes 50. Without an intercept in the equation (level 0) b is left alone.
void StepIntercept(TLinData& d, bool up) {
    if (d.level == 0) return;
    ExpStepWithin(d.b, (up ? 1 : -1) * LinInterceptStep(d), -k_bLimit, k_bLimit);
}

// The intercept takes part at level 2 only.
bool UsesParam(int level, int param) { return param == k_paramSlope || level == 1; }

void StepParam(TLinData& d, int selected, bool up) {
    if (selected == k_paramSlope)
        d.a = LinStepSlope(d.a, up);
    else
        StepIntercept(d, up);
}

// GRAPH mode: the slope on the arrows across and on + and -, the intercept up and down.
constexpr TExpKeyStep k_graphKeys[] = {
    {k_expKeyRight, k_paramSlope, true},  {k_expKeyPlus, k_paramSlope, true},
    {k_expKeyLeft, k_paramSlope, false},  {k_expKeyMinus, k_paramSlope, false},
    {k_expKeyUp, k_paramIntercept, true}, {k_expKeyDown, k_paramIntercept, false},
};

}  // namespace

// Negation is handled before the mode is looked at, so it acts on the slope in both modes, even
// while the intercept is selected. After that GRAPH mode steps a parameter directly from the key
// table, and EQ mode works through `selected`.
bool LinKey(TLinData& d, int& selected, int code) {
    if (code == k_expKeyNegate) {
        d.moved = 1;
        d.a = -d.a;
        return true;
    }
    if (d.viewMode == 1) return ExpDirectKey(d, code, k_graphKeys, StepParam);
    return ExpEquationKey(d, selected, code, 2, UsesParam, StepParam);
}

// The caller sets the level first, because it decides whether the target keeps its intercept.
void LinNewQuestion(TLinData& d, bool resetUser) {
    d.targetA = ExpClamp(k_targetSlopes[ExpRandomIndex(15)], -50, 50);
    // The intercept falls on half units: index 7 gives 35 - 50 = -15, that is -1.5. It is drawn
    // even when the next line clears it, so both levels use the same two draws per question.
    d.targetB = 5 * ExpRandomIndex(20) - 50;
    if (d.level == 0) d.targetB = 0;
    if (resetUser) {
        d.a = 10;
        d.b = 0;
    }
    d.test = k_expQuestion;
    d.moved = 1;
}

TLine LinUser(const TLinData& d) { return {d.a, d.level == 0 ? 0 : d.b}; }

TLine LinDrawn(const TLinData& d) {
    if (ExpTesting(d.test)) return {d.targetA, d.level == 0 ? 0 : d.targetB};
    return LinUser(d);
}

// The level masks b on both sides, so a leftover intercept in the block can't spoil a match at
// level 0.
bool LinMatches(const TLinData& d) {
    TLine u = LinUser(d);
    return u.a == d.targetA && u.b == (d.level == 0 ? 0 : d.targetB);
}

std::u16string LinTitle(int level) { return level == 0 ? u"Y=aX" : u"Y=aX+b"; }

std::vector<TPiece> LinEditablePieces(const TLinData& d, int selected) {
    std::vector<TPiece> out{
        {u"Y=", false}, {ExpTenthsText(d.a), selected == k_paramSlope}, {u"*X", false}};
    if (d.level == 1) out.push_back({ExpSignedTenths(d.b), selected == k_paramIntercept});
    return out;
}

// A slope of ±1 drops its digit, and zero terms vanish: {-10, 5} gives "Y=-X+0.5" and {20, 10}
// gives "Y=2X+1".
std::u16string LinCompact(TLine line) {
    std::u16string s = u"Y=";
    if (line.a != 0) {
        if (line.a == -10)
            s += u"-";
        else if (line.a != 10)
            s += ExpTenthsText(line.a);
        s += u"X";
    }
    // The signed form is needed only after an X term; alone, 25 prints as "2.5" with no plus.
    if (line.b != 0) s += line.a != 0 ? ExpSignedTenths(line.b) : ExpTenthsText(line.b);
    if (line.a == 0 && line.b == 0) s += u"0";
    return s;
}

// Both numbers are in tenths, so the scale cancels in -b/a: {30, 10} gives -10/30, shown as
// -0.333.
std::u16string LinXIntercept(TLine line) {
    TDecimal nb, a, out;
    DecFromInt32(-line.b, nb);
    DecFromInt32(line.a, a);
    DecDiv(nb, a, out);
    return u"X-Int: " + Rounded(out);
}

std::u16string LinYIntercept(TLine line) { return u"Y-Int: " + Rounded(ExpScaled(line.b, 1)); }

}  // namespace linexapp
