// STARTVIEW: system views by negative numbers, the current app's views by the others.

#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "system/cmd_interactive.h"
#include "system/cmd_interactive_routines.h"
#include "system/menu_keys.h"
#include "system/sys_views.h"
#include "toolkit/desktop.h"

namespace {

// -1 ... -8: Home, Home Modes, Memory Manager, App Library, Matrix catalog, Lists catalog,
// Program Catalog, Note Catalog.
constexpr int k_systemViewOfNegative[8] = {
    k_viewHome,          k_viewHomeModes,   k_viewMemoryManager,  k_viewAppLibrary,
    k_viewMatrixCatalog, k_viewListCatalog, k_viewProgramCatalog, k_viewNoteCatalog,
};
constexpr int k_noteViewNumber = 6;
constexpr int k_viewsMenuNumber = 7;
constexpr int k_viewsKey = 13;

// Opens the view; false when there is none of that number.
bool OpenView(int64_t n) {
    if (n < 0) {
        const TViewRecord* view = SysSystemView(k_systemViewOfNegative[-n - 1]);
        if (!view) return false;
        SysSetView(view);
        return true;
    }
    if (n == k_noteViewNumber) {
        const TViewRecord* note = SysSystemView(k_viewAppNote);
        if (!note) return false;
        SysSetView(note);
        return true;
    }
    // The Views menu is the menus' (the opener of the Views key).
    if (n == k_viewsMenuNumber) return SysOpenMenuKey(k_viewsKey);
    return SysOpenAppView(static_cast<int>(n > k_viewsMenuNumber ? n - 2 : n), nullptr);
}

}  // namespace

TQVObj* CmdStartView(const TCmdRecord*, TQVObj** args, int count) {
    if (CmdNoInteraction()) return ObjErrorObject(k_errNoInput);
    int64_t n = 0, redraw = 1;
    if (!ObjGetInt64(args[0], &n, false)) return ObjErrorObject(k_errBadArgumentType);
    if (count >= 2 && !ObjGetInt64(args[1], &redraw, false))
        return ObjErrorObject(k_errBadArgumentType);
    if (n < -8) return ObjErrorObject(k_errInvalidInput);
    if (!OpenView(n)) return ObjStaticZero();
    if (n == k_noteViewNumber || n == k_viewsMenuNumber) return ObjStaticOne();
    if (redraw != 0 && g_desktop) {
        g_desktop->SetFlags(g_desktop->Flags() & ~CDesktop::k_directDrawing);
        g_desktop->Repaint(true);
    }
    return ObjStaticOne();
}
