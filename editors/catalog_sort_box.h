// The order chooser of the program and note catalogs: a two-row box (Chronologically,
// Alphabetically) over the catalog, which sets the catalog's sort byte in the settings.
#pragma once

#include <cstdint>

struct TCatalogSort {
    std::uint32_t titleId;
    std::uint8_t* byName;      // the settings byte: 1 alphabetical, 0 chronological
    int (*selected)();         // the catalog's selected row, read before the box closes
    void (*refresh)(int row);  // shows the catalog in its new order, keeping that row
};

// Opens the box (closing one that is open) on the current order.
void CatalogSortOpen(const TCatalogSort& sort);
// Closes the box when one is open.
void CatalogSortClose();
