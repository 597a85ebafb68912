// The application's key filter: key presses and releases aimed at the main window or any
// of its controls go to the main window's PC-key handling first.
#pragma once

class CVornel_cDlg;

// Installs the filter on the application (once; a later call retargets it).
void HostInstallKeyFilter(CVornel_cDlg* window);
