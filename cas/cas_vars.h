// The calculator's side of the variables that giac reads and writes (A-Z, θ, L0-L9, M0-M9)
// and of the known-name test, in calculator types only: the giac-facing hooks call these.
#pragma once

#include <string>

#include "decimal/dec_types.h"

struct TQVObj;

// Real variable 0-25 (A-Z) or 26 (θ); false when the slot is empty.
bool CasVarGetReal(int index, TDecimal& out);
void CasVarSetReal(int index, const TDecimal& value);
// The list Ln printed with the home display settings.
std::u16string CasVarListText(int n);
// Parses the calculator text of a list and stores it into Ln; false with the text from the
// parser's error position on when the text does not parse to a list.
bool CasVarSetListText(int n, const std::u16string& text, std::u16string& rest);
// Mn (held by the variable; borrowed).
TQVObj* CasVarMatrix(int n);
// Makes `matrix` (a new object) the value of Mn.
void CasVarSetMatrix(int n, TQVObj* matrix);
// 2 for an app's name, 1 for a variable of the named app (or, without one, of the current
// app or a built-in app), else 0.
int CasFindCalcName(const char16_t* app, const char16_t* name);

// Where GETPIX of giac's programs reads the point (x, y), in pixels or plot units (mapped as
// the calculator's own GETPIX maps them) of G`index`: 1 inside the object, -1 outside it, 0
// when the slot holds no bitmap (nothing is created), 2 when the point cannot be mapped.
int CasGraphicPointState(int index, bool pixels, const TDecimal& x, const TDecimal& y);

// Evaluates a calculator command entry (the graphics commands called from giac); false when
// the answer is an error or not a real number.
bool CasRunCalcCommand(const std::u16string& text, TDecimal& result);
