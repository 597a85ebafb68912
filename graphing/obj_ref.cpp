// The counted object handle of the graphing framework and its evaluation on a private
// evaluator stack.

#include "graphing/obj_ref.h"

#include "cas/cas_bridge.h"
#include "language/eval_substitute.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "system/cmd_interactive.h"

namespace {

// The all-zero record: the canonical NaN, a real object that is not heap-owned.
TDecimal s_emptyReal{};

TDecimal NaN() { return TDecimal{}; }

// A fresh object (count 0) into a handle; an error object too.
TObjRef Adopt(TQVObj* obj) { return TObjRef(obj); }

}  // namespace

// IsEmpty compares against this one address, so every empty handle has to hold exactly this
// pointer, not just a NaN value.
TQVObj* ObjRefEmptyObject() { return ObjFromDecimal(&s_emptyReal); }

TPlotEvalContext::~TPlotEvalContext() {
    // Only an EvalReal that had to evaluate something initialises the stack, so a context that was
    // never used has nothing to destroy.
    if (m_ready) m_stack.Destroy();
}

// No reference is taken here although the destructor releases one; this relies on the empty record
// not being heap-owned.
TObjRef::TObjRef() : m_obj(ObjRefEmptyObject()) {}

TObjRef::TObjRef(TQVObj* obj) : m_obj(obj ? obj : ObjRefEmptyObject()) { ObjAddRef(m_obj); }

TObjRef::TObjRef(const TObjRef& other) : m_obj(other.m_obj) { ObjAddRef(m_obj); }

// The reference moves with the pointer, so the count does not change, and the source becomes an
// ordinary empty handle.
TObjRef::TObjRef(TObjRef&& other) noexcept : m_obj(other.m_obj) {
    other.m_obj = ObjRefEmptyObject();
}

TObjRef& TObjRef::operator=(const TObjRef& other) {
    Assign(other.m_obj);
    return *this;
}

TObjRef& TObjRef::operator=(TObjRef&& other) noexcept {
    // Without this test a self-move would set m_obj to the empty record and then release the
    // object, losing it.
    if (this != &other) {
        TQVObj* old = m_obj;
        m_obj = other.m_obj;
        other.m_obj = ObjRefEmptyObject();
        ObjRelease(old);
    }
    return *this;
}

TObjRef::~TObjRef() { ObjRelease(m_obj); }

void TObjRef::Attach(TQVObj* obj) {
    TQVObj* old = m_obj;
    m_obj = obj ? obj : ObjRefEmptyObject();
    // The new reference comes before the release, so attaching the object already held cannot drop
    // its count to zero in between.
    ObjAddRef(m_obj);
    ObjRelease(old);
}

void TObjRef::Assign(TQVObj* obj) {
    TQVObj* next = obj ? obj : ObjRefEmptyObject();
    ObjAddRef(next);
    ObjRelease(m_obj);
    m_obj = next;
}

void TObjRef::Release() {
    TQVObj* old = m_obj;
    // The handle is already empty when the old object is released, so it never points at a freed
    // one.
    m_obj = ObjRefEmptyObject();
    ObjRelease(old);
}

bool TObjRef::IsEmpty() const { return m_obj == ObjRefEmptyObject(); }

TDecimal TObjRef::GetReal() const {
    TDecimal value;
    return ObjGetReal(m_obj, &value) ? value : NaN();
}

// A heap-owned error is swapped for a static one, so the pointer returned does not depend on how
// long this handle lives.
TQVObj* TObjRef::GetError() const {
    if (!ObjIsError(m_obj)) return nullptr;
    return ObjIsHeap(m_obj) ? ObjErrorObject(k_errInvalidObject) : m_obj;
}

bool TObjRef::SetFromText(const char16_t* text) {
    TQVObj* parsed = ParseText(text, nullptr, false, nullptr, nullptr);
    if (!parsed || ObjIsError(parsed)) {
        // The parse result has no reference yet, so it is discarded here directly; the handle
        // keeps what it held before.
        ObjFreeIfUnused(parsed);
        return false;
    }
    Attach(parsed);
    return true;
}

TDecimal TObjRef::EvalReal(TPlotEvalContext& context) const {
    const uint8_t type = m_obj->m_type;
    // Other types never touch the stack: a real is read directly, and anything without a real
    // value gives NaN.
    if (type != k_objCall && type != k_objUnit && type != k_objProgram) return GetReal();
    if (!context.m_ready) {
        context.m_stack.Init();
        context.m_ready = true;
    }
    // A plotted expression must not open boxes or wait for keys.
    CmdNoInteractionScope quiet;
    TQVObj* result = EvalRun(m_obj, context.m_stack);
    // The result is read after the stack is cleared, so it needs a reference of its own until its
    // value is copied out.
    ObjAddRef(result);
    context.m_stack.Clear();
    TDecimal value;
    if (!ObjGetReal(result, &value)) value = NaN();
    ObjRelease(result);
    return value;
}

// When both operands are errors, the one in this handle wins. A call that could not be built
// becomes the memory error, not an empty handle.
TObjRef TObjRef::Minus(const TObjRef& other) const {
    if (TQVObj* e = GetError()) return TObjRef(e);
    if (TQVObj* e = other.GetError()) return TObjRef(e);
    TQVObj* call = ObjNewCall2ByName(u"-", m_obj, other.m_obj);
    return Adopt(call ? call : ObjErrorObject(k_errInsufficientMemory));
}

// Minus finishes its new object before the assignment drops the old one, so other may be this same
// handle.
void TObjRef::MinusAssign(const TObjRef& other) { *this = Minus(other); }

TObjRef TObjRef::Substitute(const TQVObj* from, TQVObj* to) const {
    return Adopt(EvalSubstitute(m_obj, from, to));
}

TObjRef TObjRef::Simplify() const {
    return Adopt(EvalWithOptions(m_obj, 40, nullptr,
                                 k_evalRewriteVariables | k_evalRewriteMaskedOnly, nullptr));
}

TObjRef TObjRef::Derivative(const TQVObj* variable) const {
    // A null result would turn into an empty handle through Adopt, so callers always get an object
    // to read.
    return Adopt(CasDerivativeText(m_obj, variable));
}

TObjRef TObjRef::Antiderivative(const TQVObj* variable) const {
    return Adopt(CasIntegralText(m_obj, variable));
}
