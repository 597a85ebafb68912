// Term evaluation of the Sequence app.
#include "apps/sequence/seq_terms.h"

#include "apps/sequence/seq_analysis.h"
#include "apps/sequence/seq_model.h"
#include "decimal/dec_intparts.h"
#include "language/eval.h"
#include "language/eval_substitute.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"

namespace {

TQVObj* Error(int code) { return ObjErrorObject(code); }

// Evaluates an initial term's slot.
TQVObj* InitialTerm(TEquationSlot& slot) {
    TQVObj* obj = slot.GetObject();
    if (!obj) return Error(k_errNoSymbolicDefinition);
    return EvalObject(obj);
}

// N as the parser gives it, so that it matches the N of every parsed general term.
TQVObj* IndexVariable() {
    static TQVObj* s_n = [] {
        TQVObj* n = ParseText(u"N", nullptr, false, nullptr, nullptr);
        ObjAddRef(n);
        return n;
    }();
    return s_n;
}

// The general term evaluated at index e: the result (count 0, or a static object).
TQVObj* GeneralAt(TQVObj* general, int e) {
    TQVObj* index = ObjNewRealFromInt(e);
    if (ObjIsError(index)) return index;
    ObjAddRef(index);
    TQVObj* var = IndexVariable();
    TQVObj* expr = EvalSubstitute(general, var, index);
    TQVObj* result = nullptr;
    if (ObjIsError(expr)) {
        result = expr;
    } else {
        ObjAddRef(expr);
        result = EvalObject(expr);
        ObjAddRef(result);
        ObjRelease(expr);
        ObjDropRef(result);
    }
    ObjAddRef(result);
    ObjRelease(index);
    ObjDropRef(result);
    return result;
}

TQVObj* RealResult(const TDecimal& d) { return ObjNewReal(d, 0); }

}  // namespace

TQVObj* SeqTerm(TAppInstance* app, int seq, long long n) {
    if (n < 1 || n > k_seqMaxIndex) return Error(k_errInvalidInput);
    TSeqModel* model = SeqModelOf(app);
    if (!model || seq < 0 || seq >= k_seqCount) return Error(k_errNoSymbolicDefinition);
    // The cache belongs to the block: a term read changes what is saved.
    app->m_flags |= k_appDataChanged;
    const std::uint8_t state = SeqState(app, seq);
    const int order = SeqOrder(state);
    TQVObj* general = model->Slot(seq, k_seqPartGeneral).GetObject();
    if (!general || (!(state & k_seqUsable) && n > order)) return Error(k_errNoSymbolicDefinition);
    const int index = static_cast<int>(n);
    TDecimal cached;
    if (model->cache.Lookup(seq, index, cached)) return RealResult(cached);
    if (index <= order)
        return InitialTerm(model->Slot(seq, index == 1 ? k_seqPartFirst : k_seqPartSecond));
    if (order == 0) {
        TQVObj* result = GeneralAt(general, index);
        TDecimal d;
        if (ObjIsReal(result) && ObjGetReal(result, &d)) model->cache.Store(seq, index, d);
        return result;
    }
    const int last = model->cache.LastCached(seq);
    int e = last == 0 || index <= last ? order + 1 : last + 1;
    for (;; ++e) {
        // The general term may change the model (a definition stored by a program it runs).
        if (SeqModelOf(app) != model || model->Slot(seq, k_seqPartGeneral).GetObject() != general)
            return Error(k_errNoSymbolicDefinition);
        TQVObj* result = GeneralAt(general, e);
        if (ObjIsError(result)) return result;
        TDecimal d;
        if (!ObjIsReal(result) || !ObjGetReal(result, &d)) {
            ObjFreeIfUnused(result);
            return Error(k_errInvalidInput);
        }
        model->cache.Store(seq, e, d);
        if (e == index) return result;
        ObjFreeIfUnused(result);
    }
}
