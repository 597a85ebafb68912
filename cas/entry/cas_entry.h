// How a program reaches the computer-algebra bridge without linking giac: the command rows it
// registers, and the bridge's two services that upper layers call by name, which in such a
// program go through one table that the bridge fills when the module installs it.
#pragma once

struct TQVObj;

// The command rows that giac computes, each with the family of routines that serves it.
enum class TCasRoutine : unsigned char {
    k_integer,              // iquo, irem, powmod, igcd, iegcd, ichinrem, numer, denom
    k_numberTheory,         // idivis, ifactor(s), isprime, ithprime, next/prevprime, euler
    k_inverseDistribution,  // binomial_icdf, poisson_icdf
    k_matrix,               // COND, RANK, ... LSQ
    k_derivative,
    k_integral,
};
struct TCasRow {
    const char16_t* m_row;
    TCasRoutine m_routine;
};
extern const TCasRow k_casRows[];
extern const int k_casRowCount;

// The bridge's routines behind CasDerivativeText and CasIntegralText (cas_bridge.h) in a
// program that loads the bridge as a module (a program that links it calls them directly).
struct TCasEntries {
    TQVObj* (*derivativeText)(const TQVObj* expression, const TQVObj* variable) = nullptr;
    TQVObj* (*integralText)(const TQVObj* expression, const TQVObj* variable) = nullptr;
};

// Called by the bridge's install.
void CasSetEntries(const TCasEntries& entries);
const TCasEntries& CasEntries();

// For programs that load the bridge as a module: every giac-computed command row, the
// derivative and the antiderivative load the module at their first use (on the calculator
// thread), let it install itself, then run. `modulePath` names the module file; until it is
// loaded no giac library is in the process. Called after SysInstall, in place of CasInstall.
// Such a program carries the whole of this library (its gettext, cas_messages.cpp, must be
// in place before giac's own start-up runs).
void CasInstallOnDemand(const char* modulePath);
// Loads the module now when it is not loaded yet; false when it cannot be loaded (the CAS
// rows then answer error 48).
bool CasLoadModule();
// Whether the bridge has installed itself (linked in or loaded).
bool CasBridgeInstalled();

// The module's one exported entry point: installs the bridge as CasInstall does.
inline constexpr char k_casModuleEntry[] = "QvCasModuleInstall";
