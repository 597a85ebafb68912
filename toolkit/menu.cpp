// The soft-key bar.
#include "toolkit/menu.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/soft_key_label.h"
#include "toolkit/toolkit_links.h"

namespace {

// Runs the six soft keys from a TMenuBar held by value in m_current. SetMenu replaces that bar,
// stacking a copy of the old one when asked, and PopMenu brings it back; both then update the
// desktop's mode indicator flag. HandleKey turns a key code into a slot and lets PressKey run its
// action or type its label into the focused window.
bool TypeStoreArrow(const TSoftKey*, int) {
    if (g_desktop && g_desktop->Focus()) g_desktop->Focus()->InsertText(u"\u25BA");
    return true;
}

TMenuBar BlankBar() {
    TMenuBar b;
    for (auto& k : b.keys) k = &k_blankKey;
    return b;
}

}  // namespace

const TRectSpec k_menuRect = {DesktopParent, 0, 111, 256, 16};
const TSoftKey k_blankKey{};
const TSoftKey k_storeKey{nullptr, 3, {}, TypeStoreArrow, nullptr};
const TMenuBar k_emptyBar = BlankBar();

const char16_t* SoftKeyLabel(const TSoftKey* key) {
    if (!key) return u"";
    if (key->labelFn) {
        const char16_t* t = key->labelFn(key);
        return t ? t : u"";
    }
    if (key->labelId) return TkString(key->labelId);
    return key->label;
}

int SoftKeyIndex(int code) {
    // Code 104 is key 2 of the third layer, as 104 % 51 = 2. The range check also turns away
    // negative codes, whose remainder would pass the test below 6.
    int i = code % 51;
    return code >= 0 && code < 204 && i < 6 ? i : -1;
}

Cmenu::Cmenu(Cbitmap* parent) : Cwindow(parent, 0, 111, 256, 16), m_current(k_emptyBar) {}

Cmenu::Cmenu(const TRectSpec& spec)
    : Cwindow(spec.parent(), spec.x, spec.y, spec.w, spec.h), m_current(k_emptyBar) {}

// k_noIndicator counts only when a bar is set. After a pop the indicator follows k_modeBar alone,
// even if the restored bar has both flags.
void Cmenu::FollowIndicator(bool honourNoIndicator) {
    if (!g_desktop) return;
    bool on = (m_current.flags & TMenuBar::k_modeBar) &&
              !(honourNoIndicator && (m_current.flags & TMenuBar::k_noIndicator));
    uint32_t f = g_desktop->Flags();
    g_desktop->SetFlags(on ? f | CDesktop::k_modeIndicator : f & ~CDesktop::k_modeIndicator);
}

// The bar is copied, so later edits through Current() leave the caller's bar alone, but the keys
// it points to must outlive its use. Replacing a bar without a push does not run its onPop.
void Cmenu::SetMenu(const TMenuBar* bar, bool push) {
    if (push) PushCurrent();
    m_current = bar ? *bar : k_emptyBar;
    FollowIndicator(true);
}

void Cmenu::PushCurrent() { m_stack.push_back(m_current); }

void Cmenu::PopMenu(bool restore) {
    // Runs while m_current is still the closing bar. Without restore, the stacked bars stay where
    // they are and the empty bar is shown.
    if (m_current.onPop) m_current.onPop(this);
    if (restore && !m_stack.empty()) {
        m_current = m_stack.back();
        m_stack.pop_back();
        if (m_stack.empty()) m_stack.shrink_to_fit();
    } else {
        m_current = k_emptyBar;
    }
    FollowIndicator(false);
}

void Cmenu::SetBar(const TMenuBar* bar) {
    if (Cmenu* m = ToolkitLinks().menu) m->SetMenu(bar, false);
}

void Cmenu::PushBar(const TMenuBar* bar) {
    if (Cmenu* m = ToolkitLinks().menu) m->SetMenu(bar, true);
}

const char16_t* Cmenu::KeyLabel(int i) const {
    return i >= 0 && i < 6 ? SoftKeyLabel(m_current.keys[i]) : u"";
}

bool Cmenu::PressKey(int code) {
    int i = SoftKeyIndex(code);
    if (i < 0) return false;
    const TSoftKey* key = m_current.keys[i];
    if (!key) return false;
    if (key->action) {
        // The action's own result is ignored: a key with an action counts as handled.
        key->action(key, code);
        return true;
    }
    const char16_t* label = SoftKeyLabel(key);
    if (!label[0]) return false;
    if (g_desktop && g_desktop->Focus()) g_desktop->Focus()->InsertText(label);
    return true;
}

bool Cmenu::HandleKey(const TEvent& event) {
    int code = event.KeyCode();
    // Tested before the hidden check, so code 46 closes a mode bar even while the menu is hidden;
    // soft keys of a hidden menu are left to the caller.
    if (code == 46 && (m_current.flags & TMenuBar::k_modeBar)) {
        if (CCommandLine* line = ToolkitLinks().commandLine) line->ClearSelection();
        PopMenu(true);
        return true;
    }
    if (SoftKeyIndex(code) < 0) return false;
    if (IsHidden()) return false;
    if (!PressKey(code)) TkBeep();
    return true;
}

void Cmenu::Paint() {
    bool labelled[6] = {};
    for (int i = 0; i < 6; ++i) {
        int x = 43 * i;
        // A set bit leaves out the key's divider, face and label. Keys are 43 columns apart: key 2
        // starts at 86 and its divider is at 128.
        if (m_current.flags & (1u << i)) continue;
        DrawVLine(x + 42, 0, 15, 0);
        const TSoftKey* key = m_current.keys[i];
        // A paint callback that returns true has drawn the whole key, label included; false falls
        // back to the plain face.
        if (key && key->paint && key->paint(key, this, x, 0, 42, 16)) continue;
        DrawHLine(x, x + 42, 0, 0);
        DrawRect(x, 1, 42, 16, 7, 7);
        labelled[i] = key != nullptr;
    }
    // The labels come after every face, so that one wider than its key is not painted over by
    // the face of the key after it.
    for (int i = 0; i < 6; ++i) {
        if (labelled[i]) PaintLabel(SoftKeyLabel(m_current.keys[i]), 43 * i);
    }
}

// A label is drawn whole, never cut at its box, inside its own key: its ink keeps two blank
// columns from the divider on its left (a round letter beside a divider reads as a bracket)
// and one from its own. One that fits as drawn normally is centred as usual; a wider one is
// closed up and narrowed to fit (SoftKeyLabelLayout) and centred on the same columns.
void Cmenu::PaintLabel(const char16_t* label, int x, int level) {
    constexpr int k_inkFirst = 2, k_inkLast = 40, k_box = 40, k_top = 3, k_font = 1;
    const TLabelLayout layout = SoftKeyLabelLayout(label, k_font, k_inkLast - k_inkFirst + 1);
    if (layout.glyphs.empty()) return;
    if (layout.natural) {
        // Where the usual centring already keeps clear of both dividers, draw it that way.
        int advance = 0;
        GfxMeasureText(label, &advance, nullptr, k_font, 1 << 20, 127);
        const TGlyphInfo first = GlyphInfo(layout.glyphs.front().glyph);
        int advanceToFirst = 0;
        // Characters ahead of the first laid-out glyph still push it right by their advance.
        for (const char16_t* c = label; *c && *c != layout.glyphs.front().c; ++c)
            if (const uint8_t* g = GfxGetGlyph(*c, k_font)) advanceToFirst += GlyphInfo(g).advance;
        // Predicts the first ink column of centred text. With advance 20, nothing ahead and
        // xOffset 2 it is 1 + 10 + 0 + 2 - 2 = 11; 18 columns of ink then end at 28, within the
        // limit of 40.
        const int inkStart = 1 + (k_box - advance) / 2 + advanceToFirst + first.xOffset - 2;
        if (advance <= k_box && inkStart >= k_inkFirst &&
            inkStart + layout.inkWidth - 1 <= k_inkLast) {
            uint32_t f = FmtFont(k_font) | k_box | FmtTextLevel(level) | k_fmtCentre | FmtMost(127);
            DrawText(TDrawText{label, x + 1, k_top, f, nullptr});
            return;
        }
    }
    const int room = k_inkLast - k_inkFirst + 1;
    // Ink 30 wide in the 39 columns starts at x + 2 + 4. The lower bound of 0 keeps ink wider than
    // the room from starting over the left divider.
    const int start = x + k_inkFirst + std::max(0, (room - layout.inkWidth) / 2);
    const int baseY = k_top + GfxGetFont(k_font).baseline;
    const uint32_t f = FmtTextLevel(level) | k_fmtWidthMask;
    std::u16string drawn;
    for (const TLabelGlyph& g : layout.glyphs) {
        const uint8_t* glyph = g.Glyph();
        // Takes the glyph's own offset back out, so that its ink lands on the column the layout
        // chose.
        DrawGlyph(glyph, start + g.inkX - (GlyphInfo(glyph).xOffset - 2), baseY, f);
        drawn.push_back(g.c);
    }
    // These glyphs bypass DrawText, so the observer has to be told here, once for the whole label.
    GfxReportTextDrawn(this, drawn.c_str(), static_cast<int>(drawn.size()), start, k_top);
}

bool Cmenu::PaintTabKey(const TSoftKey* key, Cmenu* menu, int x, int y, int w, int h) {
    const char16_t* label = SoftKeyLabel(key);
    // Returning false makes Paint draw the plain face for a key without text.
    if (!label[0]) return false;
    menu->DrawVLine(x + w, y, h, 0);
    menu->DrawHLine(x, x + w - 1, y, 0);
    menu->SetPixel(x, h - 1, 0);
    menu->SetPixel(x + w - 1, 1, 0);
    menu->DrawHLine(x + 2, x + 8, y, 7);
    menu->DrawRect(x, 1, w - 1, h - 2, 7, 2);
    menu->DrawHLine(x + 1, x + w - 1, h - 1, 4);
    menu->DrawVLine(x + w - 1, y + 2, h - 1, 4);
    // Comes last, since the fill above would cover the label.
    menu->PaintLabel(label, x, 3);
    return true;
}
