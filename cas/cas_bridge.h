// The computer-algebra bridge's public face: installing it, its context's life, the ON key's
// interruption and the grapher's text round trips. No giac type appears here.
#pragma once

#include <string>
#include <vector>

struct TQVObj;

// Registers the giac-computed command routines, the system's start-up and settings hooks and
// the fence that lets calculator input reach only giac's mathematical and programming
// commands. Called once by each program
// after SysInstall (the registrations are forgotten when the system object goes); a program
// that loads the bridge as a module calls CasInstallOnDemand (cas/entry/cas_entry.h) instead.
void CasInstall();
// The calculator's giac context (mode 38), made on first use and kept to the end of the
// process; the system object holds it from start-up.
void* CasStartContext();
// The current app's modes into the context (angle also into giac's global settings): the
// angle word (radians unless degrees), complex results, the digits and the number format
// (0 Standard, 1 Fixed, 2 Scientific, 3 Engineering, 4 and 5 fractions).
void CasApplyModes(bool radian, bool complex, int digits, int format);

// The ON key (from the window thread), and Exit or a termination signal (from the host, through
// SysCasRequestInterrupt): safe from any thread and from a signal handler (atomic stores only).
// A giac call running on the calculator thread's behalf then returns the interrupted error
// within about a second: at giac's next poll of its flag, or by being given up on the giac
// thread when giac does not poll (giac_worker.cpp).
void CasRequestInterrupt();
// The pump, each time it wakes: a press made while idle must not stop the next computation.
void CasClearInterrupt();
// Whether a request is pending (tests).
bool CasInterruptPending();

// The exact derivative and antiderivative of an expression with respect to a variable, as a
// calculator expression parsed from giac's answer (through the entry table of
// cas/entry/cas_entry.h, so that callers need not link giac). The antiderivative answers the static
// error object 0 when giac finds no closed form.
TQVObj* CasDerivativeText(const TQVObj* expression, const TQVObj* variable);
TQVObj* CasIntegralText(const TQVObj* expression, const TQVObj* variable);

// The names of giac's function table as the library holds them, and whether the bridge lets
// calculator input reach the command of a name (the fence's allow-list).
std::vector<std::string> CasGiacFunctionNames();
bool CasGiacCommandAllowed(const std::string& name);

// Parses a CAS text, evaluates it in the calculator's context and prints the answer (UTF-8).
// Errors come back as giac's error text; the ON key stops it like any computation.
std::string CasEvaluateText(const std::string& text);
