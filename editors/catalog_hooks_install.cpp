// The note and program catalogs' entries of the catalog hooks.

#include "editors/catalog_hooks_install.h"

#include <algorithm>

#include "editors/note_catalog.h"
#include "editors/program_catalog.h"
#include "system/catalog_hooks.h"
#include "system/sys_program_list.h"
#include "toolkit/choose.h"

namespace {

// The order rebuilt with the selection on the row it stood on (row 0 is the app's program).
void SortProgramCatalog() {
    CChoose* box = ProgramCatalogBox();
    if (!box) return;
    int row = box->Selected();
    ProgramCatalogRefresh(-1);
    box->Select(std::min(row, SysProgramCount()), false);
}

}  // namespace

void EditorsRegisterCatalogHooks() {
    TCatalogHooks& hooks = SysCatalogHooks();
    hooks.refreshNoteCatalog = CatRefreshNoteCatalog;
    hooks.sortNoteCatalog = NoteCatalogSort;
    hooks.sortProgramCatalog = SortProgramCatalog;
}
