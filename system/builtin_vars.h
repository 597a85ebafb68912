// The built-in variables' routines over the system object's slots and the settings,
// registered with the language's variable rows by SysInstall.
#pragma once

// Registers the routines (done by SysInstall; tests of the language alone run without).
void SysRegisterBuiltinVariables();
// Unregisters them (the rows answer "Undefined native call" again).
void SysUnregisterBuiltinVariables();

// Language numbers 1-7 and their positions in the alphabetical order of the languages' own
// names, which the `Language` variable reads and stores (1-7; 8 for an unknown number).
int SysLanguageToPosition(int language);
int SysPositionToLanguage(int position);  // 0 for a position outside 1-7
