// The clipboard chooser: a one-column choose box of the clipboard entries
// with SHOW, DELETE and CLEAR keys; choosing pastes into the focused window.
#include <algorithm>

#include "language/obj.h"
#include "language/obj_new.h"
#include "platform/sys_text_ids.h"
#include "system/clipboard.h"
#include "system/sys_system.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Connects the toolkit's choose box to the clipboard entries. SysOpenClipboard builds the box on
// k_clipboardSource, whose callbacks supply the row count, the row labels and the handling of
// events. Rows are bare entry numbers, resolved against the system object at each use, so a
// removal renumbers the rows after it. The actions keep no pointer to the box either: they find it
// again through SysFocusedClipboard and do nothing when another window has the focus. s_items
// holds the label buffers, shared by whatever box is open.
enum : TTextId {
    k_textShow = 40,
    k_textDelete = 435,
    k_textPaste = 788,
    k_textClear = 1327,
};

TChooseItem s_items[k_clipMaxEntries];
TClipboardPreviewOps s_preview;

// Entry n's text: the record's text copied into the item's own field, a
// remembered line as it is stored.
const char16_t* SysClipboardItemText(CChoose*, int n, int, int) {
    bool isRecord = false;
    int line = -1;
    CSystem* sys = SysObject();
    // The range test comes first because n also indexes s_items below. A number past the last
    // entry gives an empty label.
    if (n < 0 || n >= k_clipMaxEntries || !sys || !SysClipboardEntrySlot(n, isRecord, line))
        return u"";
    if (!isRecord) return sys->m_lastLines[line]->c_str();
    // The record's text is built afresh in a local string, so the label must be copied into
    // storage that outlives this call. It is cut to k_labelUnits - 1 units to leave room for the
    // terminator. A last line needs no copy, as the system object owns it.
    std::u16string text;
    SysClipboardText(text);
    TChooseItem& item = s_items[n];
    std::size_t units = text.copy(item.text, k_labelUnits - 1);
    item.text[units] = 0;
    return item.text;
}

void SysClipboardInitItem(TChooseItem& item) {
    item.textFn = SysClipboardItemText;
    item.helpId = k_helpInherit;
}

// The returned item stays owned by s_items. It carries no text yet: SysClipboardItemText finds
// that when the label is asked for, so the label follows the current entries.
const TLabelSource* ClipboardItem(CChoose*, int index, int, int) {
    if (index < 0 || index >= k_clipMaxEntries) return nullptr;
    SysClipboardInitItem(s_items[index]);
    return &s_items[index];
}

int ClipboardCount(CChoose*, int, int) { return SysClipboardCount(); }

TChooseSource MakeSource() {
    TChooseSource source;
    source.messageId = k_textPaste;
    source.getItem = ClipboardItem;
    source.countFn = ClipboardCount;
    source.notify = SysClipboardAction;
    return source;
}

const TChooseSource k_clipboardSource = MakeSource();
const TSoftKey k_showKey{nullptr, k_textShow, {}, SysPreviewClipboardEntry, nullptr};
const TSoftKey k_deleteKey{nullptr, k_textDelete, {}, SysAskDeleteClipboardItem, nullptr};
const TSoftKey k_clearKey{nullptr, k_textClear, {}, SysAskDeleteClipboardAll, nullptr};

// Offers the whole record to `target` (an editor takes its formatting and
// pictures); true when it took it.
bool OfferRecord(Cwindow* target) {
    TClipRecordView record = SysClipboardRecord();
    std::size_t n = SysClipboardRecordLength(record);
    // The length counts the terminator, so 1 means an empty text and 0 no usable record; neither
    // is worth offering.
    if (!target || n < 2) return false;
    auto* text = reinterpret_cast<const char16_t*>(record.data + k_clipHeaderBytes);
    TQVObj* string =
        ObjNewStringFromText(text, static_cast<int>(std::min<std::size_t>(n - 1, 65535)), false);
    if (!string) return false;
    // This reference keeps the string alive across AcceptString, whatever the target does with its
    // own; it is given up once the answer is known.
    ObjAddRef(string);
    bool taken = target->AcceptString(string);
    ObjRelease(string);
    return taken;
}

}  // namespace

// The box is recognised by the address of its source, so a chooser built on any other source gives
// null.
CChoose* SysFocusedClipboard() {
    CChoose* box = DesktopFocusedChoose();
    return box && box->Source() == &k_clipboardSource ? box : nullptr;
}

CChoose* SysOpenClipboard() {
    Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
    if (!focus || (focus->Flags() & Cwindow::k_noTypedText) || SysClipboardCount() == 0)
        return nullptr;
    auto* box = new CChoose(g_desktop, &k_clipboardSource, true, true, false, nullptr, nullptr,
                            nullptr, false);
    box->SetFlags(box->Flags() | CChoose::k_keysFirst);
    if (Cmenu* menu = ToolkitLinks().menu) {
        // The menu stores pointers to the keys, which is why they are objects of namespace scope
        // and not locals. This has to follow the construction of the box, since Current() is
        // looked up at this moment.
        menu->Current().keys[1] = &k_showKey;
        menu->Current().keys[2] = &k_deleteKey;
        menu->Current().keys[3] = &k_clearKey;
    }
    return box;
}

// With no focused clipboard chooser this deletes null, which does nothing, so callers need not
// test first.
void SysCloseClipboard() { delete SysFocusedClipboard(); }

uint32_t SysClipboardAction(CChoose*, int event, uintptr_t data) {
    switch (event) {
        case k_chooseAccept: {
            int n = static_cast<int>(data);
            std::u16string text;
            // Row 0 is the record only when its text is not empty, the same test
            // SysClipboardEntrySlot makes. Otherwise row 0 is a last line and is read like the
            // other rows.
            bool fromRecord = n == 0 && SysClipboardText(text);
            if (!fromRecord) SysClipboardEntry(text, n);
            // The text is fetched before the box goes, and the target is looked up only
            // afterwards: until then the focused window is the chooser itself.
            SysCloseClipboard();  // the focus goes back to the window below
            Cwindow* target = g_desktop ? g_desktop->Focus() : nullptr;
            if (!target) return 1;
            // The whole record is offered first so that formatting can survive. A target that
            // declines it gets the stripped text through InsertText instead.
            if (fromRecord && OfferRecord(target)) return 1;
            if (!text.empty()) target->InsertText(text.c_str());
            return 1;
        }
        case k_chooseCancel:
            SysCloseClipboard();
            return 1;
        case k_chooseKey:
            return SysClipboardOnKey(static_cast<int>(data)) ? 1 : 0;
        default:
            return 0;
    }
}

// Codes 20 and 71 ask the same questions as the DELETE and CLEAR soft keys. For other codes the
// false becomes a 0 from SysClipboardAction.
bool SysClipboardOnKey(int code) {
    if (code == 20) return SysAskDeleteClipboardItem();
    if (code == 71) return SysAskDeleteClipboardAll();
    return false;
}

// Returns as soon as the question is shown; nothing is removed until the message box calls back
// with the answer.
bool SysAskDeleteClipboardItem(const TSoftKey*, int) {
    SysShowMessage(
        k_textDeleteItemQuestion, nullptr,
        [](Cwindow*, int answer, uintptr_t) { SysClipboardDeleteOne(answer); }, true);
    return true;
}

bool SysAskDeleteClipboardAll(const TSoftKey*, int) {
    SysShowMessage(
        k_textDeleteAllQuestion, nullptr,
        [](Cwindow*, int answer, uintptr_t) { SysClipboardDeleteAll(answer); }, true);
    return true;
}

void SysClipboardDeleteOne(int answer) {
    CChoose* box = SysFocusedClipboard();
    // Only answer 1 deletes. The box is looked up again here because it may have closed since the
    // question was asked.
    if (answer != 1 || !box) return;
    int n = box->Selected();
    SysClipboardRemoveEntry(n);
    int count = SysClipboardCount();
    if (count == 0) {
        SysCloseClipboard();
        return;
    }
    box->UpdateLayout();
    // The selection stays on the same row number, which now holds the following entry. If the last
    // of three rows (n = 2) was removed and two remain, min(2, 1) selects row 1.
    box->Select(std::min(n, count - 1), false);
}

void SysClipboardDeleteAll(int answer) {
    CSystem* sys = SysObject();
    if (answer != 1 || !sys) return;
    // Clears the stored data itself, so last lines beyond the five listed entries go too. Unlike
    // the single delete, this needs no focused chooser.
    sys->m_clipboard.clear();
    for (auto& line : sys->m_lastLines) line.reset();
    SysCloseClipboard();
}

void SysSetClipboardPreviewOps(const TClipboardPreviewOps& ops) { s_preview = ops; }

// An editor text (the record of kind 1) keeps its formatting and pictures in a read-only
// editor; every other entry is shown as an expression. Without the previews (a system
// started without the home screen) the entry's text goes into a message box.
bool SysPreviewClipboardEntry(const TSoftKey*, int) {
    CChoose* box = SysFocusedClipboard();
    if (!box) return true;
    const int n = box->Selected();
    bool isRecord = false;
    int line = -1;
    // The selected row may have no entry behind it; a negative number is refused here as well.
    if (!SysClipboardEntrySlot(n, isRecord, line)) return true;
    TClipRecordView record = SysClipboardRecord();
    std::size_t units = SysClipboardRecordLength(record);
    // Needs at least one unit before the terminator, and passes the length without it. The length
    // is handed over because kind 1 text may contain zero units, so the preview cannot look for
    // the end itself.
    if (isRecord && SysClipboardRecordKind(record) == k_clipRich && s_preview.rich && units > 1) {
        s_preview.rich(reinterpret_cast<const char16_t*>(record.data + k_clipHeaderBytes),
                       units - 1);
        return true;
    }
    std::u16string text;
    if (!SysClipboardEntry(text, n)) return true;
    if (s_preview.plain) {
        s_preview.plain(text.c_str());
    } else {
        SysShowMessageText(text.c_str(), nullptr, nullptr, false);
    }
    return true;
}
