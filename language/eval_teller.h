// EvalTeller: how a command routine uses its own evaluator frame: ask for an object to be
// evaluated and be called again with its value, keep data between the passes, take the
// value, find an error among the arguments, and read the error handed to a catching routine.
#pragma once

#include <new>

#include "language/eval.h"

class EvalTeller {
public:
    // Flag bits.
    static constexpr unsigned k_slotNotOwned = 0x01;
    static constexpr unsigned k_reentry = 0x02;
    static constexpr unsigned k_errorEntry = 0x04;
    static constexpr unsigned k_reserved = 0x08;

    // The routine's arguments and count, as the evaluator passed them.
    EvalTeller(TQVObj** args, int count);
    virtual ~EvalTeller() = default;
    EvalTeller(const EvalTeller&) = delete;
    EvalTeller& operator=(const EvalTeller&) = delete;

    // Hands obj to the evaluator: it is evaluated and the routine called again with the value
    // in the result slot. Returns the carrier to return, or error 38.
    TQVObj* Run(TQVObj* obj);
    // The value evaluated on the routine's behalf, now owned by the routine (count dropped
    // without freeing); the result slot is left empty.
    TQVObj* TakeSlot();
    // Reserves the routine's data now (Run does otherwise); false when it does not fit.
    bool Reserve();
    // The value in the result slot without taking it.
    TQVObj* Slot() const;
    // The first argument that is an error object, or null.
    TQVObj* FindError() const;
    // Replaces argument slot i (new referenced, old released).
    void SetSlot(int i, TQVObj* obj);
    // Argument i; a call without arguments naming a variable that holds an expression is not
    // looked into until apps exist.
    TQVObj* ResolveArg(int i) const;
    // The error handed to a catching routine (error entry only); returning it lets it go on.
    TQVObj* ErrorCopy() const;

    bool IsReentry() const { return (m_flags & k_reentry) != 0; }
    bool IsErrorEntry() const { return (m_flags & k_errorEntry) != 0; }
    int Count() const { return m_count; }
    TEvalStack* Stack() const { return m_stack; }
    TEvalFrame* Frame() const { return m_frame; }
    // The command's own state byte; Run makes it non-zero.
    uint8_t& State() { return m_frame->m_state; }

protected:
    // Reserves the routine's data behind the result slot once; false when it does not fit.
    virtual bool ReserveData() { return true; }
    void* DataWords() const { return m_frame->Slots() + m_count + 2; }

    TQVObj** m_args;
    int m_count;  // magnitude
    unsigned m_flags = 0;
    TEvalStack* m_stack;
    TEvalFrame* m_frame;
};

// A teller whose data (a T, zero-initialised on the first pass) lives in the frame.
template <typename T>
class EvalTellerT : public EvalTeller {
public:
    using EvalTeller::EvalTeller;
    T& Data() { return *static_cast<T*>(DataWords()); }

protected:
    bool ReserveData() override {
        if (IsReentry()) return true;
        size_t words = (sizeof(T) + sizeof(uintptr_t) - 1) / sizeof(uintptr_t);
        if (!m_stack->Reserve(words)) return false;
        new (DataWords()) T{};
        return true;
    }
};
