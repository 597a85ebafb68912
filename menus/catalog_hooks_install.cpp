// The App Library's and the memory box's entries of the catalog hooks.

#include "menus/catalog_hooks_install.h"

#include "menus/app_library.h"
#include "menus/catalog_sources.h"
#include "menus/size_text.h"
#include "system/catalog_hooks.h"

namespace {

// The box keeps the rows it built from the old order: they go with it.
void SortAppLibrary(CChoose* box) {
    CatSortAppList();
    if (TCatDynamicMenu* menu = CatDynamicMenuOf(box)) menu->Prepare();
}

}  // namespace

void MenusRegisterCatalogHooks() {
    TCatalogHooks& hooks = SysCatalogHooks();
    hooks.sortAppList = SortAppLibrary;
    hooks.memoryBoxIcon = CatMemoryBoxIcon;
}
