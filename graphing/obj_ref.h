// TObjRef: a counted handle on a calculator object. An empty handle points at the static NaN
// record, never at null, so every handle reads as a real.
#pragma once

#include "decimal/dec_types.h"
#include "language/eval.h"
#include "language/obj.h"

// The evaluation context of an evaluator: its own evaluator stack, initialised on first use
// and only cleared between evaluations.
struct TPlotEvalContext {
    TEvalStack m_stack;
    bool m_ready = false;
    TPlotEvalContext() = default;
    ~TPlotEvalContext();
    TPlotEvalContext(const TPlotEvalContext&) = delete;
    TPlotEvalContext& operator=(const TPlotEvalContext&) = delete;
};

class TObjRef {
public:
    TObjRef();
    // Takes a reference on obj (null: empty).
    explicit TObjRef(TQVObj* obj);
    TObjRef(const TObjRef& other);
    TObjRef(TObjRef&& other) noexcept;
    TObjRef& operator=(const TObjRef& other);
    TObjRef& operator=(TObjRef&& other) noexcept;
    ~TObjRef();

    // Drops the held object and takes a reference on obj (null: empty).
    void Attach(TQVObj* obj);
    // Takes the new reference before dropping the old one, so self-assignment is safe.
    void Assign(TQVObj* obj);
    void Assign(const TObjRef& other) { Assign(other.m_obj); }
    // Back to empty.
    void Release();

    TQVObj* Get() const { return m_obj; }
    bool IsEmpty() const;

    // The object's real value, else the all-zero NaN.
    TDecimal GetReal() const;
    // The error object held (a heap-owned one answers the static error 55), else null.
    TQVObj* GetError() const;
    // Parses text; true when it gave a non-error object (now held).
    bool SetFromText(const char16_t* text);
    // Calls, units and programs evaluated on the context's stack, anything else as it is; the
    // real value of the result, else the all-zero NaN. Errors never propagate.
    TDecimal EvalReal(TPlotEvalContext& context) const;
    // this - other as a new (unevaluated) call, or the first error of the two.
    TObjRef Minus(const TObjRef& other) const;
    void MinusAssign(const TObjRef& other);
    // A copy with every occurrence of `from` replaced by `to`.
    TObjRef Substitute(const TQVObj* from, TQVObj* to) const;
    // The rewrite that expands what does not depend on the variable.
    TObjRef Simplify() const;
    // Through the CAS; the static error 0 when there is no closed form.
    TObjRef Derivative(const TQVObj* variable) const;
    TObjRef Antiderivative(const TQVObj* variable) const;

private:
    TQVObj* m_obj;
};

// The static all-zero (NaN) real record that empty handles point at.
TQVObj* ObjRefEmptyObject();
