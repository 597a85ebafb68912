// The parser: calculator text (expressions, statements, whole program files) to an object
// tree, with the error code and the position where parsing stopped.
#pragma once

#include <cstdint>

#include "language/obj.h"

struct TUnitNameEntry;
class TParser;

// The caller's name resolver: -1 when it does not know the name, otherwise the arity of the
// named thing as minimum + 256 x maximum; the name is then parsed as a call by name.
using TParseResolver = int (*)(const char16_t* name, int length, void* context);

// Nesting of parentheses, brackets, prefix operators and statements beyond this depth ends
// parsing with error 36 ("ER: Stack"), so that no text can exhaust the machine stack. A
// finished tree deeper than the stored form's reader accepts (k_objReadMaxDepth levels,
// from chains of infix and postfix operators) is refused with the same error.
inline constexpr int k_parseMaxDepth = 200;
inline constexpr int k_parseMaxNameLength = 65;
inline constexpr int k_parseMaxDeclarations = 8;
inline constexpr int k_parseMaxTitleLength = 31;
inline constexpr int k_parseMaxUnitNesting = 16;

// Text to object. Expression mode: a statement list; one statement comes back alone, several
// as a program object, none as error 24. Program-file mode: the program object of the file's
// definitions. On failure the error object of the failing code (55 when it carried none) and
// the cursor in `errorPosition` (may be null). A null text gives error 24.
TQVObj* ParseText(const char16_t* text, const char16_t** errorPosition, bool programFile,
                  TParseResolver resolver, void* context);
// ParseText in expression mode, then EvalObject unless parsing failed.
TQVObj* ParseAndEvaluate(const char16_t* text);
// Stores value into the variable the name text parses to: false unless it parses to a call
// and the `:=` store succeeds.
bool ParseAndAssign(TQVObj* value, const char16_t* nameText);
// False when the name is reserved: a row name of rows 0-253 (commands only) or 0-326, or (with
// a parser) a function or EXPORT declaration already defined in the program file.
bool ParseNameIsFree(const char16_t* name, bool commandsOnly, const TParser* parser);

// The unit table the parser reads names after '_' from (the built-in table unless another is
// set); with none, a unit is a syntax error.
void ParseSetUnitTable(const TUnitNameEntry* table);
