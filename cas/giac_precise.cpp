// Numbers of exact giac results: an exact expression (integers, fractions, constants and
// functions of them) is evaluated in giac's multi-precision floats, at growing precision until
// two precisions agree on the twelve digits the calculator keeps. Evaluating it in binary
// doubles instead can cancel every digit (a large multiple of e minus a large integer).

#include <mpfr.h>

#include <vector>

#include "cas/giac_internal.h"

namespace casg {

namespace {

// Decimal digits of the first evaluation, doubled after each disagreement up to the last.
constexpr int k_firstDigits = 40;
constexpr int k_lastDigits = 1280;
// Significant digits read from a multi-precision float before the one rounding to 12.
constexpr int k_readDigits = 20;

}  // namespace

bool FloatFromReal(const giac::gen& g, TCasFloat& out) {
    mpfr_srcptr x = g._REALptr->inf;
    if (mpfr_nan_p(x)) return false;
    if (mpfr_inf_p(x)) {
        out = mpfr_sgn(x) > 0 ? k_casFloatPosInf : k_casFloatNegInf;
        return true;
    }
    if (mpfr_zero_p(x)) {
        out = k_casFloatZero;
        return true;
    }
    mpfr_exp_t exponent = 0;
    char* digits = mpfr_get_str(nullptr, &exponent, 10, k_readDigits, x, MPFR_RNDN);
    if (!digits) return false;
    // "-d1d2...dn" with the value 0.d1d2...dn × 10^exponent.
    std::string text(digits);
    mpfr_free_str(digits);
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    text = std::string(negative ? "-" : "") + "0." + text + "E" +
           std::to_string(static_cast<long>(exponent));
    out = CasFloatParse(text.c_str(), nullptr);
    return true;
}

bool ContainsFloat(const giac::gen& g) {
    std::vector<const giac::gen*> pending{&g};
    while (!pending.empty()) {
        const giac::gen* top = pending.back();
        pending.pop_back();
        switch (top->type) {
            case giac::_DOUBLE_:
            case giac::_REAL:
            case giac::_FLOAT_:
                return true;
            case giac::_CPLX:
                pending.push_back(&top->_CPLXptr[0]);
                pending.push_back(&top->_CPLXptr[1]);
                break;
            case giac::_FRAC:
                pending.push_back(&top->_FRACptr->num);
                pending.push_back(&top->_FRACptr->den);
                break;
            case giac::_SYMB:
                pending.push_back(&top->_SYMBptr->feuille);
                break;
            case giac::_VECT:
                for (const giac::gen& item : *top->_VECTptr) pending.push_back(&item);
                break;
            default:
                break;
        }
    }
    return false;
}

bool PreciseValue(const giac::gen& exact, TCasFloat& out) {
    bool have = false;
    TCasFloat previous{};
    for (int digits = k_firstDigits; digits <= k_lastDigits; digits *= 2) {
        giac::gen v =
            Section([&] { return giac::_evalf(giac::makesequence(exact, digits), Context()); });
        TCasFloat f;
        // A value that giac cannot evaluate in multi-precision floats is the value it has.
        if (v.type == giac::_DOUBLE_ || v.type == giac::_INT_ || v.type == giac::_ZINT)
            return GenToFloat(v, out);
        if (v.type != giac::_REAL || !FloatFromReal(v, f)) return false;
        if (have && f == previous) break;
        previous = f;
        have = true;
        if (InterruptRaised()) break;
    }
    out = previous;
    return have;
}

}  // namespace casg
