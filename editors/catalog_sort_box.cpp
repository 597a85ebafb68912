/*
 * Shows a two-row chooser that switches a catalog between chronological and alphabetical order.
 * The caller's TCatalogSort is copied into a static, which Chosen uses when a row is accepted: it
 * stores the order, reads the catalog's row, closes the box and then refreshes the catalog.
 * Cancelling only closes the box. One box exists at a time, as opening closes the previous one.
 */
#include "editors/catalog_sort_box.h"

#include "toolkit/choose.h"

namespace {

enum : std::uint32_t { k_textAlphabetically = 144, k_textChronologically = 145 };

CChoose* s_box = nullptr;
TCatalogSort s_sort{};

const TChooseItem k_chronological = [] {
    TChooseItem item;
    item.messageId = k_textChronologically;
    return item;
}();
const TChooseItem k_alphabetical = [] {
    TChooseItem item;
    item.messageId = k_textAlphabetically;
    return item;
}();
// The row number doubles as the stored value: row 0 is chronological, row 1 alphabetical.
const TLabelSource* const k_rows[] = {&k_chronological, &k_alphabetical};

uint32_t Chosen(CChoose*, int event, uintptr_t data) {
    if (event == k_chooseAccept) {
        *s_sort.byName = data == 1 ? 1 : 0;
        const int row = s_sort.selected();
        CatalogSortClose();
        s_sort.refresh(row);
        return 1;
    }
    if (event == k_chooseCancel) {
        CatalogSortClose();
        return 1;
    }
    return 0;
}

// The title changes with the catalog, so the source is rebuilt at each opening.
TChooseSource s_source = [] {
    TChooseSource s;
    s.items = k_rows;
    s.count = 2;
    s.notify = Chosen;
    return s;
}();

}  // namespace

void CatalogSortOpen(const TCatalogSort& sort) {
    CatalogSortClose();
    s_sort = sort;
    s_source.messageId = sort.titleId;
    s_box = CChoose::Create(&s_source);
    s_box->Select(*sort.byName ? 1 : 0, false);
}

void CatalogSortClose() {
    // The static is cleared before the delete, so a nested call finds no box to delete again.
    CChoose* box = s_box;
    s_box = nullptr;
    delete box;
}
