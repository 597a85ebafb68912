// The Trig Explorer's data block, curve, keys, questions and equation texts.

#include "apps/trigexp/trig_model.h"

#include "apps/explorer_common/explorer_common.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"

namespace trigex {

namespace {

constexpr std::int32_t k_phaseSteps[3] = {20, 30, 45};
constexpr std::int32_t k_phaseMultiples[20] = {-10, -9, -8, -7, -6, -5, -4, -3, -2, -1,
                                               1,   2,  3,  4,  5,  6,  7,  8,  9,  10};

bool StepWithin(std::int32_t& value, std::int32_t by, std::int32_t lo, std::int32_t hi) {
    std::int32_t next = value + by;
    if (next < lo || next > hi) return false;
    value = next;
    return true;
}

void StepParam(TTrigData& d, int selected, bool up) {
    int sign = up ? 1 : -1;
    switch (selected) {
        case k_paramA:
            StepWithin(d.A, sign, -30, 30);
            break;
        case k_paramB:
            StepWithin(d.B, sign, 3, 50);
            break;
        case k_paramC:
            StepWithin(d.C, sign * TrigPhaseStep(d), -720, 720);
            break;
        default:
            StepWithin(d.D, sign, -30, 30);
            break;
    }
}

int NextParam(int level, int selected, bool forward) {
    for (int i = 1; i <= 4; ++i) {
        int p = ((selected + (forward ? i : -i)) % 4 + 4) % 4;
        if (TrigLevelUses(level, p)) return p;
    }
    return k_paramA;
}

std::u16string Number(std::int32_t tenths) { return ExpTenthsText(tenths); }

}  // namespace

TTrigData TrigDecode(const std::uint8_t* b) {
    TTrigData d;
    d.A = ExpClamp(ExpGetI32(b, 0), -30, 30);
    d.B = ExpClamp(ExpGetI32(b, 4), 3, 50);
    d.C = ExpClamp(ExpGetI32(b, 8), -720, 720);
    d.D = ExpClamp(ExpGetI32(b, 12), -30, 30);
    d.level = ExpGetI32(b, 16);
    if (d.level < 0 || d.level > 4) d.level = 4;
    d.test = static_cast<std::uint32_t>(ExpGetI32(b, 20));
    if ((d.test & k_expStageMask) == 2) d.test &= ~k_expStageMask;
    d.targetA = ExpClamp(ExpGetI32(b, 24), -30, 30);
    d.targetB = ExpClamp(ExpGetI32(b, 28), 0, 50);
    d.targetC = ExpClamp(ExpGetI32(b, 32), -720, 720);
    d.targetD = ExpClamp(ExpGetI32(b, 36), -30, 30);
    d.step = ExpGetI32(b, 40);
    if (d.step < 0 || d.step > 2) d.step = 0;
    d.function = b[44] ? 1 : 0;
    d.drag = b[45] ? 1 : 0;
    d.unit = b[46] ? 1 : 0;
    d.viewMode = b[47] ? 1 : 0;
    d.checkPending = b[48] ? 1 : 0;
    d.moved = b[49] ? 1 : 0;
    return d;
}

void TrigEncode(const TTrigData& d, std::uint8_t* b) {
    ExpPutI32(b, 0, d.A);
    ExpPutI32(b, 4, d.B);
    ExpPutI32(b, 8, d.C);
    ExpPutI32(b, 12, d.D);
    ExpPutI32(b, 16, d.level);
    ExpPutI32(b, 20, static_cast<std::int32_t>(d.test));
    ExpPutI32(b, 24, d.targetA);
    ExpPutI32(b, 28, d.targetB);
    ExpPutI32(b, 32, d.targetC);
    ExpPutI32(b, 36, d.targetD);
    ExpPutI32(b, 40, d.step);
    b[44] = d.function;
    b[45] = d.drag;
    b[46] = d.unit;
    b[47] = d.viewMode;
    b[48] = d.checkPending;
    b[49] = d.moved;
    b[50] = 0;
    b[51] = 0;
}

const std::uint8_t* TrigDefaultImage() {
    return ExpDefaultImage<TTrigData, k_dataSize, TrigEncode>();
}

int TrigSine256(int i) {
    if (i < 64) return k_quarterWave[i];
    if (i < 128) return k_quarterWave[128 - i];
    if (i < 192) return -k_quarterWave[i - 128];
    return -k_quarterWave[256 - i];
}

int TrigCurveY(int x, TWave w, bool cosine) {
    std::int64_t t = std::int64_t(x) * w.B / 4 + (cosine ? 64 : 0);
    std::int64_t p = std::int64_t(w.C) * 182 / 256;
    int i = int(((t + p) % 256 + 256) % 256);
    std::int64_t s = TrigSine256(i);
    return int(std::int64_t(w.A) * s / 160 + std::int64_t(w.D) * 256 / 160);
}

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
    const std::int32_t f = TrigPhaseStep(d);
    if (d.viewMode == 0 && d.drag == 1) {
        switch (code) {
            case k_expKeyRight:
                StepWithin(d.C, -f, -720, 720);
                break;
            case k_expKeyLeft:
                StepWithin(d.C, f, -720, 720);
                break;
            case k_expKeyUp:
                StepWithin(d.D, 1, -30, 30);
                break;
            case k_expKeyDown:
                StepWithin(d.D, -1, -30, 30);
                break;
            default:
                return TTrigKey::notMine;
        }
        d.moved = 1;
        return TTrigKey::handled;
    }
    if (d.viewMode == 0) {
        switch (code) {
            case k_expKeyPlus:
            case k_expKeyUp:
                StepWithin(d.A, 1, -30, 30);
                break;
            case k_expKeyMinus:
            case k_expKeyDown:
                StepWithin(d.A, -1, -30, 30);
                break;
            case k_expKeyRight:
                selected = (selected + 1) % 4;
                StepWithin(d.B, -1, 3, 50);
                break;
            case k_expKeyLeft:
                selected = (selected + 3) % 4;
                StepWithin(d.B, 1, 3, 50);
                break;
            default:
                return TTrigKey::notMine;
        }
        d.moved = 1;
        return TTrigKey::handled;
    }
    switch (code) {
        case k_expKeyRight:
            selected = NextParam(d.level, selected, true);
            break;
        case k_expKeyLeft:
            selected = NextParam(d.level, selected, false);
            break;
        case k_expKeyUp:
            StepParam(d, selected, true);
            break;
        case k_expKeyDown:
            StepParam(d, selected, false);
            break;
        default:
            return TTrigKey::notMine;
    }
    d.moved = 1;
    return TTrigKey::handled;
}

void TrigNewQuestion(TTrigData& d) {
    int k = ExpRandomIndex(20);
    d.targetA = 3 * (k - 10);
    if (d.targetA == 0) d.targetA = 10;
    k = ExpRandomIndex(20);
    d.targetB = 5 * (k - 10);
    if (d.targetB == 0) d.targetB = 10;
    if (d.targetB < 0) d.targetB = -d.targetB;
    k = ExpRandomIndex(20);
    d.targetC = TrigPhaseStep(d) * k_phaseMultiples[k];
    k = ExpRandomIndex(20);
    d.targetD = 3 * (k - 10);
}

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

bool TrigMatches(const TTrigData& d) {
    TWave u = TrigUser(d);
    return u.A == d.targetA && u.B == d.targetB && u.C == d.targetC && u.D == d.targetD;
}

std::u16string TrigPhaseText(std::int32_t degrees, bool inDegrees) {
    if (inDegrees) return ExpFormat(ExpScaled(degrees, 0), k_expCoefficientDigits);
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
