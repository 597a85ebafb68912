// Pattern windows and the message curtain of a Plot view that cannot start.
#include "graphing/curtain.h"

#include "system/sys_views.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Light grey diagonals on white.
constexpr const char* k_curtainRows[6] = {".oo.oo", "o.oo.o", "oo.oo.",
                                          ".oo.oo", "o.oo.o", "oo.oo."};

// Characters other than the three listed, '#' among them, give grey 7.
int GreyOf(char c) {
    switch (c) {
        case 'o':
            return 0;
        case '.':
            return 2;
        case '+':
            return 4;
        default:
            return 7;
    }
}

}  // namespace

PatWindow::PatWindow(Cbitmap* parent, const TGraphRect& r, const char* const rows[6])
    : Cwindow(parent, r.x, r.y, r.w, r.h), m_pattern(Cbitmap::CbitmapRoot(6, 6)) {
    // Rows are indexed by y and characters by x, so each of the six strings needs at least six
    // characters. They are read only here; afterwards the window paints from its own bitmap.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) m_pattern->SetPixel(x, y, GreyOf(rows[y][x]));
}

void PatWindow::Paint() { FillPattern6(0, 0, Width(), Height(), m_pattern.get()); }

Grapher::Curtain::Curtain(Grapher* owner, const TGraphRect& inner)
    : PatWindow(DesktopParent(), {0, 0, 256, 127}, k_curtainRows), grapher(owner) {
    // The inner window is a child of the desktop and not of the curtain, which is why the
    // destructor deletes it explicitly.
    innerWindow = new PatWindow(DesktopParent(), inner, k_curtainRows);
    if (Cbitmap* p = innerWindow->Parent()) p->RestackChild(innerWindow, 0);
}

Grapher::Curtain::~Curtain() { delete innerWindow; }

Grapher::MsgCurtain::MsgCurtain(Grapher* owner, uint32_t message, uint32_t detail)
    : Curtain(owner, Grapher::k_captionRect) {
    box = new CMessageBox(g_desktop, TkString(message), detail ? TkString(detail) : nullptr,
                          nullptr, BoxClosed, false, true);
}

Grapher::MsgCurtain::~MsgCurtain() {
    // A box still open goes with the curtain. OnDismiss and BoxClosed clear the pointer, so a box
    // that has already closed is not destroyed twice.
    if (box) box->DestroyAndDelete();
}

bool Grapher::MsgCurtain::OnDismiss() {
    if (CMessageBox* b = box) {
        // Cleared before closing, because BoxClosed can lead to OnContinue, which may delete this
        // curtain. For the same reason no member is touched after the call.
        box = nullptr;
        b->CloseWithAnswer(1);
    }
    return true;
}

// The box is gone when this runs; the grapher's curtain carries on.
void Grapher::MsgCurtain::BoxClosed(Cwindow*, int, uintptr_t) {
    // A static callback has no curtain at hand, so it finds it through the current grapher and
    // does nothing if either is gone.
    Grapher* g = GraphCurrent();
    if (!g || !g->curtain) return;
    // Must come before OnContinue, whose deletion of the curtain would otherwise destroy the
    // closed box again.
    g->curtain->box = nullptr;
    g->curtain->OnContinue();
}

Grapher::MsgCurtain_StartPlot::MsgCurtain_StartPlot(Grapher* owner, uint32_t message,
                                                    uint32_t detail, uint32_t kept)
    : MsgCurtain(owner, message, detail), flags(kept) {}

void Grapher::MsgCurtain_StartPlot::OnContinue() {
    // The members are copied first because they are gone after `delete this`. The grapher's
    // pointer is cleared as well, so StartPlot does not find a deleted curtain.
    Grapher* g = grapher;
    uint32_t f = flags;
    g->curtain = nullptr;
    delete this;
    g->StartPlot(f);
}

Grapher::MsgCurtain_PlotSetup::MsgCurtain_PlotSetup(Grapher* owner, uint32_t message)
    : MsgCurtain(owner, message, 0) {}

// Opening the setup view leaves the Plot view, which deletes the grapher and this curtain.
void Grapher::MsgCurtain_PlotSetup::OnContinue() { SysOpenAppView(4, nullptr); }
