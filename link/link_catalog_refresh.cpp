// The catalogs' refresh after a transfer: the hooks the catalogs registered, then the
// catalog's box relaid and repainted.

#include "link/link_catalog_refresh.h"

#include <algorithm>

#include "link/link_packet.h"
#include "system/catalog_hooks.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"

namespace {

bool ViewIs(int view) {
    CSystem* sys = SysObject();
    return sys && sys->m_currentView && sys->m_currentView == SysSystemView(view);
}

// The current catalog's box: the full-screen choose box on the desktop (forms, questions
// and pop-up boxes over it are not full screen), topmost first.
CChoose* CatalogBox() {
    if (!g_desktop) return nullptr;
    CChoose* found = nullptr;
    for (Cbitmap* child = g_desktop->FirstChild(); child; child = child->NextSibling()) {
        auto* box = dynamic_cast<CChoose*>(child->AsWindow());
        if (box && (box->Flags() & CChoose::k_fullScreen)) found = box;
    }
    return found;
}

// Counted again, the selection kept on a row that exists, drawn again.
void Relayout(CChoose* box) {
    if (!box) return;
    int selected = box->Selected();
    box->UpdateLayout();
    box->Select(std::min(selected, std::max(box->ItemCount() - 1, 0)), false);
    box->Repaint(true);
}

void RefreshNotes() {
    const TCatalogHooks& hooks = SysCatalogHooks();
    CChoose* box = CatalogBox();
    // The bar is the catalog's own only while its box has the focus: a form or a pop-up
    // over it keeps its bar.
    if (box && DesktopFocusedChoose() == box) {
        if (hooks.refreshNoteCatalog) hooks.refreshNoteCatalog();
        box->UpdateLayout();
    }
    if (hooks.sortNoteCatalog) hooks.sortNoteCatalog();
    Relayout(box);
}

}  // namespace

void LinkRefreshCatalog(int type) {
    const TCatalogHooks& hooks = SysCatalogHooks();
    switch (type) {
    case k_objTypeList:
        if (ViewIs(k_viewListCatalog)) Relayout(CatalogBox());
        break;
    case k_objTypeMatrix:
        if (ViewIs(k_viewMatrixCatalog)) Relayout(CatalogBox());
        break;
    case k_objTypeNote:
        if (ViewIs(k_viewNoteCatalog)) RefreshNotes();
        break;
    case k_objTypeProgram:
        if (!ViewIs(k_viewProgramCatalog)) break;
        if (hooks.sortProgramCatalog) hooks.sortProgramCatalog();
        Relayout(CatalogBox());
        break;
    case k_objTypeApp:
        if (!ViewIs(k_viewAppLibrary)) break;
        // Also after a delete: the library's order must not keep an app that has gone.
        if (hooks.sortAppList) hooks.sortAppList(CatalogBox());
        Relayout(CatalogBox());
        break;
    default:
        break;
    }
}
