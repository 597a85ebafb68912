// The program catalog's box, rows, soft keys and state.

#include "editors/program_catalog.h"

#include <algorithm>
#include <string>

#include "editors/program_catalog_actions.h"
#include "editors/program_menu_stack.h"
#include "editors/program_size_text.h"
#include "editors/program_state_bytes.h"
#include "system/catalog_hooks.h"
#include "system/sys_app_program.h"
#include "system/sys_apps.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Shows the user's programs in a list box with the current app's program in row 0, and saves and
// restores which row was selected. The box draws from s_order, a sorted table of program list
// indexes, so a row number and a list index differ and have to be converted through
// ProgramCatalogRowIndex. While the box is open, a change to the program list must be followed by
// ProgramCatalogRefresh, which sorts the table again before the box lays out its rows. Entering
// the view sorts and builds the box; leaving it deletes the box.
int s_menuDepth = 0;  // the bar stack's depth when the view opened

enum : std::uint32_t { k_textProgramCatalog = 2 };

CChoose* s_box = nullptr;
std::vector<int> s_order;  // list index of each row from row 1

const char16_t* RowName(int row) {
    TProgram* p = ProgramCatalogRowProgram(row);
    if (!p) return u"";
    return row == 0 ? p->GetDisplayName() : p->GetName();
}

// The width shares one word with the font, level and alignment bits. A negative width, left
// unclamped, would set the high bits and spoil the rest.
uint32_t RowFormat(int width, int level, bool right) {
    return FmtFont(0) | uint32_t(std::clamp(width, 0, 0x1FE)) | FmtTextLevel(level) | FmtMost(127) |
           (right ? uint32_t(k_fmtRight) : 0u);
}

bool PaintRow(CChoose*, int index, int, int, Cbitmap* target, int x, int y, int width,
              int& rowHeight, bool selected) {
    int back = selected ? 7 : 0;
    int level = selected ? 0 : 3;
    target->DrawRect(x, y, width, rowHeight, back, back);
    // The name gets 200/256 of the row: at width 256 that is 200 pixels, which leaves 54 for the
    // right-aligned size after a 2-pixel margin.
    int nameWidth = width * 200 / 256;
    target->DrawText(
        TDrawText{RowName(index), x + 2, y, RowFormat(nameWidth - 2, level, false), nullptr});
    TProgram* p = ProgramCatalogRowProgram(index);
    if (p) {
        std::u16string size = FormatSizeKB(p->GetSize());
        int sizeWidth = width - nameWidth - 2;
        target->DrawText(
            TDrawText{size.c_str(), x + nameWidth, y, RowFormat(sizeWidth, level, true), nullptr});
    }
    return true;
}

// The item is static because the box gets a pointer to it. The next call overwrites it, and a long
// name is cut so that the terminator fits.
const TLabelSource* RowItem(CChoose*, int index, int, int) {
    static TChooseItem item;
    item = TChooseItem{};
    const char16_t* name = RowName(index);
    std::size_t n = 0;
    for (; name[n] && n + 1 < k_labelUnits; ++n) item.text[n] = name[n];
    item.text[n] = 0;
    return &item;
}

int RowCount(CChoose*, int, int) { return SysProgramCount() + 1; }

uint32_t Notify(CChoose*, int event, uintptr_t data) {
    if (event == k_chooseAccept) {
        ProgramCatalogEdit();
        return 1;
    }
    if (event == k_chooseKey) {
        if (data == 20) return ProgramCatalogAskDelete() ? 1 : 0;
        if (data == 71) return ProgramCatalogAskClear() ? 1 : 0;
    }
    return 0;
}

TChooseSource MakeSource() {
    TChooseSource s;
    s.messageId = k_textProgramCatalog;
    s.getItem = RowItem;
    s.countFn = RowCount;
    s.itemPaint = PaintRow;
    s.notify = Notify;
    return s;
}

const TChooseSource k_source = MakeSource();

const TViewRecord k_view = [] {
    TViewRecord v;
    v.m_enter = CatOpenProgramCatalog;
    v.m_leave = CatCloseProgramCatalog;
    v.m_saveState = CatSaveProgramCatalog;
    v.m_appIndex = -1;
    v.m_viewNumber = k_viewProgramCatalog;
    v.m_restoreState = CatRestoreProgramCatalog;
    v.m_titleId = k_textProgramCatalog;
    return v;
}();

void Resort() { SysSortProgramOrder(s_order); }

// Reverse of ProgramCatalogRowIndex: with s_order {2, 0, 1}, index 0 is on row 2. An index missing
// from the table falls back to row 0.
int RowOfIndex(int index) {
    for (std::size_t r = 0; r < s_order.size(); ++r) {
        if (s_order[r] == index) return int(r) + 1;
    }
    return 0;
}

}  // namespace

TProgram* ProgramCatalogRowProgram(int row) {
    if (row == 0) return SysAppProgram(SysCurrentApp());
    return SysProgramAt(ProgramCatalogRowIndex(row));
}

int ProgramCatalogRowIndex(int row) {
    if (row < 1 || row > int(s_order.size())) return -1;
    return s_order[std::size_t(row - 1)];
}

CChoose* ProgramCatalogBox() { return s_box; }

void ProgramCatalogRefresh(int index) {
    Resort();
    if (!s_box) return;
    // The layout comes before the selection because the number of rows may have changed.
    s_box->UpdateLayout();
    s_box->Select(index < 0 ? 0 : RowOfIndex(index), false);
    s_box->Repaint(true);
}

int ProgramCatalogMoveToFront(int index) {
    SysMoveProgram(index, 0);
    ProgramCatalogRefresh(0);
    return 0;
}

void CatOpenProgramCatalog(const TViewRecord*) {
    Resort();
    s_box = new CChoose(g_desktop, &k_source, false, false, true, nullptr,
                        SysCatalogHooks().memoryBoxIcon, nullptr, false);
    s_box->SetFlags(s_box->Flags() | CChoose::k_keysFirst);
    s_menuDepth = EditMenuDepth();
    ProgramCatalogShowBar();
    if (SysProgramCount() > 0) s_box->Select(1, false);
}

void CatCloseProgramCatalog(const TViewRecord*) {
    // The forms and the sort box work on the catalog's selection, so they close while the box
    // still exists.
    ProgramCatalogCloseOverlays();
    delete s_box;
    s_box = nullptr;
    EditPopMenusTo(s_menuDepth);
}

void CatSaveProgramCatalog(const TViewRecord*, std::vector<std::uint8_t>& out) {
    out.clear();
    EditPutI32(out, -1);
    EditPutI32(out, k_viewProgramCatalog);
    TProgram* p = s_box ? ProgramCatalogRowProgram(s_box->Selected()) : nullptr;
    EditPutText(out, p ? p->GetName() : u"");
}

// Finds the program by name, since its index may have changed after the save. The search starts at
// row 1, so an empty name, or one that no user program has, ends on row 0.
bool CatRestoreProgramCatalog(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    if (!s_box) return true;
    std::u16string name = EditGetText(data, count, 8);
    int row = 0;
    for (int r = 1; r <= int(s_order.size()) && !name.empty(); ++r) {
        TProgram* p = ProgramCatalogRowProgram(r);
        if (p && p->MatchesName(name.data(), name.size())) {
            row = r;
            break;
        }
    }
    s_box->Select(row, false);
    return true;
}

const TViewRecord* ProgramCatalogView() { return &k_view; }
