// The built-in command table: the record shape shared with app and run-time records, the
// 342 rows, the name lookups and the pooled run-time records.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"
#include "language/obj.h"

struct TCmdRecord;
struct TObjTextBuilder;  // the printer's text builder

// The precedence of `^` and `₁₀^`, the operators that group from the right.
inline constexpr int k_cmdPowerPrecedence = 2;

// evaluate (record, arguments, count) -> result object; a negative count is a catching
// routine's error entry.
using TCmdEvaluate = TQVObj* (*)(const TCmdRecord* record, TQVObj** args, int count);
// store (record, value, index arguments, count) -> the stored value or an error object.
using TCmdStore = TQVObj* (*)(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
// to-text (call, builder) -> false on failure.
using TCmdToText = bool (*)(const TQVObj* call, TObjTextBuilder* builder);

// A word that holds a number on the table's rows and an address on run-time records (the
// owner and target of a pooled record, the value of a constant row), wide enough for both.
union TCmdWord {
    intptr_t m_value;
    const void* m_pointer;
};
constexpr TCmdWord CmdWordValue(intptr_t v) { return TCmdWord{.m_value = v}; }
constexpr TCmdWord CmdWordPointer(const void* p) {
    TCmdWord w{};
    w.m_pointer = p;
    return w;
}

// Record flags.
inline constexpr uint32_t k_cmdMapsLists = 0x01;
inline constexpr uint32_t k_cmdCatchesErrors = 0x02;
inline constexpr uint32_t k_cmdAllApps = 0x04;
inline constexpr uint32_t k_cmdPooled = 0x08;
inline constexpr uint32_t k_cmdNotInCatalog = 0x10;
inline constexpr uint32_t k_cmdSingleListWhole = 0x20;

// Syntax classes (kind byte 2).
enum TCmdSyntax : uint8_t {
    k_syntaxKeyword = 0x00,
    k_syntaxInfix = 0x01,
    k_syntaxDivision = 0x02,
    k_syntaxNegation = 0x03,
    k_syntaxPowerLike = 0x04,
    k_syntaxFactorial = 0x05,
    k_syntaxFunction = 0x06,
    k_syntaxRoot = 0x08,
    k_syntaxParenthesis = 0x09,
    k_syntaxIntegral = 0x0b,
    k_syntaxSum = 0x0c,
    k_syntaxDerivative = 0x0d,
    k_syntaxAbsolute = 0x0e,
    k_syntaxStatement = 0x0f,
    k_syntaxWhere = 0x10,
    k_syntaxPowerOfTen = 0x11,
};

// One row. The in-memory layout is this host's own (pointer-wide words); records are never
// written to files: the stored form names a record by its name.
struct TCmdRecord {
    const char16_t* m_name;
    TCmdEvaluate m_evaluate;
    TCmdStore m_store;
    uint8_t m_minArgs;
    uint8_t m_maxArgs;
    uint16_t m_evaluated;  // bit i: argument i is evaluated before the call
    TCmdWord m_parameter;  // precedence, variable number, variant, or a constant's address
    uint32_t m_flags;
    TCmdToText m_toText;
    TCmdWord m_helpId;     // help entry; a pooled record's target
    TCmdWord m_kind;       // category | second << 8 | syntax << 16; a copied app record's owner

    uint8_t Category() const { return static_cast<uint8_t>(m_kind.m_value); }
    uint8_t SecondCategory() const { return static_cast<uint8_t>(m_kind.m_value >> 8); }
    uint8_t Syntax() const { return static_cast<uint8_t>(m_kind.m_value >> 16); }
};

inline constexpr int k_cmdTableRows = 342;
inline constexpr int k_cmdSeparatorRow = 327;
inline constexpr int k_cmdEndRow = 341;
inline constexpr int k_cmdFirstNamedEntryRow = 43;  // the first row after the statements
inline constexpr int k_cmdMaxNameLength = 31;       // no row has a longer name

extern const TCmdRecord k_cmdTable[k_cmdTableRows];

// The first command row (before the separator) whose name equals text; null otherwise.
const TCmdRecord* CmdFindByName(const char16_t* text);
// The same over every row, keyword rows included.
const TCmdRecord* CmdFindRecordByName(const char16_t* text);
// The first row from row 43 up to the separator whose name equals the identifier's name.
const TCmdRecord* CmdFindNamedEntry(const TQVObj* identifier);
// The first row from row 43 on whose name is exactly that one character.
const TCmdRecord* CmdFindOneLetterName(char16_t c);
// The row number of a table record, -1 for any other record.
int CmdRowIndex(const TCmdRecord* record);

// A pooled copy of an app's record with flag 0x08 added and the owner in the kind word.
TCmdRecord* ObjCopyCmdRecord(const void* owner, const TCmdRecord* record);
// A pooled record built from parts: mask all ones, parameter = owner, help id = target,
// flags exactly 0x08, no to-text routine, kind 0.
TCmdRecord* ObjNewCmdRecord(const char16_t* name, TCmdEvaluate evaluate, TCmdStore store,
                            int minimum, int maximum, const void* owner, const void* target);
// A heap copy of a pooled record for one more frame (list mapping), so that every frame
// releases exactly one record; table rows are returned as they are.
const TCmdRecord* CmdRecordForFrame(const TCmdRecord* record);
// Releases a record whose use has ended when it is pooled; table rows are ignored.
void CmdReleaseRecord(const TCmdRecord* record);

// Helpers of the generated table's constant rows.
constexpr TDecimal CmdConstReal(int8_t kind, int32_t exp, uint64_t mant) {
    return TDecimal{0, 0, 0, kind, exp, mant};
}
constexpr TDecComplex CmdConstComplex(TDecimal re, TDecimal im) {
    return TDecComplex{re, im};
}
