// The Inference plot window.
#include "apps/inference/infer_plot.h"

#include <algorithm>

#include "apps/inference/infer_compute.h"
#include "apps/inference/infer_data.h"
#include "apps/inference/infer_forms.h"
#include "apps/inference/infer_plot_frame.h"
#include "apps/inference/infer_vars.h"
#include "decimal/dec_core.h"
#include "decimal/num_value.h"
#include "platform/sys_texts.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "system/sys_settings_format.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Draws the current test or interval as a curve in a 256 by 111 window with two soft keys, the
// first of which turns level adjustment on and off. InferEnterPlot creates the window and
// InferLeavePlot destroys it; in between s_plot leads the key callbacks to it. A paint reads the
// app's block afresh, has InferPlotFrame turn it into ranges and bounds, and draws the curve,
// lines and captions from that frame. While adjusting, the key repeat drives InferAdjustLevel,
// which stores the new level, recomputes the block and repaints. Unless the results are marked
// valid, a paint stops at the blank background.
constexpr int k_font = 0;  // the settings' font
// A status is added to this text number to find its message: the undefined-result status 56 shows
// text 643.
constexpr std::uint32_t k_errorTextBase = 587;
constexpr std::uint32_t k_errUndefinedResult = 56;
constexpr std::uint32_t k_textP = 128;
constexpr std::uint32_t k_textAlphaPrefix = 336, k_textCPrefix = 339;
constexpr std::uint32_t k_textAlpha = 334, k_textAlphaOn = 335, k_textC = 337, k_textCOn = 338;
constexpr std::uint32_t k_textCI = 296;
constexpr std::u16string_view k_openArrow = u" \u21E6";
constexpr std::u16string_view k_closeArrow = u"\u21E8 ";
constexpr int k_numberUnits = 48;
constexpr std::uint32_t k_stepMs = 50;
constexpr TDecimal k_levelStep = num::Lit("0.01");
constexpr TDecimal k_levelLow = num::Lit("0.01");
constexpr TDecimal k_levelHigh = num::Lit("0.99");

// The open plot window, or null. The constructor sets it and the destructor clears it; the key
// callbacks are handed no window, so they test this pointer before use.
CInferPlot* s_plot = nullptr;

std::uint8_t* Block(bool write) { return InferBlock(SysCurrentApp(), write); }

int TextWidth(const std::u16string& text) {
    int advance = 0;
    if (!text.empty())
        GfxMeasureText(text.c_str(), &advance, nullptr, k_font, 1 << 20, int(text.size()));
    return advance;
}

// The app's number format, digits and decimal mark, fitted to `width` pixels.
std::u16string Number(const TDecimal& value, int width) {
    const TAppModeWords* modes = SysCurrentAppModes();
    // The number format goes into bits 0-1 and the digit count into bits 4-7: format 1 with 4
    // digits gives 0x41.
    const std::uint32_t format = std::uint32_t(SysGetNumberFormat(modes) & 3) |
                                 (std::uint32_t(SysGetDigits(modes) & 15) << 4);
    char16_t buffer[k_numberUnits] = {};
    // The width takes the low byte and the font the bits above it. Without the clamp a negative or
    // large width would spill into the font bits; the full 256 columns go in as 255.
    const std::uint32_t box = std::uint32_t(std::clamp(width, 0, 255)) | (k_font << 8);
    // DecNormalize changes its argument in place, so it gets a copy and the caller's value stays
    // as it was.
    TDecimal v = value;
    DecNormalize(1, v);
    SysFormatNumberEx(v, buffer, k_numberUnits, format, box);
    return buffer;
}

std::u16string Text(std::uint32_t id) { return SysGetString(id); }

void ShowError(TDecStatus status) {
    SysShowMessage(k_errorTextBase + status, nullptr, nullptr, false);
}

// ---- Soft keys ----

const char16_t* AdjustLabel(const TSoftKey*) {
    const std::uint8_t* block = Block(false);
    const bool interval = block && InferIsInterval(block);
    const bool on = s_plot && s_plot->Adjusting();
    return SysGetString(interval ? (on ? k_textCOn : k_textC) : (on ? k_textAlphaOn : k_textAlpha));
}

const char16_t* LevelLabel(const TSoftKey*) {
    // The caller receives a bare pointer, so the text has to outlive this call; it holds until the
    // next call replaces it.
    static std::u16string label;
    label = s_plot ? s_plot->LevelLabel() : u"";
    return label.c_str();
}

bool AdjustAction(const TSoftKey*, int) {
    if (s_plot) s_plot->ToggleAdjust();
    return true;
}
bool NoAction(const TSoftKey*, int) { return true; }

const TSoftKey k_adjustKey{AdjustLabel, 0, {}, AdjustAction, nullptr};
const TSoftKey k_levelKey{LevelLabel, 0, {}, NoAction, nullptr};

const TMenuBar& PlotBar() {
    // The menu is handed the bar's address, so the bar is built once and kept for the whole run.
    static const TMenuBar bar = [] {
        TMenuBar b;
        b.keys[0] = &k_adjustKey;
        b.keys[1] = &k_levelKey;
        for (int k = 2; k < 6; ++k) b.keys[k] = &k_blankKey;
        return b;
    }();
    return bar;
}

void RepaintMenu() {
    if (Cmenu* menu = ToolkitLinks().menu) menu->Repaint(true);
}

}  // namespace

// ---- Captions ----

std::u16string InferComposeCaption(bool twoValues, int width, const std::u16string& text,
                                   bool textFirst, const TDecimal& value1, const TDecimal& value2) {
    if (twoValues) {
        std::u16string middle = std::u16string(k_openArrow) + text + std::u16string(k_closeArrow);
        // The two numbers share equally what the middle text leaves: with a width of 256 and a
        // middle of 40 pixels, each is fitted to 108. Number clamps a negative share to 0.
        const int each = (width - TextWidth(middle)) / 2;
        return Number(value1, each) + middle + Number(value2, each);
    }
    const std::u16string number = Number(value1, width - TextWidth(text));
    return textFirst ? text + number : number + text;
}

int InferAxisNameRight(int width, int W, int line, int mirror) {
    // A column short of the edge: a glyph such as x-bar inks its last column, and flush right
    // it ran into the screen's edge. A line within the name or next to it (a bound or
    // statistic near the right end, or clamped onto the edge) moves the name to its left,
    // with a blank column between; the glyphs may ink their first and last columns.
    int right = W - 1;
    // The right-hand line has to be tested first, because moving the name left can bring it onto
    // the other line. With W 256, a 20-pixel name and lines at 250 and 230, the end goes from 255
    // to 249 and then to 229; in the other order 230 would be passed over and then crossed.
    const int first = std::max(line, mirror), second = std::min(line, mirror);
    for (int column : {first, second})
        if (column >= right - width - 1 && column <= right) right = column - 1;
    return right;
}

// ---- The window ----

CInferPlot::CInferPlot(const TRectSpec& placement)
    : Cwindow(placement.parent(), placement.x, placement.y, placement.w, placement.h) {
    // Set before the bar is pushed, since the soft-key labels read the window through this
    // pointer.
    s_plot = this;
    if (m_parent) m_parent->RestackChild(this, 0);
    const std::uint8_t* block = Block(false);
    const bool interval = block && InferIsInterval(block);
    // The prefix is chosen once, when the window opens; LevelLabel later puts it before the level.
    m_prefix = Text(interval ? k_textCPrefix : k_textAlphaPrefix);
    Cmenu::PushBar(&PlotBar());
    // Must be read before SetFocus(this) below, or the destructor would have no earlier window to
    // give the focus back to.
    previousFocus = g_desktop ? g_desktop->Focus() : nullptr;
    if (CCommandLine* line = ToolkitLinks().commandLine) line->Hide();
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(this);
    }
    // A trial frame is built only to report a result that cannot be drawn. Paint meets the same
    // failure silently, so the message appears once on opening and not at each repaint.
    if (InferEnsureResults()) {
        TInferPlotFrame frame;
        if (InferPlotFrame(Block(false), false, Width(), Height(), GfxGetFont(k_font).lineHeight,
                           frame) != k_inferFrameOk)
            ShowError(k_errUndefinedResult);
    }
    Repaint(true);
}

// Undoes the constructor: the earlier focus returns and the pushed menu bar is popped, so each
// window must push exactly one bar.
CInferPlot::~CInferPlot() {
    if (s_plot == this) s_plot = nullptr;
    if (g_desktop) {
        g_desktop->CancelBlink();
        if (previousFocus) g_desktop->SetFocus(previousFocus);
    }
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
}

// Tests and intervals have separate flags, so switching the mode for one kind leaves the other as
// it was. With no block the test flag answers.
bool CInferPlot::Adjusting() const {
    const std::uint8_t* block = Block(false);
    return block && InferIsInterval(block) ? m_adjustInterval : m_adjustTest;
}

void CInferPlot::ToggleAdjust() {
    const std::uint8_t* block = Block(false);
    if (block && InferIsInterval(block))
        m_adjustInterval = !m_adjustInterval;
    else
        m_adjustTest = !m_adjustTest;
    // The mode changes the shading and the top caption as well as both key labels, so the window
    // and the menu are both redrawn.
    Repaint(true);
    RepaintMenu();
}

std::u16string CInferPlot::LevelLabel() const {
    const std::uint8_t* block = Block(false);
    if (!block || !Adjusting()) return u"";
    const TDecimal level = InferCellValue(block, InferIsInterval(block) ? k_infConf : k_infAlpha);
    // Standard format with the decimal mark and room to spare: fitting it to the few pixels
    // the key leaves beside the prefix cuts or pads the digits.
    char16_t buffer[k_numberUnits] = {};
    SysFormatNumber(level, buffer, k_numberUnits, 255u | (1u << 8));
    return m_prefix + buffer;
}

bool CInferPlot::OnKey(const TEvent& event) {
    const int code = event.KeyCode();
    // Outside the adjust mode these two keys fall through to the base window.
    if (Adjusting() && (code == 9 || code == 15)) {
        const auto& key = static_cast<const TKeyEvent&>(event);
        const std::uintptr_t step = code == 9 ? 1 : static_cast<std::uintptr_t>(-1);
        // When no repeat can be started, the key press still makes one step. InferAdjustLevel
        // tells the direction from the key code, not from the step.
        if (!key.StartRepeat(this, InferAdjustLevel, step))
            InferAdjustLevel(this, step, static_cast<std::uintptr_t>(code));
        return true;
    }
    if (code == 80) return true;
    return Cwindow::OnKey(event);
}

void CInferPlot::DrawCentred(const std::u16string& text, int x, int y) {
    DrawLeft(text, x - TextWidth(text) / 2, y);
}

void CInferPlot::DrawRight(const std::u16string& text, int right, int y) {
    DrawLeft(text, right - TextWidth(text), y);
}

void CInferPlot::DrawLeft(const std::u16string& text, int x, int y) {
    if (text.empty()) return;
    DrawText(TDrawText{text.c_str(), x, y, FmtFont(k_font) | FmtTextLevel(3) | 0x1FE | FmtMost(127),
                       nullptr});
}

void CInferPlot::Paint() {
    DrawRect(0, 0, Width(), Height(), 0, 0);
    // Cleared before the early returns, so that Caption() gives empty texts when nothing could be
    // drawn.
    for (std::u16string& c : m_captions) c.clear();
    const std::uint8_t* block = Block(false);
    if (!block || !InferValid(block)) return;
    TInferPlotFrame frame;
    if (InferPlotFrame(block, Adjusting(), Width(), Height(), GfxGetFont(k_font).lineHeight,
                       frame) != k_inferFrameOk)
        return;
    PaintFrame(frame);
}

void CInferPlot::PaintFrame(const TInferPlotFrame& f) {
    const int W = Width(), H = Height();
    const int fh = GfxGetFont(k_font).lineHeight;
    // The baseline leaves two text rows and three pixels below it: with a height of 111 and a line
    // height of 10 it lies at row 88, with the value axis row and the bottom caption row beneath.
    const int y0 = H - 2 * fh - 3;
    // The cache holds the curve of one range: a change of extents (a T interval's critical
    // value moves with C) or of the curve kind draws it afresh.
    if (m_cacheValid && (!num::Eq(m_cacheLeft, f.left) || !num::Eq(m_cacheRight, f.right) ||
                         m_cacheT != f.studentT || (f.studentT && !num::Eq(m_cacheDF, f.df))))
        m_cacheValid = false;
    int previous = 0;
    for (int i = 1; i < W && i < k_cacheColumns; ++i) {
        int h = m_cache[i];
        if (!m_cacheValid) {
            const TDecimal density = InferDensity(f, InferColumnValue(f, i));
            // The density becomes a height in pixels; the clamp makes it fit the byte-sized cache
            // cell.
            h = std::clamp(DecToInt32(num::Div(density, f.pixelScale)), 0, 255);
            m_cache[i] = static_cast<std::uint8_t>(h);
        }
        // The shading of a column is drawn before the curve segment, so the curve stays on top. A
        // zero height is skipped because its line would have no rows to cover.
        if (InferColumnShaded(f, i) && previous > 0) DrawVLine(i - 1, y0 - previous, y0 - 1, 2);
        DrawLine(i - 1, y0 - previous, i, y0 - h, 7);
        previous = h;
    }
    // The heights do not depend on the adjust mode, so toggling it reuses them and only the
    // shading is worked out again.
    m_cacheValid = true;
    m_cacheLeft = f.left;
    m_cacheRight = f.right;
    m_cacheT = f.studentT;
    m_cacheDF = f.df;
    DrawHLine(0, W, y0, 7);

    // The statistic line (an interval: both critical lines), clamped to the range.
    auto columnOf = [&](const TDecimal& score) {
        // A score counts scale units from the centre. The extents stop growing at 30, so a score
        // of 45 would fall outside the window; clamping the value first keeps the line on the
        // edge.
        TDecimal x = num::Add(f.centre, num::Mul(score, f.scale));
        if (num::Lt(x, f.left)) x = f.left;
        if (num::Gt(x, f.right)) x = f.right;
        return InferValueToColumn(f, x);
    };
    // A test's captions sit beside its line down to the bottom row; an interval's bound lines
    // stop a row short of the caption that spans the bottom row, so it is not crossed out.
    const int c = columnOf(f.score);
    const int bottom = f.interval ? H - fh - 2 : H - 2;
    DrawVLine(c, fh + 5, bottom, 7);
    const int mirror = f.interval ? columnOf(num::Neg(f.score)) : -1;
    if (mirror >= 0) DrawVLine(mirror, fh + 5, bottom, 7);
    PaintCaptions(f, c, mirror, y0, fh);
}

void CInferPlot::PaintCaptions(const TInferPlotFrame& f, int c, int mirror, int y0, int fh) {
    const std::uint8_t* block = Block(false);
    const int W = Width(), H = Height();
    const TInferPlotDesc& d = InferPlotDesc(f.interval, f.type);
    const int m = InferValueToColumn(f, f.centre);

    // Axis labels and the tick at the centre.
    // Both names end at one column, the one above the other, so the wider decides.
    const std::u16string scoreName = Text(d.scoreAxis), valueName = Text(d.valueAxis);
    const int nameRight =
        InferAxisNameRight(std::max(TextWidth(scoreName), TextWidth(valueName)), W, c, mirror);
    // The labels at the centre's tick stay whole and clear of the name on their row: with
    // the statistic far out on one side the centre lies near the other end.
    auto centreLabel = [&](const std::u16string& text, const std::u16string& name, int y) {
        const int width = TextWidth(text);
        // The furthest left edge that still leaves one blank column before the name. With the name
        // ending at 255 and 20 wide, a 30-pixel label may start at 204 at most, even if centring
        // it on column 240 asks for 225.
        const int most = nameRight - TextWidth(name) - 1 - width;
        DrawLeft(text, std::max(0, std::min(m - width / 2, most)), y);
    };
    centreLabel(u"0", scoreName, y0 - fh - 2);
    DrawRight(scoreName, nameRight, y0 - fh - 2);
    // The label is read from the block and not from f.centre, which the frame leaves at 0 for
    // types 4 and 5. A test without a centre cell shows 0.
    TDecimal centreValue = num::k_zero;
    if (d.centreCell)
        centreValue = InferCellValue(block, d.centreCell);
    else if (f.interval)
        centreValue = InferCellValue(block, k_infMean1);
    centreLabel(Number(centreValue, W / 3), valueName, y0 + 3);
    DrawRight(valueName, nameRight, y0 + 3);
    DrawVLine(m, y0 - 2, y0 + 2, 7);

    const TDecimal critScore = InferCellValue(block, k_infCritScore);
    const bool adjusting = Adjusting();
    if (f.interval) {
        TDecimal percent = num::Mul(InferCellValue(block, k_infConf), num::FromInt(100));
        DecNormalize(1, percent);
        char16_t buffer[k_numberUnits] = {};
        SysFormatNumberEx(percent, buffer, k_numberUnits, 0, 255);
        m_captions[3] = InferComposeCaption(true, W, buffer + Text(d.valueLabel), true,
                                            InferCellValue(block, k_infCritVal1),
                                            InferCellValue(block, k_infCritVal2));
        DrawCentred(m_captions[3], W / 2, H - fh);
    } else {
        // The value and statistic captions sit beside the statistic line, on its far side.
        const bool right = !num::IsNeg(f.score);
        // A score of zero or more puts the line at or right of the centre, so the wider space is
        // on its left. A line at column 180 leaves 179 pixels there; one at column 60 of 256
        // leaves 193 on its right, starting two columns past it.
        const int side = right ? c - 1 : W - c - 3;
        const int valueCell = (f.type == 0 || f.type == 4) ? k_infMean1 : k_infTestValue;
        m_captions[2] = InferComposeCaption(false, side, Text(d.valueLabel), true,
                                            InferCellValue(block, valueCell), num::k_zero);
        m_captions[1] =
            InferComposeCaption(false, side, Text(d.statLabel), true, f.score, num::k_zero);
        for (int k = 1; k <= 2; ++k) {
            const int y = k == 2 ? y0 + 3 + fh : fh + 5;
            if (right)
                DrawRight(m_captions[k], c, y);
            else
                DrawLeft(m_captions[k], c + 2, y);
        }
    }

    // The top line.
    if (!f.interval && !adjusting) {
        m_captions[0] = InferComposeCaption(false, W, Text(k_textP) + u"=", true,
                                            InferCellValue(block, k_infProb), num::k_zero);
    } else if (f.interval || f.alt == 2) {
        // An interval and a two-sided test have a critical score on each side, so the stored score
        // is shown on the left and its negation on the right.
        m_captions[0] =
            InferComposeCaption(true, W, Text(d.critLabel), true, critScore, num::Neg(critScore));
    } else if (!num::IsNeg(critScore)) {
        // A one-sided test names one critical score, with the arrow pointing from the label to the
        // number: to the right when it is not negative, else to the left. The label and arrow are
        // measured first so that the number gets just the rest of the line.
        m_captions[0] = Text(d.critLabel) + std::u16string(k_closeArrow) +
                        Number(critScore, W - TextWidth(Text(d.critLabel) + u"\u21E8 "));
    } else {
        m_captions[0] = Number(critScore, W - TextWidth(Text(d.critLabel) + u" \u21E6")) +
                        std::u16string(k_openArrow) + Text(d.critLabel);
    }
    DrawCentred(m_captions[0], W / 2, 0);
}

std::uint32_t InferAdjustLevel(Cwindow* window, std::uintptr_t, std::uintptr_t key) {
    TAppInstance* app = SysCurrentApp();
    std::uint8_t* block = InferBlock(app, true);
    if (!block) return 0;
    const int cell = InferIsInterval(block) ? k_infConf : k_infAlpha;
    TDecimal level = InferCellValue(block, cell);
    level = key == 15 ? num::Sub(level, k_levelStep) : num::Add(level, k_levelStep);
    DecNormalize(1, level);
    // Keeps the level strictly between 0 and 1: stepping up from 0.99 gives 1 and returns to 0.99,
    // stepping down from 0.01 gives 0 and returns to 0.01.
    if (!num::Gt(level, num::k_zero)) level = k_levelLow;
    if (!num::Lt(level, num::k_one)) level = k_levelHigh;
    level.m_flags = 0;
    InferSetCell(block, cell, level);
    const TDecStatus st = InferCompute(block);
    if (!DecStatusOk(st)) {
        // The new level is already in the block, but its results are not usable, so they are
        // marked invalid before the message. The 0 ends the key repeat.
        InferSetValid(block, false);
        ShowError(st);
        return 0;
    }
    InferSetValid(block, true);
    if (window) window->Repaint(true);
    RepaintMenu();
    return k_stepMs;
}

// ---- The view ----

void InferEnterPlot(const TViewRecord*) {
    if (!Block(false) || !g_desktop) return;
    // Closes a plot that is still open, so that s_plot never loses track of a live window and its
    // pushed menu bar.
    InferLeavePlot(nullptr);
    // The width equals k_cacheColumns, so the height cache covers every column.
    static const TRectSpec k_placement{DesktopParent, 0, 0, 256, 111};
    new CInferPlot(k_placement);
}

void InferLeavePlot(const TViewRecord*) {
    if (CInferPlot* plot = s_plot) plot->DestroyAndDelete();
    s_plot = nullptr;
}

CInferPlot* InferPlotWindow() { return s_plot; }
