// The derivative and integral rows and the grapher's exact derivative and antiderivative. The
// calculator's expression is printed at full precision with every name of its own replaced by
// a placeholder (cas_name_guard.h), parsed by giac, checked against the fence, and handed to
// giac's diff or integrate as a value built here; the answer comes back as a number, or as
// text with the names put back, parsed by the calculator's parser.

#include <string>

#include "cas/cas_bridge.h"
#include "cas/cas_commands.h"
#include "cas/cas_name_guard.h"
#include "cas/giac_internal.h"
#include "decimal/wstr_utf8.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"

namespace {

// One expression's trip to giac: the guarded names and the context it is read and evaluated
// in (giac's global settings when null).
struct TRoad {
    TCasGuardedNames m_names;
    giac::context* m_context = nullptr;

    const giac::context* Context() const { return m_context ? m_context : giac::context0; }
};

// The guarded expression as giac text; an error object when it cannot be made.
TQVObj* GuardedText(TQVObj* obj, TRoad& road, std::string& text) {
    TQVObj* guarded = CasGuardNames(obj, road.m_names);
    if (ObjIsError(guarded)) return guarded;
    char16_t* printed = ObjToStoredText(guarded);
    if (guarded != obj) ObjFreeIfUnused(guarded);
    if (!printed) return ObjErrorObject(k_errInsufficientMemory);
    text = casg::CalcToGiacText(printed);
    ObjFreeText(printed);
    return nullptr;
}

enum class TRead { k_ok, k_syntax, k_refused };

// Reads giac text in the road's context (a program file's syntax in the calculator's).
TRead Read(const std::string& text, const TRoad& road, giac::gen& out) {
    giac::context* ctx = const_cast<giac::context*>(road.Context());
    giac::first_error_line(ctx) = 0;
    if (road.m_context) {
        const int mode = giac::calc_mode(ctx);
        giac::calc_mode(-38, ctx);
        out = giac::gen(text, ctx);
        giac::calc_mode(mode, ctx);
    } else {
        out = giac::gen(text, ctx);
    }
    if (giac::first_error_line(ctx) > 0) return TRead::k_syntax;
    return casg::ExpressionAllowed(out) ? TRead::k_ok : TRead::k_refused;
}

giac::gen Placeholder(size_t k, const TRoad& road) {
    return giac::gen(WStrToUtf8(CasPlaceholderName(k)), road.Context());
}

// The answer with every placeholder replaced by a giac name of the calculator's text, which
// only printing reads.
giac::gen WithNames(const giac::gen& answer, const TRoad& road) {
    giac::vecteur from, to;
    for (size_t k = 0; k < road.m_names.m_names.size(); ++k) {
        from.push_back(Placeholder(k, road));
        to.push_back(giac::gen(giac::identificateur(WStrToUtf8(road.m_names.m_names[k]))));
    }
    return from.empty() ? answer : giac::subst(answer, from, to, true, road.Context());
}

// giac prints neg(x^2) as -x^2 and neg(exp(x)) as -e^x, which the calculator reads as (-x)^2
// and (-e)^x. Every negation whose printed operand would start with a power (exp included)
// becomes a product by -1; one that giac prints as a subtraction (a later term of a sum) reads
// the same in both languages and stays.
bool StartsWithPower(const giac::gen& g) {
    const giac::gen* at = &g;
    while (at->type == giac::_SYMB) {
        const giac::unary_function_ptr& op = at->_SYMBptr->sommet;
        if (op == giac::at_pow || op == giac::at_exp) return true;
        if (op != giac::at_prod) return false;
        const giac::gen& f = at->_SYMBptr->feuille;
        if (f.type != giac::_VECT || f._VECTptr->empty()) return false;
        at = &f._VECTptr->front();
    }
    return false;
}

giac::gen CalculatorPrecedence(const giac::gen& answer, const giac::context* ctx) {
    giac::gen g = answer;
    // Each pass rewrites the outermost such negations; nested ones take further passes.
    for (int pass = 0; pass < 64; ++pass) {
        giac::vecteur from, to;
        std::vector<std::pair<const giac::gen*, bool>> pending{{&g, false}};
        while (!pending.empty()) {
            auto [top, laterTerm] = pending.back();
            pending.pop_back();
            if (top->type == giac::_SYMB) {
                const giac::gen& f = top->_SYMBptr->feuille;
                if (top->_SYMBptr->sommet == giac::at_neg && !laterTerm && StartsWithPower(f)) {
                    from.push_back(*top);
                    to.push_back(giac::symbolic(giac::at_prod, giac::makesequence(-1, f)));
                    continue;
                }
                const bool sum = top->_SYMBptr->sommet == giac::at_plus;
                if (f.type == giac::_VECT) {
                    for (size_t i = 0; i < f._VECTptr->size(); ++i)
                        pending.push_back({&(*f._VECTptr)[i], sum && i > 0});
                } else {
                    pending.push_back({&f, false});
                }
            } else if (top->type == giac::_VECT) {
                for (const giac::gen& item : *top->_VECTptr) pending.push_back({&item, false});
            }
        }
        if (from.empty()) break;
        g = giac::subst(g, from, to, true, ctx);
    }
    return g;
}

// Whether a call of a command of that name occurs in the value.
bool Calls(const giac::gen& g, std::initializer_list<const char*> names) {
    std::vector<const giac::gen*> pending{&g};
    while (!pending.empty()) {
        const giac::gen* top = pending.back();
        pending.pop_back();
        if (top->type == giac::_SYMB) {
            const char* s = top->_SYMBptr->sommet.ptr()->s;
            for (const char* name : names)
                if (s && std::string(s) == name) return true;
            pending.push_back(&top->_SYMBptr->feuille);
        } else if (top->type == giac::_VECT) {
            for (const giac::gen& item : *top->_VECTptr) pending.push_back(&item);
        }
    }
    return false;
}

// Whether the value still names one of the calculator's own names other than the bound
// variable: a user function or variable giac knows nothing of, so the value is no number.
bool NamesCalculatorNames(const giac::gen& g, const TRoad& road) {
    std::vector<std::string> names;
    for (size_t k = 0; k < road.m_names.m_names.size(); ++k)
        if (static_cast<int>(k) != road.m_names.m_bound)
            names.push_back(WStrToUtf8(CasPlaceholderName(k)));
    std::vector<const giac::gen*> pending{&g};
    while (!pending.empty() && !names.empty()) {
        const giac::gen* top = pending.back();
        pending.pop_back();
        if (top->type == giac::_IDNT) {
            for (const std::string& name : names)
                if (name == top->_IDNTptr->id_name) return true;
        } else if (top->type == giac::_SYMB) {
            pending.push_back(&top->_SYMBptr->feuille);
        } else if (top->type == giac::_VECT) {
            for (const giac::gen& item : *top->_VECTptr) pending.push_back(&item);
        }
    }
    return false;
}

// The value of the variable's point (name=value) or, without one, the variable's own value.
TQVObj* PointValue(TQVObj* variable, TQVObj*& name, TDecimal& value) {
    TQVObj *left = nullptr, *right = nullptr;
    const bool point = ObjSplitEquation(variable, &left, &right);
    name = point ? left : variable;
    TQVObj* evaluated = EvalObject(point ? right : variable);
    ObjAddRef(evaluated);
    TQVObj* error = nullptr;
    if (ObjIsError(evaluated)) {
        error = evaluated;
    } else if (!ObjGetReal(evaluated, &value)) {
        error = ObjErrorObject(k_errInvalidInput);
    }
    ObjRelease(evaluated);
    return error;
}

// The expression with the apps' functions replaced by their definitions.
TQVObj* Expanded(TQVObj* expression) {
    TQVObj* expanded = EvalWithOptions(expression, 40, nullptr, 0, nullptr);
    if (!ObjIsError(expanded)) ObjAddRef(expanded);
    return expanded;
}

TQVObj* ReadError(TRead read, TQVObj* syntax) {
    return read == TRead::k_refused ? ObjErrorObject(k_errInvalidInput) : syntax;
}

// giac's answer printed in the calculator's context and parsed by the calculator.
TQVObj* ParseAnswer(const giac::gen& answer, const TRoad& road, bool integral) {
    if (answer.type == giac::_STRNG && answer.subtype == -1)
        return ObjErrorObject(k_errInvalidInput);
    // No closed form: giac left the integral, or needed the error function or the imaginary
    // unit for a real integrand; a derivative giac could not take stays unevaluated.
    if (integral && Calls(answer, {"integrate"})) return ObjErrorObject(0);
    if (!integral && Calls(answer, {"diff", "derive", "function_diff"}))
        return ObjErrorObject(k_errInvalidInput);
    std::u16string text;
    WStrFromUtf8(casg::GenToUtf8(CalculatorPrecedence(WithNames(answer, road), road.Context()),
                                 casg::Context()),
                 text);
    if (integral &&
        (text.find(u"integrate(") != std::u16string::npos ||
         text.find(u"erf") != std::u16string::npos || text.find(u'\ue003') != std::u16string::npos))
        return ObjErrorObject(0);
    return ParseText(text.c_str(), nullptr, false, nullptr, nullptr);
}

TQVObj* TextRoundTrip(const TQVObj* expression, const TQVObj* variable, bool integral) {
    TRoad road;
    if (!CasGuardBind(variable, road.m_names)) return ObjErrorObject(k_errInvalidInput);
    std::string text;
    if (TQVObj* error = GuardedText(const_cast<TQVObj*>(expression), road, text)) return error;
    return casg::Guard([&]() -> TQVObj* {
        giac::gen parsed;
        const TRead read = Read(text, road, parsed);
        if (read != TRead::k_ok) return ReadError(read, ObjErrorObject(k_errSyntax));
        const giac::gen v = Placeholder(static_cast<size_t>(road.m_names.m_bound), road);
        const giac::gen call(giac::symbolic(integral ? giac::at_integrate : giac::at_derive,
                                            giac::makesequence(parsed, v)));
        const giac::context* ctx = road.Context();
        giac::gen answer =
            casg::Section([&] { return giac::protecteval(call, casg::k_evalLevel, ctx); });
        // giac's diff leaves products of constants (3*3*X^2) that its normal form collects.
        if (!integral && answer.type == giac::_SYMB)
            answer = casg::Section([&] { return giac::normal(answer, ctx); });
        return ParseAnswer(answer, road, integral);
    });
}

}  // namespace

TQVObj* CmdCasDerivative(const TCmdRecord* /*record*/, TQVObj** args, int /*count*/) {
    TQVObj* name = nullptr;
    TDecimal point;
    if (TQVObj* error = PointValue(args[1], name, point)) return error;
    TRoad road;
    road.m_context = casg::Context();
    if (!CasGuardBind(name, road.m_names)) return ObjErrorObject(k_errInvalidInput);
    TQVObj* expanded = Expanded(args[0]);
    if (ObjIsError(expanded)) return expanded;
    std::string text;
    TQVObj* error = GuardedText(expanded, road, text);
    ObjRelease(expanded);
    if (error) return error;
    return casg::Guard([&]() -> TQVObj* {
        giac::gen parsed;
        const TRead read = Read(text, road, parsed);
        if (read != TRead::k_ok) return ReadError(read, ObjErrorObject(k_errInvalidInput));
        const giac::gen v = Placeholder(static_cast<size_t>(road.m_names.m_bound), road);
        const giac::gen call(giac::symbolic(giac::at_derive, giac::makesequence(parsed, v)));
        giac::context* ctx = road.m_context;
        giac::gen derivative =
            casg::Section([&] { return giac::protecteval(call, casg::k_evalLevel, ctx); });
        derivative = giac::subst(derivative, v, casg::GenExactFromDecimal(point), false, ctx);
        if (NamesCalculatorNames(derivative, road)) return ObjErrorObject(k_errInvalidInput);
        const giac::gen value =
            casg::Section([&] { return giac::protecteval(derivative, casg::k_evalLevel, ctx); });
        return casg::GenToReal(value);
    });
}

TQVObj* CmdCasIntegral(const TCmdRecord* /*record*/, TQVObj** args, int /*count*/) {
    TRoad road;
    road.m_context = casg::Context();
    if (!CasGuardBind(args[1], road.m_names)) return ObjErrorObject(k_errInvalidInput);
    TQVObj* expanded = Expanded(args[0]);
    if (ObjIsError(expanded)) return expanded;
    std::string texts[3];
    TQVObj* error = GuardedText(expanded, road, texts[0]);
    ObjRelease(expanded);
    for (int i = 1; i < 3 && !error; ++i) error = GuardedText(args[i + 1], road, texts[i]);
    if (error) return error;
    return casg::Guard([&]() -> TQVObj* {
        giac::gen parts[3];
        for (int i = 0; i < 3; ++i) {
            const TRead read = Read(texts[i], road, parts[i]);
            if (read != TRead::k_ok)
                return ReadError(read, ObjErrorObject(k_decStatusUndefinedResult));
        }
        const giac::gen v = Placeholder(static_cast<size_t>(road.m_names.m_bound), road);
        const giac::gen call(giac::symbolic(giac::at_integrate,
                                            giac::makesequence(parts[0], v, parts[1], parts[2])));
        giac::context* ctx = road.m_context;
        const giac::gen answer =
            casg::Section([&] { return giac::protecteval(call, casg::k_evalLevel, ctx); });
        if (NamesCalculatorNames(answer, road)) return ObjErrorObject(k_errInvalidInput);
        return casg::GenToReal(answer);
    });
}

TQVObj* CasGiacDerivativeText(const TQVObj* expression, const TQVObj* variable) {
    return TextRoundTrip(expression, variable, false);
}

TQVObj* CasGiacIntegralText(const TQVObj* expression, const TQVObj* variable) {
    return TextRoundTrip(expression, variable, true);
}

// A program that links the bridge calls these directly; one that loads it as a module has its
// own, which go through the entry table (cas/entry/cas_module_loader.cpp).
TQVObj* CasDerivativeText(const TQVObj* expression, const TQVObj* variable) {
    return CasGiacDerivativeText(expression, variable);
}

TQVObj* CasIntegralText(const TQVObj* expression, const TQVObj* variable) {
    return CasGiacIntegralText(expression, variable);
}
