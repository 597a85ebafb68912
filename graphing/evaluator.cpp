// The function, polar and parametric evaluators: t written into the placeholder, the compiled
// expressions evaluated on the evaluator's own stack.

#include "graphing/evaluator.h"

#include "decimal/dec_core.h"
#include "decimal/dec_real_func.h"
#include "graphing/equation_set.h"
#include "system/sys_settings.h"

namespace {

// r * the sine (selector 3) or cosine (2) of t, rounded.
TDecimal TimesTrig(const TDecimal& r, const TDecimal& t, int selector, int angleMode) {
    TDecimal trig, product;
    TDecStatus s = DecTrigKernel(t, trig, selector, angleMode);
    // Without a sine or cosine there is no product, so the zeroed decimal goes back: the NaN at
    // which the curve breaks.
    if (!DecStatusOk(s)) return TDecimal{};
    TDecStatus m = DecMulRaw(r, trig, product);
    // A good multiplication still counts as inexact when the sine or cosine was; a failed one
    // keeps its own status.
    DecNormalize(DecStatusOk(m) && s == k_decStatusInexact ? k_decStatusInexact : m, product);
    return product;
}

}  // namespace

// Evaluators made on one set share its placeholder, so each Evaluate writes t just before it
// evaluates.
void AccelEvaluator::SetPlaceholder(const TDecimal& t) { GraphSetPlaceholder(*m_placeholder, t); }

// Item does not check n, which must be below the set's capacity. The placeholder stays a borrowed
// pointer.
FunctionEvaluator::FunctionEvaluator(const TEquationSet& set, int n)
    : FunctionEvaluator(set.Placeholder(), set.Item(n).m_expression) {}

FunctionEvaluator::FunctionEvaluator(TDecimal* placeholder, const TObjRef& expression)
    : OwnedQVEvaluator(placeholder), m_expression(expression) {}

void FunctionEvaluator::Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) {
    SetPlaceholder(t);
    y = EvalReal(m_expression);
    x = t;
}

// The angle mode is read once here, so a later change of mode does not reach this evaluator.
PolarEvaluator::PolarEvaluator(const TEquationSet& set, int n)
    : PolarEvaluator(set.Placeholder(), set.Item(n).m_expression,
                     SysGetAngleMode(SysCurrentAppModes())) {}

PolarEvaluator::PolarEvaluator(TDecimal* placeholder, const TObjRef& expression, int angleMode)
    : OwnedQVEvaluator(placeholder), m_expression(expression), m_angleMode(angleMode) {}

// The same t is the argument of f and the angle. In degrees, r = 2 at t = 90 gives y = 2 and x =
// 0.
void PolarEvaluator::Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) {
    SetPlaceholder(t);
    TDecimal r = EvalReal(m_expression);
    y = TimesTrig(r, t, 3, m_angleMode);
    x = TimesTrig(r, t, 2, m_angleMode);
}

// n is the index of the X item; its Y item must follow directly, the order in which AddPair adds
// them.
ParametricEvaluator::ParametricEvaluator(const TEquationSet& set, int n)
    : ParametricEvaluator(set.Placeholder(), set.Item(n).m_expression,
                          set.Item(n + 1).m_expression) {}

ParametricEvaluator::ParametricEvaluator(TDecimal* placeholder, const TObjRef& x, const TObjRef& y)
    : OwnedQVEvaluator(placeholder), m_x(x), m_y(y) {}

void ParametricEvaluator::Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) {
    SetPlaceholder(t);
    y = EvalReal(m_y);
    // t is written again so that X starts from it whatever the evaluation of Y did to the
    // placeholder.
    SetPlaceholder(t);
    x = EvalReal(m_x);
}
