// The teller's operations on the routine's own frame.

#include "language/eval_teller.h"

#include "language/obj_new.h"

// Lets a routine hand an object over for evaluation and recognise its next entry. Run loads the
// stack's carrier, points m_next at the value slot and marks the frame started, which a later
// constructor on that frame reads as re-entry. A negative count marks an error entry: -3 means
// three arguments.
EvalTeller::EvalTeller(TQVObj** args, int count)
    : m_args(args), m_count(count < 0 ? -count : count) {
    m_stack = reinterpret_cast<TEvalStack*>(args[m_count]);
    m_frame = m_stack->m_current;
    if (count < 0) m_flags |= k_errorEntry;
    m_flags |= m_frame->m_state != 0 ? k_reentry : k_slotNotOwned;
}

TQVObj* EvalTeller::Run(TQVObj* obj) {
    TQVObj*& slot = m_frame->Slots()[m_count + 1];
    TQVObj* old = slot;
    slot = ObjStaticZero();
    // The object to evaluate may be the previous value itself: it must survive.
    if (old == obj)
        ObjDropRef(old);
    else
        ObjRelease(old);
    m_flags |= k_slotNotOwned;
    if (!Reserve()) return ObjErrorObject(k_errInsufficientMemory);
    m_stack->m_carrier.m_data = obj;
    m_frame->m_next = uint16_t(m_count + 1);
    // A nonzero state is the routine's own progress and is kept.
    if (m_frame->m_state == 0) m_frame->m_state = 1;
    return &m_stack->m_carrier.m_header;
}

bool EvalTeller::Reserve() {
    if (m_flags & k_reserved) return true;
    if (!ReserveData()) return false;
    // Set only on success, so a failed reservation can be tried again.
    m_flags |= k_reserved;
    return true;
}

TQVObj* EvalTeller::TakeSlot() {
    TQVObj*& slot = m_frame->Slots()[m_count + 1];
    TQVObj* value = slot;
    slot = ObjStaticZero();
    // Gives up the slot's reference without freeing, so the caller may receive an object with
    // count 0.
    ObjDropRef(value);
    m_flags |= k_slotNotOwned;
    return value;
}

TQVObj* EvalTeller::Slot() const { return m_frame->Slots()[m_count + 1]; }

TQVObj* EvalTeller::FindError() const {
    for (int i = 0; i < m_count; ++i) {
        if (ObjIsError(m_args[i])) return m_args[i];
    }
    return nullptr;
}

void EvalTeller::SetSlot(int i, TQVObj* obj) {
    // Counting first keeps obj alive if it already fills this slot.
    ObjAddRef(obj);
    ObjRelease(m_args[i]);
    m_args[i] = obj;
}

TQVObj* EvalTeller::ResolveArg(int i) const { return m_args[i]; }

TQVObj* EvalTeller::ErrorCopy() const { return &m_stack->m_errorCopy; }
