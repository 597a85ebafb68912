// The unit commands: mksa (base SI units), ufactor and usimplify (SI factorisation through
// convert) and convert itself, with the offset temperature scales.

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/obj_new.h"
#include "language/unit_core.h"
#include "language/unit_eval.h"
#include "language/unit_routines.h"

namespace {

// Converts unit values in two passes. On the first, a command checks its arguments, builds an
// expression over the bare value and hands it to the evaluator through CmdUnitEvalValues; on
// re-entry with its arguments, CmdUnitIsResume is true and the command finishes with the computed
// value. Convert and mksa then wrap that value in the result unit, while usimplify and ufactor
// only choose a target factor list and have convert do the work. Scales with an offset go through
// explicit formulas, other units through the ratio of their sizes.
TQVObj* Error(int code) { return ObjErrorObject(code); }

// The mantissa carries decimal digits as hex digits, the one after the leading zero standing at
// ten to the power exp: 0x02731500... with exp 2 is 273.15.
constexpr TDecimal Const(int8_t kind, int32_t exp, uint64_t mant) {
    return TDecimal{0, 0, 0, kind, exp, mant};
}
constexpr TDecimal k_273_15 = Const(1, 2, 0x0273150000000000ULL);
constexpr TDecimal k_459_67 = Const(1, 2, 0x0459670000000000ULL);
// 459.67 + 32, the zero of the Celsius scale in Rankine degrees.
constexpr TDecimal k_491_67 = Const(1, 2, 0x0491670000000000ULL);
constexpr TDecimal k_1_8 = Const(1, 0, 0x0180000000000000ULL);
constexpr TDecimal k_32 = Const(1, 1, 0x0320000000000000ULL);

// The one factor of an offset-temperature conversion: the unit index, or -1 when the unit is
// not a single plain factor of power 1.
int SingleFactor(const TQVObj* u) {
    if (!ObjIsUnit(u) || ObjUnitFactorBytes(u) != 3) return -1;
    const uint8_t* f = ObjUnitFactors(u);
    // A prefixed unit or a power other than 1 gives -1 too, because an offset has a meaning only
    // for the plain scale.
    return f[0] == k_unitNoPrefix && f[2] == 1 ? f[1] : -1;
}

// Relies on the temperature scales being neighbours in the unit table, from kelvin to Fahrenheit.
bool IsTemperatureScale(int i) { return i >= k_unitKelvin && i <= k_unitFahrenheit; }

TQVObj* R(const TDecimal& d) { return UnitReal(d); }

// The value expression of one pair of scales (v the value).
TQVObj* TemperatureExpression(int from, int to, TQVObj* v) {
    // A lambda, so that the product is built only in the cases that use it and no unused node is
    // left behind.
    auto times18 = [&] { return UnitCall(TUnitOp::Mul, v, R(k_1_8)); };
    // Unit indexes come from single bytes, so from * 256 + to is different for each pair.
    switch (from * 256 + to) {
        case k_unitKelvin * 256 + k_unitCelsius:
            return UnitCall(TUnitOp::Sub, v, R(k_273_15));
        case k_unitKelvin * 256 + k_unitFahrenheit:
            // 300 K: 300 * 1.8 - 459.67 = 80.33 °F.
            return UnitCall(TUnitOp::Sub, times18(), R(k_459_67));
        case k_unitRankine * 256 + k_unitCelsius:
            // The offset goes before the scaling: (509.67 - 491.67) / 1.8 = 10 °C.
            return UnitCall(TUnitOp::Div, UnitCall(TUnitOp::Sub, v, R(k_491_67)), R(k_1_8));
        case k_unitRankine * 256 + k_unitFahrenheit:
            return UnitCall(TUnitOp::Sub, v, R(k_459_67));
        case k_unitCelsius * 256 + k_unitKelvin:
            return UnitCall(TUnitOp::Add, v, R(k_273_15));
        case k_unitCelsius * 256 + k_unitRankine:
            return UnitCall(TUnitOp::Add, times18(), R(k_491_67));
        case k_unitCelsius * 256 + k_unitFahrenheit:
            return UnitCall(TUnitOp::Add, times18(), R(k_32));
        case k_unitFahrenheit * 256 + k_unitKelvin:
            return UnitCall(TUnitOp::Div, UnitCall(TUnitOp::Add, v, R(k_459_67)), R(k_1_8));
        case k_unitFahrenheit * 256 + k_unitRankine:
            return UnitCall(TUnitOp::Add, v, R(k_459_67));
        case k_unitFahrenheit * 256 + k_unitCelsius:
            // 212 °F: (212 - 32) / 1.8 = 100 °C.
            return UnitCall(TUnitOp::Div, UnitCall(TUnitOp::Sub, v, R(k_32)), R(k_1_8));
        default:
            // K and Rankine between themselves convert by their factors.
            return nullptr;
    }
}

// Takes the stored name along with the factors, so the result is named as the target is; the
// target's own value plays no part.
TQVObj* WithUnitOf(const TQVObj* u, TQVObj* value) {
    return UnitNew(ObjUnitName(u), ObjUnitNameLength(u), ObjUnitFactors(u), ObjUnitFactorBytes(u),
                   value);
}

// The first pass of convert: an expression for the value, or an error; the second pass
// builds the result from `target`.
TQVObj* ConvertExpression(TQVObj* x, TQVObj* u, bool& keepX) {
    keepX = false;
    // Comes before the ratio, since sizes alone cannot express an offset.
    if (ObjUnitHasTemperature(x) || ObjUnitHasTemperature(u)) {
        int from = SingleFactor(x), to = SingleFactor(u);
        if (from < 0 || to < 0) return Error(k_errInconsistentUnits);
        if (!IsTemperatureScale(from) || !IsTemperatureScale(to)) return Error(k_errInvalidInput);
        // The same scale needs no evaluation. keepX tells this null from the null of a pair
        // without a formula.
        if (from == to) {
            keepX = true;
            return nullptr;
        }
        return TemperatureExpression(from, to, ObjUnitValue(x));
    }
    if (!ObjIsUnit(x)) return Error(k_errBadArgumentType);
    if (!ObjIsUnit(u)) {
        // A dimensionless unit (cm/m) becomes a plain number: its value times its factor.
        TDecimal factor{};
        TUnitDim d = ObjUnitToBase(x, &factor);
        if (d != 0) return Error(k_errBadArgumentType);
        // 50 cm/m has the factor 0.01 and becomes 0.5.
        return UnitCall(TUnitOp::Mul, ObjUnitValue(x), UnitReal(factor));
    }
    TDecimal r{};
    TDecStatus status = ObjUnitRatio(x, u, r);
    if (!DecStatusOk(status)) return Error(status);
    // 5 km to m: r = 1 / 1000 = 0.001, and 5 / 0.001 = 5000.
    return UnitCall(TUnitOp::Div, ObjUnitValue(x), UnitReal(r));
}

// Null means that x is acceptable. Offset scales are refused because the callers scale by factors
// only.
TQVObj* OneArgumentUnit(const TQVObj* x) {
    if (ObjUnitHasTemperature(x)) return Error(k_errInvalidInput);
    if (!ObjIsUnit(x)) return Error(k_errBadArgumentType);
    return nullptr;
}

// Evaluates convert(x, target) on the routine's behalf (the target unit has the value 0).
TQVObj* ConvertTo(TQVObj* x, const uint8_t* factors, int bytes, TQVObj** args, int count) {
    // Convert reads only the name and factors of its target, so zero serves as the value. With no
    // stored name the result prints from its factors.
    TQVObj* target = UnitNew(u"", 0, factors, bytes, ObjStaticZero());
    if (ObjIsError(target)) return target;
    return CmdUnitEvalValues(UnitCall(TUnitOp::Convert, x, target), args, count);
}

}  // namespace

TQVObj* CmdConvert(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return Error(k_errBadArgumentCount);
    TQVObj* x = args[0];
    TQVObj* u = args[1];
    // Must precede the building of the expression, or the re-entry would start the evaluation
    // again instead of finishing it.
    if (CmdUnitIsResume(args, count)) {
        TQVObj* value = CmdUnitResume(args, count);
        // For a plain number as target the value is already the whole result.
        if (ObjIsError(value) || !ObjIsUnit(u)) return value;
        return WithUnitOf(u, value);
    }
    bool keepX = false;
    TQVObj* expr = ConvertExpression(x, u, keepX);
    if (keepX) return x;
    if (!expr) return Error(k_errInvalidInput);
    return CmdUnitEvalValues(expr, args, count);
}

// Gives each non-zero dimension power its own base unit and multiplies the value by the size of x:
// 5 km becomes 5 * 1000 with the factor m. The factor list is worked out on both passes, as
// nothing local survives between them.
TQVObj* CmdMksa(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1) return Error(k_errBadArgumentCount);
    TQVObj* x = args[0];
    if (TQVObj* e = OneArgumentUnit(x)) return e;
    TDecimal factor{};
    TUnitDim d = ObjUnitToBase(x, &factor);
    if (d == k_unitDimOverflow) return Error(k_errInvalidInput);
    // One triple per dimension position is the most the loop can write.
    uint8_t factors[3 * k_unitDimPositions];
    int bytes = 0;
    for (int p = 0; p < k_unitDimPositions; ++p) {
        int power = UnitDimPower(d, p);
        if (power == 0) continue;
        TUnitDim single = UnitDimWithPower(0, p, 1);
        int found = -1;
        for (int i = 0; i < k_unitCount && found < 0; ++i) {
            // Both tests are needed: a unit of the right dimension but another size would make the
            // product below wrong.
            if (UnitRecordDim(i) == single &&
                DecEqual(k_unitTable[i].m_factor, DecConstTable[k_decConstOne])) {
                found = i;
            }
        }
        if (found < 0) return Error(k_errInvalidInput);
        factors[bytes] = k_unitNoPrefix;
        factors[bytes + 1] = uint8_t(found);
        factors[bytes + 2] = uint8_t(int8_t(power));
        bytes += 3;
    }
    if (CmdUnitIsResume(args, count)) {
        return UnitNew(u"", 0, factors, bytes, CmdUnitResume(args, count));
    }
    return CmdUnitEvalValues(UnitCall(TUnitOp::Mul, ObjUnitValue(x), UnitReal(factor)), args,
                             count);
}

TQVObj* CmdUsimplify(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1) return Error(k_errBadArgumentCount);
    TQVObj* x = args[0];
    if (TQVObj* e = OneArgumentUnit(x)) return e;
    // The value comes from convert, which has already attached the unit.
    if (CmdUnitIsResume(args, count)) return CmdUnitResume(args, count);
    // Only the dimension matters here; convert works out the sizes itself.
    TUnitDim d = ObjUnitToBase(x, nullptr);
    uint8_t factors[k_unitMaxFactorBytes];
    int bytes = 0;
    if (d == k_unitDimOverflow || !ObjUnitFactorize(factors, &bytes, d)) {
        return Error(k_errInvalidInput);
    }
    return ConvertTo(x, factors, bytes, args, count);
}

// Splits u out of x: the target is the SI factors of x/u followed by u itself. With x in joules
// and u in newtons, a length remains beside the newton.
TQVObj* CmdUfactor(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return Error(k_errBadArgumentCount);
    TQVObj* x = args[0];
    TQVObj* u = args[1];
    if (!ObjIsUnit(x) || !ObjIsUnit(u)) return Error(k_errBadArgumentType);
    if (ObjUnitHasTemperature(x) || ObjUnitHasTemperature(u)) return Error(k_errInvalidInput);
    if (CmdUnitIsResume(args, count)) return CmdUnitResume(args, count);
    TUnitDim dx = ObjUnitToBase(x, nullptr), du = ObjUnitToBase(u, nullptr);
    uint8_t factors[k_unitMaxFactorBytes];
    int bytes = 0;
    // The order matters: overflow marks must not reach the subtraction, and the length test needs
    // the bytes set by ObjUnitFactorize.
    if (dx == k_unitDimOverflow || du == k_unitDimOverflow ||
        !ObjUnitFactorize(factors, &bytes, ObjUnitDimSub(dx, du)) ||
        bytes + ObjUnitFactorBytes(u) > k_unitMaxFactorBytes) {
        return Error(k_errInvalidInput);
    }
    // Copied behind the SI factors without merging, so u keeps its prefixes and powers.
    for (int i = 0; i < ObjUnitFactorBytes(u); ++i) factors[bytes + i] = ObjUnitFactors(u)[i];
    return ConvertTo(x, factors, bytes + ObjUnitFactorBytes(u), args, count);
}
