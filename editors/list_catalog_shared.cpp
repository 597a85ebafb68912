// What the list and matrix catalogs and their editors' views share.

#include "editors/list_catalog_shared.h"

#include <algorithm>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "editors/list_line_edit.h"
#include "home/eqw_window.h"
#include "system/catalog_hooks.h"
#include "system/cmd_interactive.h"
#include "system/sys_settings.h"
#include "system/view_state_chunks.h"
#include "toolkit/bitmap.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

// Serves two ten-row catalogs and the views of their editors. A TCatalogKind opens a choose box
// over its own item table, finds that box again by the address of its source, and on leaving
// writes the selected row into one nibble of a settings byte, from which the next Open reads it.
// EditCatalogNotify turns box events into the caller's open and delete routines. EditRunModal runs
// an editor inside a command and then puts the menu and command line back. The text helpers append
// an unfinished edit line to a saved view record and read it out again.
void EditCatalogSizeText(std::int64_t bytes, char16_t (&out)[16]) {
    out[0] = 0;
    int at = 0;
    if (bytes <= 0) {
        out[at++] = u'0';
    } else {
        TDecimal size, kilo, kb;
        // The count is capped at 0x7FFFFFFF because DecFromInt32 takes 32 bits. 1536 bytes gives
        // 1536 / 1024 = 1.5.
        DecFromInt32(std::int32_t(std::min<std::int64_t>(bytes, 0x7FFFFFFF)), size);
        DecFromInt32(1024, kilo);
        DecDiv(size, kilo, kb);
        TDecimal one;
        DecFromInt32(1, one);
        const bool small = DecLess(kb, one);
        char16_t digits[16];
        if (DecFormatW(kb, digits, DecFormatChars(u'.', 0, u'E'), small ? 0x20F0C : 0x10F0C,
                       small ? 0x101 : 0x1)) {
            // At most 12 units are copied, so K, B and the final zero end at index 14 of the 16 at
            // the latest.
            for (const char16_t* p = digits; *p && at < 12; ++p) out[at++] = *p;
        }
    }
    out[at++] = u'K';
    out[at++] = u'B';
    out[at] = 0;
}

// The fill comes first, as the three texts are drawn over it. The detail field ends at x + 175 and
// the size field starts at x + width - 50, so in a row narrower than 225 pixels the two overlap.
void EditPaintCatalogRow(Cbitmap* target, int x, int y, int width, int height, bool selected,
                         const char16_t* name, const char16_t* detail, std::int64_t bytes) {
    const int back = selected ? 7 : 0, level = selected ? 0 : 3;
    target->DrawRect(x, y, width, height, back, back);
    auto format = [&](int w, std::uint32_t extra) {
        return FmtFont(0) | std::uint32_t(std::clamp(w, 0, 0x1FE)) | FmtTextLevel(level) | extra;
    };
    target->DrawText(TDrawText{name, x + 2, y, format(22, FmtMost(127)), nullptr});
    target->DrawText(TDrawText{detail, x + 25, y, format(150, FmtMost(127)), nullptr});
    char16_t size[16];
    EditCatalogSizeText(bytes, size);
    target->DrawText(
        TDrawText{size, x + width - 50, y, format(50, k_fmtRight | FmtMost(8)), nullptr});
}

TSoftKey EditSoftKey(std::uint32_t textId, bool (*action)(const TSoftKey*, int)) {
    TSoftKey key;
    key.labelId = textId;
    key.action = action;
    return key;
}

TViewRecord EditSystemView(int number, void (*enter)(const TViewRecord*),
                           void (*leave)(const TViewRecord*),
                           void (*save)(const TViewRecord*, std::vector<std::uint8_t>&),
                           bool (*restore)(const TViewRecord*, std::size_t, const std::uint8_t*)) {
    TViewRecord view;
    view.m_enter = enter;
    view.m_leave = leave;
    view.m_saveState = save;
    view.m_restoreState = restore;
    // System views carry application index -1. The list editor's saved record starts with the same
    // pair, -1 and 8.
    view.m_appIndex = -1;
    view.m_viewNumber = number;
    return view;
}

bool EditRunModal(Cwindow* (*create)(int n, volatile std::uint8_t* stop), int n) {
    if (!g_desktop) return false;
    Cmenu* menu = ToolkitLinks().menu;
    CCommandLine* line = ToolkitLinks().commandLine;
    // The bar is pushed before create runs, because an editor such as CListEdit sets its soft keys
    // in its constructor. In the other order the editor's own bar would be the one brought back.
    if (menu) menu->PushCurrent();
    if (line) line->SaveState();
    // The flag lives in this stack frame and the editor is given its address, so the editor must
    // be gone before the return. It closes itself when the pump ran and is destroyed here when it
    // did not.
    volatile std::uint8_t stop = 0;
    Cwindow* editor = create(n, &stop);
    const bool ran = CmdRunEventPump(&stop);
    if (!ran) editor->DestroyAndDelete();
    if (menu) menu->PopMenu(true);
    if (line) line->RestoreState();
    return ran;
}

// A byte of 0x35 gives row 3 for lists and row 5 for the other catalog. A nibble from 10 to 15 is
// read as 9, the last row.
int EditCatalogPosition(bool lists) {
    const std::uint8_t positions = SysSettings().m_catalogPositions;
    return std::min(9, (lists ? positions >> 4 : positions) & 0x0F);
}

// The other catalog's nibble is kept: 0x35 with row 7 for lists becomes 0x75. Rows outside 0 to 9
// are clamped first.
void EditSetCatalogPosition(bool lists, int row) {
    std::uint8_t& positions = SysSettings().m_catalogPositions;
    const std::uint8_t nibble = std::uint8_t(std::clamp(row, 0, 9));
    positions = lists ? std::uint8_t((positions & 0x0F) | nibble << 4)
                      : std::uint8_t((positions & 0xF0) | nibble);
}

// ---- The catalog box ----

TCatalogKind::TCatalogKind(std::uint32_t titleId, const char16_t* const names[10], bool lists,
                           TRowPaintFn paint, TChooseNotifyFn notify)
    : m_lists(lists) {
    // m_itemList and m_source point into this object, which is why copying is forbidden: a copy
    // would still refer to the first object's items. Names are cut to k_labelUnits - 1 units.
    for (int i = 0; i < 10; ++i) {
        for (int k = 0; names[i][k] && k < k_labelUnits - 1; ++k) m_items[i].text[k] = names[i][k];
        m_itemList[i] = &m_items[i];
    }
    m_source.messageId = titleId;
    m_source.items = m_itemList;
    m_source.count = 10;
    m_source.itemPaint = paint;
    m_source.notify = notify;
}

CChoose* TCatalogKind::Focused() const {
    // The address of m_source is compared, not the title, so another box with the same title does
    // not match.
    CChoose* box = DesktopFocusedChoose();
    return box && box->Source() == &m_source ? box : nullptr;
}

// The box works on m_source, so this object must outlive it. Null comes back when there is no
// desktop.
CChoose* TCatalogKind::Open() const {
    if (!g_desktop) return nullptr;
    auto* box = new CChoose(g_desktop, &m_source, false, false, true, nullptr,
                            SysCatalogHooks().memoryBoxIcon, nullptr, false);
    box->Select(EditCatalogPosition(m_lists), false);
    box->SetFlags(box->Flags() | CChoose::k_keysFirst);  // DELETE and shifted DELETE first
    return box;
}

// When the box lacks the focus, nothing is stored or deleted. The selection has to be read before
// the box is destroyed.
void TCatalogKind::Leave() const {
    CChoose* box = Focused();
    if (!box) return;
    EditSetCatalogPosition(m_lists, box->Selected());
    box->DestroyAndDelete();
}

void TCatalogKind::Save(const TViewRecord* view, std::vector<std::uint8_t>& out) const {
    CChoose* box = Focused();
    SysSaveChooserState({view->m_appIndex, view->m_viewNumber}, box ? box->Selected() : 0, out);
}

bool TCatalogKind::Restore(std::size_t count, const std::uint8_t* data) const {
    // A chunk holding just the view identity carries no selection, which is not an error.
    if (count == k_viewIdentityBytes) return true;
    std::int32_t selected = 0;
    if (!SysRestoreChooserState(count, data, selected)) return false;
    CChoose* box = Focused();
    return !box || box->Select(selected, true);  // an item the catalog does not have: refused
}

// For an accept, data is the row; for a key, it is the key code. The result is 1 for events dealt
// with here and 0 for others. Deletion itself happens in the message box's answer routine.
std::uint32_t EditCatalogNotify(const TCatalogActions& actions, int event, uintptr_t data) {
    switch (event) {
        case k_chooseAccept:
            actions.open(int(data));
            return 1;
        case k_chooseCancel:
            SysShowHomeView();
            return 1;
        case k_chooseKey:
            if (data == 20) {
                SysShowMessage(actions.deleteOneId, nullptr, actions.deleteOne, true);
                return 1;
            }
            if (data == 71) {
                SysShowMessage(actions.deleteAllId, nullptr, actions.deleteAll, true);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

// ---- The editors' views ----

void EditPutStateText(std::vector<std::uint8_t>& out, std::size_t fixed, const char16_t* text) {
    const std::size_t units = text ? std::char_traits<char16_t>::length(text) : 0;
    // resize keeps the fixed part already written. With fixed = 42 and a text of two units the
    // record is 42 + 2 * 3 = 48 bytes; a null text still adds its two zero bytes.
    out.resize(fixed + 2 * (units + 1), 0);
    for (std::size_t i = 0; i <= units; ++i) {
        const char16_t unit = i < units ? text[i] : 0;
        out[fixed + 2 * i] = std::uint8_t(unit);
        out[fixed + 2 * i + 1] = std::uint8_t(unit >> 8);
    }
}

std::u16string EditStateText(const std::uint8_t* data, std::size_t count, std::size_t fixed) {
    std::u16string text;
    // A lone odd byte at the end is ignored, and a record no longer than the fixed part gives an
    // empty text.
    for (std::size_t at = fixed; at + 1 < count; at += 2) {
        const char16_t unit = char16_t(data[at] | data[at + 1] << 8);
        if (!unit) break;
        text.push_back(unit);
    }
    return text;
}

void EditCloseFocusedWindow() { HomeCloseFocusedWindow(); }

void EditSaveIdentity(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    SysSaveViewIdentity({view->m_appIndex, view->m_viewNumber}, out);
}

// The text pointer is taken from the command line without a copy here, so use it before the line
// changes.
void EditLineState(const Cwindow* editor, const char16_t*& text, int& cursor) {
    CCommandLine* line = ToolkitLinks().commandLine;
    const bool editing = line && EditLineOwner() == editor;
    text = editing ? line->Text() : nullptr;
    cursor = editing ? line->Cursor() : 0;
}
