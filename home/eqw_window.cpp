// The full-screen textbook viewer: painting with scroll arrows, scrolling keys, closing.
#include "home/eqw_window.h"

#include <algorithm>

#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Key codes the viewer reads.
enum : int {
    k_keyUp = 9,
    k_keyRight = 10,
    k_keyLeft = 14,
    k_keyDown = 15,
    k_keyCancel = 46,
    k_keyEnter = 50,
    k_keyShiftUp = 60,
    k_keyShiftRight = 61,
    k_keyShiftLeft = 65,
    k_keyShiftDown = 66,
    k_keyPageUp = 111,
    k_keyPageRight = 112,
    k_keyPageLeft = 116,
    k_keyPageDown = 117,
};

constexpr uint32_t k_textOk = 6;
constexpr uint32_t k_scrollDelayMs = 30;

// The key closes whatever window has the focus at that moment, so it isn't tied to one particular
// viewer.
bool OkAction(const TSoftKey*, int) { return HomeCloseFocusedWindow(); }

const TSoftKey k_okKey{nullptr, k_textOk, {}, OkAction, nullptr};
const TMenuBar k_okBar{
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_okKey}, 0, nullptr};

// The four 7 x 7 scroll arrows: '#' drawn in black, '.' left as it is.
constexpr const char* k_arrowLeft[7] = {"...#...", "..##...", ".###...", "####...",
                                        ".###...", "..##...", "...#..."};
constexpr const char* k_arrowRight[7] = {"...#...", "...##..", "...###.", "...####",
                                         "...###.", "...##..", "...#..."};
constexpr const char* k_arrowUp[7] = {".......", ".......", ".......", "...#...",
                                      "..###..", ".#####.", "#######"};
constexpr const char* k_arrowDown[7] = {"#######", ".#####.", "..###..", "...#...",
                                        ".......", ".......", "......."};

void DrawArrow(Cbitmap* target, const char* const* picture, int x, int y) {
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 7; ++col)
            if (picture[row][col] == '#') target->SetPixel(x + col, y + row, 7);
}

// Where the tree starts along one axis: centred when it fits, else at the offset.
int Origin(int window, int box, int offset) { return box < window ? (window - box) / 2 : offset; }

}  // namespace

CEqw2::CEqw2(Cbitmap* parent, int x, int y, int w, int h, bool pushMenu, const char16_t* text)
    : Cwindow(parent, x, y, w, h) {
    // The tree built here belongs to the viewer, since m_borrowed is not set, and the destructor
    // frees it.
    m_box = EqwBoxFromText(text, this);
    Start(parent, pushMenu);
}

// The caller keeps ownership of the tree and must keep it alive as long as the viewer, which
// paints and scrolls from this pointer.
CEqw2::CEqw2(Cbitmap* parent, int x, int y, int w, int h, bool pushMenu, TEqBox* box)
    : Cwindow(parent, x, y, w, h), m_borrowed(1), m_box(box) {
    Start(parent, pushMenu);
}

void CEqw2::Start(Cbitmap* parent, bool pushMenu) {
    m_active = 1;
    if (g_desktop) {
        // The old focus has to be read before this window takes it, otherwise the viewer would
        // later hand the focus back to itself.
        previousFocus = g_desktop->Focus();
        g_desktop->CancelBlink();
        g_desktop->SetFocus(this);
    }
    if (parent) parent->RestackChild(this, 0);
    Cmenu* menu = ToolkitLinks().menu;
    if (pushMenu && menu) {
        menu->SetMenu(&k_okBar, true);
        // Recorded only when a menu was really pushed, so that the destructor pops nothing that
        // belongs to someone else.
        m_pushedMenu = true;
    }
}

CEqw2::~CEqw2() {
    if (!m_borrowed) EqwFreeBox(m_box);
    m_box = nullptr;
    Cmenu* menu = ToolkitLinks().menu;
    if (m_pushedMenu && menu) menu->PopMenu(true);
    if (g_desktop) {
        g_desktop->CancelBlink();
        // The focus is given back only if the viewer still holds it. After Close() it has normally
        // moved already, and a window that took it in the meantime keeps it.
        if (g_desktop->Focus() == this) g_desktop->SetFocus(previousFocus);
    }
}

void CEqw2::Paint() {
    if (!m_active) return;
    const int w = Width(), h = Height();
    DrawRect(0, 0, w, h, 0, 0);
    if (!m_box) return;
    EqwDraw(m_box, this, Origin(w, m_box->width, m_offsetX), Origin(h, m_box->height, m_offsetY),
            7);
    // The arrows come after the tree so that they stay visible on top of it. Each one shows that
    // something is hidden on its side: a box 200 wide in a window of 131 shows both at offset -20,
    // but only the left one at -69, where 200 - 69 just fills the window.
    if (m_offsetX < 0) DrawArrow(this, k_arrowLeft, 0, (h - 7) / 2);
    if (w < m_box->width + m_offsetX) DrawArrow(this, k_arrowRight, w - 7, (h - 7) / 2);
    if (m_offsetY < 0) DrawArrow(this, k_arrowUp, (w - 7) / 2, 0);
    if (h < m_box->height + m_offsetY) DrawArrow(this, k_arrowDown, (w - 7) / 2, h - 7);
}

// Moves the tree by one pixel: directions 0 and 1 reveal more on the right and left, 2 and 3 more
// at the bottom and top. The result is the delay before another step, or 0 when the edge is
// reached, the direction is unknown or the window isn't a viewer with a tree.
uint32_t CEqw2::ScrollStep(Cwindow* window, uintptr_t direction, uintptr_t) {
    CEqw2* view = dynamic_cast<CEqw2*>(window);
    if (!view || !view->m_box) return 0;
    const TEqBox* b = view->m_box;
    switch (direction) {
        case 0:
            if (view->Width() >= view->m_offsetX + b->width) return 0;
            --view->m_offsetX;
            break;
        case 1:
            if (view->m_offsetX >= 0) return 0;
            ++view->m_offsetX;
            break;
        case 2:
            if (view->Height() >= view->m_offsetY + b->height) return 0;
            --view->m_offsetY;
            break;
        case 3:
            if (view->m_offsetY >= 0) return 0;
            ++view->m_offsetY;
            break;
        default:
            return 0;
    }
    return k_scrollDelayMs;
}

uint32_t EqwScrollStep(Cwindow* window, uintptr_t direction, uintptr_t unused) {
    return CEqw2::ScrollStep(window, direction, unused);
}

void CEqw2::Close() {
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(previousFocus);
    }
    // This must stay last, because the window deletes itself here and its members can't be used
    // afterwards.
    DestroyAndDelete();
}

// Plain arrows scroll in repeated steps, shifted ones jump to an edge and page keys move by one
// window size. An axis reacts only if the tree is larger than the window along it; otherwise its
// keys drop through to the base class. Without a tree both excesses are 0, and the closing keys
// still work.
bool CEqw2::OnKey(const TEvent& event) {
    if (!m_active) return false;
    const TKeyEvent& key = static_cast<const TKeyEvent&>(event);
    const int code = event.KeyCode();
    const int excessX = m_box ? m_box->width - Width() : 0;
    const int excessY = m_box ? m_box->height - Height() : 0;
    if (excessX > 0) {
        switch (code) {
            case k_keyRight:
                key.StartRepeat(this, EqwScrollStep, 0);
                return true;
            case k_keyLeft:
                key.StartRepeat(this, EqwScrollStep, 1);
                return true;
            case k_keyShiftRight:
                m_offsetX = -excessX;
                return true;
            case k_keyShiftLeft:
                m_offsetX = 0;
                return true;
            case k_keyPageRight:
                // The offset moves by one window width but not past the right edge. With a window
                // of 131 and a box of 300 the excess is 169, so two presses give -131 and then
                // -169. Paging left from there gives -38 and then 0.
                m_offsetX = -std::min(excessX, Width() - m_offsetX);
                return true;
            case k_keyPageLeft:
                m_offsetX = std::min(0, m_offsetX + Width());
                return true;
            default:
                break;
        }
    }
    if (excessY > 0) {
        switch (code) {
            case k_keyDown:
                key.StartRepeat(this, EqwScrollStep, 2);
                return true;
            case k_keyUp:
                key.StartRepeat(this, EqwScrollStep, 3);
                return true;
            case k_keyShiftDown:
                m_offsetY = -excessY;
                return true;
            case k_keyShiftUp:
                m_offsetY = 0;
                return true;
            case k_keyPageDown:
                m_offsetY = -std::min(excessY, Height() - m_offsetY);
                return true;
            case k_keyPageUp:
                m_offsetY = std::min(0, m_offsetY + Height());
                return true;
            default:
                break;
        }
    }
    if (code == k_keyCancel || code == k_keyEnter) {
        Close();
        return true;
    }
    // An unhandled key only beeps. It is still reported as handled, so an active viewer lets no
    // key through to its caller.
    if (!Cwindow::OnKey(event)) TkBeep();
    return true;
}

Cwindow* EqwShowText(const char16_t* text) {
    if (!g_desktop || !text) return nullptr;
    Cmenu* menu = ToolkitLinks().menu;
    // The viewer ends where the menu begins, so its OK key stays visible; without a menu it takes
    // the full height.
    int height = menu ? menu->Y() : g_desktop->Height();
    auto* view = new CEqw2(g_desktop, 0, 0, g_desktop->Width(), height, true, text);
    view->Repaint(true);
    // The pointer is valid only until the viewer is closed, since closing deletes the object.
    return view;
}

bool HomeCloseFocusedWindow() {
    if (!g_desktop) return false;
    Cwindow* target = g_desktop->Focus();
    CCommandLine* line = ToolkitLinks().commandLine;
    // When the command line has the focus, the window meant is the one that had it before. That
    // may be null, which the next check turns into false.
    if (target && target == line) target = line->previousFocus;
    // The desktop itself is never closed.
    if (!target || target == g_desktop) return false;
    target->DestroyAndDelete();
    return true;
}
