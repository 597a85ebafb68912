// What the language asks of the system above it: the settings of the current app, its name
// parser, the apps' and programs' names, the break key, the debugger and user-interface texts.
// The language answers with the home defaults until the system registers its own routines.
#pragma once

#include <cstdint>

struct TCmdRecord;
struct TQVObj;
struct TEvalStack;
class TEvalProgram;

struct TEvalHost {
    // The current app's angle mode: 0 radians, 1 degrees, 2 grads.
    int (*m_angleMode)();
    // Whether results outside the real domain may be complex.
    bool (*m_complexResults)();
    // The display number format (0 standard, 1 fixed, 2 scientific, 3 engineering) and digits.
    int (*m_numberFormat)();
    int (*m_digits)();
    // The current app's name parser: characters accepted at `text` (0: none), with the arity.
    int (*m_appNameParser)(const char16_t* text, int* minArgs, int* maxArgs);
    // Run-time name resolution through apps and programs (every step but the locals): a
    // record standing for the name (pooled records are released by the caller), or null.
    // `programContext` is the innermost running program's context, or null.
    const TCmdRecord* (*m_resolveName)(const TQVObj* identifier, bool variablesOnly,
                                       TEvalProgram* programContext);
    // Whether the break key (ON) is down.
    bool (*m_breakKeyDown)();
    // Called before a program statement while stepping: true stops the run there.
    bool (*m_debugStep)(TEvalStack* stack, TQVObj* statement);
    // A user-interface text by id, or null (the error messages are texts 587 + code).
    const char16_t* (*m_uiText)(uint32_t id);
    // Whether a built-in app has a command record of that name or, unless commandsOnly, a
    // variable record without flag 0x04 (names a program may not declare).
    bool (*m_appReservesName)(const char16_t* name, bool commandsOnly);
};

// The registered routines; members never null (defaults fill in).
const TEvalHost& EvalHost();
// Registers the system's routines; null members keep the defaults.
void EvalSetHost(const TEvalHost& host);
// Back to the defaults (tests).
void EvalResetHost();

// The user-interface text of an error code's message.
inline constexpr uint32_t k_evalErrorTextBase = 587;
