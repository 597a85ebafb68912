// The soft-key bar.
#include "toolkit/menu.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_links.h"

namespace {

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
    int i = code % 51;
    return code >= 0 && code < 204 && i < 6 ? i : -1;
}

Cmenu::Cmenu(Cbitmap* parent) : Cwindow(parent, 0, 111, 256, 16), m_current(k_emptyBar) {}

Cmenu::Cmenu(const TRectSpec& spec)
    : Cwindow(spec.parent(), spec.x, spec.y, spec.w, spec.h), m_current(k_emptyBar) {}

void Cmenu::FollowIndicator(bool honourNoIndicator) {
    if (!g_desktop) return;
    bool on = (m_current.flags & TMenuBar::k_modeBar) &&
              !(honourNoIndicator && (m_current.flags & TMenuBar::k_noIndicator));
    uint32_t f = g_desktop->Flags();
    g_desktop->SetFlags(on ? f | CDesktop::k_modeIndicator : f & ~CDesktop::k_modeIndicator);
}

void Cmenu::SetMenu(const TMenuBar* bar, bool push) {
    if (push) PushCurrent();
    m_current = bar ? *bar : k_emptyBar;
    FollowIndicator(true);
}

void Cmenu::PushCurrent() { m_stack.push_back(m_current); }

void Cmenu::PopMenu(bool restore) {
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
        if (m_current.flags & (1u << i)) continue;
        DrawVLine(x + 42, 0, 15, 0);
        const TSoftKey* key = m_current.keys[i];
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

// A label is drawn whole, never cut at its box: one that fits the 40-pixel box is centred in
// it as usual. A wider one is centred on the key's 42-pixel face; when even that is too narrow,
// one pixel is taken from as many gaps between letters as it takes, spread along the label,
// so that the label stays inside its own key and never runs into its neighbour's.
void Cmenu::PaintLabel(const char16_t* label, int x) {
    constexpr int k_box = 40, k_face = 42, k_top = 3, k_font = 1;
    int advance = 0;
    if (label[GfxMeasureText(label, &advance, nullptr, k_font, k_box, 127)] == 0) {
        uint32_t f = FmtFont(k_font) | k_box | FmtTextLevel(0) | k_fmtCentre | FmtMost(127);
        DrawText(TDrawText{label, x + 1, k_top, f, nullptr});
        return;
    }
    // The glyphs and the ink's extent from the first glyph's left edge at pen 0.
    std::vector<std::pair<char16_t, TGlyphInfo>> glyphs;
    for (const char16_t* c = label; *c; ++c) {
        if (const uint8_t* g = GfxGetGlyph(*c, k_font)) glyphs.emplace_back(*c, GlyphInfo(g));
    }
    if (glyphs.empty()) return;
    int pen = 0, inkLeft = glyphs.front().second.xOffset - 2, inkRight = inkLeft;
    for (const auto& glyph : glyphs) {
        const TGlyphInfo& info = glyph.second;
        inkRight = std::max(inkRight, pen + info.xOffset - 2 + info.width);
        pen += info.advance;
    }
    int gaps = static_cast<int>(glyphs.size()) - 1;
    int squeeze = std::clamp(inkRight - inkLeft - k_face, 0, gaps);
    int ink = inkRight - inkLeft - squeeze;
    pen = x + (k_face - ink + 1) / 2 - inkLeft;
    uint32_t f = FmtFont(k_font) | FmtTextLevel(0) | k_fmtAnchor | FmtMost(127);
    for (int i = 0; i <= gaps; ++i) {
        const char16_t one[2] = {glyphs[size_t(i)].first, 0};
        DrawText(TDrawText{one, pen, k_top, f, nullptr});
        pen += glyphs[size_t(i)].second.advance;
        // Gap i loses a pixel when it is one of `squeeze` gaps spread evenly over all of them.
        if (i < gaps && (i + 1) * squeeze / gaps > i * squeeze / gaps) --pen;
    }
}

bool Cmenu::PaintTabKey(const TSoftKey* key, Cmenu* menu, int x, int y, int w, int h) {
    const char16_t* label = SoftKeyLabel(key);
    if (!label[0]) return false;
    menu->DrawVLine(x + w, y, h, 0);
    menu->DrawHLine(x, x + w - 1, y, 0);
    menu->SetPixel(x, h - 1, 0);
    menu->SetPixel(x + w - 1, 1, 0);
    menu->DrawHLine(x + 2, x + 8, y, 7);
    menu->DrawRect(x, 1, w - 1, h - 2, 7, 2);
    menu->DrawHLine(x + 1, x + w - 1, h - 1, 4);
    menu->DrawVLine(x + w - 1, y + 2, h - 1, 4);
    uint32_t f = FmtFont(1) | 40 | FmtTextLevel(3) | k_fmtCentre | FmtMost(127);
    menu->DrawText(TDrawText{label, x + 1, y + 3, f, nullptr});
    return true;
}
