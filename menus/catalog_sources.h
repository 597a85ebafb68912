// What the menus and catalogs list that is not the command table: a choose-box source of one
// to three columns whose rows a routine builds when a column is shown, and the app and
// program rows of the APP and USER tabs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/choose.h"

class TProgram;
struct TAppInstance;

struct TCatRow {
    std::u16string m_text;
    int m_helpId = k_helpInherit;
    std::int32_t m_value = 0;  // the builder's own number (an app row, an export index, ...)
};

// A column's rows: (parent, grandparent, out). The left column gets (0, 0), the middle
// (left, 0), the right (middle, left) in three columns or (left, 0) in two.
using TCatRowsFn = void (*)(int parent, int grandparent, std::vector<TCatRow>& out);

// The source of a box of `levels` columns, kept by its menu while the box is open; the
// box's source is the record itself. The rows are built again when a column shows other
// parents or the menu is reopened.
struct TCatDynamicMenu : TChooseSource {
    int m_levels = 1;
    TCatRowsFn m_rows[3] = {};
    // Choosing a row of the right column: (box, index, parent, grandparent).
    void (*m_accept)(CChoose* box, int index, int parent, int grandparent) = nullptr;
    // Any other event (cancel, keys with k_keysFirst); 0 lets the default happen.
    std::uint32_t (*m_event)(CChoose* box, int event, std::uintptr_t data) = nullptr;

    // Call before a box opens on the record: sets the callbacks, forgets the cached rows.
    void Prepare();
    // The row at (level, index) under the given parents; null when there is none.
    const TCatRow* Row(int level, int index, int parent, int grandparent);
    int Count(int level, int parent, int grandparent);

    struct Cache {
        bool valid = false;
        int parent = 0, grandparent = 0;
        std::vector<TCatRow> rows;
    };
    Cache m_cache[3];
    TChooseSource m_sourceScratch[2];
    TChooseItem m_itemScratch;
};

// The width of a text in a font (1 small, 2 large, 0 the settings').
int CatTextWidth(const char16_t* text, int font);

// The record of a box opened on a TCatDynamicMenu; null for any other box.
TCatDynamicMenu* CatDynamicMenuOf(CChoose* box);

// "App_Name." for an app that is not the current one (spaces as '_'), "" for the current.
std::u16string CatAppPrefix(TAppInstance* app);
// The app at a row of the app list; null outside it.
TAppInstance* CatAppAt(int row);
// The exported function (or variable) names of a program, in table order.
std::vector<std::u16string> CatProgramExports(TProgram* program, bool variables);
// The rows of the program array whose programs export at least one function (or
// variable); the oldest first when `oldestFirst` (from the end of the array).
std::vector<int> CatExportingPrograms(bool variables, bool oldestFirst);
