// The derivative and integral rows and the grapher's exact derivative and antiderivative:
// the calculator's expression goes to giac as text and the answer comes back as a number or
// as text parsed by the calculator's parser.

#include <string>

#include "cas/cas_bridge.h"
#include "cas/cas_commands.h"
#include "cas/giac_internal.h"
#include "decimal/dec_text.h"
#include "decimal/wstr_utf8.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"

namespace {

// Numbers printed for giac: '.' as the point, no grouping, every digit, 'E' exponents.
std::u16string CalcText(const TQVObj* obj) {
    char16_t* text = ObjToText(obj, DecFormatChars(u'.', 0, u'E', 0), 0x000C1010, 0);
    if (!text) return std::u16string();
    std::u16string out(text);
    ObjFreeText(text);
    return out;
}

// The variable argument: a name, or name=value with the value evaluated first.
bool VariableText(TQVObj* variable, std::u16string& out) {
    TQVObj *left = nullptr, *right = nullptr;
    if (!ObjSplitEquation(variable, &left, &right)) {
        out = CalcText(variable);
        return true;
    }
    TQVObj* value = EvalObject(right);
    ObjAddRef(value);
    const bool ok = !ObjIsError(value);
    if (ok) out = CalcText(left) + u"=" + CalcText(value);
    ObjRelease(value);
    return ok;
}

// The expression with the apps' functions replaced by their definitions, as text.
TQVObj* ExpandedText(TQVObj* expression, std::u16string& out) {
    TQVObj* expanded = EvalWithOptions(expression, 40, nullptr, 0, nullptr);
    if (ObjIsError(expanded)) return expanded;
    ObjAddRef(expanded);
    out = CalcText(expanded);
    ObjRelease(expanded);
    return nullptr;
}

// giac's answer printed in the calculator's context and parsed by the calculator.
TQVObj* ParseAnswer(const giac::gen& answer, bool integral) {
    std::u16string text;
    WStrFromUtf8(casg::GenToUtf8(answer, casg::Context()), text);
    if (integral) {
        // No antiderivative in closed form: the integral sign is still there, or giac needed
        // the error function or the imaginary unit for a real integrand.
        if (text.find(u'\u222b') != std::u16string::npos || text.find(u"erf") != std::u16string::npos ||
            text.find(u'\ue003') != std::u16string::npos)
            return ObjErrorObject(0);
    }
    if (answer.type == giac::_STRNG && answer.subtype == -1) return ObjErrorObject(k_errInvalidInput);
    return ParseText(text.c_str(), nullptr, false, nullptr, nullptr);
}

TQVObj* TextRoundTrip(const char* sign, const TQVObj* expression, const TQVObj* variable, bool integral) {
    const std::string text = std::string(sign) + "(" + casg::CalcToGiacText(CalcText(expression)) + "," +
                             casg::CalcToGiacText(CalcText(variable)) + ")";
    return casg::Guard([&]() -> TQVObj* {
        bool error = false;
        giac::gen parsed = casg::GenFromText(text, error);
        if (error) return ObjErrorObject(k_errSyntax);
        giac::gen answer = giac::protecteval(parsed, casg::k_evalLevel, giac::context0);
        return ParseAnswer(answer, integral);
    });
}

}  // namespace

TQVObj* CmdCasDerivative(const TCmdRecord* /*record*/, TQVObj** args, int /*count*/) {
    std::u16string expression, variable;
    if (TQVObj* error = ExpandedText(args[0], expression)) return error;
    if (!VariableText(args[1], variable)) return ObjErrorObject(k_errInvalidInput);
    const std::string text = "\xe2\x88\x82(" + casg::CalcToGiacText(expression) + "," + casg::CalcToGiacText(variable) + ")";
    return casg::Guard([&]() -> TQVObj* {
        bool error = false;
        giac::gen parsed = casg::GenFromText(text, error);
        giac::gen answer = giac::protecteval(parsed, casg::k_evalLevel, giac::context0);
        return casg::GenToReal(answer);
    });
}

TQVObj* CmdCasIntegral(const TCmdRecord* /*record*/, TQVObj** args, int /*count*/) {
    std::u16string expression;
    if (TQVObj* error = ExpandedText(args[0], expression)) return error;
    std::string text = "\xe2\x88\xab(" + casg::CalcToGiacText(expression);
    for (int i = 1; i < 4; ++i) text += "," + casg::CalcToGiacText(CalcText(args[i]));
    text += ")";
    return casg::Guard([&]() -> TQVObj* {
        giac::context* ctx = casg::Context();
        giac::first_error_line(ctx) = 0;
        giac::calc_mode(-38, ctx);
        giac::gen parsed(text, ctx);
        giac::calc_mode(38, ctx);
        if (giac::first_error_line(ctx) > 0) return ObjErrorObject(k_decStatusUndefinedResult);
        return casg::GenToReal(giac::protecteval(parsed, casg::k_evalLevel, ctx));
    });
}

TQVObj* CasDerivativeText(const TQVObj* expression, const TQVObj* variable) {
    return TextRoundTrip("\xe2\x88\x82", expression, variable, false);
}

TQVObj* CasIntegralText(const TQVObj* expression, const TQVObj* variable) {
    return TextRoundTrip("\xe2\x88\xab", expression, variable, true);
}
