// The default answers of the system interface: home settings (standard format, radians,
// complex results off), no app, no program, no break key, no debugger, no texts. Every
// member is named here, so that a new one cannot be left null.

#include "language/eval_host.h"

namespace {

int DefaultAngleMode() { return 0; }
bool DefaultComplexResults() { return false; }
int DefaultNumberFormat() { return 0; }
int DefaultDigits() { return 12; }
// Returns 0 without writing the two arity outputs, so a caller must test the result before reading
// them.
int DefaultAppNameParser(const char16_t*, int*, int*) { return 0; }
const TCmdRecord* DefaultResolveName(const TQVObj*, bool, TEvalProgram*) { return nullptr; }
bool DefaultBreakKeyDown() { return false; }
bool DefaultDebugStep(TEvalStack*, TQVObj*) { return false; }
const char16_t* DefaultUiText(uint32_t) { return nullptr; }
bool DefaultAppReservesName(const char16_t*, bool) { return false; }

// Serves as the starting table, the fallback for null members and the state a reset returns to.
constexpr TEvalHost k_defaults{
    .m_angleMode = DefaultAngleMode,
    .m_complexResults = DefaultComplexResults,
    .m_numberFormat = DefaultNumberFormat,
    .m_digits = DefaultDigits,
    .m_appNameParser = DefaultAppNameParser,
    .m_resolveName = DefaultResolveName,
    .m_breakKeyDown = DefaultBreakKeyDown,
    .m_debugStep = DefaultDebugStep,
    .m_uiText = DefaultUiText,
    .m_appReservesName = DefaultAppReservesName,
};

TEvalHost s_host = k_defaults;

// All three arguments must share one function pointer type, so most mismatched members fail to
// compile; m_angleMode and m_digits have the same type and could be swapped unnoticed.
template <typename F>
void Take(F& slot, F given, F fallback) {
    slot = given ? given : fallback;
}

}  // namespace

// The reference is to the live table, so a later registration shows through it.
const TEvalHost& EvalHost() { return s_host; }

// A null member falls back to the default, not to the routine registered before: a second call
// that sets only m_digits puts the angle mode back to 0. A new member needs its own line here, or
// its registration is ignored.
void EvalSetHost(const TEvalHost& host) {
    Take(s_host.m_angleMode, host.m_angleMode, k_defaults.m_angleMode);
    Take(s_host.m_complexResults, host.m_complexResults, k_defaults.m_complexResults);
    Take(s_host.m_numberFormat, host.m_numberFormat, k_defaults.m_numberFormat);
    Take(s_host.m_digits, host.m_digits, k_defaults.m_digits);
    Take(s_host.m_appNameParser, host.m_appNameParser, k_defaults.m_appNameParser);
    Take(s_host.m_resolveName, host.m_resolveName, k_defaults.m_resolveName);
    Take(s_host.m_breakKeyDown, host.m_breakKeyDown, k_defaults.m_breakKeyDown);
    Take(s_host.m_debugStep, host.m_debugStep, k_defaults.m_debugStep);
    Take(s_host.m_uiText, host.m_uiText, k_defaults.m_uiText);
    Take(s_host.m_appReservesName, host.m_appReservesName, k_defaults.m_appReservesName);
}

void EvalResetHost() { s_host = k_defaults; }
