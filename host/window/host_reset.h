// The ways out that start the program again: the restart (same process, so the same
// instance and data folder) and Reset, which empties the data folder first.
#pragma once

#include <functional>
#include <string>

// Whether the folder is the calculator's own: its last name is QVTavrin or QVTavrin_N. Reset
// empties no other folder.
bool HostIsCalculatorDataFolder(const std::string& path);
// Removes the folder's regular files (not its subfolders). False when refused (not the
// calculator's folder) or a file could not be removed.
bool HostClearDataFolder(const std::string& path);
// The calculator language (1-7) of a shell language identifier, 0 for none.
int HostCalcLanguageOfShellLanguage(int languageId);

// Replaces this process with a new run of the program (execv of its own file, without
// arguments); the window saves its settings first. Does not return, unless a test replaced
// the last step.
void HostRestart();
// The last step of HostRestart and the settings saver (the main window's); tests replace them.
void HostSetRestartExec(std::function<void()> exec);
void HostSetRestartSettingsSaver(std::function<void()> save);

// Reset: reads the calculator language and name (from the calculator when it is idle, within
// a bounded wait), empties the data folder, writes the "language" file and restarts. False
// (and nothing deleted) when the data folder is not the calculator's.
bool HostResetCalculator(int shellLanguageId);
