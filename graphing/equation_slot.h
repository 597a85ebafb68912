// An equation of a Symbolic view: its source text as the user sees it and its parsed object,
// filled lazily. Only reals, integers and calls are kept as equations.
#pragma once

#include <cstdint>
#include <memory>

#include "graphing/obj_ref.h"

// Whether an object kind may be kept as an equation.
bool GraphIsEquationKind(const TQVObj* obj);

struct TEquationSlot {
    std::unique_ptr<char16_t[]> m_text;  // null: no text
    TObjRef m_object;

    const char16_t* Text() const { return m_text.get(); }
    // Null, or the static error 47 when the kind is refused. On success the text is printed
    // from the object at full precision ('.' mark, no grouping) and the object kept.
    TQVObj* StoreObject(TQVObj* obj);
    // The object; without one the text is parsed and kept when its kind is accepted.
    TQVObj* GetObject();
    // True when accepted; a refused object is freed.
    bool SetObject(TQVObj* obj);
    // The parser's error, the static error 24 when the kind is refused, or null on success.
    TQVObj* ParseAndStore(const char16_t* text);
    // True on success; false after freeing the error.
    bool SetText(const char16_t* text);
    // What an editor hands back: an empty string clears the slot (0); a string is parsed and
    // stored, anything else stored as it is; the incoming object is freed. Failure puts the
    // error in result (2); success puts the slot's object there (1).
    int AcceptInput(TQVObj*& result);
    // Frees the text and releases the object.
    void Clear();
    // Releases the object only.
    void ReleaseObject();

private:
    void SetTextCopy(const char16_t* text);
};

// The equations of an app: the checked mask (bit n = equation n checked) and the slots, one
// per equation, or an X and a Y slot per equation for parametric apps.
struct TSymbolicData {
    uint32_t m_checked = 0;
    TEquationSlot* m_slots = nullptr;
    int m_partsPerEquation = 1;

    TEquationSlot& Slot(int n, int part) {
        return m_slots[m_partsPerEquation == 2 ? n * 2 + part : n];
    }
    // Frees the slot's text, drops its object and unchecks equation n.
    void ClearEquation(int n, int part);
};
