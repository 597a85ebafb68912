// The evaluators a plot samples through: each writes t into its equation set's placeholder and
// evaluates the compiled expressions on its own evaluator stack. Undefined results come back
// as the all-zero NaN, which breaks the curve.
#pragma once

#include "decimal/dec_types.h"
#include "graphing/obj_ref.h"
#include "language/obj.h"

class TEquationSet;

// Writes t into a placeholder real: t's value and flags (the value's normalised bit aside),
// the placeholder's own type, heap bit and count bytes kept.
inline void GraphSetPlaceholder(TDecimal& placeholder, const TDecimal& t) {
    const uint8_t heap = placeholder.m_flags & k_objFlagHeap;
    placeholder.m_type = k_objReal;
    placeholder.m_flags = static_cast<uint8_t>((t.m_flags & ~k_objFlagHeap) | heap);
    placeholder.m_kind = t.m_kind;
    placeholder.m_exp = t.m_exp;
    placeholder.m_mant = t.m_mant;
}

class Evaluator {
public:
    virtual ~Evaluator() = default;
    // The point (x, y) of parameter t.
    virtual void Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) = 0;
};

class AccelEvaluator : public Evaluator {
public:
    explicit AccelEvaluator(TDecimal* placeholder) : m_placeholder(placeholder) {}
    AccelEvaluator(const AccelEvaluator&) = delete;
    AccelEvaluator& operator=(const AccelEvaluator&) = delete;

protected:
    // t into the placeholder: t's bytes, then type 0, t's flags without the heap bit, count 1.
    void SetPlaceholder(const TDecimal& t);
    TDecimal EvalReal(const TObjRef& expression) { return expression.EvalReal(m_context); }

    TPlotEvalContext m_context;
    TDecimal* m_placeholder;
};

// An evaluator that holds its own references on the expressions it evaluates.
class OwnedQVEvaluator : public AccelEvaluator {
public:
    using AccelEvaluator::AccelEvaluator;
};

// (t, f(t)).
class FunctionEvaluator : public OwnedQVEvaluator {
public:
    FunctionEvaluator(const TEquationSet& set, int n);
    FunctionEvaluator(TDecimal* placeholder, const TObjRef& expression);
    void Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) override;

private:
    TObjRef m_expression;
};

// (r cos t, r sin t) with r = f(t), in the angle mode read at construction.
class PolarEvaluator : public OwnedQVEvaluator {
public:
    PolarEvaluator(const TEquationSet& set, int n);
    PolarEvaluator(TDecimal* placeholder, const TObjRef& expression, int angleMode);
    void Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) override;

private:
    TObjRef m_expression;
    int m_angleMode;
};

// (X(t), Y(t)); Y is evaluated first.
class ParametricEvaluator : public OwnedQVEvaluator {
public:
    ParametricEvaluator(const TEquationSet& set, int n);
    ParametricEvaluator(TDecimal* placeholder, const TObjRef& x, const TObjRef& y);
    void Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) override;

private:
    TObjRef m_x;
    TObjRef m_y;
};
