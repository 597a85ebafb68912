// The menus that keys open (Views, Vars, Math, the toolbox, the characters, ...): the
// directory that builds a menu registers its opener for the key code at start-up, and the
// global key handler and STARTVIEW call it. Also the closer of a screen that must go before
// a view change (the help viewer).
#pragma once

// Opens the menu; false when nothing opened (the opener gives its own error signal).
using TMenuKeyOpener = bool (*)();

// A later registration replaces an earlier one; null removes it. Codes 0-255.
void SysRegisterMenuKey(int code, TMenuKeyOpener open);
// Runs the opener of that key; false when none is registered or it opened nothing.
bool SysOpenMenuKey(int code);

// Registers the routine the view switch runs before it leaves the current view (null: none).
void SysRegisterBeforeViewChange(void (*closer)());
void SysRunBeforeViewChange();
