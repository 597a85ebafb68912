// The Inference results table: a numeric view of one column whose rows are the shown result
// items. The independent column holds each row's label, the data column its value or text.
#include "apps/inference/infer_results.h"

#include <algorithm>
#include <cstring>

#include "apps/inference/infer_data.h"
#include "apps/inference/infer_result_rows.h"
#include "apps/inference/infer_vars.h"
#include "decimal/num_value.h"
#include "graphing/num_view.h"
#include "language/obj_new.h"
#include "platform/sys_texts.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr int k_resultsHelp = 27;
// Own font, integers only, no negatives; the bottom line is the table's own: the cursor row's
// result in full, or with DEFN on its description (never the row number the view would show).
constexpr std::uint32_t k_viewFlags = 0x40600 | ABCNumView::k_noBottomLine;
constexpr std::uint32_t k_textDefn = 198;  // "DEFN", then "DEFN•" at 199
constexpr int k_defnSoftKey = 1;
constexpr int k_cancelKey = 46;
constexpr int k_descriptionHeight = 12;
constexpr int k_okSoftKey = 5;

std::uint8_t* Block() { return InferBlock(SysCurrentApp(), false); }

int RowOf(const TDecimal& v) { return num::IsFinite(v) ? DecToInt32(v) : -1; }

class CInferResults : public CNumView {
public:
    explicit CInferResults(TNumSettings* settings)
        : CNumView(TRectSpec{DesktopParent, 0, 0, 256, 111}, settings, u"X", 0, k_viewFlags) {}

    std::u16string GetColumnHeader(int) override { return u""; }
    // The rows are labelled by their results: no variable heads the label column.
    std::u16string IndependentHeader() override { return u""; }
    TDecimal ComputeCell(int, const TDecimal& v) override {
        m_row = RowOf(v);
        const std::uint8_t* block = Block();
        return block ? InferRowValue(block, m_row) : num::k_nan;
    }
    int GetHelpId() override { return k_resultsHelp; }

    // The table's grid and cursor come from the numeric view; the rows' texts are drawn here
    // too, in the small font with their full character count (white where the cursor marks
    // the cell), since the view's own cell drawing leaves them out.
    void Paint() override;
    // The cursor row's result in full, or its description in the definition mode.
    void PaintBottomLine();
    bool Describing() const { return (viewFlags & k_showDefinition) != 0; }

    // Moves stay; the soft keys pass on; cancel closes; the rest is refused.
    bool OnKey(const TEvent& event) override {
        const int code = event.KeyCode();
        // The view keys leave it to the system too (Home, the app's views, the apps).
        if (SoftKeyIndex(code) >= 0 || static_cast<const TKeyEvent&>(event).IsViewKey())
            return Cwindow::OnKey(event);
        if (code == k_cancelKey) {
            InferCloseResults();
            return true;
        }
        if (code == 9 || code == 15) return CNumView::OnKey(event);
        SysBeep();
        return true;
    }

    // Nothing is typed into the table.
    bool OnText(const TEvent&) override {
        SysBeep();
        return true;
    }
    bool BeginEdit(int, const char16_t*) override { return false; }

    int m_row = -1;  // the row whose cell was computed last
};

void LabelText(ABCNumView*, const TDecimal& v, int, std::u16string& out);
void CellText(ABCNumView* view, const TDecimal&, int width, std::u16string& out);

void CInferResults::Paint() {
    CNumView::Paint();
    PaintBottomLine();
}

void CInferResults::PaintBottomLine() {
    const std::uint8_t* block = Block();
    const int row = RowOf(RowValue(cursorRow));
    std::u16string line;
    if (block && Describing()) {
        if (const std::uint32_t id = InferRowLabelId(block, row, true)) line = SysGetString(id);
    } else if (block) {
        line = InferRowText(block, row, std::uint32_t(Width() - 2) | (1u << 8), false);
    }
    const int y = Height() - k_descriptionHeight;
    DrawRect(0, y, Width(), k_descriptionHeight, 0, 0);
    DrawHLine(0, Width() - 1, y, 7);
    if (line.empty()) return;
    DrawText(TDrawText{line.c_str(), 1, y + 1,
                       FmtFont(1) | FmtTextLevel(3) | k_fmtEllipsis | FmtMost(127) |
                           static_cast<std::uint32_t>(Width() - 2),
                       nullptr});
}

CInferResults* s_table = nullptr;
TNumSettings* s_settings = nullptr;
Cwindow* s_previousFocus = nullptr;

bool RowValid(ABCNumView*, const TDecimal& v) {
    const std::uint8_t* block = Block();
    const int row = RowOf(v);
    return block && row >= 0 && row < InferResultRows(block).count;
}

void LabelText(ABCNumView*, const TDecimal& v, int, std::u16string& out) {
    if (const std::uint8_t* block = Block())
        if (std::uint32_t id = InferRowLabelId(block, RowOf(v), false)) out += SysGetString(id);
}

// The cell formatter sees the value only: the row is the one whose cell was just computed.
void CellText(ABCNumView* view, const TDecimal&, int width, std::u16string& out) {
    auto* table = static_cast<CInferResults*>(view);
    const std::uint8_t* block = Block();
    if (!block) return;
    const std::uint32_t box = std::uint32_t(width > 10 ? width - 2 : 8) | (1u << 8);
    out += InferRowText(block, table->m_row, box, false);
}

bool OkAction(const TSoftKey*, int) {
    InferCloseResults();
    return true;
}
const TSoftKey k_okKey{nullptr, 6, {}, OkAction, nullptr};

const char16_t* DefnLabel(const TSoftKey*) {
    return SysGetString(InferResultsDescribing() ? k_textDefn + 1 : k_textDefn);
}
bool DefnAction(const TSoftKey*, int) {
    InferResultsSetDescribing(!InferResultsDescribing());
    return true;
}
const TSoftKey k_defnKey{DefnLabel, 0, {}, DefnAction, nullptr};

TNumSettings ResultsSettings() {
    TNumSettings s;
    s.start = num::k_zero;
    s.step = num::k_one;
    s.zoom = num::FromInt(4);
    s.prevStart = num::k_one;
    s.prevStep = num::k_one;
    s.listMode = 0;
    s.firstColumn = 0;
    s.visibleColumns = 1;
    s.rowCount = 0;
    s.ownValues = nullptr;
    return s;
}

}  // namespace

void InferOpenResults() {
    if (!Block() || !g_desktop) return;
    InferCloseResults();
    if (Cmenu* menu = ToolkitLinks().menu) {
        menu->PushCurrent();
        menu->Current().keys[0] = &k_blankKey;
        menu->Current().keys[k_defnSoftKey] = &k_defnKey;
        menu->Current().keys[4] = &k_blankKey;
        menu->Current().keys[k_okSoftKey] = &k_okKey;
        menu->Repaint(true);
    }
    s_settings = new TNumSettings(ResultsSettings());
    s_table = new CInferResults(s_settings);
    // Over the Numeric form, which stays open underneath.
    if (Cbitmap* parent = s_table->Parent()) parent->RestackChild(s_table, 0);
    s_table->ResetColumns(1);
    s_table->Equations().Add(ObjStaticZero(), u"0", u'0', 0);
    s_table->validator = RowValid;
    s_table->independentFormatter = LabelText;
    s_table->cellFormatter = CellText;
    s_previousFocus = g_desktop->Focus();
    g_desktop->CancelBlink();
    g_desktop->SetFocus(s_table);
    s_table->Repaint(true);
}

void InferCloseResults() {
    if (!s_table) return;
    CInferResults* table = s_table;
    s_table = nullptr;
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    if (g_desktop && s_previousFocus && s_previousFocus != table) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(s_previousFocus);
    }
    s_previousFocus = nullptr;
    if (table->Editing()) table->EndEdit();
    table->DestroyAndDelete();
    delete s_settings;
    s_settings = nullptr;
}

bool InferResultsOpen() { return s_table != nullptr; }
Cwindow* InferResultsWindow() { return s_table; }

bool InferResultsDescribing() { return s_table && s_table->Describing(); }

void InferResultsSetDescribing(bool on) {
    if (!s_table || s_table->Describing() == on) return;
    s_table->ToggleDefinition();
    s_table->Repaint(true);
    if (Cmenu* menu = ToolkitLinks().menu) menu->Repaint(true);
}
