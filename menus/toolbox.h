// The program toolbox (key 68): the tabs PRGM (program commands by category), APP (the
// apps' functions), USER (functions exported by programs) and CATLG (the command catalog).
#pragma once

class CChoose;

// Reopens the tab used last; nothing while the focused window takes no typed text. False
// when nothing opened.
bool CatOpenToolbox();

// Byte offsets of the toolbox's state in the settings' menu bytes (absolute 426-431).
enum : int {
    k_toolboxStateFlags = 10,  // low nibble the PRGM category; bits below
    k_toolboxStateApp = 11,
    k_toolboxStateUser = 12,
    k_toolboxStateCatalog = 13,  // 16-bit, low byte first
};
enum : unsigned {
    k_toolboxAppLast = 0x10,
    k_toolboxUserLast = 0x20,
    k_toolboxCatalogLast = 0x40,
};
