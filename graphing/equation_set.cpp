// Equation sets: compiling equations against the placeholder, naming them, the evaluators'
// source, and the derivative, antiderivative and root search of a compiled expression.

#include "graphing/equation_set.h"

#include "decimal/dec_core.h"
#include "decimal/num_solve.h"
#include "graphing/equation_slot.h"
#include "language/eval.h"
#include "language/eval_substitute.h"

namespace {

// What the root finder hands back to EvaluateForRoot through its user pointer. The placeholder is
// the very object the expression refers to, so writing it changes what the expression evaluates
// to.
struct TRootSearch {
    TDecimal* placeholder;
    const TObjRef* expression;
    TPlotEvalContext context;
};

void EvaluateForRoot(const TDecimal& x, void* user, TDecimal& out) {
    auto* search = static_cast<TRootSearch*>(user);
    // Each trial x is written into the shared placeholder and the same compiled expression is
    // evaluated again, with no new substitution per point.
    GraphSetPlaceholder(*search->placeholder, x);
    out = search->expression->EvalReal(search->context);
}

// The class of a root finder status, for a root or an extremum search.
int RootClass(TDecStatus status, bool extremum) {
    switch (status) {
        case 0:
            return extremum ? k_rootExtremum : k_rootFound;
        case 41:
            return extremum ? k_rootNoExtremum : k_rootExtremum;
        case 42:
            return extremum ? k_rootLinearNoExtremum : k_rootConstantNoRoot;
        case 43:
            return extremum ? k_rootExtremum : k_rootSignReversal;
        default:
            return k_rootFailure;
    }
}

}  // namespace

TEquationSet::TEquationSet() {
    m_placeholder = ObjAlloc(sizeof(TDecimal));
    // This one number object stands for the variable in all compiled expressions. If it cannot be
    // allocated, storage inside the set is used, so m_placeholder is not left null.
    if (m_placeholder) {
        m_placeholder->m_type = k_objReal;
        ObjAddRef(m_placeholder);
        ObjAddRef(m_placeholder);
    } else {
        m_placeholder = ObjFromDecimal(&m_placeholderFallback);
        m_placeholderFallback.m_refCount = 1;
    }
    // Comes last because Init writes to the placeholder.
    Init();
}

TEquationSet::~TEquationSet() {
    // The compiled expressions refer to the placeholder, so they are released before the set gives
    // up its own references.
    m_items.reset();
    ObjRelease(m_placeholder);
    ObjRelease(m_placeholder);
}

// Replaces the last evaluated x by NaN, so no old number is in the placeholder when expressions
// are substituted or simplified.
void TEquationSet::BlankPlaceholder() const {
    GraphSetPlaceholder(*ObjReal(m_placeholder), DecConstTable[k_decConstNaNExp1]);
}

void TEquationSet::Init() {
    m_variable.Release();
    BlankPlaceholder();
    m_count = 0;
    m_capacity = 0;
    m_compileError = 0;
    m_items.reset();
}

void TEquationSet::Reset(TQVObj* variable, int capacity) {
    m_variable.Assign(variable);
    m_items.reset();
    m_count = 0;
    m_capacity = 0;
    m_compileError = 0;
    BlankPlaceholder();
    if (capacity > 0) {
        // The capacity is kept in 16 bits: 70000 would be stored as 4464. A capacity of 0 or less
        // leaves a set to which Add can add nothing.
        if (capacity > 0xFFFF) capacity = 0xFFFF;
        m_items.reset(new TEquationItem[static_cast<size_t>(capacity)]);
        m_capacity = static_cast<uint16_t>(capacity);
    }
}

int TEquationSet::Add(TQVObj* expression, const char16_t* text, char16_t letter, char16_t digit) {
    if (m_count >= m_capacity || !expression || ObjIsError(expression)) return 0;
    BlankPlaceholder();
    TObjRef substituted(EvalSubstitute(expression, m_variable.Get(), m_placeholder));
    // An error from the substitution is passed on without being simplified, so the test below
    // handles errors of both steps.
    TObjRef compiled = ObjIsError(substituted.Get()) ? substituted : substituted.Simplify();
    if (ObjIsError(compiled.Get())) {
        // The first error is kept until Init or Reset; later ones do not replace it.
        if (!m_compileError) m_compileError = ObjErrorCode(compiled.Get());
        return 0;
    }
    TEquationItem& item = m_items[m_count];
    item.m_name[0] = letter;
    item.m_name[1] = digit;
    item.m_name[2] = 0;
    item.m_text = text ? text : u"";
    item.m_expression = compiled;
    // Counted only once the item is complete, so a failed Add leaves the set as it was.
    ++m_count;
    return 1;
}

int TEquationSet::AddFromSlot(TEquationSlot& slot, char16_t letter, char16_t digit) {
    return Add(slot.GetObject(), slot.Text(), letter, digit);
}

bool TEquationSet::AddPair(TEquationSlot* pair, char16_t letterX, char16_t letterY,
                           char16_t digit) {
    int before = m_count;
    if (!AddFromSlot(pair[0], letterX, digit)) return false;
    if (!AddFromSlot(pair[1], letterY, digit)) {
        // A pair is added whole or not at all: if the second half fails, the first is taken out
        // again, which keeps X at even indices in a set made of pairs.
        Truncate(before);
        return false;
    }
    return true;
}

int TEquationSet::AddChecked(uint32_t mask, TEquationSlot* slots, char16_t letter) {
    int result = 0;
    for (int i = 0; i < 32; ++i) {
        if (mask & (uint32_t(1) << i))
            result = AddFromSlot(slots[i], letter, GraphEquationDigit(i));
    }
    return result;
}

int TEquationSet::AddCheckedPairs(uint32_t mask, TEquationSlot* slots, uint32_t letters) {
    int result = 0;
    // The low half of `letters` names the first equation of each pair and the high half the
    // second.
    const auto first = static_cast<char16_t>(letters & 0xFFFF);
    const auto second = static_cast<char16_t>(letters >> 16);
    for (int i = 0; i < 32; ++i) {
        if (mask & (uint32_t(1) << i)) {
            // Bit i selects slots 2i and 2i + 1, so bit 3 takes slots 6 and 7.
            result = AddPair(slots + 2 * i, first, second, GraphEquationDigit(i)) ? 1 : 0;
        }
    }
    return result;
}

void TEquationSet::Truncate(int n) {
    if (n < 0) n = 0;
    // Drops items from the end and releases their expressions. The array stays allocated, so the
    // freed places can be filled again by Add.
    while (m_count > n) {
        --m_count;
        m_items[m_count].m_expression.Release();
        m_items[m_count].m_text = u"";
        m_items[m_count].m_name[0] = 0;
    }
}

// The reverse of the substitution in Add, needed because the symbolic operations work with respect
// to a variable and the compiled form has only a number object in its place.
TObjRef TEquationSet::ToVariableForm(const TObjRef& compiled) {
    BlankPlaceholder();
    return TObjRef(EvalSubstitute(compiled.Get(), m_placeholder, m_variable.Get()));
}

TObjRef TEquationSet::DerivativeOf(const TObjRef& compiled) {
    TObjRef derivative = ToVariableForm(compiled).Derivative(m_variable.Get());
    if (ObjIsError(derivative.Get())) return derivative;
    BlankPlaceholder();
    // Back to the placeholder form, so the derivative can be evaluated like any other compiled
    // expression.
    return derivative.Substitute(m_variable.Get(), m_placeholder);
}

TObjRef TEquationSet::AntiderivativeOf(const TObjRef& compiled) {
    TObjRef integral = ToVariableForm(compiled).Antiderivative(m_variable.Get());
    if (ObjIsError(integral.Get())) return integral;
    BlankPlaceholder();
    return integral.Substitute(m_variable.Get(), m_placeholder);
}

void TEquationSet::SolveForRoot(TGraphRootResult& result, bool extremum, const TObjRef& compiled,
                                const TDecimal& guess) {
    TObjRef expression = extremum ? DerivativeOf(compiled) : compiled;
    if (ObjIsError(expression.Get())) {
        result.value = TDecimal{};
        result.rootClass = k_rootFailure;
        return;
    }
    TRootSearch search{Placeholder(), &expression, {}};
    TDecimal root{}, other{};
    // The one guess serves as both starting values.
    TDecStatus status = NumSolveRoot(guess, guess, EvaluateForRoot, nullptr, &search, root, other);
    // The search leaves its last trial x in the placeholder.
    BlankPlaceholder();
    // The value is stored whatever the status, so callers have to look at rootClass before using
    // it.
    result.value = root;
    result.rootClass = RootClass(status, extremum);
}

int GraphLowestBitIndex(uint16_t mask) {
    // Keeps just the lowest set bit; each test below then yields one binary digit of its position.
    // For 0x28, low is 0x08, which meets only the masks 0xCCCC and 0xAAAA, giving 2 + 1 = 3. A
    // mask of 0 also returns 0, so callers must tell it from bit 0 themselves.
    unsigned low = mask & (0u - mask);
    int index = 0;
    if (low & 0xFF00) index |= 8;
    if (low & 0xF0F0) index |= 4;
    if (low & 0xCCCC) index |= 2;
    if (low & 0xAAAA) index |= 1;
    return index;
}

int GraphCountBits(uint16_t mask) {
    unsigned v = mask;
    // Adds neighbouring bits, then pairs, then groups of four, all fields at once. For 0x0B the
    // first step gives 0x06, that is counts of 1 and 2, and the second gives 3.
    v = (v & 0x5555) + ((v >> 1) & 0x5555);
    v = (v & 0x3333) + ((v >> 2) & 0x3333);
    v = (v & 0x0F0F) + ((v >> 4) & 0x0F0F);
    return static_cast<int>((v & 0x00FF) + (v >> 8));
}
