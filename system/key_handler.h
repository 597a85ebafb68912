// The event queue's key pre-handler (the shift and alpha layers, the terminal key, shifted
// ON) and the global key handler for keys no window takes (system views, menus, the text
// of character keys), with the error signal and the short wait for a key.
#pragma once

#include <cstdint>

struct TQueuedEvent;
class Cbitmap;

// The pre-handler: true consumes the event; may change its key code.
bool SysPreprocessKey(TQueuedEvent& event);
// The fallback: true when the event became a text event to deliver again.
bool SysOnKey(TQueuedEvent& event);

// The system view that a view key asked for last (system view numbers; -1 none), opened
// when its directory has registered it.
int SysRequestedSystemView();
// The app view (0-5) a view key asked for last, -1 none.
int SysRequestedAppView();

// The error signal: the error sign flashed in the middle of the desktop.
void SysBeep();
// Shows a bitmap centred on the desktop for up to 500 ms (a key ends it early and is used
// up), then restores what was under it.
void SysFlashBitmap(Cbitmap* bitmap);
// Polls for a key up to ms / 25 times, 25 ms apart: its code, or -1.
int SysWaitKeyTimeout(int milliseconds);
// The poll that SysWaitKeyTimeout uses (the event pump installs its own; default: the
// platform key queue).
void SysSetKeyPoll(int (*poll)());
// The copy notice (two pages) flashed the same way.
void SysFlashCopyNotice();
