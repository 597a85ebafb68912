// The Memory Manager: its six rows with their sizes, deleting and sending by kind, CLONE,
// and VIEW into the kind's catalog.

#include "menus/mem_manager.h"

#include <algorithm>

#include "link/link_port.h"
#include "link/link_protocol.h"
#include "menus/app_library.h"
#include "menus/catalog_sources.h"
#include "menus/size_text.h"
#include "platform/sys_text_ids.h"
#include "system/home_store.h"
#include "system/sys_apps.h"
#include "system/sys_notes.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_system.h"
#include "system/sys_vars.h"
#include "system/sys_views.h"
#include "system/view_state_chunks.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Shows a chooser with one row per kind of stored object and lets keys empty, send or open the
// selected kind. Opening fills a static menu, builds the box over it and installs the soft-key
// bar; the key, event and state routines then reach the box through s_box, which is null while the
// view is closed. Row numbers index the constant tables and the size vector and steer the
// switches, so all of these must keep the order of the k_mem enum. Sizes are worked out again
// whenever a row is painted, so a change to the stored objects needs only a repaint.
constexpr TTextId k_textTitle = 548, k_textClone = 1301, k_textSend = 76, k_textView = 549,
                  k_textClearAll = 1293;
constexpr TTextId k_rowTexts[k_memRows] = {541, 542, 543, 544, 545, 547};
constexpr TTextId k_deleteQuestions[k_memRows] = {1252, 582, 581, 583, 1265, 1305};
// History has no catalog of its own, so VIEW on that row goes to the home view.
constexpr int k_rowViews[k_memRows] = {k_viewAppLibrary,    k_viewProgramCatalog, k_viewNoteCatalog,
                                       k_viewMatrixCatalog, k_viewListCatalog,    k_viewHome};
enum : int { k_typeApp = 2, k_typeList = 3, k_typeMatrix = 4, k_typeNote = 5, k_typeProgram = 6 };
constexpr std::uint32_t k_linkTimeout = 5000;
constexpr int k_varSlots = 10;

TCatDynamicMenu s_menu;
CChoose* s_box = nullptr;

void Rows(int, int, std::vector<TCatRow>& out) {
    for (int r = 0; r < k_memRows; ++r) out.push_back({TkString(k_rowTexts[r]), k_helpInherit, r});
}

// The size is measured first and the name gets what is left. With width 200 and a 40-pixel size,
// the name has 152 pixels from x + 2 and the size starts at x + 158, so a long name cannot run
// into it. The clamp matters because the width is OR-ed into the format word: a negative value
// would set the high bits too.
bool PaintRow(CChoose*, int index, int, int, Cbitmap* target, int x, int y, int width, int& height,
              bool selected) {
    if (index < 0 || index >= k_memRows) return false;
    int back = selected ? 7 : 0;
    uint32_t format = FmtFont(0) | FmtTextLevel(selected ? 0 : 3) | FmtMost(127);
    target->DrawRect(x, y, width, height, back, back);
    std::u16string size = FormatSizeKB(CatMemoryRowSizes()[std::size_t(index)]);
    int sizeWidth = 0;
    sizeWidth = CatTextWidth(size.c_str(), 0);
    target->DrawText(TDrawText{TkString(k_rowTexts[index]), x + 2, y,
                               format | std::uint32_t(std::clamp(width - sizeWidth - 8, 0, 0x1FE)),
                               nullptr});
    target->DrawText(TDrawText{size.c_str(), x + width - sizeWidth - 2, y,
                               format | std::uint32_t(sizeWidth + 2), nullptr});
    return true;
}

void Refresh() {
    if (s_box) s_box->Repaint(true);
}

// Sends one object while the link stays up; false once it is down, which the link check
// then says (once: the sending stops there).
bool SendOne(const char16_t* name, int type) {
    if (!LinkIsUp()) return LinkCheckConnected();
    LinkSendObject(name, type, k_linkTimeout, true);
    return true;
}

// Adds the objects sent to `sent`; false once the link is down.
bool SendKind(int row, int& sent) {
    // Letter, digit and terminator: list slot 7 becomes "L7". The last element stays 0 throughout.
    char16_t name[3] = {0, 0, 0};
    switch (row) {
        case k_memLists:
        case k_memMatrices:
            name[0] = row == k_memLists ? u'L' : u'M';
            // All ten slots are sent and counted whatever they hold, so a full run adds 10.
            for (int n = 0; n < k_varSlots; ++n) {
                name[1] = char16_t(u'0' + n);
                if (!SendOne(name, row == k_memLists ? k_typeList : k_typeMatrix)) return false;
                ++sent;
            }
            return true;
        case k_memNotes:
            for (int i = 0; i < SysNoteCount(); ++i) {
                if (!SendOne(SysNoteAt(i)->m_name.c_str(), k_typeNote)) return false;
                ++sent;
            }
            return true;
        case k_memPrograms:
            for (int i = 0; i < SysProgramCount(); ++i) {
                if (!SendOne(SysProgramAt(i)->GetName(), k_typeProgram)) return false;
                ++sent;
            }
            return true;
        case k_memApps:
            // Loops over a copy of the pointer list, so the loop's iterators stay valid if the
            // live list changes during a send.
            for (TAppInstance* app : std::vector<TAppInstance*>(SysAppList())) {
                if (!SendOne(app->m_name, k_typeApp)) return false;
                ++sent;
            }
            return true;
        // History ends up here: nothing is sent, and true means only that the link did not fail.
        default:
            return true;
    }
}

// Without a box this gives row 0, which keeps the table lookups of the callers in range.
int Selected() { return s_box ? s_box->Selected() : 0; }

bool CloneKey(const TSoftKey*, int) {
    CatCloneAll();
    return true;
}

bool SendKey(const TSoftKey*, int) {
    CatSendMemoryRow(Selected());
    return true;
}

// The default arguments let the menu's accept routine call this as well, so choosing a row and
// pressing VIEW do the same. A view that is not registered or has no enter routine only beeps.
// This view's leave routine deletes the box, so nothing here touches s_box after the switch.
bool ViewKey(const TSoftKey* = nullptr, int = 0) {
    const TViewRecord* view = SysSystemView(k_rowViews[Selected()]);
    if (!view || !view->m_enter) {
        TkBeep();
        return true;
    }
    SysSetView(view);
    return true;
}

const TSoftKey k_cloneKey{nullptr, k_textClone, {}, CloneKey, nullptr};
const TSoftKey k_sendKey{nullptr, k_textSend, {}, SendKey, nullptr};
const TSoftKey k_viewKey{nullptr, k_textView, {}, ViewKey, nullptr};
const TMenuBar k_bar = {
    {&k_blankKey, &k_blankKey, &k_cloneKey, &k_sendKey, &k_blankKey, &k_viewKey}, 0, nullptr};

std::uint32_t ManagerEvent(CChoose*, int event, std::uintptr_t data) {
    if (event == k_chooseCancel) return 1;
    if (event != k_chooseKey) return 0;
    if (data == 20) {
        // The question is picked by the row selected now, but the callback captures nothing and
        // asks Selected() again once answered. The two agree as long as the selection stays put
        // while the message is up.
        SysShowMessage(
            k_deleteQuestions[Selected()], nullptr,
            [](Cwindow*, int answer, uintptr_t) {
                if (!answer) return;
                CatEmptyMemoryRow(Selected());
                Refresh();
            },
            true);
        return 1;
    }
    if (data == 71) {
        SysShowMessage(
            k_textClearAll, nullptr,
            [](Cwindow*, int answer, uintptr_t) {
                if (!answer) return;
                for (int r = 0; r < k_memRows; ++r) CatEmptyMemoryRow(r);
                Refresh();
            },
            true);
        return 1;
    }
    return 0;
}

void SaveState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    SysSaveChooserState({view->m_appIndex, view->m_viewNumber}, Selected(), out);
}

// A chunk of exactly the identity's size carries no selection and is accepted as it is. With no
// box open, a readable selection is decoded but not applied, and the result is still true.
bool RestoreState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    if (count == k_viewIdentityBytes) return true;
    std::int32_t selected = 0;
    if (!SysRestoreChooserState(count, data, selected)) return false;
    return !s_box || s_box->Select(selected, true);  // an item the list does not have: refused
}

const TViewRecord k_view = [] {
    TViewRecord v;
    v.m_enter = CatOpenMemoryManager;
    v.m_leave = CatCloseMemoryManager;
    v.m_saveState = SaveState;
    v.m_restoreState = RestoreState;
    v.m_viewNumber = k_viewMemoryManager;
    v.m_titleId = k_textTitle;
    return v;
}();

// The Matrices row: 8 bytes a cell (16 when complex) times rows times columns over M0-M9,
// less the 80 bytes of the ten 1 x 1 zeros that every calculator holds, so that a fresh one
// shows 0KB. A matrix still on file counts as its cells there (the file less its 16-byte
// header). The free-memory figure counts the headers as well; this row does not.
std::int64_t MatrixRowSize() {
    // Example: nine 1 x 1 real matrices and one 3 x 3 take 9 * 8 + 72 = 144 bytes, and the row
    // shows 144 - 80 = 64. The final clamp keeps the row at 0 when the slots hold less than the
    // fresh state.
    constexpr std::int64_t k_headerBytes = 16, k_freshBytes = 80;
    CSystem* sys = SysObject();
    if (!sys) return 0;
    std::int64_t cells = 0;
    for (const TVarSlot& slot : sys->m_matrixVars) {
        const TQVObj* m = slot.m_object;
        // The stub test comes first, so a matrix on file is measured without looking at its
        // object; a file shorter than its header counts as 0, not as a negative size. For the
        // others, 0 columns count as one: 4 rows of 8-byte cells take 32 bytes.
        if (slot.m_stub)
            cells += std::max<std::int64_t>(std::int64_t(slot.m_fileSize) - k_headerBytes, 0);
        else if (m && ObjIsMatrix(m))
            cells += std::int64_t(m->Rows()) * std::max(1, m->Columns()) * m->CellBytes();
    }
    return std::max<std::int64_t>(cells - k_freshBytes, 0);
}

}  // namespace

// PaintRow indexes this result by row, so the order here must match the enum. The matrix figure is
// worked out separately and not taken from u.
std::vector<std::int64_t> CatMemoryRowSizes() {
    TMemoryUsage u = SysMemoryUsage();
    return {u.m_apps, u.m_programs, u.m_notes, MatrixRowSize(), u.m_lists, u.m_history};
}

// Programs and notes are checked for a first entry because their calls name index 0. An unknown
// row does nothing. There is no repaint here: the callers call Refresh() afterwards, once even
// when all rows are emptied.
void CatEmptyMemoryRow(int row) {
    switch (row) {
        case k_memApps:
            CatClearAllApps();
            break;
        case k_memPrograms:
            if (SysProgramCount() > 0) SysDeleteProgram(0, true);
            break;
        case k_memNotes:
            if (SysNoteCount() > 0) SysDeleteNote(0, true);
            break;
        case k_memMatrices:
            SysClearMatrixVar(-1);
            break;
        case k_memLists:
            SysClearListVar(-1);
            break;
        case k_memHistory:
            SysClearHistory();
            break;
        default:
            break;
    }
}

// A bad row or history returns before the link check, so it never leads to a link message. When
// the link drops midway, the result is the count reached so far.
int CatSendMemoryRow(int row) {
    if (row < 0 || row >= k_memRows || row == k_memHistory) return 0;
    if (!LinkCheckConnected()) return 0;
    int sent = 0;
    SendKind(row, sent);
    return sent;
}

// The total is passed by reference through all the kinds, so a broken run keeps its count: if
// SendOne first fails at M3, ten lists and three matrices make 13.
int CatCloneAll() {
    if (!LinkCheckConnected()) return 0;
    int total = 0;
    for (int row : {k_memLists, k_memMatrices, k_memNotes, k_memPrograms, k_memApps})
        if (!SendKind(row, total)) break;
    return total;
}

void CatOpenMemoryManager(const TViewRecord*) {
    s_menu.messageId = k_textTitle;
    s_menu.m_levels = 1;
    s_menu.m_rows[0] = Rows;
    s_menu.m_accept = [](CChoose*, int, int, int) { ViewKey(); };
    s_menu.m_event = ManagerEvent;
    s_menu.Prepare();
    // Set after Prepare(), so that PaintRow is the painter left in place whatever Prepare() fills
    // in.
    s_menu.itemPaint = PaintRow;
    // Opening again without a close in between replaces the old box instead of leaking it.
    delete s_box;
    s_box = new CChoose(g_desktop, &s_menu, false, false, true, nullptr, CatMemoryBoxIcon, nullptr,
                        false);
    s_box->SetFlags(s_box->Flags() | CChoose::k_keysFirst);
    Cmenu::SetBar(&k_bar);
}

void CatCloseMemoryManager(const TViewRecord*) {
    delete s_box;
    // Refresh(), Selected() and RestoreState() test this pointer, so it must not keep the deleted
    // box's address.
    s_box = nullptr;
}

const TViewRecord* CatMemoryManagerView() { return &k_view; }
