// Registers the Math menu (key 17), the character palette (key 67) and the help viewer.

#include "menus/menus_install_b.h"

#include "menus/char_palette.h"
#include "menus/help_viewer.h"
#include "menus/math_menu.h"
#include "system/menu_keys.h"
#include "toolkit/toolkit_links.h"

void MenusInstallMathAndHelp() {
    SysRegisterMenuKey(17, [] { return CatOpenMathMenu() != nullptr; });
    SysRegisterMenuKey(67, [] { return CatOpenCharChooser() != nullptr; });
    ToolkitLinks().openHelp = [](int topic) { help::CHelp::Open(topic); };
    SysRegisterBeforeViewChange(help::CHelp::CloseActive);
}
