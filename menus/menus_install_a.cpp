// Registers the App Library and Memory Manager views and the Views, Vars and toolbox keys.

#include "menus/menus_install_a.h"

#include "menus/app_library.h"
#include "menus/catalog_hooks_install.h"
#include "menus/mem_manager.h"
#include "menus/toolbox.h"
#include "menus/vars_menu.h"
#include "menus/views_menu.h"
#include "system/menu_keys.h"
#include "system/sys_views.h"

namespace {

enum : int { k_keyViews = 13, k_keyVars = 16, k_keyToolbox = 68 };

}  // namespace

void MenusInstallCatalogs() {
    SysRegisterSystemView(k_viewAppLibrary, CatAppLibraryView());
    SysRegisterSystemView(k_viewMemoryManager, CatMemoryManagerView());
    SysRegisterMenuKey(k_keyViews, CatOpenViewsMenu);
    SysRegisterMenuKey(k_keyVars, CatOpenVarsMenu);
    SysRegisterMenuKey(k_keyToolbox, CatOpenToolbox);
    MenusRegisterCatalogHooks();
}
