// TEquationSet: a view's list of checked equations, each compiled with the independent
// variable replaced by a private placeholder real, named F1..F9, F0 (or the app's letters),
// with the evaluators made on its items and the derivative, antiderivative and root search of
// a compiled expression.
#pragma once

#include <cstdint>
#include <memory>

#include "decimal/dec_types.h"
#include "graphing/evaluator.h"
#include "graphing/obj_ref.h"

struct TEquationSlot;

struct TEquationItem {
    char16_t m_name[3] = {0, 0, 0};  // letter and digit, terminated
    const char16_t* m_text = u"";    // borrowed from the slot
    TObjRef m_expression;            // compiled: the variable replaced by the placeholder
};

// The outcome of a root or extremum search: the value and its class.
enum TGraphRootClass : int {
    k_rootFound = 0,
    k_rootExtremum = 1,
    k_rootNoExtremum = 2,
    k_rootSignReversal = 3,
    k_rootLinearNoExtremum = 4,
    k_rootConstantNoRoot = 5,
    k_rootFailure = 6,
};
struct TGraphRootResult {
    TDecimal value{};
    int rootClass = k_rootFailure;
};

// The digit of equation i (0-based): '1'..'9', then '0' for the tenth.
inline char16_t GraphEquationDigit(int i) { return i < 9 ? static_cast<char16_t>(u'1' + i) : u'0'; }

class TEquationSet {
public:
    TEquationSet();
    ~TEquationSet();
    // The placeholder's address is bound into compiled expressions: a set never moves.
    TEquationSet(const TEquationSet&) = delete;
    TEquationSet& operator=(const TEquationSet&) = delete;

    // Empty variable, blank placeholder, no items.
    void Init();
    // Takes the variable (referenced), drops the old items and allocates capacity empty ones.
    void Reset(TQVObj* variable, int capacity);
    // 0 when full (nothing changes); else compiles the expression into the next item with the
    // name and the text (null: empty) and returns 1. An expression that cannot be compiled
    // (an app function that calls itself) is left out: 0, and its error is kept.
    int Add(TQVObj* expression, const char16_t* text, char16_t letter, char16_t digit);
    int AddFromSlot(TEquationSlot& slot, char16_t letter, char16_t digit);
    // The X slot and the Y slot after it; when Y fails X is removed again and false returned.
    bool AddPair(TEquationSlot* pair, char16_t letterX, char16_t letterY, char16_t digit);
    // Slot i for each set bit i of the mask, lowest first; the last result.
    int AddChecked(uint32_t mask, TEquationSlot* slots, char16_t letter);
    // Pairs (slots 2i, 2i + 1) for each set bit i; letters low/high of the packed word.
    int AddCheckedPairs(uint32_t mask, TEquationSlot* slots, uint32_t letters);
    // Releases items from the end until count = n.
    void Truncate(int n);

    FunctionEvaluator MakeFunctionEvaluator(int n) const { return FunctionEvaluator(*this, n); }
    PolarEvaluator MakePolarEvaluator(int n) const { return PolarEvaluator(*this, n); }
    ParametricEvaluator MakeParametricEvaluator(int n) const {
        return ParametricEvaluator(*this, n);
    }

    // The compiled expression with the placeholder replaced by the variable.
    TObjRef ToVariableForm(const TObjRef& compiled);
    // Compiled derivative and antiderivative with respect to the variable (the CAS's error
    // object when it fails).
    TObjRef DerivativeOf(const TObjRef& compiled);
    TObjRef AntiderivativeOf(const TObjRef& compiled);
    // The numeric root (or, with extremum, the root of the derivative) from the guess.
    void SolveForRoot(TGraphRootResult& result, bool extremum, const TObjRef& compiled,
                      const TDecimal& guess);

    int Count() const { return m_count; }
    // The error code of the first expression left out since the last reset, or 0.
    uint8_t CompileError() const { return m_compileError; }
    int Capacity() const { return m_capacity; }
    const TEquationItem& Item(int n) const { return m_items[n]; }
    const TObjRef& Variable() const { return m_variable; }
    // The placeholder real the compiled expressions hold.
    TDecimal* Placeholder() const { return ObjReal(m_placeholder); }

private:
    void BlankPlaceholder() const;

    TObjRef m_variable;
    // A heap real held twice by the set (so that no routine takes it as its own to change in
    // place), and once more by every expression or stored value that refers to it: a value
    // an equation stores away (X put in a list) outlives the set instead of dangling.
    TQVObj* m_placeholder = nullptr;
    TDecimal m_placeholderFallback{};  // when no heap object could be had
    uint16_t m_count = 0;
    uint16_t m_capacity = 0;
    uint8_t m_compileError = 0;
    std::unique_ptr<TEquationItem[]> m_items;
};

// Index 0..15 of the lowest set bit of a 16-bit mask (0 for an empty mask).
int GraphLowestBitIndex(uint16_t mask);
// The number of set bits of a 16-bit mask.
int GraphCountBits(uint16_t mask);
