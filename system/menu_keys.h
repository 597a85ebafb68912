// Keys whose screens live above the system core (the menus, the character palette): the
// layer that owns a screen registers its opener for the key at start-up, and the global
// key handler runs it. Also the closer of such a screen that must go before a view change
// (the help viewer).
#pragma once

using TMenuKeyOpener = void (*)();

// Registers (or with null removes) the opener of a key code 0-255.
void SysRegisterMenuKey(int code, TMenuKeyOpener open);
// Runs the key's opener; false when none is registered.
bool SysRunMenuKey(int code);

// Registers the routine the view switch runs before it leaves the current view (null: none).
void SysRegisterBeforeViewChange(void (*closer)());
void SysRunBeforeViewChange();
