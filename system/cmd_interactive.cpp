// Key, output, dialog, app and timing commands of programs.

#include "system/cmd_interactive.h"

#include "system/cmd_interactive_routines.h"

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/cmd_registry.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/to_text.h"
#include "system/sys_apps.h"
#include "system/sys_system.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"
#include "toolkit/terminal.h"
#include "toolkit/toolkit_links.h"

namespace {

// Carries out the program commands that poll or wait for keys, print, hold the frame, show a
// message box or start an app, and registers them together with CHOOSE, INPUT and others. The
// routines wait through the hooks in s_host, which CmdRegisterInteractiveCommands fills, so
// registration has to come first. A modal box shares a state record with the routine that opened
// it: closing the box sets the done byte, the event pump returns, and the routine turns the
// recorded answer into its result. A counter switches most of these commands to fixed replies
// while an evaluation must not touch the user interface.
constexpr int k_highestKey = 50;
// WAIT's times run below 100000 s: the value's exponent is at most 4.
constexpr int32_t k_waitMaxExponent = 4;

TInteractiveHost s_host;
// A count rather than a flag, so that scopes can nest: leaving an inner one does not end the mode
// for the outer one.
int s_noInteraction = 0;

TQVObj* NewCode(int code) { return code < 0 ? ObjStaticMinusOne() : ObjNewRealFromInt(code); }

TQVObj* CmdGetKey(const TCmdRecord*, TQVObj**, int) {
    if (CmdNoInteraction()) return ObjStaticMinusOne();
    return NewCode(s_host.waitForKey(false));
}

// The milliseconds of a WAIT time, or -1 when it is out of range.
int64_t WaitMilliseconds(const TDecimal& t) {
    const bool positive = t.m_kind == k_decKindPositive || t.m_kind == k_decKindPositiveAlt;
    // The exponent limit also bounds the result: 99999 s is 99999000 ms, which fits the 32-bit
    // count CmdWait passes to sleepReleased.
    if (!positive || t.m_exp > k_waitMaxExponent) return -1;
    TDecimal thousand, ms;
    DecFromInt32(1000, thousand);
    if (!DecStatusOk(DecMul(t, thousand, ms))) return -1;
    return DecToInt64(ms);
}

// Without an argument or with zero it blocks for a key and returns the key's code; otherwise it
// sleeps and returns its argument. The type is checked before the no-interaction test, so a
// non-number is an error in that mode too, but the range is not: a negative time simply comes back
// there.
TQVObj* CmdWait(const TCmdRecord*, TQVObj** args, int count) {
    TDecimal t{};
    if (count >= 1 && !ObjGetReal(args[0], &t)) return ObjErrorObject(k_errInvalidInput);
    const bool forKey = count == 0 || DecIsZero(t);
    if (CmdNoInteraction()) return count == 0 ? ObjStaticOne() : args[0];
    if (forKey) return NewCode(s_host.waitForKey(true));
    const int64_t ms = WaitMilliseconds(t);
    if (ms < 0) return ObjErrorObject(k_errInvalidInput);
    s_host.sleepReleased(static_cast<uint32_t>(ms));
    return args[0];
}

// Reads the key's present state without waiting and regardless of the no-interaction mode. Keys 0
// to 50 are accepted, both ends included.
TQVObj* CmdIsKeyDown(const TCmdRecord*, TQVObj** args, int) {
    int64_t key = 0;
    if (!ObjGetInt64(args[0], &key, false) || key < 0 || key > k_highestKey)
        return ObjErrorObject(k_errInvalidInput);
    return TkIsKeyDown(static_cast<int>(key)) ? ObjStaticOne() : ObjStaticZero();
}

// Without an argument it clears the terminal and returns 1. When there is no terminal the text is
// still converted, so running out of memory is reported either way, and the argument is returned.
TQVObj* CmdPrint(const TCmdRecord*, TQVObj** args, int count) {
    if (CmdNoInteraction()) return count == 0 ? ObjStaticOne() : args[0];
    CSystem* sys = SysObject();
    CTerminal* terminal = sys ? sys->m_terminal : nullptr;
    if (count == 0) {
        if (terminal) terminal->Clear();
        return ObjNewRealFromInt(1);
    }
    CmdArgText text(args[0]);
    if (!text.Text()) return ObjErrorObject(k_errInsufficientMemory);
    if (terminal) terminal->Print(text.Text(), true, true);
    return args[0];
}

TQVObj* CmdFreeze(const TCmdRecord*, TQVObj**, int) {
    if (!CmdNoInteraction() && g_desktop) g_desktop->HoldFrame();
    return ObjStaticOne();
}

// Adds the flag that tells a Cancel, which also leaves answer at 0, from a box that vanished
// unanswered. CmdMessageBoxDone reads the same address as a TMessageBoxState, so that base has to
// stay at the start of the object.
struct TProgramBoxState : TMessageBoxState {
    uint8_t answered = 0;
};

// Marks the box as answered before the shared callback sets done, so the record is complete once
// the wait can end.
void ProgramBoxDone(Cwindow* previousFocus, int answer, uintptr_t user) {
    reinterpret_cast<TProgramBoxState*>(user)->answered = 1;
    CmdMessageBoxDone(previousFocus, answer, user);
}

// MSGBOX's box. A box taken away without an answer (a view switch deletes the focused
// window) still ends the wait, so the program does not hang.
class CProgramMessageBox : public CMessageBox {
public:
    CProgramMessageBox(const char16_t* text, bool okCancel, TProgramBoxState* state)
        : CMessageBox(g_desktop, text, nullptr, nullptr, ProgramBoxDone, okCancel, true),
          m_state(state) {
        userWord = reinterpret_cast<uintptr_t>(state);
    }
    ~CProgramMessageBox() override { m_state->done = 1; }

private:
    TProgramBoxState* m_state;
};

TQVObj* CmdMsgBox(const TCmdRecord*, TQVObj** args, int count) {
    if (CmdNoInteraction()) return ObjErrorObject(k_errNoInput);
    int64_t okCancel = 0;
    if (count >= 2 && !ObjGetInt64(args[1], &okCancel, false))
        return ObjErrorObject(k_errBadArgumentType);
    CmdArgText text(args[0]);
    if (!text.Text()) return ObjErrorObject(k_errInsufficientMemory);
    if (!g_desktop) return ObjErrorObject(k_errUndefinedNativeCall);
    // The state lives on this stack frame and the box points into it, so the routine must not
    // return before the pump has seen done.
    TProgramBoxState state;
    new CProgramMessageBox(text.Text(), okCancel != 0, &state);  // deletes itself on closing
    s_host.runEventPump(&state.done);
    // An unanswered box gives the interrupted object instead of 0, which would look like Cancel.
    if (!state.answered) return ObjStaticInterrupted();
    return state.answer ? ObjStaticOne() : ObjStaticZero();
}

// An unknown app name is not an error: the result is 0, and 1 once the app has been started.
TQVObj* CmdStartApp(const TCmdRecord*, TQVObj** args, int) {
    if (CmdNoInteraction()) return ObjErrorObject(k_errNoInput);
    if (!ObjIsString(args[0])) return ObjErrorObject(k_errBadArgumentType);
    TAppInstance* app = SysFindApp(ObjStringText(args[0]));
    if (!app) return ObjStaticZero();
    SysStartApp(app, true);
    return ObjStaticOne();
}

}  // namespace

const TInteractiveHost& CmdInteractiveHost() { return s_host; }

CmdNoInteractionScope::CmdNoInteractionScope() { ++s_noInteraction; }
CmdNoInteractionScope::~CmdNoInteractionScope() { --s_noInteraction; }
bool CmdNoInteraction() { return s_noInteraction > 0; }

void CmdMessageBoxDone(Cwindow*, int answer, uintptr_t user) {
    auto* state = reinterpret_cast<TMessageBoxState*>(user);
    state->done = 1;
    state->answer = static_cast<uint8_t>(answer);
}

// With CmdMessageBoxDone as the callback, the caller must set the box's user word to its state
// before an answer can arrive, because the callback writes through it.
CMessageBox* CmdNewMessageBox(const char16_t* text, void (*done)(Cwindow*, int, uintptr_t),
                              bool okCancel) {
    return new CMessageBox(g_desktop, text, nullptr, nullptr, done, okCancel, true);
}

bool CmdRunEventPump(volatile uint8_t* stop) {
    if (!s_host.runEventPump) return false;
    s_host.runEventPump(stop);
    return true;
}

// The hooks are copied, so the caller's struct may be temporary, and a later call replaces them.
void CmdRegisterInteractiveCommands(const TInteractiveHost& host) {
    s_host = host;
    CmdRegisterRoutine(u"GETKEY", CmdGetKey, nullptr);
    CmdRegisterRoutine(u"WAIT", CmdWait, nullptr);
    CmdRegisterRoutine(u"ISKEYDOWN", CmdIsKeyDown, nullptr);
    CmdRegisterRoutine(u"PRINT", CmdPrint, nullptr);
    CmdRegisterRoutine(u"FREEZE", CmdFreeze, nullptr);
    CmdRegisterRoutine(u"MSGBOX", CmdMsgBox, nullptr);
    CmdRegisterRoutine(u"CHOOSE", CmdChoose, nullptr);
    CmdRegisterRoutine(u"INPUT", CmdInput, nullptr);
    CmdRegisterRoutine(u"STARTAPP", CmdStartApp, nullptr);
    CmdRegisterRoutine(u"STARTVIEW", CmdStartView, nullptr);
    CmdRegisterRoutine(u"Ticks", CmdTicks, nullptr);
    CmdRegisterRoutine(u"Time", CmdTime, nullptr);
    CmdRegisterRoutine(u"debug", CmdDebug, nullptr);
}
