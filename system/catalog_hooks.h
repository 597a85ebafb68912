// What the catalogs above the system register for the layers below them: the refreshes the
// link runs after an object arrived or went while its catalog is current, and the memory box
// of the full-screen catalogs' title bars. Each directory fills its entries at its install
// step; an entry left null does nothing.
#pragma once

#include "toolkit/font.h"

class CChoose;

struct TCatalogHooks {
    // The note catalog's bar by whether notes exist (CatRefreshNoteCatalog).
    void (*refreshNoteCatalog)() = nullptr;
    // The note catalog's order sorted again after the note list changed under it.
    void (*sortNoteCatalog)() = nullptr;
    // The program catalog's order rebuilt after the program list changed under it; the
    // selected row stays where it was.
    void (*sortProgramCatalog)() = nullptr;
    // The App Library's display order rebuilt (CatSortAppList) and the rows its box keeps
    // forgotten, so that no row names an app that has gone.
    void (*sortAppList)(CChoose* libraryBox) = nullptr;
    // The caption-icon routine of the full-screen catalogs' title bars (the memory box).
    TCaptionIconFn memoryBoxIcon = nullptr;
};

TCatalogHooks& SysCatalogHooks();
