// Input forms: construction, the page chain and the fields' values.
#include "system/dialog.h"

#include <algorithm>

#include "platform/sys_text_ids.h"
#include "system/home_store.h"
#include "system/key_handler.h"
#include "system/sys_settings_format.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Bit mask with the lowest count bits set, one for each field of a page. 3 gives 0x7. 32 is
// answered apart, because shifting a 32-bit value by 32 is undefined.
uint32_t Mask(int count) {
    count = std::clamp(count, 0, k_formFieldsMax);
    return count == k_formFieldsMax ? 0xFFFFFFFFu : (1u << count) - 1;
}

bool IsNaN(const TDecimal& d) { return d.m_kind == 0; }

// The routine comes first, but one that returns null falls through to the text id and then to the
// direct text. With none of them set the field starts empty.
const char16_t* DefaultText(const TFormEdit& e, int index) {
    if (e.defaultTextFn) {
        const char16_t* t = e.defaultTextFn(index);
        if (t) return t;
    }
    if (e.defaultTextId) return TkString(e.defaultTextId);
    return e.defaultText ? e.defaultText : u"";
}

// A count routine takes precedence over the fixed count. A null source or a negative count becomes
// 0, which callers take as nothing to step through or to check against.
int ChoiceCount(const TChooseSource* source) {
    if (!source) return 0;
    int n = source->countFn ? source->countFn(nullptr, 0, 0) : source->count;
    return std::max(n, 0);
}

}  // namespace

Cdialog* CdialogCreate(const TFormTemplate* form, void* ownedData) {
    return new Cdialog(k_defaultFormRect, form, ownedData);
}

Cdialog::Cdialog(const TRectSpec& placement, const TFormTemplate* form, void* ownedData)
    : Cwindow(placement.parent(), placement.x, placement.y, placement.w, placement.h),
      m_template(form),
      m_page(&m_firstPage) {
    // The unqualified name is the parameter here, which hides the member, hence this->.
    this->ownedData = ownedData;
    if (ownedData) m_flags |= k_ownsData;
    // Has to be read before SetFocus(this) below. The destructor gives the focus back to this
    // window, and ChoiceListDone relies on the same member of its list box.
    previousFocus = g_desktop ? g_desktop->Focus() : nullptr;
    if (m_parent) m_parent->RestackChild(this, 0);
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(this);
    }
    SaveUnder();
    // One block for the later pages' states, linked both ways like the templates.
    // A form whose templates close in a ring (Home Modes) has each template's page once.
    int pages = 0;
    // Counts only the templates after the first. A ring A, B, C gives 2 and stops on meeting A
    // again. The limit of 64 ends a chain that loops without coming back to form.
    for (const TFormTemplate* t = form ? form->next : nullptr; t && t != form && pages < 64;
         t = t->next)
        ++pages;
    // Sized once, before any links are made. Growing the vector later would move the pages and
    // leave the prev and next pointers dangling.
    m_otherPages.resize(static_cast<std::size_t>(pages));
    TFormPage* prev = &m_firstPage;
    for (TFormPage& p : m_otherPages) {
        // The ends of the page chain stay null even when the templates form a ring.
        // RefreshAllFields and PageNumber depend on that to stop, and PrevPage and NextPage supply
        // the wrap themselves.
        prev->next = &p;
        p.prev = prev;
        prev = &p;
    }
    if (CCommandLine* line = ToolkitLinks().commandLine) line->Hide();
    Cmenu::PushBar(&k_formBar);
    // The callback gets k_formOpened while the pages are still blank. The defaults are filled in
    // by the next call, so values set here would be overwritten.
    Notify(k_formOpened, 0, 0);
    RefreshAllFields(k_formInitPage);
    UpdateTypedTextFlag();
}

Cdialog::~Cdialog() {
    if (m_editing) EndEdit();
    // Takes off the bar that the constructor pushed.
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    if (g_desktop && previousFocus) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(previousFocus);
    }
}

bool Cdialog::Notify(int event, uintptr_t value, int field) {
    // Without a callback the answer is false, which leaves formatting and resetting to the form's
    // own code. For k_formValidate false means refusal, so CommitEdit tests for a callback first.
    return m_template && m_template->callback && m_template->callback(this, event, value, field);
}

// ---- Pages ----

void Cdialog::InitPage(int event) {
    const TFormTemplate* t = m_template;
    TFormPage& p = *m_page;
    // Every field of the template starts out shown. Hiding one means clearing its bit afterwards.
    p.shownLabels = Mask(t->labelCount);
    p.shownChoices = Mask(t->choiceCount);
    p.shownChecks = Mask(t->checkCount);
    p.shownEdits = Mask(t->editCount);
    p.checked = 0;
    for (int i = 0; i < std::min(t->checkCount, k_formFieldsMax); ++i) {
        if (t->checks[i].defaultChecked) p.checked |= 1u << i;
    }
    for (int i = 0; i < std::min(t->choiceCount, k_formFieldsMax); ++i)
        p.choices[i] = t->choices[i].defaultChoice;
    for (int i = 0; i < std::min(t->editCount, k_formFieldsMax); ++i) {
        const TFormEdit& e = t->edits[i];
        if (e.flags & k_editNumber) {
            // May call the callback with k_formFormatValue, so the callback can be asked to format
            // a field before it has received the page's init event.
            SetFieldValue(i, e.defaultValue);
        } else {
            SetFieldText(i, DefaultText(e, i));
        }
    }
    p.focusGroup = t->focusGroup;
    p.focusIndex = t->focusIndex;
    // Sent last, so that the callback can replace the defaults set above, including the focus and
    // the shown masks.
    Notify(event, 0, 0);
}

// Puts each page back to its template's defaults, first to last. InitPage and the callback work on
// the current page, so m_template and m_page are moved along the chain together and put back at
// the end.
void Cdialog::RefreshAllFields(int event) {
    const TFormTemplate* current = m_template;
    TFormPage* currentPage = m_page;
    // Both links are tested. In a ring the template's prev is never null, and it is the page's
    // null prev that ends the walk at the first page.
    while (m_template->prev && m_page->prev) {
        m_template = m_template->prev;
        m_page = m_page->prev;
    }
    for (;;) {
        InitPage(event);
        if (!m_template->next || !m_page->next) break;
        m_template = m_template->next;
        m_page = m_page->next;
    }
    m_template = current;
    m_page = currentPage;
    UpdateTypedTextFlag();
}

// Found back from the current page: a form whose pages wrap round (Home Modes) links its
// templates in a ring, where following prev never ends.
const TFormTemplate* Cdialog::FirstTemplate() const {
    const TFormTemplate* first = m_template;
    for (const TFormPage* p = m_page; p->prev && first->prev; p = p->prev) first = first->prev;
    return first;
}

bool Cdialog::TurnsRound() const {
    const TFormTemplate* first = FirstTemplate();
    const TFormTemplate* t = first;
    // Takes as many steps as there are pages. Three templates in a ring are back at the first
    // after three steps, while an open chain of three ends on null.
    for (int n = 0; n < PageCount() && t; ++n) t = t->next;
    return t == first;
}

// In a form whose templates close in a ring, the first page follows the last and the last
// precedes the first, each with its own page state.
bool Cdialog::PrevPage() {
    TFormPage* page = m_page->prev;
    // Reached from the first page of a ring. A ring of one template has no other pages, so its
    // page precedes itself.
    if (!page && m_template->prev && TurnsRound())
        page = m_otherPages.empty() ? &m_firstPage : &m_otherPages.back();
    if (!m_template->prev || !page) {
        SysBeep();
        return false;
    }
    // Sent before the switch, so the callback still sees the page being left. NextPage keeps the
    // same order.
    Notify(k_formPrevPage, 0, 0);
    m_template = m_template->prev;
    m_page = page;
    UpdateTypedTextFlag();
    return true;
}

bool Cdialog::NextPage() {
    TFormPage* page = m_page->next;
    // The last page has no next, so a ring goes on with the first page's own state.
    if (!page && m_template->next && TurnsRound()) page = &m_firstPage;
    if (!m_template->next || !page) {
        SysBeep();
        return false;
    }
    Notify(k_formNextPage, 0, 0);
    m_template = m_template->next;
    m_page = page;
    UpdateTypedTextFlag();
    return true;
}

// Turns pages by sending key events through OnKey instead of calling PrevPage and NextPage. It
// gives up as soon as a key leaves the page number unchanged, and after 64 keys at the latest.
void Cdialog::GoToPage(int n) {
    TEvent key;
    key.kind = k_eventKey;
    for (int guard = 0; guard < 64 && PageNumber() != n; ++guard) {
        key.data = PageNumber() < n ? 117 : 111;
        int before = PageNumber();
        OnKey(key);
        if (PageNumber() == before) break;
    }
}

// Counted along the page states rather than the templates, whose prev links never end in a ring.
int Cdialog::PageNumber() const {
    int n = 1;
    for (const TFormPage* p = m_page->prev; p; p = p->prev) ++n;
    return n;
}

int Cdialog::PageCount() const { return 1 + static_cast<int>(m_otherPages.size()); }

// ---- Fields ----

bool Cdialog::FieldShown(int group, int index) const {
    // Also keeps the shift below within the 32 bits of the mask.
    if (index < 0 || index >= k_formFieldsMax) return false;
    uint32_t mask = group == k_groupCheck    ? m_page->shownChecks
                    : group == k_groupChoice ? m_page->shownChoices
                                             : m_page->shownEdits;
    return (mask >> index) & 1;
}

// Keeps the window's k_noTypedText flag in step with the current field. Code that changes the
// focus or the page has to call this afterwards, or the flag describes the field that was left.
void Cdialog::UpdateTypedTextFlag() {
    if (CurrentFieldEditable()) {
        m_flags &= ~k_noTypedText;
    } else {
        m_flags |= k_noTypedText;
    }
}

void Cdialog::SetCurrentField(int group, int index) {
    m_page->focusGroup = group;
    m_page->focusIndex = index;
    UpdateTypedTextFlag();
}

// A check box never takes typed text, a shown edit field always does, and a choose field does only
// when its template marks it editable. Hidden fields do not.
bool Cdialog::CurrentFieldEditable() const {
    int g = m_page->focusGroup, i = m_page->focusIndex;
    if (!FieldShown(g, i)) return false;
    if (g == k_groupEdit) return i < m_template->editCount;
    return g == k_groupChoice && i < m_template->choiceCount && m_template->choices[i].editable;
}

bool Cdialog::FocusedFieldEditable() {
    // The cast gives null when the focus is on another kind of window or on none, and the answer
    // is then false.
    auto* form = g_desktop ? dynamic_cast<Cdialog*>(g_desktop->Focus()) : nullptr;
    return form && form->CurrentFieldEditable();
}

void Cdialog::SetCheck(int state) {
    int i = m_page->focusIndex;
    if (m_page->focusGroup != k_groupCheck || i < 0 || i >= m_template->checkCount) return;
    // A negative state toggles the box, 0 clears it and anything else sets it. The change event is
    // sent even if the box already had that state.
    bool on = state < 0 ? !Checked(i) : state != 0;
    m_page->checked = on ? m_page->checked | (1u << i) : m_page->checked & ~(1u << i);
    Notify(k_formChanged, on ? 1 : 0, i);
}

// Acts on the focused choose field only and does not check item against the source, so PresentText
// tests the range again. The event's field id carries the group: field 2 is reported as 0x102.
void Cdialog::SetChoice(int item) {
    int i = m_page->focusIndex;
    if (m_page->focusGroup != k_groupChoice || i < 0 || i >= m_template->choiceCount) return;
    m_page->choices[i] = item;
    Notify(k_formChanged, static_cast<uintptr_t>(item), i + k_choiceFieldId);
}

bool Cdialog::StepCurrentChoice(int direction) {
    int i = m_page->focusIndex;
    // True means only that the step did not wrap, so a field with nothing to step gives true as
    // well.
    if (m_page->focusGroup != k_groupChoice || i < 0 || i >= m_template->choiceCount) return true;
    int count = ChoiceCount(m_template->choices[i].source);
    if (count == 0) return true;
    int next = m_page->choices[i] + direction;
    bool wrapped = next < 0 || next >= count;
    // C++ remainders keep the sign, so count is added before the second one. With 4 items, -1
    // becomes -1, then 3, and stays 3; 4 becomes 0.
    next = (next % count + count) % count;
    SetChoice(next);
    return !wrapped;
}

bool Cdialog::StepChoice(int direction, int (*current)(), int (*count)(), void (*set)(int)) {
    int n = count ? count() : 0;
    // With an empty list or a routine missing, nothing is set and the answer is true, as for no
    // wrap.
    if (n <= 0 || !current || !set) return true;
    int next = current() + direction;
    bool wrapped = next < 0 || next >= n;
    set((next % n + n) % n);
    return !wrapped;
}

// Stores the text without telling the callback and without touching values[]. FieldValue parses
// the text, so it follows the change at once.
void Cdialog::SetFieldText(int index, const char16_t* text) {
    if (index < 0 || index >= k_formFieldsMax) return;
    m_page->texts[index] = text ? text : u"";
}

void Cdialog::SetCurrentFieldText(const char16_t* text) {
    int i = m_page->focusIndex;
    SetFieldText(i, text);
    // The pointer leads into the page's own string, so it holds only until that text is changed
    // again.
    Notify(k_formChanged, reinterpret_cast<uintptr_t>(m_page->texts[i].c_str()), i + k_editFieldId);
}

void Cdialog::SetFieldValue(int index, const TDecimal& value) {
    if (index < 0 || index >= k_formFieldsMax) return;
    m_page->values[index] = value;
    std::u16string given;
    // The callback may supply the text itself by filling given and returning true. The number has
    // been stored by then, so the callback can read it from the page.
    if (Notify(k_formFormatValue, reinterpret_cast<uintptr_t>(&given), index)) {
        m_page->texts[index] = given;
    } else if (IsNaN(value)) {
        m_page->texts[index].clear();
    } else {
        // An index beyond the template's edit fields gets the widest setting.
        int width = index < m_template->editCount ? m_template->edits[index].width : 255;
        char16_t buffer[64];
        // The width fills the low byte and the limit of 255 keeps it from spilling into bit 8. A
        // width of 40 gives 0x128, and a width of 10 is raised to 16 and gives 0x110.
        uint32_t widthAndFont = static_cast<uint32_t>(std::clamp(width, 16, 255)) | (1u << 8);
        m_page->texts[index] = SysFormatNumber(value, buffer, 64, widthAndFont);
    }
}

// Parses the displayed text instead of returning values[], so it gives the number as shown, with
// whatever rounding the formatting made. An index out of range gives a TDecimal of kind 0.
TDecimal Cdialog::FieldValue(int index) const {
    TDecimal d{};
    if (index >= 0 && index < k_formFieldsMax) SysTextToDecimal(m_page->texts[index].c_str(), &d);
    return d;
}

// A validator that refuses wins, with or without a message of its own.
bool Cdialog::CommitEdit(const TDecimal& value) {
    int i = m_page->focusIndex;
    // A template with a callback has to answer true to k_formValidate, since false refuses the
    // value. Without a callback every value is accepted.
    if (m_template->callback &&
        !Notify(k_formValidate, reinterpret_cast<uintptr_t>(&value), i + k_editFieldId)) {
        // A refusal ends the edit and leaves the field's old value in place. Showing the message
        // is left to the caller, as ResetField does with ShowRefusal.
        if (m_editing) EndEdit();
        return false;
    }
    // Stored before the event goes out, so the callback reads the new value and text, and its
    // pointer leads into the page.
    SetFieldValue(i, value);
    Notify(k_formChanged, reinterpret_cast<uintptr_t>(&m_page->values[i]), i + k_editFieldId);
    return true;
}

void Cdialog::ResetField() {
    int g = m_page->focusGroup, i = m_page->focusIndex;
    if (!FieldShown(g, i)) return;
    // The same numbering as the change events: index 3 is 3 for a check box, 0x103 for a choose
    // field and 0x203 for an edit field. True means the callback has done the reset itself.
    if (Notify(k_formResetField, 0, i + 256 * g)) return;
    // Lets the callback tell through Resetting() that the change events sent from here on come
    // from a reset and not from the user.
    m_resetting = true;
    if (g == k_groupCheck && i < m_template->checkCount) {
        SetCheck(m_template->checks[i].defaultChecked ? 1 : 0);
    } else if (g == k_groupChoice && i < m_template->choiceCount) {
        SetChoice(m_template->choices[i].defaultChoice);
    } else if (g == k_groupEdit && i < m_template->editCount) {
        const TFormEdit& e = m_template->edits[i];
        if (e.flags & k_editNumber) {
            // The default goes through the validator like a typed number, so it can be refused
            // too.
            if (!CommitEdit(e.defaultValue)) ShowRefusal();
        } else {
            SetCurrentFieldText(DefaultText(e, i));
        }
    }
    m_resetting = false;
}

void Cdialog::NextEditField() {
    if (m_page->focusGroup != k_groupEdit) return;
    int n = std::min(m_template->editCount, k_formFieldsMax);
    // Starts after the focused field and wraps. The last step comes back to that field, so a
    // single shown field keeps the focus. With no edit fields the loop never runs and nothing is
    // divided by zero.
    for (int k = 1; k <= n; ++k) {
        int i = (m_page->focusIndex + k) % n;
        if (FieldShown(k_groupEdit, i)) {
            SetCurrentField(k_groupEdit, i);
            return;
        }
    }
}

namespace {

uint32_t ChoiceListDone(CChoose* box, int event, uintptr_t data) {
    // Fetched while the box still exists, because the box is deleted before the form is used.
    auto* form = dynamic_cast<Cdialog*>(box->previousFocus);
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    delete box;  // gives the focus back to the form
    // The item goes to the form's focused choose field, which is the one the list was opened from.
    // On cancel the field keeps its item.
    if (event == k_chooseAccept && form) form->SetChoice(static_cast<int>(data));
    return 1;
}

}  // namespace

void Cdialog::OpenChoiceList() {
    int i = m_page->focusIndex;
    if (m_page->focusGroup != k_groupChoice || i >= m_template->choiceCount) return;
    const TChooseSource* source = m_template->choices[i].source;
    if (!source) return;
    // No pointer to the box is kept in the form. ChoiceListDone deletes it when the user accepts
    // or cancels.
    auto* box = new CChoose(g_desktop, source, true, true, false, nullptr, nullptr, nullptr, false);
    box->Select(m_page->choices[i], false);
    box->callback = ChoiceListDone;
}

void Cdialog::Ok() {
    if (m_editing) EndEdit();
    // The close routine can keep the form open by returning false; without one the form closes at
    // once. Callers must not count on the form still existing afterwards. Cancel works the same
    // way but passes 0.
    if (!m_template->close || m_template->close(this, 1)) DestroyAndDelete();
}

void Cdialog::Cancel() {
    if (m_editing) EndEdit();
    if (!m_template->close || m_template->close(this, 0)) DestroyAndDelete();
}

// Copies the focused field as text, cut to the buffer and closed with a zero.
bool Cdialog::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return true;
    buffer[0] = 0;
    int g = m_page->focusGroup, i = m_page->focusIndex;
    std::u16string text;
    int most = size - 1;
    if (g == k_groupCheck) {
        text = Checked(i) ? u"TRUE" : u"FALSE";
    } else if (g == k_groupChoice && i < m_template->choiceCount) {
        text = PresentText();
    } else if (g == k_groupEdit && m_copyMask) {
        // With a copy mask set, the focused field's own index does not matter: the masked texts
        // are joined by commas and empty ones are skipped. Mask 0x5 over "1", "2", "3" gives
        // "1,3".
        for (int k = 0; k < k_formFieldsMax; ++k) {
            if (!((m_copyMask >> k) & 1) || m_page->texts[k].empty()) continue;
            if (!text.empty()) text += u',';
            text += m_page->texts[k];
        }
    } else if (g == k_groupEdit) {
        text = m_page->texts[i];
        most = size - 2;
    }
    // most is -1 for an edit field copied into a buffer of size 1, and the lower bound turns that
    // into an empty text.
    int n = std::max(0, std::min(static_cast<int>(text.size()), most));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
    return true;
}

int Cdialog::GetHelpId() {
    int i = m_page->focusIndex;
    // A focused choose field whose source has its own help takes precedence over the page's help.
    if (m_page->focusGroup == k_groupChoice && i < m_template->choiceCount) {
        const TChooseSource* source = m_template->choices[i].source;
        if (source && source->helpId != k_helpInherit) return source->helpId;
    }
    return m_template->helpId;
}

// The focused field's present text: a choose field's item, an edit field's text.
std::u16string Cdialog::PresentText() const {
    int g = m_page->focusGroup, i = m_page->focusIndex;
    if (g == k_groupChoice && i < m_template->choiceCount) {
        const TChooseSource* s = m_template->choices[i].source;
        int c = m_page->choices[i];
        // SetChoice and the template's default can leave an index the source does not have, or the
        // source may have shrunk. Such a field reads as empty.
        if (!s || c < 0 || c >= ChoiceCount(s)) return {};
        // An item routine is preferred to the fixed table, as ChoiceCount prefers a count routine.
        const TLabelSource* item = s->getItem ? s->getItem(nullptr, c, 0, 0) : s->items[c];
        return LabelText(item, nullptr, c, 0, 0);
    }
    if (g == k_groupEdit && i < k_formFieldsMax) return m_page->texts[i];
    return {};
}

void Cdialog::ShowRefusal() {
    SysShowMessage(m_messageId ? m_messageId : SysErrorTextId(24), nullptr, nullptr, false);
    // Cleared so that a later refusal without a message of its own falls back to the general text.
    m_messageId = 0;
}

// Read pages as a template chain allows them: every shown choice on one of its
// source's items, every number field's text empty or a number.
namespace {

// Walks the read pages and the templates side by side, so t must be the first page's template.
bool ReadPagesOk(const TFormTemplate* t, const std::vector<TFormPage>& read) {
    for (std::size_t n = 0; n < read.size() && t; ++n, t = t->next) {
        for (int k = 0; k < t->choiceCount && k < k_formFieldsMax; ++k) {
            const int count = ChoiceCount(t->choices[k].source);
            const int32_t c = read[n].choices[k];
            // An empty source cannot tell which items are valid, so any index from 0 up passes.
            // With 4 items only 0 to 3 do.
            if (c < 0 || (count > 0 && c >= count)) return false;
        }
        for (int k = 0; k < t->editCount && k < k_formFieldsMax; ++k) {
            TDecimal value{};
            const std::u16string& text = read[n].texts[k];
            if ((t->edits[k].flags & k_editNumber) && !text.empty() &&
                !SysTextToDecimal(text.c_str(), &value))
                return false;
        }
    }
    return true;
}

}  // namespace

// Which page is current, its focus, and every page's check boxes, choices and
// texts. A read changes nothing unless the whole state comes through and every
// value is one the form could hold; otherwise it breaks the stream.
void Cdialog::Serialize(TSerialStream& stream) {
    // One routine serves measuring, writing and reading, so the order of the Arch calls below is
    // the format of the saved bytes. Changing it makes older states unreadable.
    int32_t page = PageNumber();
    ArchI32(stream, page);
    // A read fills these scratch pages first. The form's own pages are not touched until
    // everything has been checked.
    std::vector<TFormPage> read(stream.IsReading() ? static_cast<std::size_t>(PageCount()) : 0);
    std::size_t n = 0;
    for (TFormPage* p = &m_firstPage; p; p = p->next, ++n) {
        TFormPage& q = stream.IsReading() ? read[n] : *p;
        // The focus goes through 32-bit locals, which keeps its size in the stream independent of
        // int.
        int32_t group = q.focusGroup, index = q.focusIndex;
        ArchU32(stream, q.checked);
        ArchI32(stream, group);
        ArchI32(stream, index);
        for (int32_t& c : q.choices) ArchI32(stream, c);
        for (std::u16string& t : q.texts) ArchString(stream, t);
        if (stream.IsReading() && (group < 0 || group > 2 || index < 0 || index >= k_formFieldsMax))
            stream.Break();
        // Clamped even after a break, so that the page never holds a focus outside the arrays.
        q.focusGroup = std::clamp(group, 0, 2);
        q.focusIndex = std::clamp(index, 0, k_formFieldsMax - 1);
    }
    // Measuring and writing end here; only an unbroken read goes on to the checks.
    if (!stream.IsReading() || stream.IsBroken()) return;
    const TFormTemplate* t = FirstTemplate();
    // The form's state is the whole of what it is read from: bytes left over are damage too.
    if (stream.m_count != 0 || page < 1 || page > PageCount() || !ReadPagesOk(t, read)) {
        stream.Break();  // a damaged state changes nothing
        return;
    }
    // The shown masks are not part of the state, so the fields keep their present visibility.
    n = 0;
    for (TFormPage* p = &m_firstPage; p && t; p = p->next, t = t->next, ++n) {
        p->checked = read[n].checked;
        p->focusGroup = read[n].focusGroup;
        p->focusIndex = read[n].focusIndex;
        for (int k = 0; k < k_formFieldsMax; ++k) {
            p->choices[k] = read[n].choices[k];
            p->texts[k] = std::move(read[n].texts[k]);
            // Numbers are not saved themselves but rebuilt from their text. One that does not
            // parse becomes a TDecimal of kind 0, meaning no value.
            bool number = k < t->editCount && (t->edits[k].flags & k_editNumber);
            if (number && !SysTextToDecimal(p->texts[k].c_str(), &p->values[k]))
                p->values[k] = TDecimal{};
        }
    }
    while (PageNumber() > 1) PrevPage();
    // Turning from page 1 moves the template and the page together and sends the callback its page
    // events. A saved page 3 takes two steps.
    for (int k = 1; k < page && k < PageCount(); ++k) NextPage();
}

std::vector<uint8_t> Cdialog::SaveState() {
    // A first pass only counts the bytes, so that the buffer has the exact size for the second.
    // Nothing may change the form between the two passes.
    TSerialStream measure = TSerialStream::Measure();
    Serialize(measure);
    std::vector<uint8_t> bytes(measure.m_count);
    TSerialStream writer = TSerialStream::Writer(bytes.data(), bytes.size());
    Serialize(writer);
    // An empty result tells the caller that the state could not be written.
    if (writer.IsBroken()) bytes.clear();
    return bytes;
}

// A damaged state is not reported to the caller: the form simply stays as it was.
void Cdialog::RestoreState(const std::vector<uint8_t>& state) {
    TSerialStream reader = TSerialStream::Reader(state.data(), state.size());
    Serialize(reader);
}
