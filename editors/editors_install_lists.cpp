// Registers the list and matrix catalogs and editors with the system core.

#include "editors/editors_install_lists.h"

#include "editors/edit_commands.h"
#include "editors/list_catalog.h"
#include "editors/matrix_catalog.h"
#include "system/sys_views.h"

void EditorsInstallLists() {
    SysRegisterSystemView(k_viewMatrixCatalog, MatrixCatalogViewRecord());
    SysRegisterSystemView(k_viewMatrixEditor, MatrixEditorViewRecord());
    SysRegisterSystemView(k_viewListCatalog, ListCatalogViewRecord());
    SysRegisterSystemView(k_viewListEditor, ListEditorViewRecord());
    EditRegisterCommands();
}
