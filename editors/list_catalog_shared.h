// What the list and matrix catalogs and their editors' views share: the rows (size in KB,
// the row's frame), the catalog box with its kept selection and saved state, the editors'
// saved line text, view records, soft keys and the modal run of EDITLIST and EDITMAT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/menu.h"

// "0KB" for nothing, else the KB with one digit after the point (two below 1 KB). A
// negative size counts as nothing.
void EditCatalogSizeText(std::int64_t bytes, char16_t (&out)[16]);
// One catalog row: the name at x + 2, the detail at x + 25, the size right-aligned in a
// 50-pixel field ending at the row's right edge; the selected row white on black.
void EditPaintCatalogRow(Cbitmap* target, int x, int y, int width, int height, bool selected,
                         const char16_t* name, const char16_t* detail, std::int64_t bytes);

// ---- What the two catalogs and their editors' views share ----

TSoftKey EditSoftKey(std::uint32_t textId, bool (*action)(const TSoftKey*, int));
TViewRecord EditSystemView(int number, void (*enter)(const TViewRecord*),
                           void (*leave)(const TViewRecord*),
                           void (*save)(const TViewRecord*, std::vector<std::uint8_t>&),
                           bool (*restore)(const TViewRecord*, std::size_t, const std::uint8_t*));
// The modal editor of EDITLIST and EDITMAT: the bar is pushed and the command line saved,
// `create` makes the editor on variable n with the stop flag, the event pump runs until the
// editor closes, then the bar and the line come back. False (nothing left open) when no
// host pump is registered.
bool EditRunModal(Cwindow* (*create)(int n, volatile std::uint8_t* stop), int n);
// The catalog's selected row in its nibble of the settings' catalog byte (high: lists).
int EditCatalogPosition(bool lists);
void EditSetCatalogPosition(bool lists, int row);

// ---- The catalog box ----

// One of the two catalogs: its title (which also tells its box apart from other choose
// boxes), its ten row names, its nibble of the settings' catalog byte, its row painter and
// notify routine. It holds its own items; built once, never copied.
class TCatalogKind {
public:
    TCatalogKind(std::uint32_t titleId, const char16_t* const names[10], bool lists,
                 TRowPaintFn paint, TChooseNotifyFn notify);
    TCatalogKind(const TCatalogKind&) = delete;
    TCatalogKind& operator=(const TCatalogKind&) = delete;

    // The catalog's box when it has the focus, else null.
    CChoose* Focused() const;
    // The full-screen box on the desktop, on the kept selection; the caller shows its bar.
    CChoose* Open() const;
    // The view's leave routine: the selection kept, the box deleted.
    void Leave() const;
    void Save(const TViewRecord* view, std::vector<std::uint8_t>& out) const;
    // The saved selection; false (nothing changed) for a damaged chunk or an item outside.
    bool Restore(std::size_t count, const std::uint8_t* data) const;

private:
    bool m_lists;
    TChooseItem m_items[10];
    const TLabelSource* m_itemList[10];
    TChooseSource m_source;
};

// What a catalog's keys do: ENTER (and EDIT) open the row's editor, CANCEL goes Home,
// DELETE and shifted DELETE ask their yes/no question first.
struct TCatalogActions {
    void (*open)(int row);
    std::uint32_t deleteOneId;
    void (*deleteOne)(Cwindow* box, int answer, uintptr_t);
    std::uint32_t deleteAllId;
    void (*deleteAll)(Cwindow* box, int answer, uintptr_t);
};
// The catalogs' notify routine over their actions.
std::uint32_t EditCatalogNotify(const TCatalogActions& actions, int event, uintptr_t data);

// ---- The editors' views ----

// The command line's text in an editor's record: the units and a zero after `fixed` bytes.
void EditPutStateText(std::vector<std::uint8_t>& out, std::size_t fixed, const char16_t* text);
// The text back from a record (up to its zero or the record's end).
std::u16string EditStateText(const std::uint8_t* data, std::size_t count, std::size_t fixed);

// The helpers of the templates: the focused window closed, the bare view identity, and
// the open line's text and cursor when `editor` owns the in-place edit (else null, 0).
void EditCloseFocusedWindow();
void EditSaveIdentity(const TViewRecord* view, std::vector<std::uint8_t>& out);
void EditLineState(const Cwindow* editor, const char16_t*& text, int& cursor);

// The editor view's routines over an editor class with SaveState, Restore and a finder of
// the focused editor (also found under its in-place edit).
template <class TEditor>
void EditLeaveEditorView(TEditor* editor) {
    if (editor) {
        editor->DestroyAndDelete();  // an in-place edit still open goes with it
    } else {
        EditCloseFocusedWindow();
    }
}
template <class TEditor>
void EditSaveEditorView(TEditor* editor, const TViewRecord* view, std::vector<std::uint8_t>& out) {
    if (!editor) {
        EditSaveIdentity(view, out);
        return;
    }
    const char16_t* text = nullptr;
    int cursor = 0;
    EditLineState(editor, text, cursor);
    editor->SaveState(out, text, cursor);
}
