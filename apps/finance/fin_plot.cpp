// The Finance app's amortization graph window and its Plot view entry.
#include "apps/finance/fin_plot.h"

#include <algorithm>
#include <string>

#include "apps/finance/fin_data.h"
#include "system/key_layers.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "system/sys_settings_format.h"
#include "system/sys_views.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace financeapp {

// Shows the bars of the plot model in a window and moves a cursor over them, with a two-line
// caption for the cursor's bar. Entering the view replaces an open graph with a new window and has
// it build its model; the model's message then decides between going back to the Numeric view and
// showing the graph. Painting, captions and keys read the model as Build left it, so changed data
// shows only after another Build.
CFinancePlot* s_plot = nullptr;

namespace {

constexpr std::uint32_t k_titleId = 555, k_textPrincipal = 553, k_textInterest = 554;
constexpr int k_barTop = 17;
constexpr int k_helpId = 47;
enum : int {
    k_keyShiftRight = k_keyRight + k_keyShiftLayer,
    k_keyShiftLeft = k_keyLeft + k_keyShiftLayer,
    k_keyAlphaRight = k_keyRight + k_keyAlphaLayer,
    k_keyAlphaLeft = k_keyLeft + k_keyAlphaLayer,
};

TAppModeWords* Modes() {
    TAppInstance* app = FinCurrentApp();
    return app ? &app->m_header.m_modes : nullptr;
}

// The schedule itself is rounded to these places, so a new number format changes the amounts at
// the next Build and not just their display.
int Places() { return FinAmortPlaces(SysGetNumberFormat(Modes()), SysGetDigits(Modes())); }

// A value in the app's number format, as wide as it needs.
std::u16string Format(const TDecimal& value) {
    const int format = SysGetNumberFormat(Modes());
    // The format sits in the low four bits and the digits in the next four: format 2 with 4 digits
    // gives 0x42. A format above 3 is passed as 0.
    const std::uint32_t word =
        std::uint32_t(format <= 3 ? format : 0) | std::uint32_t(SysGetDigits(Modes()) & 0xF) << 4;
    char16_t buffer[64];
    return SysFormatNumberEx(value, buffer, 64, word, 255);
}

std::u16string Integer(const TDecimal& value) {
    char16_t buffer[64];
    return SysFormatNumberEx(value, buffer, 64, 0, 255);
}

int FontHeight() { return GfxGetFont(0).lineHeight; }

}  // namespace

CFinancePlot::CFinancePlot(const TRectSpec& placement)
    : Cwindow(placement.parent ? placement.parent() : nullptr, placement.x, placement.y,
              placement.w, placement.h) {
    s_plot = this;
    SetHelpId(k_helpId);
}

CFinancePlot::~CFinancePlot() {
    // A window created before this one is destroyed has already taken the pointer, which must then
    // stay.
    if (s_plot == this) s_plot = nullptr;
}

bool CFinancePlot::Build() {
    const std::uint8_t* block = FinBlock(FinCurrentApp(), false);
    if (!block) return false;
    // The caption and the cursor's underline need the rows left below the bars. With a height of
    // 240 and a line height of 18 the bars get 189 rows, 17 to 205, and the underline lies on row
    // 207.
    const int plotHeight = Height() - FontHeight() - 33;
    FinBuildPlot(block, Width(), plotHeight, Places(), m_model);
    m_cursor = 0;
    return m_model.message == 0;
}

bool CFinancePlot::MoveCursor(int delta) {
    int next = m_cursor + delta;
    if (next < 0 || next >= int(m_model.bars.size())) return false;
    m_cursor = next;
    Repaint(true);
    return true;
}

void CFinancePlot::CursorTo(int group) {
    // With no bars the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. The jump to the last bar relies on this too, as it then passes -1.
    if (m_model.bars.empty()) return;
    m_cursor = std::clamp(group, 0, int(m_model.bars.size()) - 1);
    Repaint(true);
}

std::u16string CFinancePlot::CaptionLine(int line) const {
    // After a failed build the list is empty while the cursor is 0, so the caption is blank.
    if (m_cursor >= int(m_model.bars.size())) return u"";
    const TFinBar& bar = m_model.bars[std::size_t(m_cursor)];
    if (line == 0)
        return Integer(bar.first) + u"-" + Integer(bar.last) + u" " + TkString(k_textPrincipal) +
               u" " + Format(bar.value);
    return std::u16string(TkString(k_textInterest)) + u" " + Format(bar.interest);
}

void CFinancePlot::Paint() {
    DrawRect(0, 0, Width(), Height(), 0, 0);
    GfxDrawTitleBar(this, k_titleId, nullptr);
    const int h = m_model.plotHeight;
    // A failed model has height -1, which leaves just the background and the title bar.
    if (h < 0) return;
    const int w = m_model.barWidth;
    for (std::size_t k = 0; k < m_model.bars.size(); ++k) {
        const TFinBar& bar = m_model.bars[k];
        // The last column of a bar's width stays blank as a gap: at width 5, bar 3 starts at x 15
        // and fills columns 15 to 18.
        const int x = int(k) * w, bw = w - 1;
        if (bar.split > bar.top) DrawRect(x, k_barTop + bar.top, bw, bar.split - bar.top, 4, 4);
        if (h > bar.split) DrawRect(x, k_barTop + bar.split, bw, h - bar.split, 7, 7);
        if (int(k) == m_cursor) DrawHLine(x, x + bw - 1, k_barTop + h + 1, 7);
    }
    // The caption in the small font: with the large one the bars leave room for its two
    // lines only if they cover the cursor's underline.
    const int lineHeight = GfxGetFont(1).lineHeight;
    for (int line = 0; line < 2; ++line) {
        std::u16string text = CaptionLine(line);
        const int y = Height() - (2 - line) * lineHeight;
        DrawText(TDrawText{text.c_str(), 1, y,
                           FmtFont(1) | FmtTextLevel(3) | FmtMost(127) | std::uint32_t(Width() - 2),
                           nullptr});
    }
}

std::uint32_t CFinancePlot::Repeat(Cwindow* window, uintptr_t delta, uintptr_t) {
    auto* plot = dynamic_cast<CFinancePlot*>(window);
    // A step of -1 travels as a huge unsigned number and regains its sign through intptr_t. The
    // result is 0 at either end of the graph or when the window is not a plot.
    return plot && plot->MoveCursor(int(static_cast<intptr_t>(delta))) ? 1 : 0;
}

bool CFinancePlot::OnKey(const TEvent& event) {
    const auto& key = static_cast<const TKeyEvent&>(event);
    switch (event.KeyCode()) {
        case k_keyRight:
        case k_keyLeft: {
            const intptr_t delta = event.KeyCode() == k_keyRight ? 1 : -1;
            // The repeat takes the first step itself; without one, step once.
            if (!key.StartRepeat(this, Repeat, uintptr_t(delta))) MoveCursor(int(delta));
            return true;
        }
        case k_keyShiftRight:
        case k_keyAlphaRight:
            CursorTo(int(m_model.bars.size()) - 1);
            return true;
        case k_keyShiftLeft:
        case k_keyAlphaLeft:
            CursorTo(0);
            return true;
        default:
            return Cwindow::OnKey(event);
    }
}

bool CFinancePlot::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return true;
    std::u16string text = CaptionLine(0) + u" " + CaptionLine(1);
    // One place is kept for the terminating zero, so a buffer of 10 takes at most 9 characters of
    // the caption.
    const int n = std::min<int>(int(text.size()), size - 1);
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
    return true;
}

}  // namespace financeapp

using financeapp::CFinancePlot;

CFinancePlot* FinPlot() { return financeapp::s_plot; }

void FinEnterPlot(const TViewRecord*) {
    if (!g_desktop || !FinBlock(FinCurrentApp(), false)) return;
    FinLeavePlot(nullptr);
    auto* plot = new CFinancePlot(k_defaultFormRect);
    // The result can be ignored because the model's message and reopen flag tell the same and
    // more.
    plot->Build();
    const TFinPlotModel& model = plot->Model();
    if (model.message != 0 && model.reopenNumeric) {
        // The model is a member of the plot, so the message must be copied before the window is
        // destroyed.
        const std::uint32_t message = model.message;
        plot->DestroyAndDelete();
        SysOpenAppView(2, nullptr);
        SysShowMessage(message, nullptr, nullptr, false);
        return;
    }
    if (CCommandLine* line = ToolkitLinks().commandLine) line->Hide();
    Cmenu::SetBar(&k_emptyBar);
    g_desktop->CancelBlink();
    g_desktop->SetFocus(plot);
    plot->Repaint(true);
    // A failure of the solver or the schedule leaves the empty plot under its message.
    if (model.message != 0) SysShowMessage(model.message, nullptr, nullptr, false);
}

void FinLeavePlot(const TViewRecord*) {
    if (CFinancePlot* plot = FinPlot()) plot->DestroyAndDelete();
}
