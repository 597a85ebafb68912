// The gamma and log-gamma functions: rational approximations on [2, 3], a polynomial near
// the pole at 0, Stirling's formula for large arguments and reflection for negative ones.
#include "decimal/num_arith.h"
#include "decimal/num_random_gamma.h"

using namespace num;

namespace {

// Correction polynomial in u = 1/x for Stirling arguments up to 1024, highest power first. The
// constant term, close to 1/12, comes last.
constexpr TDecimal k_tableS[9] = {
    Lit("7.14739137814361E-4"),  Lit("-2.36384880950176E-5"), Lit("-5.95023755405633E-4"),
    Lit("6.98933226062319E-5"),  Lit("7.84033484274475E-4"),  Lit("-2.29471974787319E-4"),
    Lit("-2.6813271618763E-3"),  Lit("3.47222222223008E-3"),  Lit("8.33333333333333E-2")};
// Stirling's series 1/12 + u/288 - 139u^2/51840 - 571u^3/2488320 + 163879u^4/209018880
// + 5246819u^5/75246796800, highest power first.
constexpr TDecimal k_stirlingSeries[6] = {
    Lit("6.97281375836586E-5"), Lit("7.84039221720067E-4"), Lit("-2.29472093621399E-4"),
    Lit("-2.68132716049383E-3"), Lit("3.47222222222222E-3"), Lit("8.33333333333333E-2")};
// For 0 < x <= 0.03125 this polynomial gives 1 / (x gamma(x)), which tends to 1 at 0, hence the
// last coefficient.
constexpr TDecimal k_nearZeroPos[9] = {
    Lit("-1.19394505138151E-3"), Lit("7.22059947803691E-3"), Lit("-9.62202336040627E-3"),
    Lit("-4.21977336070592E-2"), Lit("1.66538611372081E-1"), Lit("-4.20026350340334E-2"),
    Lit("-6.55878071520254E-1"), Lit("5.77215664901533E-1"), Lit("1")};
// Evaluated at -x and then negated by the caller, so its constant term is -1 where the table above
// has 1.
constexpr TDecimal k_nearZeroNeg[9] = {
    Lit("1.13337416724389E-3"),  Lit("7.22083726189317E-3"), Lit("9.62191115503598E-3"),
    Lit("-4.21977334373119E-2"), Lit("-1.66538611394441E-1"), Lit("-4.20026350340211E-2"),
    Lit("6.55878071520254E-1"),  Lit("5.77215664901533E-1"), Lit("-1")};
// gamma(2 + v) = P(v) / Q(v) for 0 < v < 1. Both constant terms are 1 because gamma(2) = 1.
constexpr TDecimal k_gammaP[8] = {
    Lit("4.21276048747162E-5"), Lit("4.54293196060801E-4"), Lit("4.09266682839404E-3"),
    Lit("2.38536324346111E-2"), Lit("1.11306281601936E-1"), Lit("3.62951543664024E-1"),
    Lit("8.37800430157313E-1"), Lit("1")};
constexpr TDecimal k_gammaQ[9] = {
    Lit("-1.39714851747617E-5"), Lit("2.34658405916065E-4"), Lit("-1.23779924665315E-3"),
    Lit("-7.95593368249475E-4"), Lit("2.77370656584007E-2"), Lit("-4.63388767124453E-2"),
    Lit("-2.24351090567034E-1"), Lit("4.15016095058847E-1"), Lit("1")};
// ln gamma(2 + v) = v P(v) / Q(v). The leading 1 of Q is not stored, so Q must go through
// NumPolyMonic, not Horner.
constexpr TDecimal k_lnGammaP[7] = {
    Lit("-2.16369082764381E3"), Lit("-8.72387152284351E4"), Lit("-1.10432681469146E6"),
    Lit("-6.11122501200521E6"), Lit("-1.6255680625437E7"),  Lit("-2.00393741810381E7"),
    Lit("-8.8756667836507E6")};
constexpr TDecimal k_lnGammaQ[7] = {
    Lit("-5.13948148443537E2"), Lit("-3.4035708405343E4"), Lit("-6.22744116406621E5"),
    Lit("-4.81494037941188E6"), Lit("-1.78543328704507E7"), Lit("-3.13864640765618E7"),
    Lit("-2.09933671775789E7")};
// Coefficients in 1/x^2, not 1/x. The result still has to be multiplied by 1/x.
constexpr TDecimal k_lnStirlingP[7] = {
    Lit("4.88502614243227E-3"),  Lit("-1.88080193811938E-3"), Lit("8.4127232973225E-4"),
    Lit("-5.95234585176569E-4"), Lit("7.93650779585507E-4"),  Lit("-2.77777777775035E-3"),
    Lit("8.33333333333333E-2")};

constexpr TDecimal k_pi = Lit("3.14159265358979");
constexpr TDecimal k_lnPi = Lit("1.14472988584940");
constexpr TDecimal k_sqrt2Pi = Lit("2.50662827463100");
constexpr TDecimal k_lnSqrt2Pi = Lit("0.918938533204673");
constexpr TDecimal k_gammaOverflow = Lit("1776.46837006500");
constexpr TDecimal k_nearZero = Lit("0.03125");
constexpr TDecimal k_minusNearZero = Lit("-0.03125");
constexpr TDecimal k_three = Lit("3");
constexpr TDecimal k_thirteen = Lit("13");
constexpr TDecimal k_thirtyFour = Lit("34");
constexpr TDecimal k_stirlingSeriesFrom = Lit("1024");
constexpr TDecimal k_lnStirlingPlain = Lit("1E10");
constexpr TDecimal k_lnGammaInfinite = Lit("1E1000");

TDecimal Horner(const TDecimal& x, const TDecimal* c, int n) {
    TDecimal r{};
    NumPolyHorner(x, c, n, r);
    return r;
}

TDecimal Signed(int sign, const TDecimal& v) { return sign < 0 ? Neg(v) : v; }

bool IsPole(const TDecimal& x) { return DecIsInteger(x) && !Gt(x, k_zero); }

// |sin(pi x)| from the fractional part of |x| moved into (-0.5, 0.5].
TDecimal AbsSinPi(const TDecimal& x) {
    // |sin(pi x)| has period 1, so whole units are dropped before multiplying by the rounded pi,
    // which would otherwise cost digits. For x = -13.75 the fraction 0.75 becomes -0.25 and the
    // result is about 0.7071.
    TDecimal f = FracPart(Abs(x));
    if (Gt(f, k_half)) f = Sub(f, k_one);
    return Abs(SinRad(Mul(k_pi, f)));
}

}  // namespace

// n is the degree, so n + 1 coefficients are read, c[0] to c[n], highest power first.
TDecStatus NumPolyHorner(const TDecimal& x, const TDecimal* c, int n, TDecimal& out) {
    TDecimal r = c[0];
    for (int i = 1; i <= n; ++i) r = Add(Mul(r, x), c[i]);
    return Put(1, r, out);
}

// Here n is both the degree and the number of stored coefficients, c[0] to c[n - 1], because the
// leading 1 is implied.
TDecStatus NumPolyMonic(const TDecimal& x, const TDecimal* c, int n, TDecimal& out) {
    TDecimal r = Add(x, c[0]);
    for (int i = 1; i < n; ++i) r = Add(Mul(r, x), c[i]);
    return Put(1, r, out);
}

// Returns 0 where no sign exists (NaN, -Inf). For x = -2.5 the whole part 2 is even, giving -1, in
// line with gamma(-2.5) = -0.945.
int NumGammaSign(const TDecimal& x) {
    if (IsNaN(x) || x.m_kind == k_decKindNegInf) return 0;
    if (Gt(x, k_zero)) return 1;
    TDecimal whole = IntPart(Abs(x));
    bool even = DecIntParitySign(whole) > 0;
    // At a pole the sign of |x|'s parity; between -(n + 1) and -n gamma has the sign (-1)^(n+1).
    if (IsPole(x)) return even ? 1 : -1;
    return even ? -1 : 1;
}

TDecStatus NumGammaStirling(const TDecimal& x, TDecimal& out) {
    TDecimal u = Div(k_one, x);
    TDecimal s = Gt(x, k_stirlingSeriesFrom) ? Horner(u, k_stirlingSeries, 5) : Horner(u, k_tableS, 8);
    // The power x^(x - 1/2) and e^-x share one exponent. At x = 20 it is 58.417 - 20 = 38.417,
    // which leads to about 1.216E17, that is 19!.
    TDecimal w = Exp(Sub(Mul(Sub(x, k_half), Ln(x)), x));
    return Put(1, Mul(Mul(k_sqrt2Pi, w), Add(k_one, Mul(s, u))), out);
}

// Needs |x| <= 0.03125. z is the factor gathered while the caller shifted its argument, so the
// result is z gamma(x).
TDecStatus NumGammaNearZero(const TDecimal& x, const TDecimal& z, TDecimal& out) {
    if (IsZero(x)) return Put(0, k_posInf, out);
    TDecimal p = IsNeg(x) ? Neg(Horner(Neg(x), k_nearZeroNeg, 8)) : Horner(x, k_nearZeroPos, 8);
    return Put(1, Div(z, Mul(x, p)), out);
}

TDecStatus NumLnGammaStirling(const TDecimal& x, TDecimal& out) {
    TDecimal r = Add(Sub(Mul(Sub(x, k_half), Ln(x)), x), k_lnSqrt2Pi);
    // Above 1E10 the correction, about 1/(12x), is under 1E-11 beside a sum above 2E11 and cannot
    // change its digits.
    if (Le(x, k_lnStirlingPlain)) {
        TDecimal u = Div(k_one, x);
        r = Add(r, Mul(Horner(Mul(u, u), k_lnStirlingP, 6), u));
    }
    return Put(1, r, out);
}

// NaN and infinite results carry status 0, so a caller must test the value, not only the status.
TDecStatus NumGamma(const TDecimal& x, TDecimal& out) {
    if (IsNaN(x) || x.m_kind == k_decKindNegInf) return Put(0, k_nan, out);
    if (IsPole(x)) return Put(0, NumGammaSign(x) < 0 ? k_negInf : k_posInf, out);
    if (Gt(x, k_gammaOverflow)) return Put(0, k_posInf, out);
    if (Gt(Abs(x), k_thirteen)) {
        if (Gt(x, k_zero)) return NumGammaStirling(x, out);
        TDecimal ax = Abs(x), st;
        NumGammaStirling(ax, st);
        // Reflection: |gamma(-a)| = pi / (a |sin(pi a)| gamma(a)). This magnitude has no sign, so
        // NumGammaSign supplies it.
        TDecimal g = Div(k_pi, Mul(Mul(AbsSinPi(x), ax), st));
        return Put(1, Signed(NumGammaSign(x), g), out);
    }
    TDecimal v = x, z = k_one;
    // gamma(v) = (v - 1) gamma(v - 1), so v is lowered before it multiplies z. From 5.5, z becomes
    // 4.5 * 3.5 * 2.5 = 39.375 and v ends at 2.5.
    while (Ge(v, k_three)) {
        v = Sub(v, k_one);
        z = Mul(z, v);
    }
    // The upward recurrence divides by v before raising it. It stops at -0.03125 so that z is not
    // divided by a value next to the pole. The sign builds up in z: from -2.5, z is -0.5333 when v
    // reaches 0.5.
    while (Lt(v, k_minusNearZero)) {
        z = Div(z, v);
        v = Add(v, k_one);
    }
    if (Le(v, k_nearZero)) return NumGammaNearZero(v, z, out);
    while (Lt(v, k_two)) {
        z = Div(z, v);
        v = Add(v, k_one);
    }
    // gamma(2) = 1, so z is already the result: x = 5 gives 4 * 3 * 2 = 24.
    if (Eq(v, k_two) || Eq(v, k_three)) return Put(1, z, out);
    v = Sub(v, k_two);
    return Put(1, Div(Mul(z, Horner(v, k_gammaP, 7)), Horner(v, k_gammaQ, 8)), out);
}

TDecStatus NumLnGamma(const TDecimal& x, TDecimal& out) {
    if (IsNaN(x) || x.m_kind == k_decKindNegInf) return Put(0, k_nan, out);
    if (IsPole(x) || Ge(x, k_lnGammaInfinite)) return Put(0, k_posInf, out);
    TDecimal ax = Abs(x);
    if (Gt(ax, k_thirtyFour)) {
        if (Gt(x, k_zero)) return NumLnGammaStirling(x, out);
        // Same reflection as in NumGamma, taken in logarithms. A product of zero must leave before
        // Ln and gives +Inf.
        TDecimal v = Abs(Mul(x, AbsSinPi(x)));
        if (IsZero(v)) return Put(0, k_posInf, out);
        TDecimal st{};
        NumLnGammaStirling(ax, st);
        return Put(1, Sub(Sub(k_lnPi, Ln(v)), st), out);
    }
    if (Ge(x, k_thirteen)) return NumLnGammaStirling(x, out);
    TDecimal v = x, z = k_one;
    while (Ge(v, k_three)) {
        v = Sub(v, k_one);
        z = Mul(z, v);
    }
    while (Lt(v, k_two)) {
        // Tested on each pass, since a negative argument may land beside 0 partway up: -1.99
        // reaches 0.01 after two steps.
        if (Le(Abs(v), k_nearZero)) {
            TDecimal g{};
            NumGammaNearZero(v, z, g);
            return Put(1, Ln(Abs(g)), out);
        }
        z = Div(z, v);
        v = Add(v, k_one);
    }
    // The steps through negative v can leave z negative, and Ln gives NaN there. Only ln|gamma| is
    // wanted, so the sign is dropped.
    z = Abs(z);
    if (Eq(v, k_two)) return Put(1, Ln(z), out);
    v = Sub(v, k_two);
    TDecimal q{};
    NumPolyMonic(v, k_lnGammaQ, 7, q);
    // The factor v makes the added term vanish at v = 0, matching ln gamma(2) = 0.
    return Put(1, Add(Ln(z), Div(Mul(v, Horner(v, k_lnGammaP, 6)), q)), out);
}
