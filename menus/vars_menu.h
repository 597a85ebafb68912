// The Vars menu (key 16): the home variables (HOME tab), the apps' variables (APP tab) and
// the variables exported by programs (USER tab); it inserts a name, or with VALUE on its
// value, into the focused window.
#pragma once

#include <string>

class CChoose;

// Reopens the tab used last; nothing while the focused window takes no typed text. False
// when nothing opened.
bool CatOpenVarsMenu();

// The info line of a home variable: its value, "Size:" and its dimensions, or a mode's
// setting (at most 39 characters). Empty for rows that are no home variable.
std::u16string CatVariablePreview(int category, int row);

// Byte offsets of the Vars menu's state in the settings' menu bytes (absolute 422-424).
enum : int {
    k_varsStateFlags = 6,  // low nibble the HOME category; bits below
    k_varsStateApp = 7,
    k_varsStateUser = 8,
};
enum : unsigned {
    k_varsAppLast = 0x10,
    k_varsUserLast = 0x20,
};
