// Object to text: one line of calculator-language text for any object, in the home display
// settings, through a growable text builder; the to-text forms of the operator rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "language/obj.h"

// Nesting of objects beyond this depth is not written (the text ends there, as a failure).
inline constexpr int k_textMaxDepth = 400;
// Free characters the builder makes sure of before each object.
inline constexpr size_t k_textObjectRoom = 128;

struct TObjTextBuilder {
    char16_t* m_start = nullptr;
    char16_t* m_end = nullptr;  // always followed by a terminating zero
    size_t m_available = 0;     // characters still free
    bool m_growable = true;
    uint32_t m_chars = 0;   // DecFormatW character word
    uint32_t m_layout = 0;  // DecFormatW layout word
    uint32_t m_flags = 0;   // DecFormatW flags word
    int m_depth = 0;

    ~TObjTextBuilder();
    bool Ensure(size_t n);
    bool Append(char16_t c);
    // A text beginning with a space drops it when the builder is empty or ends in a space.
    bool Append(const char16_t* text);
    bool Append(const char16_t* text, size_t n);
    bool AppendSpace();
    size_t Length() const { return m_start ? size_t(m_end - m_start) : 0; }
    char16_t Last() const { return Length() ? m_end[-1] : 0; }
    // The written text, handed to the caller (freed with ObjFreeText).
    char16_t* Release();
};

// The three formatter words of the current settings.
void ObjFormatSettingsInit(uint32_t* chars, uint32_t* layout, uint32_t* flags);
// A new text of the object (null object: the empty text); each word given as -1 takes the
// settings' value. Free it with ObjFreeText. Null only when no memory was left at all.
char16_t* ObjToText(const TQVObj* obj, int64_t chars = -1, int64_t layout = -1, int64_t flags = -1);
void ObjFreeText(char16_t* text);
// Appends the object's text; false when it failed (what was written stays, terminated).
bool ObjFormat(const TQVObj* obj, TObjTextBuilder* builder);
// The text of an error code's message (the registered user-interface text, else "Error n").
bool ObjFormatErrorMessage(int code, TObjTextBuilder* builder);

// To-text routines of the command rows.
bool ObjTextPrefix(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextNegation(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextPostfix(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextParentheses(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextInfix(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextWordInfix(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextEvalList(const TQVObj* call, TObjTextBuilder* builder);
