// Start-up of everything the menus' directory registers.
#pragma once

#include "menus/menus_install_a.h"
#include "menus/menus_install_b.h"

// Joins the Math menu's MATH and CATLG tabs to the command menus and gives their syntax
// line the help texts.
void MenusJoinMathTabs();

// Call before the system starts up (next to HomeInstall).
inline void MenusInstall() {
    MenusInstallCatalogs();
    MenusInstallMathAndHelp();
    MenusJoinMathTabs();
}
