// The start-up step of the command menus, catalogs, Vars and Views menus, App Library and
// Memory Manager: registers their system views and the keys that open them.
#pragma once

// Call before the system starts up (next to HomeInstall).
void MenusInstallCatalogs();
