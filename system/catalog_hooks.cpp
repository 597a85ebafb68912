// The catalogs' hook table.

#include "system/catalog_hooks.h"

TCatalogHooks& SysCatalogHooks() {
    static TCatalogHooks hooks;
    return hooks;
}
