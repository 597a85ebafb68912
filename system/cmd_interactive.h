// The commands through which programs talk to the user: key polls and waits, PRINT and
// FREEZE, MSGBOX, CHOOSE and INPUT, app and view switches, Ticks. They reach the calculator thread's event
// pump through hooks that the host registers, since the system layer sits below it.
#pragma once

#include <cstdint>

class Cwindow;

// The host's waits, all called on the calculator thread with the global mutex held.
struct TInteractiveHost {
    int (*waitForKey)(bool blocking) = nullptr;           // raw key code or -1
    void (*runEventPump)(volatile uint8_t* stop) = nullptr;  // until *stop is set
    void (*sleepReleased)(uint32_t ms) = nullptr;         // sleeps without the global mutex
};

// Keeps the hooks and registers the rows' routines (CmdRegisterRoutine). The list and
// matrix editors' rows stay unregistered (error 48) until the editors exist.
void CmdRegisterInteractiveCommands(const TInteractiveHost& host);
// Registers only STARTAPP, for a calculator run without a screen or host (the evaluation
// tool): starting an app needs no event pump.
void CmdRegisterAppSwitchCommand();
// The registered host's event pump, run until *stop is set (the modal editors above the
// system core); false, without waiting, when no host is registered.
bool CmdRunEventPump(volatile uint8_t* stop);
// The hooks registered last (the editors' modal windows run the same event pump).
const TInteractiveHost& CmdInteractiveHost();

// The no-interaction mode of evaluations that must not touch the user interface (the
// grapher's): MSGBOX, CHOOSE, INPUT, STARTAPP and STARTVIEW give error 54, GETKEY -1,
// FREEZE 1, WAIT and PRINT their argument (1 without one). Scoped by its holder.
class CmdNoInteractionScope {
public:
    CmdNoInteractionScope();
    ~CmdNoInteractionScope();
    CmdNoInteractionScope(const CmdNoInteractionScope&) = delete;
    CmdNoInteractionScope& operator=(const CmdNoInteractionScope&) = delete;
};
bool CmdNoInteraction();

// MSGBOX's box, for the CAS bridge as well: a message box on the desktop with the text and
// OK (and Cancel) whose answer goes to `done`; the caller sets the box's user word.
struct TMessageBoxState {
    uint8_t done = 0;
    uint8_t answer = 0;
};
class CMessageBox;
CMessageBox* CmdNewMessageBox(const char16_t* text, void (*done)(Cwindow*, int, uintptr_t),
                              bool okCancel);
// The box's answer callback: user is a TMessageBoxState*.
void CmdMessageBoxDone(Cwindow* previousFocus, int answer, uintptr_t user);
