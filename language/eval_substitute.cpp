// Substitution and detachment walks. Both rebuild an expression tree bottom-up on an explicit
// stack (an expression may be nested as deeply as the user typed it), copying a container
// only when one of its children changed.

#include "language/eval_substitute.h"

#include <vector>

#include "language/eval.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/ops_routines.h"

namespace {

// What a walk replaces, and with what.
class TMatcher {
public:
    virtual ~TMatcher() = default;
    virtual bool Matches(const TQVObj* node) const = 0;
    // The object put in place of a match (count 0 when new), or an error object.
    virtual TQVObj* Replacement(const TQVObj* match) const = 0;
    // Whether the replacement is a new object the walk must free when it fails.
    virtual bool ReplacementIsNew() const = 0;
};

class TVarMatcher : public TMatcher {
public:
    TVarMatcher(const TQVObj* var, TQVObj* value) : m_var(var), m_value(value) {}
    bool Matches(const TQVObj* node) const override { return ObjEqual(node, m_var) == 1; }
    TQVObj* Replacement(const TQVObj*) const override { return m_value; }
    bool ReplacementIsNew() const override { return false; }

private:
    const TQVObj* m_var;
    TQVObj* m_value;
};

class TIdentityMatcher : public TMatcher {
public:
    explicit TIdentityMatcher(const TQVObj* target) : m_target(target) {}
    bool Matches(const TQVObj* node) const override { return node == m_target; }
    TQVObj* Replacement(const TQVObj*) const override { return ObjClone(m_target); }
    bool ReplacementIsNew() const override { return true; }

private:
    const TQVObj* m_target;
};

// Reads of local variables by name (calls without arguments or record) that the stack's
// running frames hold a value for; the kept node excepted.
class TLocalMatcher : public TMatcher {
public:
    TLocalMatcher(TEvalStack* stack, const TQVObj* keep) : m_stack(stack), m_keep(keep) {}
    bool Matches(const TQVObj* node) const override { return Slot(node) != nullptr; }
    TQVObj* Replacement(const TQVObj* match) const override { return *Slot(match); }
    bool ReplacementIsNew() const override { return false; }

private:
    TQVObj** Slot(const TQVObj* node) const {
        if (!ObjIsCall(node) || ObjCallArgCount(node) != 0 || ObjCallRecord(node) ||
            (node->m_flags & k_objFlagStoreCall))
            return nullptr;
        if (m_keep && ObjEqual(node, m_keep) == 1) return nullptr;
        return EvalFindLocalSlot(m_stack, node);
    }

    TEvalStack* m_stack;
    const TQVObj* m_keep;
};

// The children the walks look into.
int ChildCount(const TQVObj* o) {
    switch (o->m_type) {
        case k_objList:
        case k_objProgram:
            return ObjItemCount(o);
        case k_objCall:
            return ObjCallArgCount(o);
        case k_objUnit:
            return 1;
        default:
            return 0;
    }
}

TQVObj* Child(const TQVObj* o, int i) {
    switch (o->m_type) {
        case k_objList:
        case k_objProgram:
            return ObjItems(o)[i];
        case k_objCall:
            return ObjCallArgs(o)[i];
        default:
            return ObjUnitValue(o);
    }
}

bool IsContainer(const TQVObj* o) { return ObjHasItems(o) || ObjIsCall(o) || ObjIsUnit(o); }

bool ContainsMatch(const TQVObj* expr, const TMatcher& matcher) {
    std::vector<const TQVObj*> pending{expr};
    while (!pending.empty()) {
        const TQVObj* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        if (matcher.Matches(node)) return true;
        if (ObjIsUserFunction(node)) {
            pending.push_back(ObjUfnBody(node));
            continue;
        }
        int n = IsContainer(node) ? ChildCount(node) : 0;
        for (int i = 0; i < n; ++i) pending.push_back(Child(node, i));
    }
    return false;
}

// A container of the same kind as src around the new children (references taken).
TQVObj* Rebuild(const TQVObj* src, TQVObj* const* kids, int n) {
    switch (src->m_type) {
        case k_objList:
            return ObjNewListFrom(kids, n);
        case k_objProgram:
            return ObjNewProgramFrom(kids, n);
        case k_objUnit:
            ObjAddRef(kids[0]);  // ObjNewUnit takes the value over; the walk still holds it
            {
                TQVObj* unit = ObjNewUnit(ObjUnitName(src), ObjUnitNameLength(src),
                                          ObjUnitFactors(src), ObjUnitFactorBytes(src), kids[0]);
                ObjDropRef(kids[0]);
                return unit;
            }
        default:
            break;
    }
    bool store = ObjCallHasStoreWord(src);
    TQVObj* call = ObjNewCall(ObjCallRecord(src), kids, store ? ~n : n);
    if (ObjIsError(call)) return call;
    call->m_flags |= uint8_t(src->m_flags & (k_objFlagStoreWord | k_objFlagStoreCall));
    ObjCallAux(call) = ObjCallAux(src);
    ObjAddRef(ObjCallAux(call));
    if (store) ObjSetStoreValue(call, ObjCallStoreValue(src));
    return call;
}

// One container being rebuilt: its source, the next child to visit and the children so far
// (each with whether the walk made it, so that a failure frees exactly those).
struct TWalkFrame {
    explicit TWalkFrame(const TQVObj* src) : m_src(src) {}
    const TQVObj* m_src;
    int m_next = 0;
    bool m_changed = false;
    std::vector<TQVObj*> m_kids;
    std::vector<bool> m_made;
};

void FreeMade(std::vector<TWalkFrame>& frames) {
    for (TWalkFrame& f : frames) {
        for (size_t i = 0; i < f.m_kids.size(); ++i) {
            if (f.m_made[i]) ObjFreeIfUnused(f.m_kids[i]);
        }
    }
}

TQVObj* Replace(TQVObj* expr, const TMatcher& matcher) {
    if (!expr) return ObjErrorObject(k_errInvalidInput);
    if (matcher.Matches(expr)) return matcher.Replacement(expr);
    if (!IsContainer(expr)) {
        if (expr->m_type >= k_objUserFunction && ContainsMatch(expr, matcher)) {
            return ObjErrorObject(k_errInvalidInput);
        }
        return expr;
    }
    std::vector<TWalkFrame> frames;
    frames.push_back(TWalkFrame{expr});
    TQVObj* done = nullptr;  // the finished result of the frame just popped
    bool doneMade = false;
    while (true) {
        TWalkFrame& top = frames.back();
        if (done) {
            top.m_kids.push_back(done);
            top.m_made.push_back(doneMade);
            top.m_changed |= done != Child(top.m_src, top.m_next - 1);
            done = nullptr;
        }
        if (top.m_next < ChildCount(top.m_src)) {
            TQVObj* child = Child(top.m_src, top.m_next++);
            TQVObj* put = child;
            bool made = false;
            if (child && matcher.Matches(child)) {
                put = matcher.Replacement(child);
                made = matcher.ReplacementIsNew();
            } else if (child && IsContainer(child)) {
                frames.push_back(TWalkFrame{child});
                continue;
            } else if (child && child->m_type >= k_objUserFunction &&
                       ContainsMatch(child, matcher)) {
                put = ObjErrorObject(k_errInvalidInput);
            }
            if (ObjIsError(put) && put != child) {
                FreeMade(frames);
                return put;
            }
            top.m_kids.push_back(put);
            top.m_made.push_back(made);
            top.m_changed |= put != child;
            continue;
        }
        TQVObj* built = const_cast<TQVObj*>(top.m_src);
        bool made = false;
        if (top.m_changed) {
            built = Rebuild(top.m_src, top.m_kids.data(), int(top.m_kids.size()));
            if (ObjIsError(built)) {
                FreeMade(frames);
                return built;
            }
            made = true;
            // The new container holds its children now: the walk's own claims end.
            for (size_t i = 0; i < top.m_kids.size(); ++i) top.m_made[i] = false;
        }
        frames.pop_back();
        if (frames.empty()) return built;
        done = built;
        doneMade = made;
    }
}

}  // namespace

bool EvalContainsVar(const TQVObj* expr, const TQVObj* var) {
    return ContainsMatch(expr, TVarMatcher(var, nullptr));
}

TQVObj* EvalSubstitute(TQVObj* expr, const TQVObj* var, TQVObj* value) {
    return Replace(expr, TVarMatcher(var, value));
}

TQVObj* EvalBindLocals(TQVObj* expr, TEvalStack* stack, const TQVObj* keep) {
    if (!stack) return expr;
    return Replace(expr, TLocalMatcher(stack, keep));
}

TQVObj* EvalDetachValue(TQVObj* result, const TQVObj* counter) {
    return Replace(result, TIdentityMatcher(counter));
}

bool EvalIsNotVar(const TQVObj* node, void* var) {
    return ObjEqual(node, static_cast<const TQVObj*>(var)) != 1;
}
