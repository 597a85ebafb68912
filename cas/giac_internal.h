// Shared by the bridge's giac-facing files only (compiled with giac's flags): the context,
// the guard around every call into giac, and the conversions between calculator objects and
// giac values. giac values never outlive the routine that made them.
#pragma once

#include <giac/giac.h>

#include <string>

#include "cas/cas_float.h"
#include "decimal/dec_types.h"

struct TQVObj;

namespace casg {

inline constexpr int k_evalLevel = 25;
inline constexpr int32_t k_noCleanUp = static_cast<int32_t>(0xC0000000u);
inline constexpr int32_t k_defaultThreshold = -512;

// The calculator's context (mode 38), made on first use.
giac::context* Context();

// Runs body (which returns a calculator object) with giac's exceptions and the ON key turned
// into error objects: an exception gives error 24, an interruption the interrupted error;
// both flags are cleared afterwards either way.
template <class F>
TQVObj* Guard(F&& body);
TQVObj* GuardFailure(TQVObj* partial, bool threw);
bool InterruptRaised();
void ClearInterruptFlags();

// ---- Calculator to giac ------------------------------------------------------------------

// The decimal as a giac float read from its exact text (strtod, correctly rounded).
giac::gen GenFromDecimal(const TDecimal& x);
// An exact giac integer: the decimal must be a finite integer (any size).
giac::gen GenIntegerFromDecimal(const TDecimal& x);
giac::gen GenFromPacked(uint32_t low, uint32_t high);
giac::gen GenFromComplex(const TDecComplex& z);
// Rows as plain vectors (a vector object gives its cells); threshold receives the
// argument's noise threshold when given.
giac::vecteur GenFromMatrix(const TQVObj* matrix, int32_t* threshold);
// Parsed with no context (giac's global settings); error set when giac's parser complained.
giac::gen GenFromText(const std::string& utf8, bool& error);
// Calculator text as giac reads it (its minus sign, imaginary unit and pi spelled out).
std::string CalcToGiacText(const std::u16string& calc);
// The exact decimal text of a finite decimal ("-1.5E-7", "120000000000000000000").
std::string DecimalText(const TDecimal& x, bool integerDigits);

// ---- giac to calculator ------------------------------------------------------------------

// A real number of the value: exact integers exactly, anything else through giac's numeric
// evaluation and a double rounded once to 12 digits. False when it is not a real number.
bool GenToFloat(const giac::gen& g, TCasFloat& out);
TQVObj* GenToReal(const giac::gen& g);
TQVObj* GenToRealList(const giac::gen& g, bool skip);
TQVObj* GenToMatrix(const giac::gen& g, int32_t threshold = k_defaultThreshold);
TPackedDecimal GenToPacked(TCasFloat f);
std::string GenToUtf8(const giac::gen& g, const giac::context* ctx);
// Integral floats and doubles become machine integers, recursively through vectors; undef
// passes. False when an item cannot be an index.
bool ListConvert(giac::gen& g);

// Points giac's command of that name at a host routine (every road to it: parsed text,
// expr, programs); false when giac has no command of that name.
bool ReplaceCommand(const char* name, giac::gen_op_context routine);

// A giac command by name, resolved once by parsing "NAME(0)".
const giac::unary_function_ptr* CommandNamed(const char* name);
// Calls a command on an argument in the calculator's context.
giac::gen CallCommand(const char* name, const giac::gen& argument);

template <class F>
TQVObj* Guard(F&& body) {
    try {
        TQVObj* result = body();
        if (InterruptRaised()) return GuardFailure(result, false);
        return result;
    } catch (const std::exception&) {
        return GuardFailure(nullptr, true);
    }
}

}  // namespace casg
