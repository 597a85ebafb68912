// The tab keys of the tabbed menus (toolbox, Vars): soft keys 0-3 of the open box's bar,
// labelled by whether the focused box shows their tab, pressed into the menu's own routine.
#pragma once

#include <cstdint>

#include "toolkit/menu.h"

class CChoose;

// Window flags of the menu boxes (above the toolkit's): the tab a box shows and the Vars
// menu's value mode.
enum : std::uint32_t {
    k_catTab0 = 0x10000,
    k_catTab1 = 0x20000,
    k_catTab2 = 0x40000,
    k_catTab3 = 0x80000,
    k_catValueMode = 0x100000,
};

struct TCatTabKey : TSoftKey {
    std::uint32_t m_labelId = 0;
    std::uint32_t m_activeLabelId = 0;
    std::uint32_t m_flag = 0;     // the box flag that makes the key's label the active one
    bool (*m_shown)() = nullptr;  // false: no label; null: always labelled
    void (*m_press)(CChoose* focusedBox) = nullptr;
};

// A tab key with its labels, flag, condition and routine.
TCatTabKey CatTabKey(std::uint32_t labelId, std::uint32_t activeLabelId, std::uint32_t flag,
                     bool (*shown)(), void (*press)(CChoose*));
// Puts the four keys into soft keys 0-3 of the current bar.
void CatInstallTabKeys(const TCatTabKey keys[4]);
