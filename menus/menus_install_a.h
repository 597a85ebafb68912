// The start-up step of the command menus, catalogs, Vars and Views menus, App Library and
// Memory Manager: registers their system views, the keys that open them and the catalog
// hooks (the App Library's order, the memory box).
#pragma once

// Call before the system starts up (next to HomeInstall).
void MenusInstallCatalogs();
