// The Trig Explorer's data block, curve, keys, questions and equation texts.

#include "apps/trigexp/trig_model.h"

#include "apps/explorer_common/explorer_codec.h"
#include "apps/explorer_common/explorer_common.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"

namespace trigex {

namespace {

// Turns keys into parameter changes, makes the questions and computes curve heights and equation
// texts, working on a TTrigData that the caller loads and saves. The level decides which of B, C
// and D count; TrigForced puts neutral values in place of the others, and the user's curve, the
// equation and the comparison go through it. TrigDrawn and TrigMatches read the targets as stored,
// so at a level that leaves a parameter out TrigForceTargets has to follow TrigNewQuestion.
constexpr std::int32_t k_phaseSteps[3] = {20, 30, 45};
// Zero is left out, so the C of a new question is at least one step away from 0. The largest
// product, 10 * 45 = 450, stays inside the range of ±720.
constexpr std::int32_t k_phaseMultiples[20] = {-10, -9, -8, -7, -6, -5, -4, -3, -2, -1,
                                               1,   2,  3,  4,  5,  6,  7,  8,  9,  10};

void StepParam(TTrigData& d, int selected, bool up) {
    int sign = up ? 1 : -1;
    switch (selected) {
        case k_paramA:
            ExpStepWithin(d.A, sign, -30, 30);
            break;
        case k_paramB:
            ExpStepWithin(d.B, sign, 3, 50);
            break;
        case k_paramC:
            ExpStepWithin(d.C, sign * TrigPhaseStep(d), -720, 720);
            break;
        default:
            ExpStepWithin(d.D, sign, -30, 30);
            break;
    }
}

// GRAPH mode dragging the origin: the arrows across move the phase against them, up and
// down the shift.
constexpr TExpKeyStep k_originKeys[] = {{k_expKeyRight, k_paramC, false},
                                        {k_expKeyLeft, k_paramC, true},
                                        {k_expKeyUp, k_paramD, true},
                                        {k_expKeyDown, k_paramD, false}};
// GRAPH mode dragging an extremum: the amplitude up and down (and on + and -).
constexpr TExpKeyStep k_extremumKeys[] = {{k_expKeyPlus, k_paramA, true},
                                          {k_expKeyUp, k_paramA, true},
                                          {k_expKeyMinus, k_paramA, false},
                                          {k_expKeyDown, k_paramA, false}};

std::u16string Number(std::int32_t tenths) { return ExpTenthsText(tenths); }

// The block, field by field.
constexpr TExpField<TTrigData> k_fields[] = {
    ExpClampedField(0, &TTrigData::A, -30, 30),
    ExpClampedField(4, &TTrigData::B, 3, 50),
    ExpClampedField(8, &TTrigData::C, -720, 720),
    ExpClampedField(12, &TTrigData::D, -30, 30),
    ExpRangedField(16, &TTrigData::level, 0, 4),
    ExpTestField(20, &TTrigData::test),
    ExpClampedField(24, &TTrigData::targetA, -30, 30),
    ExpClampedField(28, &TTrigData::targetB, 0, 50),
    ExpClampedField(32, &TTrigData::targetC, -720, 720),
    ExpClampedField(36, &TTrigData::targetD, -30, 30),
    ExpRangedField(40, &TTrigData::step, 0, 2),
    ExpFlagField(44, &TTrigData::function),
    ExpFlagField(45, &TTrigData::drag),
    ExpFlagField(46, &TTrigData::unit),
    ExpFlagField(47, &TTrigData::viewMode),
    ExpFlagField(48, &TTrigData::checkPending),
    ExpFlagField(49, &TTrigData::moved),
};

}  // namespace

TTrigData TrigDecode(const std::uint8_t* b) { return ExpDecodeFields(b, k_fields); }

void TrigEncode(const TTrigData& d, std::uint8_t* b) {
    ExpEncodeFields(d, b, k_dataSize, k_fields);
}

const std::uint8_t* TrigDefaultImage() {
    return ExpDefaultImage<TTrigData, k_dataSize, TrigEncode>();
}

// Takes i from 0 to 255 as one full turn. The second and fourth quarters read the table backwards:
// 100 gives entry 28, and 200 gives minus entry 56. Index 64 reads entry 64, the peak, which is
// why the table has 65 entries.
int TrigSine256(int i) {
    if (i < 64) return k_quarterWave[i];
    if (i < 128) return k_quarterWave[128 - i];
    if (i < 192) return -k_quarterWave[i - 128];
    return -k_quarterWave[256 - i];
}

int TrigCurveY(int x, TWave w, bool cosine) {
    // B 10 advances 10 / 4 = 2.5 table steps per column, so one turn takes 102.4 columns. The
    // cosine starts a quarter turn, 64 steps, ahead.
    std::int64_t t = std::int64_t(x) * w.B / 4 + (cosine ? 64 : 0);
    // 182 / 256 stands in for 256 / 360, degrees to table steps: C 90 gives 63 after truncation.
    std::int64_t p = std::int64_t(w.C) * 182 / 256;
    // A C++ remainder keeps the sign, so -2 % 256 is -2; adding 256 and reducing again gives 254,
    // a valid index.
    int i = int(((t + p) % 256 + 256) % 256);
    std::int64_t s = TrigSine256(i);
    // One unit is 16 pixels high: A 10 at the peak gives 10 * 256 / 160 = 16, and D 15 gives 24.
    // The two quotients are truncated separately, and merging them could move a point by a pixel.
    return int(std::int64_t(w.A) * s / 160 + std::int64_t(w.D) * 256 / 160);
}

// Level 0 uses A, level 1 adds B, level 2 has A, B and C, level 3 has A, B and D, and level 4 has
// all four. C is therefore not a simple threshold like B and D.
bool TrigLevelUses(int level, int param) {
    switch (param) {
        case k_paramA:
            return true;
        case k_paramB:
            return level >= 1;
        case k_paramC:
            return level == 2 || level == 4;
        default:
            return level >= 3;
    }
}

TWave TrigForced(int level, TWave w) {
    if (!TrigLevelUses(level, k_paramB)) w.B = 10;
    if (!TrigLevelUses(level, k_paramC)) w.C = 0;
    if (!TrigLevelUses(level, k_paramD)) w.D = 0;
    return w;
}

TWave TrigUser(const TTrigData& d) { return TrigForced(d.level, {d.A, d.B, d.C, d.D}); }

TWave TrigDrawn(const TTrigData& d) {
    if (d.test & 0xF) return {d.targetA, d.targetB, d.targetC, d.targetD};
    return TrigUser(d);
}

std::int32_t TrigPhaseStep(const TTrigData& d) { return k_phaseSteps[d.step]; }

TTrigKey TrigKey(TTrigData& d, int& selected, int code) {
    if (code == k_expKeyNegate) {
        d.moved = 1;
        d.A = -d.A;
        return TTrigKey::handled;
    }
    bool handled;
    if (d.viewMode == 0 && d.drag == 1) {
        handled = ExpDirectKey(d, code, k_originKeys, StepParam);
    } else if (d.viewMode == 0) {
        // Across, the extremum drag narrows or widens the wave and moves the selection.
        handled = ExpDirectKey(d, code, k_extremumKeys, StepParam);
        if (code == k_expKeyRight || code == k_expKeyLeft) {
            const bool right = code == k_expKeyRight;
            // Adding 3 modulo 4 steps back by one without going negative: A (0) goes to D (3). The
            // selection moves even when B is already at its limit.
            selected = (selected + (right ? 1 : 3)) % 4;
            ExpStepWithin(d.B, right ? -1 : 1, 3, 50);
            d.moved = 1;
            handled = true;
        }
    } else {
        handled = ExpEquationKey(d, selected, code, 4, TrigLevelUses, StepParam);
    }
    return handled ? TTrigKey::handled : TTrigKey::notMine;
}

void TrigNewQuestion(TTrigData& d) {
    // The index runs from 0 to 19, so A falls between -30 and 27, and 0, a flat line, becomes 10.
    // The order of the four draws must stay, or a given seed yields another question.
    int k = ExpRandomIndex(20);
    d.targetA = 3 * (k - 10);
    if (d.targetA == 0) d.targetA = 10;
    k = ExpRandomIndex(20);
    d.targetB = 5 * (k - 10);
    if (d.targetB == 0) d.targetB = 10;
    // k = 6 gives 5 * -4 = -20, stored as 20. B ends up between 5 and 50, inside the range the
    // user can step through.
    if (d.targetB < 0) d.targetB = -d.targetB;
    k = ExpRandomIndex(20);
    d.targetC = TrigPhaseStep(d) * k_phaseMultiples[k];
    k = ExpRandomIndex(20);
    d.targetD = 3 * (k - 10);
}

// A is not copied back because TrigForced leaves it alone at every level.
void TrigForceTargets(TTrigData& d) {
    TWave t = TrigForced(d.level, {d.targetA, d.targetB, d.targetC, d.targetD});
    d.targetB = t.B;
    d.targetC = t.C;
    d.targetD = t.D;
}

void TrigForceUser(TTrigData& d) {
    TWave u = TrigUser(d);
    d.B = u.B;
    d.C = u.C;
    d.D = u.D;
}

// Compares the parameters, not the curves: a different set that describes the same wave, such as A
// negated and C moved by 180, does not count as a match.
bool TrigMatches(const TTrigData& d) {
    TWave u = TrigUser(d);
    return u.A == d.targetA && u.B == d.targetB && u.C == d.targetC && u.D == d.targetD;
}

std::u16string TrigPhaseText(std::int32_t degrees, bool inDegrees) {
    if (inDegrees) return ExpFormat(ExpScaled(degrees, 0), k_expCoefficientDigits);
    // The angle is divided by 180 and π is added as a letter, so 30 becomes 0.1666..., rounded to
    // 0.167π.
    TDecimal turns, rounded, c, half;
    DecFromInt32(degrees, c);
    DecFromInt32(180, half);
    DecDiv(c, half, turns);
    DecRoundTo(turns, 3, rounded, 0);
    return ExpFormat(rounded, k_expCoefficientDigits) + u"\u03C0";
}

std::vector<TPiece> TrigEquation(const TTrigData& d, int selected) {
    TWave u = TrigUser(d);
    const bool editable = d.viewMode == 1 && d.test != k_expAnswered;
    const bool degrees = d.unit == 1;
    std::vector<TPiece> out{{u"Y=", false},
                            {Number(u.A), editable && selected == k_paramA},
                            {d.function ? u"*SIN(" : u"*COS(", false},
                            {Number(u.B), editable && selected == k_paramB},
                            {u"*X", false}};
    // Zero terms stay in the editable form so that a selected parameter remains visible: C 0 shows
    // as +0π. A negative value brings its own minus sign, so the plus is added from 0 upwards.
    if (editable) {
        if (TrigLevelUses(d.level, k_paramC)) {
            if (u.C >= 0) out.push_back({u"+", false});
            out.push_back({TrigPhaseText(u.C, degrees), selected == k_paramC});
        }
        out.push_back({u")", false});
        if (TrigLevelUses(d.level, k_paramD)) {
            if (u.D >= 0) out.push_back({u"+", false});
            out.push_back({Number(u.D), selected == k_paramD});
        }
        return out;
    }
    if (u.C != 0) {
        if (u.C > 0) out.push_back({u"+", false});
        out.push_back({TrigPhaseText(u.C, degrees), false});
    }
    out.push_back({u")", false});
    if (u.D != 0) {
        if (u.D > 0) out.push_back({u"+", false});
        out.push_back({Number(u.D), false});
    }
    return out;
}

}  // namespace trigex
