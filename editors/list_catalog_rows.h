// What the list and matrix catalogs' rows share: the size column in KB and the row painter's
// frame (name, detail text, size, selected row inverted).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Cbitmap;
class Cwindow;
struct TSoftKey;

// "0KB" for nothing, else the KB with one digit after the point (two below 1 KB). A
// negative size counts as nothing.
void EditCatalogSizeText(std::int64_t bytes, char16_t (&out)[16]);
// One catalog row: the name at x + 2, the detail at x + 25, the size right-aligned in a
// 50-pixel field ending at the row's right edge; the selected row white on black.
void EditPaintCatalogRow(Cbitmap* target, int x, int y, int width, int height, bool selected,
                         const char16_t* name, const char16_t* detail, std::int64_t bytes);

// ---- What the two catalogs and their editors' views share ----

#include "system/sys_views.h"
#include "toolkit/menu.h"

TSoftKey EditSoftKey(std::uint32_t textId, bool (*action)(const TSoftKey*, int));
TViewRecord EditSystemView(int number, void (*enter)(const TViewRecord*),
                           void (*leave)(const TViewRecord*),
                           void (*save)(const TViewRecord*, std::vector<std::uint8_t>&),
                           void (*restore)(const TViewRecord*, std::size_t, const std::uint8_t*));
// The modal editor of EDITLIST and EDITMAT: the bar is pushed and the command line saved,
// `create` makes the editor on variable n with the stop flag, the event pump runs until the
// editor closes, then the bar and the line come back. False (nothing left open) when no
// host pump is registered.
bool EditRunModal(Cwindow* (*create)(int n, volatile std::uint8_t* stop), int n);
// The catalog's selected row in its nibble of the settings' catalog byte (high: lists).
int EditCatalogPosition(bool lists);
void EditSetCatalogPosition(bool lists, int row);
