// Menus built on the command table: the grouped menu (categories of commands chosen by their
// kind word) and the command catalog (every listable command, sorted), both choose boxes that
// insert the chosen name into the focused window as typed text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/choose.h"

// One category of a grouped menu (read-only tables).
struct TCatCategory {
    std::uint32_t m_nameId;
    int m_helpId;
    std::uint32_t m_code;  // matched with the low or second byte of a row's kind word
    bool m_sorted;         // in catalog order, else in table order
};

// The caller's accept handler, run before the default insertion: (box, category index or -1
// in the catalog, command-table row) -> true when it handled the choice.
using TCatAcceptFn = bool (*)(CChoose* box, int category, int row);

// The grouped menu (two columns: categories, their commands) on the desktop, with the syntax
// line under the list unless `rowInfo` replaces it. The caller selects and flags the box.
CChoose* CatOpenGroupedMenu(std::uint32_t titleId, int helpId, const TCatCategory* categories,
                            int count, TCatAcceptFn accept, TChooseFooterFn rowInfo = nullptr);
// The command catalog (one column, alpha lock on).
CChoose* CatOpenCommandCatalog(std::uint32_t titleId, int helpId, TCatAcceptFn accept);

// The command-table row of the box's entry `index` (of category `category` in a grouped
// menu); -1 when the box is no command menu or the entry does not exist.
int CatMenuRow(CChoose* box, int category, int index);
// The index of `row` in a catalog box, -1 when it is not listed.
int CatCatalogIndexOfRow(CChoose* box, int row);
// Whether the box is a grouped menu or catalog built here.
bool CatIsCommandMenu(CChoose* box);

// The catalog's rows (both ranges, without the rows flagged as not listed) in catalog order.
std::vector<int> CatCatalogRows();
// Catalog order: case ignored; a name longer than one character whose first character is
// above 127 compares from its second; a prefix sorts first. True when a sorts before b.
bool CatNameLess(const char16_t* a, const char16_t* b);
// What choosing row `row` inserts: " op " for the operators at the head of the table,
// "NAME(" for commands that take arguments, the bare name otherwise.
std::u16string CatInsertionText(int row);

// Deletes the box (the focus goes back to the window below it), then gives the text to the
// focused window as typed text.
void CatInsertAndClose(CChoose* box, const std::u16string& text);
// Whether the focused window takes typed text (the menus open only then).
bool CatFocusTakesText();

// The help texts the syntax line reads (the help viewer registers its own); null: none.
using THelpTextFn = const char16_t* (*)(int helpId);
void CatSetHelpTextRoutine(THelpTextFn routine);
// The syntax of a help text: what follows "Syntax:" (in the current language, else in
// English), else what follows the first ':', up to a control character, at most 49
// characters; empty when neither marker is in its first 200 characters.
std::u16string CatSyntaxOfHelp(const char16_t* help);
// The syntax line of a help topic through the registered routine.
std::u16string CatSyntaxLine(int helpId);
