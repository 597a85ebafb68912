// The fitted formula of a model as text, and the predictions from a model's coefficients.
// Numbers are written in their stored form (every digit, '.' mark, no digit grouping), so the
// text parses back to the same curve whatever the display settings.
#include <string>

#include "apps/stat2var/stat2var_data.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_stat.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "language/to_text.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"

namespace {

// Writes a model's coefficients as formula text and evaluates the same model at a given x. Both
// directions read the coefficients from k_r2Coef0 onwards in the order Stat2VarBuildFit stored
// them, so a change of that order has to be made in all three places. Number turns one decimal
// into text through a temporary object, copying the text before it frees the text and drops its
// reference. The template and name tables are indexed by model type and must keep the order of the
// enum.
std::u16string Number(const TDecimal& d) {
    TQVObj* value = ObjNewReal(d, 0);
    ObjAddRef(value);
    char16_t* text = ObjToStoredText(value);
    std::u16string out = text ? text : u"";
    ObjFreeText(text);
    ObjRelease(value);
    return out;
}

// A plus sign or hyphen-minus directly before a minus becomes one hyphen-minus: "+-3" reads
// "-3". Only the joins between pieces meet such pairs.
std::u16string CleanSigns(const std::u16string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // The minus may be '-' or U+2212; either way both characters are consumed and one '-' is
        // written, so "2*X+-3" becomes "2*X-3".
        if (c == u'+' && i + 1 < text.size() && (text[i + 1] == u'-' || text[i + 1] == u'\u2212')) {
            out.push_back(u'-');
            ++i;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

// c[p] belongs to X^p, so the array is walked from its end. Degree 2 with {3, -2, 1} gives
// "1*X^2+-2*X+3", and CleanSigns later makes it "1*X^2-2*X+3".
std::u16string Polynomial(int degree, const TDecimal* c) {
    std::u16string out;
    for (int p = degree; p >= 0; --p) {
        if (p != degree) out += u"+";
        out += Number(c[p]);
        // A single character is enough for the exponent, as the highest degree is 4.
        if (p > 1) out += u"*X^" + std::u16string(1, char16_t(u'0' + p));
        if (p == 1) out += u"*X";
    }
    return out;
}

}  // namespace

std::u16string Stat2VarFormulaText(int type, const TDecimal* r) {
    const TDecimal* c = r + k_r2Coef0;
    std::u16string t;
    switch (type) {
        case k_modelLinear:
            t = Number(c[0]) + u"*X+" + Number(c[1]);
            break;
        case k_modelLogarithmic:
            t = Number(c[0]) + u"*LN(X)+" + Number(c[1]);
            break;
        // Here and in the next two models c[1] is the factor in front and c[0] the rate, power or
        // base: c[0] = 0.5 and c[1] = 2 give "2*e^(0.5*X)".
        case k_modelExponential:
            t = Number(c[1]) + u"*e^(" + Number(c[0]) + u"*X)";
            break;
        case k_modelPower:
            t = Number(c[1]) + u"*X^" + Number(c[0]);
            break;
        case k_modelExponent:
            t = Number(c[1]) + u"*" + Number(c[0]) + u"^X";
            break;
        case k_modelInverse:
            t = Number(c[0]) + u"/X+" + Number(c[1]);
            break;
        // The statistics engine's model L/(1+a*e^(b*X)): the rate keeps its own sign, so the
        // curve and PredY agree whichever sign it has.
        case k_modelLogistic:
            t = Number(c[0]) + u"/(1+" + Number(c[1]) + u"*e^(" + Number(c[2]) + u"*X))";
            break;
        case k_modelQuadratic:
        case k_modelCubic:
        case k_modelQuartic:
            t = Polynomial(type - 5, c);
            break;
        case k_modelTrigonometric:
            t = Number(c[0]) + u"*SIN(" + Number(c[1]) + u"*X+" + Number(c[2]) + u")+" +
                Number(c[3]);
            break;
        // The user-defined model has no text of its own; Stat2VarBuildFit takes an empty text as
        // no valid formula.
        default:
            return u"";
    }
    return CleanSigns(t);
}

const char16_t* Stat2VarTemplate(int type) {
    static const char16_t* const k_templates[k_modelCount] = {u"M*X+B",
                                                              u"M*LN(X)+B",
                                                              u"B*e^(M*X)",
                                                              u"B*X^M",
                                                              u"B*M^X",
                                                              u"M/X+B",
                                                              u"L/(1+A*e^(-B*X))",
                                                              u"A*X\u00B2+B*X+C",
                                                              u"A*X^3+B*X\u00B2+C*X+D",
                                                              u"A*X^4+B*X^3+C*X\u00B2+D*X+E",
                                                              u"A*SIN(B*X+C)+D",
                                                              u"F1(X)"};
    // A type outside the table gives an empty string, not null, so the result can be used without
    // a check.
    return type >= 0 && type < k_modelCount ? k_templates[type] : u"";
}

std::uint32_t Stat2VarModelNameId(int type) {
    static const std::uint32_t k_ids[k_modelCount] = {399, 400, 401, 402, 408, 409,
                                                      407, 403, 404, 405, 410, 411};
    // An unknown type falls back to 411, the entry of the user-defined model.
    return type >= 0 && type < k_modelCount ? k_ids[type] : 411;
}

int Stat2VarPredictY(TAppInstance* app, int type, const TDecimal* r, const TDecimal& x,
                     TDecimal& out) {
    const TDecimal* c = r + k_r2Coef0;
    // This error stands when no branch below matches, as with the user-defined model.
    TDecStatus status = k_errInvalidInput;
    if (type <= k_modelInverse) {
        status = NumStatPredictY(type, c[0], c[1], x, out);
    } else if (type == k_modelLogistic) {
        status = NumStatPredictLogistic(c, x, out);
    } else if (type <= k_modelQuartic) {
        // A polynomial has one coefficient more than its degree, so type 7 gives 3. The stored
        // order is lowest power first and the loop reverses it: {3, -2, 1} is passed on as {1, -2,
        // 3}.
        const int n = type - 4;
        TDecimal high[5];
        for (int i = 0; i < n; ++i) high[i] = c[n - 1 - i];
        status = NumPolyEval(n, high, x, out);
    } else if (type == k_modelTrigonometric) {
        status =
            NumStatPredictSine(c, x, out, SysGetAngleMode(app ? &app->m_header.m_modes : nullptr));
    }
    if (status > 1) return status;
    // A value that is not finite becomes an error, so a return of 0 means out holds a finite
    // number.
    if (!DecIsFinite(out)) return 31;
    DecNormalizeArray(status, &out, 1);
    return 0;
}
