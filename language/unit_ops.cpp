// Arithmetic of unit values: the factor lists are worked out here, the values by an
// expression of the operator rows that the evaluator computes (so a unit's value follows the
// operators' own rules), and the result is built on the second pass.

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/unit_core.h"
#include "language/unit_eval.h"
#include "language/unit_routines.h"

namespace {

// Three bytes per factor: prefix index, unit index and signed power, the layout ObjUnitFactors
// returns. m_bytes is not initialised, so only the first m_count bytes may be read.
struct TFactorList {
    uint8_t m_bytes[k_unitMaxFactorBytes];
    int m_count = 0;  // bytes in use
};

TQVObj* Error(int code) { return ObjErrorObject(code); }

bool AnyTemperature(TQVObj** args, int n) {
    for (int i = 0; i < n; ++i) {
        if (ObjUnitHasTemperature(args[i])) return true;
    }
    return false;
}

// A byte from k_unitPrefixCount up, k_unitNoPrefix (0xFF) among them, counts as 10^0, so callers
// need no separate case for a factor without a prefix.
int PrefixExponent(uint8_t prefix) {
    return prefix < k_unitPrefixCount ? k_unitPrefixes[prefix].m_exponent : 0;
}

// Every power times k (k = 0.5 halves even powers); 0 or an error code.
int ScalePowers(const TQVObj* unit, int k, bool half, TFactorList& out) {
    const uint8_t* f = ObjUnitFactors(unit);
    out.m_count = ObjUnitFactorBytes(unit);
    for (int i = 0; i < out.m_count; i += 3) {
        int p = int8_t(f[i + 2]);
        if (half) {
            // A root must leave whole powers: m^4 gives m², m^3 is refused. The remainder of a
            // negative odd power is -1, so the test is against 0 rather than 1.
            if (p % 2 != 0) return k_errInvalidInput;
            p /= 2;
        } else {
            int64_t q = int64_t(p) * k;
            // -128 would fit the byte but is refused too, so a power let through here can still be
            // negated. With k = 3, a power of 42 gives 126, while 43 gives 129 and overflows.
            if (q < -127 || q > 127) return k_errOverflow;
            p = int(q);
        }
        out.m_bytes[i] = f[i];
        out.m_bytes[i + 1] = f[i + 1];
        out.m_bytes[i + 2] = uint8_t(int8_t(p));
    }
    return 0;
}

// The factors of a × b or a / b with the power of ten the merged prefixes leave over;
// 0 or an error code.
int MergeFactors(const TQVObj* a, const TQVObj* b, bool divide, TFactorList& out, int& tens) {
    const uint8_t* fa = ObjUnitFactors(a);
    const uint8_t* fb = ObjUnitFactors(b);
    int na = ObjUnitFactorBytes(a), nb = ObjUnitFactorBytes(b);
    bool used[k_unitMaxFactorBytes / 3] = {};
    int sign = divide ? -1 : 1;
    tens = 0;
    out.m_count = 0;
    for (int i = 0; i < na; i += 3) {
        int power = int8_t(fa[i + 2]);
        int contributed = PrefixExponent(fa[i]) * power;
        // The loop runs on after a match, because b may hold the same unit more than once; used
        // keeps a matched entry from being taken again by a later factor of a or by the second
        // loop.
        for (int j = 0; j < nb; j += 3) {
            if (used[j / 3] || fb[j + 1] != fa[i + 1]) continue;
            used[j / 3] = true;
            int pb = int8_t(fb[j + 2]);
            power += sign * pb;
            if (power < -127 || power > 127) return k_errOverflow;
            contributed += sign * PrefixExponent(fb[j]) * pb;
        }
        // The merged factor keeps the prefix of a, so tens takes what the prefixes gave less what
        // that prefix now implies. For Km × cm, contributed is 3 - 2 = 1 and power 2 under K
        // implies 6, so tens is -5: 10 m² is 1E-5 Km².
        tens += contributed - PrefixExponent(fa[i]) * power;
        out.m_bytes[out.m_count] = fa[i];
        out.m_bytes[out.m_count + 1] = fa[i + 1];
        out.m_bytes[out.m_count + 2] = uint8_t(int8_t(power));
        out.m_count += 3;
    }
    for (int j = 0; j < nb; j += 3) {
        // Factors found only in b keep their own prefix, so they add nothing to tens.
        if (used[j / 3]) continue;
        if (out.m_count + 3 > k_unitMaxFactorBytes) return k_errInsufficientMemory;
        out.m_bytes[out.m_count] = fb[j];
        out.m_bytes[out.m_count + 1] = fb[j + 1];
        out.m_bytes[out.m_count + 2] = uint8_t(int8_t(sign * int8_t(fb[j + 2])));
        out.m_count += 3;
    }
    return 0;
}

TQVObj* PlainUnit(const TFactorList& list, TQVObj* value) {
    return UnitNew(u"", 0, list.m_bytes, list.m_count, value);
}

}  // namespace

TQVObj* CmdUnitInverse(TQVObj** args, int count) {
    TQVObj* unit = args[0];
    if (ObjUnitHasTemperature(unit)) return Error(k_errInvalidInput);
    if (!CmdUnitIsResume(args, count)) {
        return CmdUnitEvalValues(UnitCall(TUnitOp::Inverse, ObjUnitValue(unit)), args, count);
    }
    TQVObj* value = CmdUnitResume(args, count);
    TFactorList list;
    // Negating a power from -127 to 127 cannot leave that range, so ScalePowers returns 0 for such
    // a list.
    ScalePowers(unit, -1, false, list);
    return PlainUnit(list, value);
}

TQVObj* CmdUnitPower(TQVObj** args, int count, TUnitPowerMode mode) {
    TQVObj* unit = args[0];
    if (AnyTemperature(args, mode == TUnitPowerMode::Caret ? 2 : 1)) {
        return Error(k_errInvalidInput);
    }
    int k = 2;
    bool half = mode == TUnitPowerMode::Root;
    if (mode == TUnitPowerMode::Caret) {
        if (!ObjIsUnit(unit) || !ObjIsReal(args[1])) return Error(k_errBadArgumentType);
        TDecimal e = *ObjReal(args[1]);
        int64_t n = 0;
        // One half is the only fraction accepted; 2.5 falls through to the type error.
        if (DecEqual(e, DecConstTable[k_decConstHalf])) {
            half = true;
        } else if (DecIsInteger(e) && ObjGetInt64(args[1], &n, false) && n >= -1000 && n <= 1000) {
            k = int(n);
        } else if (DecIsInteger(e) && DecIsFinite(e)) {
            k = DecIsPositive(e) ? 1000 : -1000;  // beyond any power: overflow unless no factor
        } else {
            return Error(k_errBadArgumentType);
        }
    }
    TFactorList list;
    // Worked out on both passes: on the first, a bad power is reported before anything is
    // evaluated; on the second, the list is needed again and only the arguments are still there.
    if (int code = ScalePowers(unit, k, half, list)) return Error(code);
    if (!CmdUnitIsResume(args, count)) {
        TQVObj* value = ObjUnitValue(unit);
        TQVObj* expr = half                            ? UnitCall(TUnitOp::Sqrt, value)
                       : mode == TUnitPowerMode::Caret ? UnitCall(TUnitOp::Pow, value, args[1])
                                                       : UnitCall(TUnitOp::Square, value);
        return CmdUnitEvalValues(expr, args, count);
    }
    return PlainUnit(list, CmdUnitResume(args, count));
}

TQVObj* CmdUnitAddSub(TQVObj** args, int count, bool subtract) {
    TQVObj* a = args[0];
    TQVObj* b = args[1];
    if (!ObjIsUnit(a) || !ObjIsUnit(b)) return Error(k_errBadArgumentType);
    if (AnyTemperature(args, 2)) return Error(k_errInvalidInput);
    if (CmdUnitIsResume(args, count)) {
        return UnitNew(ObjUnitName(a), ObjUnitNameLength(a), ObjUnitFactors(a),
                       ObjUnitFactorBytes(a), CmdUnitResume(args, count));
    }
    TDecimal r{};
    TDecStatus status = ObjUnitRatio(a, b, r);
    if (!DecStatusOk(status)) return Error(status);
    // r turns b's value into units of a. For 3 m + 20 cm it is 0.01, and the expression is 3 +
    // 0.01 × 20, giving 3.2 m. The second pass needs no ratio, since it is already in the value.
    TQVObj* scaled = UnitCall(TUnitOp::Mul, UnitReal(r), ObjUnitValue(b));
    TQVObj* expr = UnitCall(subtract ? TUnitOp::Sub : TUnitOp::Add, ObjUnitValue(a), scaled);
    return CmdUnitEvalValues(expr, args, count);
}

// Both operands must be units, as MergeFactors reads their factor lists without testing the type.
TQVObj* CmdUnitMulDiv(TQVObj** args, int count, bool divide) {
    TQVObj* a = args[0];
    TQVObj* b = args[1];
    if (AnyTemperature(args, 2)) return Error(k_errInvalidInput);
    TFactorList list;
    int tens = 0;
    if (int code = MergeFactors(a, b, divide, list, tens)) return Error(code);
    if (CmdUnitIsResume(args, count)) return PlainUnit(list, CmdUnitResume(args, count));
    TQVObj* left = ObjUnitValue(a);
    if (tens != 0) {
        TDecimal ten = DecConstTable[k_decConstOne];
        // One with its exponent replaced is 10^tens. For 2 Km × 3 cm the left value becomes 2 ×
        // 1E-5, and the result is 6E-5 Km².
        ten.m_exp = tens;
        left = UnitCall(TUnitOp::Mul, left, UnitReal(ten));
    }
    TQVObj* expr = UnitCall(divide ? TUnitOp::Div : TUnitOp::Mul, left, ObjUnitValue(b));
    return CmdUnitEvalValues(expr, args, count);
}

TQVObj* CmdUnitScale(TQVObj** args, int count, bool divide) {
    if (AnyTemperature(args, 2)) return Error(k_errInvalidInput);
    bool unitFirst = ObjIsUnit(args[0]);
    // For a division the unit has to be args[0], because args[1] is used as the divisor below.
    TQVObj* unit = unitFirst ? args[0] : args[1];
    if (CmdUnitIsResume(args, count)) {
        return UnitNew(ObjUnitName(unit), ObjUnitNameLength(unit), ObjUnitFactors(unit),
                       ObjUnitFactorBytes(unit), CmdUnitResume(args, count));
    }
    TQVObj* expr;
    if (divide)
        expr = UnitCall(TUnitOp::Div, ObjUnitValue(unit), args[1]);
    else if (unitFirst)
        expr = UnitCall(TUnitOp::Mul, ObjUnitValue(unit), args[1]);
    else
        expr = UnitCall(TUnitOp::Mul, args[0], ObjUnitValue(unit));
    return CmdUnitEvalValues(expr, args, count);
}

TQVObj* CmdUnitDivideNumber(TQVObj** args, int count) {
    if (AnyTemperature(args, 2)) return Error(k_errInvalidInput);
    if (CmdUnitIsResume(args, count)) return CmdUnitResume(args, count);
    // The expression takes the unit itself, not its value, so its result is already complete: 6 /
    // (2 s) is 6 × 0.5 s⁻¹ = 3 s⁻¹. That is why the second pass returns it without UnitNew.
    TQVObj* expr = UnitCall(TUnitOp::Mul, args[0], UnitCall(TUnitOp::Inverse, args[1]));
    return CmdUnitEvalValues(expr, args, count);
}

// Works at once, without the evaluator, so both values must be readable as reals.
int CmdUnitCompare(const TQVObj* a, const TQVObj* b) {
    if (!ObjIsUnit(a) || !ObjIsUnit(b)) return k_errBadArgumentType;
    if (ObjUnitHasTemperature(a) || ObjUnitHasTemperature(b)) return k_errInvalidInput;
    TDecimal x{}, y{}, r{}, scaled{}, d{};
    if (!ObjGetReal(ObjUnitValue(a), &x) || !ObjGetReal(ObjUnitValue(b), &y)) {
        return k_errBadArgumentType;
    }
    TDecStatus status = ObjUnitRatio(a, b, r);
    if (!DecStatusOk(status)) return status;
    DecMulRaw(r, y, scaled);
    DecAddSubRaw(x, scaled, d, true);
    if (DecIsZero(d)) return -1;
    // A negative m_kind marks a difference below zero. For 1 m against 50 cm, d is 1 - 0.5, so the
    // result is 0, meaning greater.
    return d.m_kind < 0 ? -2 : 0;
}

TQVObj* UnitAngleInRadians(const TQVObj* unit, TDecComplex& out, bool& complex) {
    TDecimal factor{};
    TUnitDim d = ObjUnitToBase(unit, &factor);
    // The whole vector is compared, so deg passes and a unit of rad per second does not.
    if (d != UnitRecordDim(k_unitRadian)) return Error(k_errInvalidInput);
    const TQVObj* value = ObjUnitValue(unit);
    complex = ObjIsComplex(value);
    TDecComplex z{};
    if (!ObjGetComplex(value, &z)) return Error(k_errBadArgumentType);
    DecMulRaw(z.m_re, factor, out.m_re);
    DecMulRaw(z.m_im, factor, out.m_im);
    return nullptr;
}
