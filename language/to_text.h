// Object to text: one line of calculator-language text for any object, in the home display
// settings, through a growable text builder; the to-text forms of the operator rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "language/obj.h"

// Free characters the builder makes sure of before each object.
inline constexpr size_t k_textObjectRoom = 128;

struct TObjTextBuilder;
// A step that writes from the state of the text at its turn (a space that depends on the
// character before it).
using TObjTextHook = bool (*)(TObjTextBuilder* builder);
// A step that writes an object's text at its turn by a routine of its own (a unit's factors).
using TObjTextWriter = bool (*)(const TQVObj* obj, TObjTextBuilder* builder);

// A piece of the printer's pending work: an object still to write, or text between objects.
// The forms of containers and calls queue pieces instead of writing their children, and one
// loop writes them in order, so that printing needs no recursion however deep the tree.
struct TObjTextPiece {
    enum class Kind : uint8_t { Object, Char, Text, Hook, Writer };
    Kind m_kind = Kind::Char;
    char16_t m_char = 0;
    const void* m_pointer = nullptr;  // Object, Writer: the object; Text: the first unit
    size_t m_length = 0;              // Text: the units, or k_textToZero
    TObjTextHook m_hook = nullptr;
    TObjTextWriter m_writer = nullptr;
};
// A Text piece written up to its terminating zero, through Append(const char16_t*).
inline constexpr size_t k_textToZero = SIZE_MAX;

struct TObjTextBuilder {
    char16_t* m_start = nullptr;
    char16_t* m_end = nullptr;  // always followed by a terminating zero
    size_t m_available = 0;     // characters still free
    bool m_growable = true;
    bool m_outOfMemory = false;           // a growth failed: the text is cut
    uint32_t m_chars = 0;                 // DecFormatW character word
    uint32_t m_layout = 0;                // DecFormatW layout word
    uint32_t m_flags = 0;                 // DecFormatW flags word
    std::vector<TObjTextPiece> m_queued;  // pieces the form being run has queued, in order
    std::vector<TObjTextPiece> m_work;    // pieces still to write, the next one last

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

    // Queueing, for the forms of containers and calls: the pieces are written in the order
    // queued, after the form returns. Queued texts must live as long as the printed object
    // (static texts, names inside the object or its command record).
    void Put(const TQVObj* obj);
    void Put(char16_t c);
    void Put(const char16_t* text);
    void Put(const char16_t* text, size_t n);
    void Put(TObjTextHook hook);
    void Put(const TQVObj* obj, TObjTextWriter writer);
};

// The three formatter words of the current settings.
void ObjFormatSettingsInit(uint32_t* chars, uint32_t* layout, uint32_t* flags);
// A new text of the object (null object: the empty text); each word given as -1 takes the
// settings' value. Free it with ObjFreeText. Null when memory ran out: a cut text is never
// handed out. The text is zero-terminated, but a string object may hold U+0000 units, which
// are written as they are: callers that must keep every unit take the length from `length`.
char16_t* ObjToText(const TQVObj* obj, int64_t chars = -1, int64_t layout = -1, int64_t flags = -1,
                    size_t* length = nullptr);
void ObjFreeText(char16_t* text);
// The text an object is kept under where it will be parsed again (equation slots in app
// files, expressions handed to the CAS): every digit of its numbers in standard form, '.' as
// the decimal mark and no digit grouping, whatever the display format. Free it with
// ObjFreeText; null when memory ran out.
char16_t* ObjToStoredText(const TQVObj* obj, size_t* length = nullptr);
// Appends the object's text; false when it failed (what was written stays, terminated).
// Runs the builder's pending pieces down to where they stood at the call, so it may also be
// called from inside a form.
bool ObjFormat(const TQVObj* obj, TObjTextBuilder* builder);
// The text of an error code's message (the registered user-interface text, else "Error n").
bool ObjFormatErrorMessage(int code, TObjTextBuilder* builder);

// How a complex number reads in text: a sum (1+2*i, 1-i), a product without its real part
// (2*i), or a single term (a real, i or -i, 0, or a polar modulus and angle).
enum class TComplexTextForm { Term, Sum, Product };
TComplexTextForm ObjComplexTextForm(const TDecComplex& z, uint8_t objFlags);

// To-text routines of the command rows. They queue their pieces (Put), never write an
// operand themselves.
bool ObjTextPrefix(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextNegation(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextPostfix(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextParentheses(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextInfix(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextWordInfix(const TQVObj* call, TObjTextBuilder* builder);
bool ObjTextEvalList(const TQVObj* call, TObjTextBuilder* builder);
