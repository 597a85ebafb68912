// The Quadratic Explorer's data block, keys, questions and texts.

#include "apps/quadexp/quad_model.h"

#include "apps/explorer_common/explorer_codec.h"
#include "apps/explorer_common/explorer_common.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "platform/sys_texts.h"

namespace quadexapp {

namespace {

// Absolute values in tenths, so the list runs from 0.1 to 5. They stand in rising order, and
// QuadStepA passes their count of 7 by hand, so a change in length must be made there too.
constexpr std::int32_t k_magnitudes[] = {1, 2, 3, 5, 10, 20, 50};
constexpr std::uint32_t k_textNoRealRoots = 81;

// A coefficient after the first term: its sign and number, or nothing for 0.
std::u16string Term(const TDecimal& value, const std::u16string& unit) {
    // A zero term vanishes completely: X²+1 is printed without a "+0X" between its two parts.
    if (DecIsZero(value)) return u"";
    std::u16string number = ExpFormat(value, k_expCoefficientDigits);
    bool negative = !number.empty() && number[0] == u'-';
    std::u16string body = negative ? number.substr(1) : number;
    // A coefficient of 1 is dropped only in front of a unit. {10, -10, 0} gives "Y=X²-2X+1", where
    // the constant has an empty unit and keeps its 1.
    if (!unit.empty() && body == u"1") body.clear();
    return (negative ? u"-" : u"+") + body + unit;
}

// The block, field by field.
constexpr TExpField<TQuadData> k_fields[] = {
    ExpClampedField(0, &TQuadData::a, -50, 50),
    ExpClampedField(4, &TQuadData::h, -k_hLimit, k_hLimit),
    ExpClampedField(8, &TQuadData::v, -k_vLimit, k_vLimit),
    ExpRangedField(12, &TQuadData::level, 0, 3),
    ExpTestField(16, &TQuadData::test),
    ExpClampedField(20, &TQuadData::targetA, -50, 50),
    ExpClampedField(24, &TQuadData::targetH, -100, 100),
    ExpClampedField(28, &TQuadData::targetV, -100, 100),
    ExpRangedField(32, &TQuadData::step, 0, 2),
    ExpFlagField(36, &TQuadData::checkPending),
    ExpFlagField(37, &TQuadData::easy),
    ExpFlagField(38, &TQuadData::viewMode),
    ExpFlagField(39, &TQuadData::moved),
};

}  // namespace

// Both signs of each entry in k_magnitudes and no 0, so stepping a and negating it can reach every
// target.
const std::int32_t k_targetA[14] = {-50, -20, -10, -5, -3, -2, -1, 1, 2, 3, 5, 10, 20, 50};

TQuadData QuadDecode(const std::uint8_t* b) {
    TQuadData d = ExpDecodeFields(b, k_fields);
    // The clamp to -50 ... 50 lets 0 through, but 0 is not a magnitude and would stay 0 when
    // negated, so a stored 0 becomes 10, which is 1.0.
    if (d.a == 0) d.a = 10;
    return d;
}

void QuadEncode(const TQuadData& d, std::uint8_t* b) {
    ExpEncodeFields(d, b, k_dataSize, k_fields);
}

const std::uint8_t* QuadDefaultImage() {
    return ExpDefaultImage<TQuadData, k_dataSize, QuadEncode>();
}

// Levels 0, 1 and 2 each free the one parameter with the same index; level 3 falls to the default
// and frees all three.
bool QuadLevelUses(int level, int param) {
    switch (level) {
        case 0:
            return param == k_paramA;
        case 1:
            return param == k_paramH;
        case 2:
            return param == k_paramV;
        default:
            return true;
    }
}

// Unused parameters get the values that leave y = x² unchanged: a 1.0, h 0 and v 0. At level 1,
// {20, -15, 35} becomes {10, -15, 0}.
TQuadParams QuadForced(int level, TQuadParams p) {
    if (!QuadLevelUses(level, k_paramA)) p.a = 10;
    if (!QuadLevelUses(level, k_paramH)) p.h = 0;
    if (!QuadLevelUses(level, k_paramV)) p.v = 0;
    return p;
}

// Forcing works on a copy. The stored a, h and v keep values that the level hides, and they show
// again when a level that uses them returns.
TQuadParams QuadUser(const TQuadData& d) { return QuadForced(d.level, {d.a, d.h, d.v}); }

TQuadParams QuadDrawn(const TQuadData& d) {
    if (ExpTesting(d.test)) return QuadForced(d.level, {d.targetA, d.targetH, d.targetV});
    return QuadUser(d);
}

std::int32_t QuadStepA(std::int32_t a, bool up) { return ExpStepMagnitude(a, up, k_magnitudes, 7); }

std::int32_t QuadShiftStep(const TQuadData& d) { return ExpShiftStep(d.test, d.step); }

namespace {

// The step choice governs h and v only, while a moves along its own magnitudes. Both shifts stay
// within the limits that also bound the decoded block.
void StepParam(TQuadData& d, int param, bool up) {
    std::int32_t s = QuadShiftStep(d);
    if (param == k_paramA) d.a = QuadStepA(d.a, up);
    if (param == k_paramH) ExpStepWithin(d.h, up ? s : -s, -k_hLimit, k_hLimit);
    if (param == k_paramV) ExpStepWithin(d.v, up ? s : -s, -k_vLimit, k_vLimit);
}

// GRAPH mode: the vertex moves with the arrows (left raises h), a with + and -.
constexpr TExpKeyStep k_graphKeys[] = {
    {k_expKeyUp, k_paramV, true},   {k_expKeyDown, k_paramV, false},
    {k_expKeyLeft, k_paramH, true}, {k_expKeyRight, k_paramH, false},
    {k_expKeyPlus, k_paramA, true}, {k_expKeyMinus, k_paramA, false},
};

}  // namespace

bool QuadKey(TQuadData& d, int& selected, int code) {
    // Negation is handled before the mode is looked at, so it acts on a in EQ and GRAPH alike,
    // whichever parameter is selected.
    if (code == k_expKeyNegate) {
        d.moved = 1;
        d.a = -d.a;
        return true;
    }
    if (d.viewMode == 1) return ExpDirectKey(d, code, k_graphKeys, StepParam);
    return ExpEquationKey(d, selected, code, 3, QuadLevelUses, StepParam);
}

// The draws run in the order a, h, v at every level, and the level is applied only afterwards.
// Reordering or skipping a draw would change the targets that a given seed produces.
void QuadNewQuestion(TQuadData& d, int& selected) {
    d.targetA = k_targetA[ExpRandomIndex(14)];
    if (d.easy) {
        // Indices 0 ... 19 give -50 ... 45, that is -5.0 to 4.5 in halves.
        d.targetH = 5 * ExpRandomIndex(20) - 50;
        d.targetV = 5 * ExpRandomIndex(20) - 50;
    } else {
        // Hard targets come from the tens the keys can reach: h within -90 ... 90 and v
        // within -80 ... 80, so that every question can be answered.
        d.targetH = 10 * (1 + ExpRandomIndex(19)) - 100;
        d.targetV = 10 * (2 + ExpRandomIndex(17)) - 100;
    }
    if (!QuadLevelUses(d.level, k_paramH)) d.targetH = 0;
    if (!QuadLevelUses(d.level, k_paramV)) d.targetV = 0;
    if (!QuadLevelUses(d.level, k_paramA)) d.targetA = 10;
    d.a = 10;
    d.h = 0;
    d.v = 0;
    d.test = k_expQuestion;
    d.moved = 1;
    selected = d.level == 1 ? k_paramH : d.level == 2 ? k_paramV : k_paramA;
}

// Both sides are forced before the comparison, so a leftover a of 20 cannot spoil a match at level
// 1. Values are whole tenths and must be equal exactly.
bool QuadMatches(const TQuadData& d) {
    TQuadParams u = QuadUser(d);
    TQuadParams t = QuadForced(d.level, {d.targetA, d.targetH, d.targetV});
    return u.a == t.a && u.h == t.h && u.v == t.v;
}

std::u16string QuadTitle(int level) {
    switch (level) {
        case 0:
            return u"Y=aX\u00B2";
        case 1:
            return u"Y=(X+h)\u00B2";
        case 2:
            return u"Y=X\u00B2+v";
        default:
            return u"Y=a(X+h)\u00B2+v";
    }
}

// The signed text keeps a zero visible as "+0", so a parameter at 0 still has a piece to
// highlight. QuadCompact leaves such a term out.
std::vector<TPiece> QuadEditablePieces(const TQuadData& d, int selected) {
    std::vector<TPiece> out{{u"Y=", false}};
    if (QuadLevelUses(d.level, k_paramA)) out.push_back({ExpTenthsText(d.a), selected == k_paramA});
    if (QuadLevelUses(d.level, k_paramH)) {
        out.push_back({u"(X", false});
        out.push_back({ExpSignedTenths(d.h), selected == k_paramH});
        out.push_back({u")\u00B2", false});
    } else {
        out.push_back({u"X\u00B2", false});
    }
    if (QuadLevelUses(d.level, k_paramV))
        out.push_back({ExpSignedTenths(d.v), selected == k_paramV});
    return out;
}

// Only an a of exactly 1 is left out; -1 is written in full, as in "Y=-1(X+0.5)²-0.5".
std::u16string QuadCompact(TQuadParams p) {
    std::u16string s = u"Y=";
    if (p.a != 10) s += ExpTenthsText(p.a);
    s += p.h != 0 ? u"(X" + ExpSignedTenths(p.h) + u")" : u"X";
    s += u"\u00B2";
    if (p.v != 0) s += ExpSignedTenths(p.v);
    return s;
}

std::u16string QuadExpanded(TQuadParams p) {
    // a·(x + h)² + v = a·x² + 2·a·h·x + (a·h² + v), with a, h, v in tenths.
    std::int64_t a = p.a, h = p.h, v = p.v;
    std::u16string s = u"Y=";
    std::u16string lead = ExpFormat(ExpScaled(a, 1), k_expCoefficientDigits);
    if (lead == u"1") lead.clear();
    if (lead == u"-1") lead = u"-";
    s += lead + u"X\u00B2";
    // Two factors in tenths make hundredths. For {5, -25, -20}, 2·5·(-25) = -250, printed as
    // -2.5X.
    s += Term(ExpScaled(2 * a * h, 2), u"X");
    // a·h² is in thousandths, so v is multiplied by 100 to match before the sum. In the same
    // example 3125 - 2000 = 1125, printed as +1.125.
    s += Term(ExpScaled(a * h * h + 100 * v, 3), u"");
    return s;
}

namespace {

TDecimal Discriminant(TQuadParams p) {
    // b² - 4·a·c = -4·a·v for the vertex form (tenths: / 100).
    return ExpScaled(-4 * std::int64_t(p.a) * p.v, 2);
}

}  // namespace

std::u16string QuadDiscriminantLine(TQuadParams p) {
    return u"b\u00B2-4ac: " + ExpFormat(Discriminant(p), k_expCoefficientDigits);
}

std::vector<std::u16string> QuadRootLines(TQuadParams p) {
    // The product is formed in integers, so a double root gives exactly zero here and needs no
    // tolerance.
    TDecimal delta = Discriminant(p);
    TDecimal vertex = ExpScaled(-std::int64_t(p.h), 1);
    if (delta.m_kind < 0) return {SysGetString(k_textNoRealRoots)};
    if (DecIsZero(delta)) return {u"X=" + ExpFormat(vertex, k_expRootDigits)};
    // (x + h)² = -v / a.
    TDecimal ratio, root, low, high, nv, av;
    // A positive discriminant means that a is not 0 and that v has the opposite sign, so the ratio
    // is positive and its root real. The tenths of v and a cancel in the division. For {20, 10,
    // -80}: 80 / 20 = 4, root 2, vertex -1, so X1=-3 and X2=1. The smaller root comes first
    // whatever the sign of a.
    DecFromInt32(-p.v, nv);
    DecFromInt32(p.a, av);
    DecDiv(nv, av, ratio);
    DecSqrt(ratio, root);
    DecSub(vertex, root, low);
    DecAdd(vertex, root, high);
    return {u"X1=" + ExpFormat(low, k_expRootDigits), u"X2=" + ExpFormat(high, k_expRootDigits)};
}

}  // namespace quadexapp
