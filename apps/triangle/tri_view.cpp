// The Triangle Solver's Numeric view.
#include "apps/triangle/tri_view.h"

#include <algorithm>
#include <bit>
#include <string>

#include "apps/triangle/tri_commands.h"
#include "apps/triangle/tri_data.h"
#include "apps/triangle/tri_pictures.h"
#include "apps/triangle/tri_solve.h"
#include "decimal/num_value.h"
#include "system/dialog.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "toolkit/desktop.h"
#include "toolkit/label_string.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Shows the six cells of the data block as an edit form and runs the solver on them. FormEvent
// validates typed values and writes changed ones to the block; the Solve key reads the block, and
// ShowSolution puts computed cells into both block and fields. Field k is cell k throughout. Soft
// key actions reach the open form through s_form, which is set when a form is constructed and
// cleared when it closes. A second solution waits in m_result, and the key that shows it goes away
// when another key is pressed.
constexpr int k_formHelp = 54;
constexpr int k_titleId = 356;
constexpr std::uint32_t k_textFill = 438, k_textFound = 433, k_textInvalid = 431;
// Indexed by TriSolve's failure codes 0 to 4: three angles and no side give code 3, so text 430.
// k_triSolved (5) has no entry and must be tested for first.
constexpr std::uint32_t k_statusTexts[5] = {434, 456, 429, 430, 432};
constexpr int k_deltaField = k_triDelta;
constexpr int k_altKey = 4;

class CTriangleForm;
CTriangleForm* s_form = nullptr;

TAppInstance* App() { return SysCurrentApp(); }
std::uint8_t* Block(bool write) { return TriBlock(App(), write); }
int Unit() { return TriUnitOf(App()); }
TDecimal HalfTurn() { return TriHalfTurn(Unit()); }
// 90 in degrees, about 1.5708 in radians. The unit is read at each call, so the result follows a
// change of angle mode.
TDecimal RightAngle() {
    TDecimal r = num::Half(HalfTurn());
    DecNormalize(1, r);
    return r;
}
// The same test as in tri_solve.cpp; the two must agree on which cells count as given. The stored
// -1 fails it.
bool Given(const TDecimal& d) { return d.m_kind == k_decKindPositive || d.m_kind == 3; }

void ShowAltKey(bool on);

class CTriangleForm : public Cdialog {
public:
    explicit CTriangleForm(const TFormTemplate* form) : Cdialog(k_defaultFormRect, form, nullptr) {
        s_form = this;
        m_status = new CLabelString(this, 0, 82, 180, u"", 0);
        m_picture = new Cimage(this, 195, 30, 64, 64);
        const std::uint8_t* block = Block(false);
        m_rect = block && TriRect(block);
        // Writes δ again in the current unit, whatever value the block held when the view opened.
        if (m_rect) ApplyRect();
        ShowPicture();
        SetStatus(k_textFill);
    }
    ~CTriangleForm() override {
        delete m_picture;
        delete m_status;
        m_picture = nullptr;
        m_status = nullptr;
        if (s_form == this) s_form = nullptr;
    }

    TTriangleResult& Result() { return m_result; }
    std::uint32_t StatusId() const { return m_statusId; }
    bool RectOn() const { return m_rect; }
    int PictureKind() const { return m_picture ? (m_pictureRight ? 1 : 0) : -1; }

    void SetStatus(std::uint32_t id) {
        // The id is kept besides the text because FlipRect and CopyText decide by it; 0 means an
        // empty status line.
        m_statusId = id;
        if (m_status) m_status->SetText(id ? TkString(id) : u"");
        Repaint(true);
    }

    void ShowPicture() {
        m_pictureRight = m_rect;
        if (m_picture) m_picture->SetImage(TriPicture(m_rect));
    }

    // Rect on: δ hidden and set to H / 2 in the data; the cursor leaves δ.
    void ApplyRect() {
        TFormPage& p = Page();
        if (m_rect) {
            // Bit 5 of shownEdits is δ's field. Only its display is switched; the text stays in
            // the field for FlipRect to read later.
            p.shownEdits &= ~(1u << k_deltaField);
            if (std::uint8_t* block = Block(true)) TriSetCell(block, k_triDelta, RightAngle());
            if (FocusGroup() == k_groupEdit && FocusIndex() == k_deltaField)
                SetCurrentField(k_groupEdit, k_triA);
        } else {
            p.shownEdits |= 1u << k_deltaField;
        }
    }

    void FlipRect() {
        // The solution shown was found under the old Rect setting, so its status and the ALT key
        // are withdrawn.
        if (m_statusId == k_textFound) {
            ShowAltKey(false);
            SetStatus(0);
        }
        m_rect = !m_rect;
        std::uint8_t* block = Block(true);
        if (block) TriSetRect(block, m_rect);
        ApplyRect();
        // ApplyRect only shows the field again when Rect goes off. The block still holds H / 2,
        // which the solver would take as a given angle.
        if (!m_rect && block) {
            // δ goes back to what its field holds (not given when empty).
            TDecimal typed =
                Page().texts[k_deltaField].empty() ? num::k_minusOne : FieldValue(k_deltaField);
            TriSetCell(block, k_triDelta, typed);
        }
        ShowPicture();
        Repaint(true);
    }

    // Solution `second` (0 first, 1 second) into the fields and the data.
    void ShowSolution(int second) {
        std::uint8_t* block = Block(true);
        if (!block) return;
        TDecimal values[6];
        TriResultValues(m_result, second, values);
        std::uint32_t copy = 0;
        int n = 0;
        for (int k = 0; k < k_triCells; ++k) {
            // The result mask counts cells from the top bit, the copy mask from the bottom. With
            // three sides given the result mask is 7, which selects cells 3 to 5 and makes a copy
            // mask of 56. The values are packed, so n advances only on computed cells.
            if (!(m_result.mask >> (5 - k) & 1)) continue;
            TriSetCell(block, k, values[n]);
            SetFieldValue(k, values[n]);
            copy |= 1u << k;
            ++n;
        }
        SetCopyMask(copy);
        SetStatus(k_textFound);
    }

    void Solve() {
        std::uint8_t* block = Block(true);
        if (!block) return;
        TDecimal cells[k_triCells];
        for (int k = 0; k < k_triCells; ++k) TriCell(block, k, cells[k]);
        // Works on a local copy of the cells, so a failed solve leaves the block and the fields as
        // they were.
        int code = TriSolve(cells, m_rect, Unit(), m_result);
        if (code != k_triSolved) {
            SetStatus(k_statusTexts[code]);
            return;
        }
        ShowAltKey(m_result.two != 0);
        ShowSolution(0);
    }

    void Alt() {
        // The flag is flipped only after the display, because TriResultValues reaches the second
        // solution only while two is nonzero. After a solve it is 1: the first press shows
        // solution 1 and leaves 0, the next shows solution 0 and leaves 1.
        ShowSolution(m_result.two == 1 ? 1 : 0);
        m_result.two ^= 1;
        ShowAltKey(true);
    }

    // Every given angle in the other unit, in the data and in its field; then the app's
    // angle mode is the other one. In Rect mode δ is the right angle of the new unit, and its
    // hidden field keeps what was typed there, converted.
    void ConvertUnits() {
        std::uint8_t* block = Block(true);
        if (!block) return;
        // Read once, before the mode changes, so that all angles are converted from the same unit.
        // From degrees, 60 becomes 60 · π / 180, about 1.0472.
        const int unit = Unit();
        auto convert = [unit](const TDecimal& v) {
            const TDecimal pi = TriHalfTurn(0), half = TriHalfTurn(1);
            TDecimal r =
                unit == 0 ? num::Div(num::Mul(v, half), pi) : num::Div(num::Mul(v, pi), half);
            DecNormalize(1, r);
            return r;
        };
        for (int k = k_triAlpha; k <= k_triDelta; ++k) {
            if (k == k_triDelta && m_rect) {
                if (!Page().texts[k].empty()) SetFieldValue(k, convert(FieldValue(k)));
                continue;
            }
            TDecimal v;
            TriCell(block, k, v);
            // A cell that is not given keeps its -1; scaling it would only change the marker.
            if (!Given(v)) continue;
            TDecimal r = convert(v);
            TriSetCell(block, k, r);
            SetFieldValue(k, r);
        }
        SysSetAppAngleMode(unit == 0 ? 1 : 0);
        // Must follow the mode change, since RightAngle uses the unit now in force.
        if (m_rect) TriSetCell(block, k_triDelta, RightAngle());
        Repaint(true);
    }

    // Values are never negative: typed text that begins with a minus sign starts an empty
    // edit instead.
    bool OnText(const TEvent& event) override {
        const char16_t* text = event.Text();
        // Accepts both the ASCII hyphen and the U+2212 minus sign. The whole text is dropped, not
        // just its sign: "-5" does not enter 5.
        if (text && (text[0] == u'-' || text[0] == u'\u2212') && FocusGroup() == k_groupEdit) {
            if (!BeginFieldEdit(false, u"")) SysBeep();
            return true;
        }
        return Cdialog::OnText(event);
    }

    bool CopyText(char16_t* buffer, int size) override {
        // With a solution on show the dialog does the copying; otherwise the status text is
        // copied, cut to size - 1 characters to leave room for the closing zero.
        if (m_statusId == k_textFound) return Cdialog::CopyText(buffer, size);
        if (!buffer || size <= 0) return true;
        std::u16string text = m_statusId ? TkString(m_statusId) : u"";
        int n = std::min<int>(int(text.size()), size - 1);
        std::copy_n(text.begin(), n, buffer);
        buffer[n] = 0;
        return true;
    }

private:
    CLabelString* m_status = nullptr;
    Cimage* m_picture = nullptr;
    bool m_pictureRight = false;
    bool m_rect = false;
    std::uint32_t m_statusId = 0;
    TTriangleResult m_result;
};

CTriangleForm* Form() { return s_form; }

void LoadFields(Cdialog* form) {
    const std::uint8_t* block = Block(false);
    if (!block) return;
    for (int k = 0; k < k_triCells; ++k) {
        TDecimal d;
        TriCell(block, k, d);
        // Cells not given are passed on as -1; the k_formFormatValue case below turns them into
        // empty text.
        form->SetFieldValue(k, d);
    }
}

bool FormEvent(Cdialog* form, int event, uintptr_t value, int field) {
    // Null while the Cdialog constructor is still running, as the object is not yet a
    // CTriangleForm then; hence the tests of own.
    auto* own = dynamic_cast<CTriangleForm*>(form);
    const int i = field - k_editFieldId;
    switch (event) {
        case k_formInitPage:
            LoadFields(form);
            // With an empty mask TriResultValues returns no values, so an earlier result cannot be
            // shown again.
            if (own) own->Result().mask = 0;
            return false;
        case k_formChanged: {
            std::uint8_t* block = Block(true);
            if (block && i >= 0 && i < k_triCells)
                TriSetCell(block, i, *reinterpret_cast<const TDecimal*>(value));
            return false;
        }
        case k_formClearPage: {
            std::uint8_t* block = Block(true);
            if (!block) return false;
            // The reset clears the Rect bit too, so it is read first and put back afterwards.
            bool rect = TriRect(block);
            TriResetBlock(block);
            if (rect) TriSetRect(block, true);
            LoadFields(form);
            if (own) {
                own->ApplyRect();
                // The hidden field gets the right angle as well, since FlipRect takes δ from that
                // field when Rect is turned off.
                if (rect) form->SetFieldValue(k_deltaField, RightAngle());
                own->ShowPicture();
                own->Result().mask = 0;
                ShowAltKey(false);
                own->SetStatus(k_textFill);
            }
            return false;
        }
        case k_formFormatValue: {
            if (!num::IsNeg(form->Page().values[field])) return false;
            reinterpret_cast<std::u16string*>(value)->clear();
            return true;
        }
        case k_formValidate: {
            const TDecimal& v = *reinterpret_cast<const TDecimal*>(value);
            // Fields after SideC are angles and may reach H but not pass it: in degrees 180 is
            // accepted and 180.5 refused. Sides have no upper limit here.
            if (num::IsNaN(v) || num::IsNeg(v) || (i > k_triC && num::Gt(v, HalfTurn()))) {
                form->SetMessageId(k_textInvalid);
                return false;
            }
            return true;
        }
        case k_formKey:
            // The second solution is on offer only until some other key is pressed.
            if (SoftKeyIndex(int(value)) != k_altKey) ShowAltKey(false);
            return false;
        default:
            return false;
    }
}

TFormEdit Field(int x, int y, std::uint32_t label, std::uint32_t prompt) {
    TFormEdit e;
    e.x = x;
    e.y = y;
    e.width = 72;
    e.flags = k_editNumber;
    e.promptId = prompt;
    e.label.textId = label;
    return e;
}

// The order must be that of the cells, sides first and then angles, because loading, storing and
// validation all use the field's index as the cell's.
const TFormEdit k_fields[6] = {Field(15, 18, 444, 383),  Field(15, 34, 445, 384),
                               Field(15, 50, 446, 385),  Field(121, 18, 441, 386),
                               Field(121, 34, 442, 387), Field(121, 50, 443, 388)};

TFormTemplate MakeTemplate() {
    TFormTemplate t;
    t.editCount = 6;
    t.edits = k_fields;
    t.focusGroup = k_groupEdit;
    t.focusIndex = 0;
    t.callback = FormEvent;
    t.titleId = k_titleId;
    t.helpId = k_formHelp;
    return t;
}
const TFormTemplate k_form = MakeTemplate();

const char16_t* UnitLabel(const TSoftKey*) { return TkString(Unit() == 0 ? 18 : 19); }
const char16_t* RectLabel(const TSoftKey*) {
    return TkString(Form() && Form()->RectOn() ? 439 : 389);
}
bool UnitAction(const TSoftKey*, int) {
    if (Form()) Form()->ConvertUnits();
    return true;
}
bool RectAction(const TSoftKey*, int) {
    if (Form()) Form()->FlipRect();
    return true;
}
bool AltAction(const TSoftKey*, int) {
    if (Form()) Form()->Alt();
    return true;
}
bool SolveAction(const TSoftKey*, int) {
    if (Form()) Form()->Solve();
    return true;
}

const TSoftKey k_unitKey{UnitLabel, 0, {}, UnitAction, nullptr};
const TSoftKey k_rectKey{RectLabel, 0, {}, RectAction, nullptr};
const TSoftKey k_altSoftKey{nullptr, 440, {}, AltAction, nullptr};
const TSoftKey k_solveKey{nullptr, 189, {}, SolveAction, nullptr};

void ShowAltKey(bool on) {
    Cmenu* menu = ToolkitLinks().menu;
    if (!menu || !s_form) return;
    // Changes only this slot of the current bar. TriAltShown later compares the same address to
    // tell whether the key is there.
    menu->Current().keys[k_altKey] = on ? &k_altSoftKey : &k_blankKey;
    menu->Repaint(true);
}

void ShowBar() {
    // Static because SetBar is given its address. It is filled afresh on each entry, so an ALT key
    // left from an earlier visit does not return.
    static TMenuBar bar;
    bar = k_formBar;
    bar.keys[1] = &k_blankKey;
    bar.keys[2] = &k_unitKey;
    bar.keys[3] = &k_rectKey;
    bar.keys[4] = &k_blankKey;
    bar.keys[5] = &k_solveKey;
    Cmenu::SetBar(&bar);
}

void CloseForm() {
    if (CTriangleForm* form = s_form) {
        // An open edit is dropped before the form is destroyed, so unfinished text is not stored
        // from here.
        if (form->Editing()) form->CancelEdit();
        form->DestroyAndDelete();
    }
    s_form = nullptr;
}

}  // namespace

void TriEnterNumeric(const TViewRecord*) {
    // Does nothing without a desktop or when the current app has no triangle block.
    if (!Block(false) || !g_desktop) return;
    // Any earlier form goes first, so that there is one form at a time. The new one is held
    // through s_form until CloseForm destroys it.
    CloseForm();
    new CTriangleForm(&k_form);
    ShowBar();
}

void TriLeaveNumeric(const TViewRecord*) { CloseForm(); }

Cdialog* TriForm() { return s_form; }
// 0 stands both for no form and for an empty status line.
std::uint32_t TriStatusId() { return s_form ? s_form->StatusId() : 0; }
bool TriAltShown() {
    Cmenu* menu = ToolkitLinks().menu;
    return s_form && menu && menu->Current().keys[k_altKey] == &k_altSoftKey;
}
// -1 without a form or picture, 0 for the general triangle, 1 for the right one.
int TriPictureShown() { return s_form ? s_form->PictureKind() : -1; }
