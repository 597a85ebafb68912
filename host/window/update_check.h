// The window's two calls into the update checker: the automatic check at start-up and the
// "Check for Update" menu command.
#pragma once

inline constexpr unsigned k_hostUpdateProduct = 0x51;
inline constexpr unsigned k_hostUpdateInterval = 14;  // days between automatic checks

// Sets the interval and asks for an automatic check (a background search when one is due).
void HostStartUpdateChecks(int shellLanguage);
// automatic: flags 9 (background when due); from the menu: flags 12 (the dialog at once,
// with its automatic-check box). Either may save the calculator's state after a download.
void HostCheckForUpdate(bool automatic, int shellLanguage);
// Stops an installer download under way and waits (up to 2 s) until its partial file is gone:
// the program's exit.
void HostStopUpdateDownloads();
