// The home history (results and flag words), the last four command lines, and evaluating
// the command line's text for the editors and forms.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

struct TQVObj;

// Scroll bits of a history flag word, cleared when an entry is added.
inline constexpr std::uint32_t k_historyScrollBits = 0x0007FFF8u;

// Adds a result (one more reference) as the newest entry; the oldest goes at 128.
bool SysAddHistoryEntry(TQVObj* result, std::uint32_t flags);
void SysClearHistory();
int SysHistoryCount();

// The newest of the last four lines becomes a copy of the command line's text.
void SysRotateEntryHistory();
// The same with a given text (the command line's text when there is one).
void SysRememberLine(const char16_t* text);

// Parses and evaluates the command line. Syntax errors move the cursor to the error and
// are shown; evaluation errors are shown; with `remember` a good result rotates the lines.
// The result carries no reference of the caller's (count 0 unless something holds it).
TQVObj* SysEvalCommandLine(bool remember);
// Parses; a statement sequence has every statement but the last evaluated, and the last is
// returned unevaluated (a single statement is returned as it is).
TQVObj* SysEvalCommandLineRaw(bool remember);
// The value of the command line as a decimal; false (and zero) when it is no number (shown
// as "ER: Invalid input") or evaluation failed.
bool SysEvalCommandLineNumber(bool remember, TDecimal* out);
// A text's value as a decimal; false (and zero) when it is no number.
bool SysTextToDecimal(const char16_t* text, TDecimal* out);

// The evaluation of a text for the home view: the result (one reference the caller owns),
// or the error object; Ans, the history and the last lines are updated for a good result.
TQVObj* SysHomeEnter(const char16_t* text);
