// The soft-key bar.
#include "toolkit/menu.h"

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
    for (int i = 0; i < 6; ++i) {
        int x = 43 * i;
        if (m_current.flags & (1u << i)) continue;
        DrawVLine(x + 42, 0, 15, 0);
        const TSoftKey* key = m_current.keys[i];
        if (key && key->paint && key->paint(key, this, x, 0, 42, 16)) continue;
        DrawHLine(x, x + 42, 0, 0);
        DrawRect(x, 1, 42, 16, 7, 7);
        if (key) {
            uint32_t f = FmtFont(1) | 40 | FmtTextLevel(0) | k_fmtCentre | FmtMost(127);
            DrawText(TDrawText{SoftKeyLabel(key), x + 1, 3, f, nullptr});
        }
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
