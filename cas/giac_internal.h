// Shared by the bridge's giac-facing files only (compiled with giac's flags): the context,
// the guard around every call into giac, and the conversions between calculator objects and
// giac values. giac values never outlive the routine that made them.
#pragma once

#include <giac/giac.h>

#include <functional>
#include <string>
#include <vector>

#include "cas/cas_float.h"
#include "decimal/dec_types.h"

struct TQVObj;

namespace casg {

inline constexpr int k_evalLevel = 25;
inline constexpr int32_t k_noCleanUp = static_cast<int32_t>(0xC0000000u);
// No clean-up of a matrix result unless its command asks for one (the argument's scale).
inline constexpr int32_t k_noThreshold = k_noCleanUp;

// The calculator's context (mode 38), made on first use.
giac::context* Context();

// Runs body (which returns a calculator object) on the giac thread (giac_worker.cpp) with
// giac's exceptions and the ON key turned into error objects: an exception gives error 24, an
// interruption the interrupted error; both flags are cleared afterwards either way. The body
// may touch calculator objects: the calculator thread waits meanwhile. Its long giac
// computations go through Section, the only places where ON may give the call up.
template <class F>
TQVObj* Guard(F&& body);
TQVObj* GuardFailure(TQVObj* partial, bool threw);
bool InterruptRaised();
void ClearInterruptFlags();

// ---- The giac thread (giac_worker.cpp) ----------------------------------------------------

// Thrown on the giac thread when the computation it was in was given up: not a
// std::exception, so that no handler of giac errors takes it.
struct TAbandoned {};
TQVObj* RunOnGiacThread(const std::function<TQVObj*()>& body);
bool OnGiacThread();
// Marks a giac computation that ON may give up; LeaveSection is false when it was.
void EnterSection();
bool LeaveSection();
// A call from giac into the calculator, run on the calculator thread while the giac thread
// waits; false (not run) when the computation was given up.
bool CallOnCalculatorThread(const std::function<void()>& call);
// A giac command routine whose work runs on the calculator thread (dialogs, graphics,
// settings, variables); a refused call answers giac's interrupted error.
giac::gen_op_context OnCalculatorThread(giac::gen_op_context routine);
bool AbandonedComputationRunning();

// The interruption state (giac_session.cpp): the ON request, taken once by a given-up call;
// giac's own flags, lowered only when no given-up computation still needs them.
bool InterruptRequested();
void ConsumeInterruptRequest();
void LowerGiacFlags();
// The calculator's settings into the context and giac's global settings, before every job:
// nothing a computation changed in giac's session outlives it.
void ApplySessionSettings();

// A long giac computation: on the giac thread ON may give it up, which unwinds the body with
// TAbandoned as soon as giac returns, before the body touches anything of the calculator.
template <class F>
auto Section(F&& f) -> decltype(f()) {
    if (!OnGiacThread()) return f();
    EnterSection();
    try {
        auto result = f();
        if (!LeaveSection()) throw TAbandoned{};
        return result;
    } catch (const TAbandoned&) {
        throw;
    } catch (...) {
        if (!LeaveSection()) throw TAbandoned{};
        throw;
    }
}

// ---- Calculator to giac ------------------------------------------------------------------

// The decimal as a giac float read from its exact text (strtod, correctly rounded).
giac::gen GenFromDecimal(const TDecimal& x);
// An exact giac integer: the decimal must be a finite integer (any size).
giac::gen GenIntegerFromDecimal(const TDecimal& x);
// The exact rational value of a finite decimal (its twelve digits over a power of ten).
giac::gen GenExactFromDecimal(const TDecimal& x);
giac::gen GenFromPacked(uint32_t low, uint32_t high);
giac::gen GenFromComplex(const TDecComplex& z);
// Rows as plain vectors (a vector object gives its cells); threshold receives the
// argument's noise threshold when given. With integersExact, integral real cells go as exact
// giac integers (any size), the others as floats.
giac::vecteur GenFromMatrix(const TQVObj* matrix, int32_t* threshold, bool integersExact = false);
// Parsed with no context (giac's global settings); error set when giac's parser complained.
giac::gen GenFromText(const std::string& utf8, bool& error);
// Calculator text as giac reads it (its minus sign, imaginary unit and pi spelled out).
std::string CalcToGiacText(const std::u16string& calc);
// The exact decimal text of a finite decimal ("-1.5E-7", "120000000000000000000").
std::string DecimalText(const TDecimal& x, bool integerDigits);

// ---- giac to calculator ------------------------------------------------------------------

// A real number of the value: exact integers exactly, other exact values in multi-precision
// floats (PreciseValue), floats rounded once to 12 digits. False when it is not a real number.
bool GenToFloat(const giac::gen& g, TCasFloat& out);
// Whether a float (double or multi-precision) occurs anywhere in the value.
bool ContainsFloat(const giac::gen& g);
// An exact value's number, evaluated at growing precision until two precisions agree on
// twelve digits; false when giac gives no real number.
bool PreciseValue(const giac::gen& exact, TCasFloat& out);
// A multi-precision float rounded once to 12 digits.
bool FloatFromReal(const giac::gen& g, TCasFloat& out);
TQVObj* GenToReal(const giac::gen& g);
TQVObj* GenToRealList(const giac::gen& g, bool skip);
// Exact items keep every digit; float items are cleaned against the threshold (see PackCell).
TQVObj* GenToMatrix(const giac::gen& g, int32_t threshold = k_noThreshold);
TPackedDecimal GenToPacked(TCasFloat f);
std::string GenToUtf8(const giac::gen& g, const giac::context* ctx);
// Integral floats and doubles become machine integers, recursively through vectors; undef
// passes. False when an item cannot be an index.
bool ListConvert(giac::gen& g);

// ---- The fence -------------------------------------------------------------------------

// Whether the name is on the allow-list of giac commands calculator input may reach.
bool CommandAllowed(const char* name);
// The names of giac's function table (built in, and registered since), in table order.
std::vector<std::string> GiacFunctionNames();
// Points every command of the table that no listed name reaches at a routine that answers an
// error. Runs once, after the bridge's own commands are in place.
void InstallCommandFence();
// Whether every command the value calls or names is allowed (checked before evaluating it).
bool ExpressionAllowed(const giac::gen& g);

// Points giac's command of that name at a host routine (every road to it: parsed text,
// expr, programs); false when giac has no command of that name.
bool ReplaceCommand(const char* name, giac::gen_op_context routine);

// A giac command by name, resolved once by parsing "NAME(0)".
const giac::unary_function_ptr* CommandNamed(const char* name);
// Calls a command on an argument in the calculator's context.
giac::gen CallCommand(const char* name, const giac::gen& argument);

template <class F>
TQVObj* Guard(F&& body) {
    return RunOnGiacThread([&body]() -> TQVObj* {
        try {
            TQVObj* result = body();
            if (InterruptRaised()) return GuardFailure(result, false);
            return result;
        } catch (const std::exception&) {
            return GuardFailure(nullptr, true);
        }
    });
}

}  // namespace casg
