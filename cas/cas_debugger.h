// The calculator's side of the CAS program debugger: the terminal it writes the program's
// state into and the debugger keys it waits for. giac-free; giac_debugger.cpp drives it.
#pragma once

#include <string>

// Empties the terminal as PRINT without arguments does, then shows it.
void CasDebugResetTerminal();
// Appends UTF-8 text to the terminal and repaints it.
void CasDebugPrint(const std::string& utf8);
// Scrolls the terminal by up to `lines` lines (negative: up), stopping at the top or at the
// end, and repaints it.
void CasDebugScroll(int lines);
// Waits for a debugger key by polling the key-down state over codes 0-50, lowest first,
// until the key found is released; the host's sleep (without the global mutex) runs between
// polls so that the window thread can update the keys. -1 when the ON key interrupted.
int CasDebugWaitKey();
// Takes the key's events still waiting in the queue away, so that the program and the home
// screen never see the debugger's key.
void CasDebugCancelKey(int code);

// Whether giac calls the bridge's debugger (the start-up self-test); without it giac's
// debug and halt commands are refused.
bool CasDebuggerInterposed();
