// The soft-key bars a view pushes over its own: the depth of the bar stack when the view
// opened, and the pops back to it when the view is left.
#pragma once

#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

inline int EditMenuDepth() {
    Cmenu* menu = ToolkitLinks().menu;
    return menu ? menu->StackCount() : 0;
}

inline void EditPopMenusTo(int depth) {
    Cmenu* menu = ToolkitLinks().menu;
    if (!menu) return;
    while (menu->StackCount() > depth) menu->PopMenu(true);
}
