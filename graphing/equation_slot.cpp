// Equation slots: the accepted kinds, the stored text printed from the object at full
// precision, the lazy parse, and what an editor hands back.

#include "graphing/equation_slot.h"

#include <string>

#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"

bool GraphIsEquationKind(const TQVObj* obj) {
    return obj &&
           (obj->m_type == k_objReal || obj->m_type == k_objInteger || obj->m_type == k_objCall);
}

void TEquationSlot::SetTextCopy(const char16_t* text) {
    if (!text) {
        m_text.reset();
        return;
    }
    size_t n = 0;
    while (text[n]) ++n;
    std::unique_ptr<char16_t[]> copy(new char16_t[n + 1]);
    for (size_t i = 0; i <= n; ++i) copy[i] = text[i];
    m_text = std::move(copy);
}

TQVObj* TEquationSlot::StoreObject(TQVObj* obj) {
    if (!GraphIsEquationKind(obj)) return ObjErrorObject(k_errBadArgumentType);
    // The text is what the app file keeps and parses again: every digit, '.' as the mark,
    // whatever the display format (a rounded text would change the equation on reload).
    char16_t* text = ObjToStoredText(obj);
    if (!text) return ObjErrorObject(k_errInsufficientMemory);
    SetTextCopy(text);
    ObjFreeText(text);
    m_object.Assign(obj);
    return nullptr;
}

TQVObj* TEquationSlot::GetObject() {
    if (m_object.IsEmpty() && m_text) {
        TQVObj* parsed = ParseText(m_text.get(), nullptr, false, nullptr, nullptr);
        if (GraphIsEquationKind(parsed)) {
            m_object.Attach(parsed);
        } else {
            ObjFreeIfUnused(parsed);
        }
    }
    return m_object.IsEmpty() ? nullptr : m_object.Get();
}

bool TEquationSlot::SetObject(TQVObj* obj) {
    TQVObj* error = StoreObject(obj);
    if (error) {
        ObjFreeIfUnused(obj);
        return false;
    }
    return true;
}

TQVObj* TEquationSlot::ParseAndStore(const char16_t* text) {
    TQVObj* parsed = ParseText(text, nullptr, false, nullptr, nullptr);
    if (!parsed) return ObjErrorObject(k_errInvalidInput);
    if (ObjIsError(parsed)) return parsed;
    if (!GraphIsEquationKind(parsed)) {
        ObjFreeIfUnused(parsed);
        return ObjErrorObject(k_errInvalidInput);
    }
    // Held across the store, so that a failed print cannot leave it without owner.
    TObjRef hold(parsed);
    TQVObj* error = StoreObject(parsed);
    return error;
}

bool TEquationSlot::SetText(const char16_t* text) {
    TQVObj* error = ParseAndStore(text);
    if (error) {
        ObjFreeIfUnused(error);
        return false;
    }
    return true;
}

int TEquationSlot::AcceptInput(TQVObj*& result) {
    TObjRef incoming(result);
    TQVObj* error = nullptr;
    if (ObjIsString(result)) {
        if (ObjStringLength(result) == 0) {
            Clear();
            result = nullptr;
            return 0;
        }
        // The string's units up to its length, terminated.
        std::u16string text(ObjStringText(result), ObjStringLength(result));
        error = ParseAndStore(text.c_str());
    } else {
        error = StoreObject(result);
    }
    if (error) {
        result = error;
        return 2;
    }
    result = m_object.Get();
    return 1;
}

void TEquationSlot::Clear() {
    m_text.reset();
    m_object.Release();
}

void TEquationSlot::ReleaseObject() { m_object.Release(); }

void TSymbolicData::ClearEquation(int n, int part) {
    if (n < 0 || n > 31) return;
    Slot(n, part).Clear();
    m_checked &= ~(uint32_t(1) << n);
}
