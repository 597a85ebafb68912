// Input forms: keys, focus moves by score, soft keys and editing a field on
// the command line.
#include <algorithm>
#include <climits>

#include "language/obj.h"
#include "platform/sys_text_ids.h"
#include "system/clipboard.h"
#include "system/dialog.h"
#include "system/home_store.h"
#include "system/key_handler.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// The values travel as plain numbers from OnKey through the key repeat to MoveRepeat. ScoreFor
// gives any other value a score of 0, which MoveFocus does not accept.
enum : int { k_up = 0, k_right = 1, k_left = 2, k_down = 3 };

// Soft key callbacks are not handed a form, so the form's keys look it up through the desktop
// focus at each call. The result is null without a desktop or when the focus is on another kind of
// window.
Cdialog* FocusedForm() { return g_desktop ? dynamic_cast<Cdialog*>(g_desktop->Focus()) : nullptr; }
// The edit bar's keys find the form by edit owner instead of by focus; EndEdit clears that owner.
Cdialog* EditingForm() { return dynamic_cast<Cdialog*>(ToolkitLinks().editOwner); }

char16_t Superscript(int n) {
    // A table is needed because superscript 1, 2 and 3 lie outside the Unicode run that holds the
    // other digits. The clamp keeps the index inside it, so page 12 shows as 9.
    static const char16_t k_digits[] =
        u"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
    return k_digits[std::clamp(n, 0, 9)];
}

const char16_t* EditKeyLabel(const TSoftKey*) {
    Cdialog* f = FocusedForm();
    // The label uses the same test as EditKeyAction, so the key is blank exactly when pressing it
    // would only beep.
    return f && f->CurrentFieldEditable() ? TkString(11) : u"";
}

bool EditKeyAction(const TSoftKey*, int) {
    Cdialog* f = FocusedForm();
    if (!f || !f->CurrentFieldEditable()) {
        SysBeep();
        return true;
    }
    f->BeginFieldEdit(true, nullptr);
    return true;
}

const char16_t* ChooseKeyLabel(const TSoftKey*) {
    Cdialog* f = FocusedForm();
    if (!f) return u"";
    if (f->FocusGroup() == k_groupChoice) return TkString(12);
    if (f->FocusGroup() == k_groupCheck) return TkString(13);
    return u"";
}

bool ChooseKeyAction(const TSoftKey*, int) {
    Cdialog* f = FocusedForm();
    if (f && f->FocusGroup() == k_groupChoice) {
        f->OpenChoiceList();
    } else if (f && f->FocusGroup() == k_groupCheck) {
        // -1 names no fixed state, unlike the 1 and 0 that OnKey passes for keys 45 and 40.
        f->SetCheck(-1);
    } else {
        SysBeep();
    }
    return true;
}

const char16_t* PrevPageLabel(const TSoftKey*) {
    Cdialog* f = FocusedForm();
    return f && f->PageNumber() > 1 ? u"\u25C4" : u"";
}

bool PrevPageAction(const TSoftKey*, int) {
    if (Cdialog* f = FocusedForm()) f->PrevPage();
    return true;
}

// "PAGE", a space, the page number as a superscript digit, U+2044 and the
// page count as a subscript digit.
const char16_t* PageKeyLabel(const TSoftKey*) {
    // The returned pointer must outlive the call, so the text is kept in a static buffer that the
    // next call overwrites.
    static char16_t label[16];
    Cdialog* f = FocusedForm();
    if (!f) return u"";
    std::u16string text = TkString(8);
    text += u' ';
    text += Superscript(f->PageNumber());
    text += u'\u2044';
    // Subscript digits are contiguous from U+2080, so a count of 3 gives U+2083. Counts above 9
    // show as 9.
    text += static_cast<char16_t>(0x2080 + std::clamp(f->PageCount(), 0, 9));
    // copy() writes no terminator. At most 15 units are taken from a longer text, which leaves
    // room for the 0 stored at label[n].
    std::size_t n = text.copy(label, 15);
    label[n] = 0;
    return label;
}

bool PageKeyAction(const TSoftKey*, int) {
    if (Cdialog* f = FocusedForm()) f->NextPage();
    return true;
}

const char16_t* CancelLabel(const TSoftKey*) {
    Cdialog* f = FocusedForm();
    // Without k_formOwnOkCancel the label is blank and CancelAction does nothing; OkLabel and
    // OkAction follow the same rule.
    return f && (f->Template()->flags & k_formOwnOkCancel) ? TkString(5) : u"";
}

const char16_t* OkLabel(const TSoftKey*) {
    Cdialog* f = FocusedForm();
    return f && (f->Template()->flags & k_formOwnOkCancel) ? TkString(6) : u"";
}

bool CancelAction(const TSoftKey*, int) {
    Cdialog* f = FocusedForm();
    if (f && (f->Template()->flags & k_formOwnOkCancel)) f->Cancel();
    return true;
}

bool OkAction(const TSoftKey*, int) {
    Cdialog* f = FocusedForm();
    if (f && (f->Template()->flags & k_formOwnOkCancel)) f->Ok();
    return true;
}

bool EditCancelAction(const TSoftKey*, int) {
    if (Cdialog* f = EditingForm()) f->CancelEdit();
    return true;
}

bool EditOkAction(const TSoftKey*, int) {
    if (Cdialog* f = EditingForm()) f->AcceptEdit();
    return true;
}

// The form's own keys get their labels from functions because the text depends on the focused
// form. The two edit keys have fixed labels and carry ids 5 and 6, the same ids that CancelLabel
// and OkLabel look up.
const TSoftKey k_editKey{EditKeyLabel, 0, {}, EditKeyAction, nullptr};
const TSoftKey k_chooseFieldKey{ChooseKeyLabel, 0, {}, ChooseKeyAction, nullptr};
const TSoftKey k_prevKey{PrevPageLabel, 0, {}, PrevPageAction, nullptr};
const TSoftKey k_pageKey{PageKeyLabel, 0, {}, PageKeyAction, nullptr};
const TSoftKey k_cancelKey{CancelLabel, 0, {}, CancelAction, nullptr};
const TSoftKey k_okKey{OkLabel, 0, {}, OkAction, nullptr};
const TSoftKey k_editCancelKey{nullptr, 5, {}, EditCancelAction, nullptr};
const TSoftKey k_editOkKey{nullptr, 6, {}, EditOkAction, nullptr};

}  // namespace

const TMenuBar k_formBar = {
    {&k_editKey, &k_chooseFieldKey, &k_prevKey, &k_pageKey, &k_cancelKey, &k_okKey}, 0, nullptr};
// Fallback for templates without an editBar. Cancel and OK keep the fifth and sixth places they
// have in k_formBar.
const TMenuBar k_formEditBar = {
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_editCancelKey, &k_editOkKey},
    0,
    nullptr};

// ---- Focus ----

Cdialog::TRect Cdialog::FieldRect(int group, int index) const {
    // The index is used unchecked, so callers must pass one that exists in the group. MoveFocus,
    // FocusEdge and Paint test FieldShown first.
    const TFormTemplate* t = m_template;
    if (group == k_groupCheck) {
        const TFormCheck& c = t->checks[index];
        if (c.picture) return {c.x, c.y, c.picture->width, c.picture->height};
        int w = 0;
        // A plain check box has no stored size, so its width is that of the mark measured in font
        // 0.
        GfxMeasureText(u"\u2713", &w, nullptr, 0, 1 << 20, 1);
        return {c.x, c.y, w, GfxGetFont(0).lineHeight};
    }
    if (group == k_groupChoice)
        return {t->choices[index].x, t->choices[index].y, t->choices[index].width, 12};
    return {t->edits[index].x, t->edits[index].y, t->edits[index].width, 12};
}

// The distance of candidate c from the focused field a in a direction; the
// smallest positive score wins. Other rows weigh 1024 a pixel; a move past the
// screen's edge adds the screen's size, so it wraps only when nothing is nearer.
int Cdialog::ScoreFor(int direction, const TRect& a, const TRect& c) const {
    // The sizes are used to wrap distances round the screen; the constants stand in when there is
    // no desktop.
    int H = g_desktop ? g_desktop->Height() : 127;
    int W = g_desktop ? g_desktop->Width() : 256;
    switch (direction) {
        case k_right:
        case k_left: {
            // On the same row the score is the gap between facing edges. With a at x 10 and width
            // 40, a field at x 60 scores 10 going right. One at x 5 has a gap of -45 and, on a 256
            // by 127 screen, scores -45 + 256 + 1024 * 126 = 129235, so it is normally reached
            // only after nearer rows.
            if (c.y == a.y) {
                int g = direction == k_right ? c.x - (a.x + a.w) : a.x - (c.x + c.w);
                return g > 0 ? g : g + W + 1024 * (H - 1);
            }
            // On another row, right and left follow reading order. Going right from y 20, a field
            // at x 5, y 34 scores 5 + 1024 * 14 = 14341, so the leftmost field of the next row
            // wins. Going left, the distance to the right edge makes the rightmost field of the
            // row above win.
            int d = direction == k_right ? c.y - a.y : a.y - c.y;
            if (d < 0) d += H;
            return (direction == k_right ? c.x : W - c.w - c.x) + 1024 * d;
        }
        case k_up:
        case k_down: {
            // v is the vertical gap between facing edges, and fields that touch or overlap count
            // as wrapped. Going down from y 100 with height 12, a field at y 20 gives 20 - 112 =
            // -92, which becomes 35 on a screen 127 high.
            int v = direction == k_up ? a.y - (c.y + c.h) : c.y - (a.y + a.h);
            if (v <= 0) v += H;
            return std::abs(a.x - c.x) + 1024 * v;
        }
        default:
            return 0;
    }
}

void Cdialog::MoveFocus(int direction) {
    int fg = m_page->focusGroup, fi = m_page->focusIndex;
    // If the focused field is hidden, the search starts from an empty rectangle in the top left
    // corner.
    TRect a = FieldShown(fg, fi) ? FieldRect(fg, fi) : TRect{0, 0, 0, 0};
    // The order must match the group numbers, because g both indexes this array and is passed on
    // as the group.
    int counts[3] = {m_template->checkCount, m_template->choiceCount, m_template->editCount};
    int best = INT_MAX, bestGroup = -1, bestIndex = -1;
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < std::min(counts[g], k_formFieldsMax); ++i) {
            if ((g == fg && i == fi) || !FieldShown(g, i)) continue;
            int score = ScoreFor(direction, a, FieldRect(g, i));
            // The strict comparison keeps the first field found on a tie, so lower groups win,
            // then lower indexes.
            if (score > 0 && score < best) {
                best = score;
                bestGroup = g;
                bestIndex = i;
            }
        }
    }
    // With no candidate the focus stays where it is.
    if (bestGroup >= 0) SetCurrentField(bestGroup, bestIndex);
}

void Cdialog::FocusEdge(bool top) {
    int counts[3] = {m_template->checkCount, m_template->choiceCount, m_template->editCount};
    int bestY = 0, bestGroup = -1, bestIndex = -1;
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < std::min(counts[g], k_formFieldsMax); ++i) {
            if (!FieldShown(g, i)) continue;
            int y = FieldRect(g, i).y;
            // The first shown field is taken whatever its y, so the starting value of bestY has no
            // effect. On equal y the earlier field stays, for the top and the bottom edge alike.
            if (bestGroup < 0 || (top ? y < bestY : y > bestY)) {
                bestY = y;
                bestGroup = g;
                bestIndex = i;
            }
        }
    }
    if (bestGroup >= 0) SetCurrentField(bestGroup, bestIndex);
}

uint32_t Cdialog::MoveRepeat(Cwindow* window, uintptr_t direction, uintptr_t) {
    if (auto* f = dynamic_cast<Cdialog*>(window)) f->MoveFocus(static_cast<int>(direction));
    return 1;
}

uint32_t Cdialog::StepRepeat(Cwindow* window, uintptr_t direction, uintptr_t) {
    if (auto* f = dynamic_cast<Cdialog*>(window)) {
        // The step was widened to an unsigned word in OnKey; going back through intptr_t recovers
        // -1.
        f->StepCurrentChoice(static_cast<int>(static_cast<intptr_t>(direction)));
    }
    return 1;
}

// ---- Keys ----

bool Cdialog::OnKey(const TEvent& event) {
    int code = event.KeyCode();
    // The form's callback sees each key first and can consume it. The focus group is read only
    // afterwards, so a focus change made by the callback is respected.
    if (Notify(k_formKey, static_cast<uintptr_t>(code), 0)) return true;
    const auto& key = static_cast<const TKeyEvent&>(event);
    int group = m_page->focusGroup;
    bool ownBar = m_template->flags & k_formOwnOkCancel;
    switch (code) {
        case 9:
        case 10:
        case 14:
        case 15: {
            int direction = code == 9 ? k_up : code == 10 ? k_right : code == 14 ? k_left : k_down;
            // When no repeat is started, the move is made once here, so the press is not lost.
            if (!key.StartRepeat(this, MoveRepeat, static_cast<uintptr_t>(direction)))
                MoveFocus(direction);
            return true;
        }
        case 117:
            // With no following page the key goes to the lowest field instead; key 111 mirrors
            // this with the first page and the highest field.
            if (!m_template->next) {
                FocusEdge(false);
            } else {
                NextPage();
            }
            return true;
        case 111:
            if (!m_template->prev) {
                FocusEdge(true);
            } else {
                PrevPage();
            }
            return true;
        case 66:
        case 60:
            FocusEdge(code == 60);
            return true;
        case 45:
        case 40:
            // These keys act on checks and choices only. In an edit field they leave the switch
            // and go to Cwindow::OnKey.
            if (group == k_groupCheck) {
                SetCheck(code == 45 ? 1 : 0);
                return true;
            }
            if (group == k_groupChoice) {
                auto step = static_cast<uintptr_t>(static_cast<intptr_t>(code == 45 ? 1 : -1));
                if (!key.StartRepeat(this, StepRepeat, step))
                    StepCurrentChoice(code == 45 ? 1 : -1);
                return true;
            }
            break;
        case 49:
            if (group == k_groupCheck) {
                SetCheck(-1);
                return true;
            }
            break;
        case 71:
            InitPage(k_formClearPage);
            UpdateTypedTextFlag();
            return true;
        case 20:
            ResetField();
            return true;
        case 50:
        case 46:
            // Forms without their own OK and Cancel keys let these codes go on to the base class.
            if (ownBar) {
                if (code == 50) {
                    Ok();
                } else {
                    Cancel();
                }
                return true;
            }
            break;
        case 79: {
            char16_t text[99];
            CopyText(text, 99);
            SysCopyToClipboard(text, false, false);
            return true;
        }
        default:
            break;
    }
    if (Cwindow::OnKey(event)) return true;
    // A typing key must be returned as unhandled so that it can arrive as text in OnText. Other
    // refused keys beep only on a form with its own OK and Cancel keys; elsewhere they are left to
    // the caller.
    if (key.IsTypingKey() || key.IsFormPassKey() || code == 80 || !ownBar) return false;
    SysBeep();
    return true;
}

bool Cdialog::OnText(const TEvent& event) {
    int i = m_page->focusIndex;
    // A choice that can't be edited takes typed text as type-ahead. The prefix and its time live
    // in the form, so successive characters can build up one search.
    if (m_page->focusGroup == k_groupChoice && i < m_template->choiceCount &&
        !m_template->choices[i].editable) {
        int found = TChooseSource::TypeAhead(m_template->choices[i].source, m_page->choices[i],
                                             m_prefix, m_prefixTime, event.Text());
        if (found >= 0) {
            SetChoice(found);
        } else {
            SysBeep();
        }
        return true;
    }
    // For other fields the typed text opens the command line and becomes its first input.
    if (!BeginFieldEdit(false, event.Text())) SysBeep();
    return true;
}

// ---- Editing ----

bool Cdialog::BeginEdit(int, const char16_t* firstText) { return BeginFieldEdit(false, firstText); }

// With fromEditKey the edit starts from the field's present text and firstText is ignored;
// otherwise it starts from firstText, if there is one. True means the request was dealt with, even
// if the form's callback took it over.
bool Cdialog::BeginFieldEdit(bool fromEditKey, const char16_t* firstText) {
    CCommandLine* line = ToolkitLinks().commandLine;
    // Refusing a second edit while one is open also keeps SaveState from running twice before
    // EndEdit restores the line.
    if (!CurrentFieldEditable() || !line || m_editing) return false;
    std::u16string present;
    if (fromEditKey) {
        present = PresentText();
        // The callback gets the field packed in one number: group 2, index 3 arrives as 2 * 256 +
        // 3 = 515. If it returns true, the command line is not touched.
        if (Notify(k_formEditPressed, reinterpret_cast<uintptr_t>(present.c_str()),
                   256 * m_page->focusGroup + m_page->focusIndex)) {
            return true;
        }
    }
    // Pairs with RestoreState in EndEdit, so it must come before the line is changed for the edit.
    line->SaveState();
    m_editing = true;
    TEvent first;
    first.kind = k_eventText;
    // The event holds only a pointer, into present or the caller's text, so that text must stay
    // alive through StartInPlaceEdit.
    first.data = reinterpret_cast<uintptr_t>(fromEditKey ? present.c_str() : firstText);
    bool withText = fromEditKey ? !present.empty() : firstText != nullptr;
    const TMenuBar* bar = m_template->editBar ? m_template->editBar : &k_formEditBar;
    CCommandLine::StartInPlaceEdit(this, bar, nullptr, withText ? &first : nullptr);
    line->keyHook = EditKeyHook;
    return true;
}

bool Cdialog::EditKeyHook(Cwindow* window, const TEvent& event) {
    auto* line = dynamic_cast<CCommandLine*>(window);
    Cdialog* form = EditingForm();
    if (!line || !form) return false;
    int code = event.KeyCode();
    Cmenu* menu = ToolkitLinks().menu;
    bool modeBar = menu && (menu->Current().flags & TMenuBar::k_modeBar);
    if (code == 50 || code == 46) {
        // While a mode bar is up, these keys close that bar rather than finish the edit; 46 also
        // clears the selection.
        if (modeBar) {
            if (code == 46) line->ClearSelection();
            menu->PopMenu(true);
        } else if (code == 50) {
            form->AcceptEdit();
        } else {
            form->CancelEdit();
        }
        return true;
    }
    // The line's own handling, without this hook; keys it refuses beep.
    line->keyHook = nullptr;
    bool handled = line->OnKey(event);
    // The key may have ended this edit, so the hook is put back only if the form still owns the
    // line.
    if (ToolkitLinks().editOwner == form) line->keyHook = EditKeyHook;
    if (handled) return true;
    if (static_cast<const TKeyEvent&>(event).IsTypingKey()) return false;  // it comes back as text
    SysBeep();
    return true;
}

// Common end of accepted and cancelled edits. It restores the line's saved state, so anything
// needed from the line must be read before the call, as AcceptEdit does with its text.
void Cdialog::EndEdit() {
    CCommandLine* line = ToolkitLinks().commandLine;
    m_editing = false;
    if (ToolkitLinks().editOwner == this) ToolkitLinks().editOwner = nullptr;
    if (line) {
        line->keyHook = nullptr;
        line->Hide();
        line->RestoreState();
        line->SetFlags(line->Flags() | k_hidden);
    }
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(this);
    }
    UpdateTypedTextFlag();
}

void Cdialog::CancelEdit() {
    if (m_editing) EndEdit();
}

void Cdialog::AcceptEdit() {
    CCommandLine* line = ToolkitLinks().commandLine;
    if (!m_editing || !line) return;
    int g = m_page->focusGroup, i = m_page->focusIndex;
    std::u16string text = line->Text();
    // The text is matched against the list with a fresh prefix and time, leaving the form's own
    // type-ahead state alone. Only the first 7 units are used, so "Settings" searches for
    // "Setting". Without a match the choice stays as it was.
    if (g == k_groupChoice) {
        char16_t prefix[8] = {};
        uint32_t time = 0;
        int found = TChooseSource::TypeAhead(m_template->choices[i].source, 0, prefix, time,
                                             std::u16string(text, 0, 7).c_str());
        SysRememberLine(text.c_str());
        EndEdit();
        if (found >= 0) SetChoice(found);
    } else if (m_template->edits[i].flags & k_editNumber) {
        TDecimal value{};
        // Evaluation comes before EndEdit so that a failure leaves the line open with its text.
        if (!SysEvalCommandLineNumber(true, &value)) return;  // its message is up; the line stays
        EndEdit();
        // The line is already closed here. A refused value shows its message and skips both the
        // move to the next field and the OK below.
        if (!CommitEdit(value)) {
            ShowRefusal();
            return;
        }
        NextEditField();
    } else if (m_template->edits[i].flags & k_editExpression) {
        // The expression is evaluated only to check it: the result is tested for an error, then
        // released, and the typed text is what the field stores.
        TQVObj* result = SysEvalCommandLineRaw(true);
        bool bad = ObjIsError(result);
        ObjFreeIfUnused(result);
        if (bad) return;
        EndEdit();
        SetCurrentFieldText(text.c_str());
        NextEditField();
    } else {
        SysRememberLine(text.c_str());
        EndEdit();
        SetCurrentFieldText(text.c_str());
        NextEditField();
    }
    // The early returns above keep a failed evaluation or a refused number from submitting the
    // form.
    if (m_template->flags & k_formOkOnAccept) Ok();
}
