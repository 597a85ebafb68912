// Cwindow: defaults of the virtual operations, focus moves, flags and the
// save-under of pop-ups.
#include "toolkit/window.h"

#include <cstdlib>

#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/bitmap_stream.h"
#include "toolkit/timer_list.h"
#include "toolkit/toolkit_links.h"

// Gives windows their default behaviour. Dispatch sorts events by kind into OnKey, OnText and
// OnAuxEvent, which try the window's own hook and may then climb to the parent if a flag allows
// it. Present and Dismiss tie visibility to the desktop's focus and keep the earlier focus in
// previousFocus. The save-under uses one tree walk for measuring, writing and reading back, so the
// passes rely on meeting the same rectangles in the same order.
Cbitmap* DesktopParent() { return g_desktop; }

const TRectSpec k_defaultFormRect = {DesktopParent, 0, 0, 256, 111};

Cwindow::Cwindow(Cbitmap* parent, int x, int y, int w, int h) : Cbitmap(parent, x, y, w, h) {
    InitWindow();
}

Cwindow::Cwindow(RootTag2, int w, int h) : Cbitmap(RootTag{}, w, h) { InitWindow(); }

void Cwindow::InitWindow() { m_flags |= k_noTypedText; }

std::unique_ptr<Cbitmap> Cbitmap::CbitmapFromRect(const TRectSpec& spec, uint32_t flags) {
    auto node = std::make_unique<Cbitmap>(spec.parent(), spec.x, spec.y, spec.w, spec.h);
    node->SetFlags(node->Flags() | flags);
    return node;
}

Cwindow* Cwindow::CwindowFromRect(const TRectSpec& spec, uint32_t flags) {
    auto* w = new Cwindow(spec.parent(), spec.x, spec.y, spec.w, spec.h);
    w->m_flags |= flags;
    return w;
}

// The save-under goes back first, while the window still has its place in the tree and can work
// out root coordinates. The queue, the desktop and the edit owner then drop their pointers to it
// before the memory goes.
Cwindow::~Cwindow() {
    RestoreUnder();
    if (g_eventQueue) g_eventQueue->CancelTarget(this);
    if (g_desktop && g_desktop != this) g_desktop->ForgetWindow(this);
    if (ToolkitLinks().editOwner == this) ToolkitLinks().editOwner = nullptr;
    if (m_flags & k_ownsData) std::free(ownedData);
    ownedData = nullptr;
    FreeSaveUnder();
}

// Focus is given up before the hidden flag is set. IsFocused has already shown that g_desktop is
// not null.
void Cwindow::Hide() {
    if (IsFocused()) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(nullptr);
    }
    m_flags |= k_hidden;
}

bool Cwindow::OnFocus(bool gaining) { return focusHook ? focusHook(this, gaining) : true; }

bool Cwindow::CopyText(char16_t* buffer, int size) {
    if (buffer && size > 0) buffer[0] = 0;
    return true;
}

int Cwindow::GetHelpId() { return k_helpInherit; }

bool Cwindow::Dispatch(const TEvent& event) {
    switch (event.kind) {
        case k_eventKey:
            return OnKey(event);
        case 2: case 3: case 4: case 5: case 6:
            return OnAuxEvent(event);
        case k_eventText:
            return OnText(event);
        default:
            return false;
    }
}

void Cwindow::Paint() {
    // A hook that returns false still gets the plain background fill.
    if (paintHook && paintHook(this)) return;
    DrawRect(0, 0, m_width, m_height, background, background);
}

void Cwindow::DrawTree() {
    if (IsHidden()) return;
    Paint();
    for (Cbitmap* c = m_firstChild; c; c = c->NextSibling()) {
        if (c->IsHidden()) continue;
        Cwindow* w = c->AsWindow();
        if (!w) break;
        w->DrawTree();
    }
}

namespace {

Cwindow* ParentWindow(Cbitmap* node) {
    return node->Parent() ? node->Parent()->AsWindow() : nullptr;
}

}  // namespace

bool Cwindow::OnAuxEvent(const TEvent& event) {
    // Unlike in OnKey, the hook's answer is final here: false does not pass the event on to the
    // parent.
    if (auxHook) return auxHook(this, event);
    Cwindow* p = ParentWindow(this);
    return (m_flags & k_auxToParent) && p ? p->OnAuxEvent(event) : false;
}

// The order matters: own hook, then the menu, then the help key, and only then the parent. Key 64
// asks the focused window for help, which need not be this one, and counts as handled even when
// nothing has the focus.
bool Cwindow::OnKey(const TEvent& event) {
    if (keyHook && keyHook(this, event)) return true;
    if (Cmenu* menu = ToolkitLinks().menu; menu && menu->HandleKey(event)) return true;
    if (event.KeyCode() == 64) {
        if (g_desktop && g_desktop->Focus()) g_desktop->Focus()->ShowHelp();
        return true;
    }
    Cwindow* p = ParentWindow(this);
    return (m_flags & k_keyToParent) && p ? p->OnKey(event) : false;
}

bool Cwindow::OnText(const TEvent& event) {
    if (textHook) return textHook(this, event);
    Cwindow* p = ParentWindow(this);
    return (m_flags & k_textToParent) && p ? p->OnText(event) : false;
}

bool Cwindow::AcceptString(TQVObj*) { return false; }

bool Cwindow::BeginEdit(int, const char16_t*) { return false; }

// Bit i of the result stands for masks[i], and a zero mask ends the list. With masks {0x8, 0x10,
// 0} and only 0x10 set in the flags, the result is 2.
uint32_t Cwindow::GetFlagBits(const uint32_t* masks) const {
    uint32_t bits = 0;
    for (int i = 0; masks[i] && i < 32; ++i) {
        if (m_flags & masks[i]) bits |= 1u << i;
    }
    return bits;
}

void Cwindow::SetFlagBits(const uint32_t* masks, uint32_t bits) {
    for (int i = 0; masks[i] && i < 32; ++i) {
        bool on = (bits >> i) & 1;
        // Hiding must go through Hide so that the focus is released too; setting the bit alone
        // would leave it on a hidden window.
        if (on && masks[i] == k_hidden) {
            Hide();
        } else if (on) {
            m_flags |= masks[i];
        } else {
            m_flags &= ~masks[i];
        }
    }
}

bool Cwindow::CopyTextWithHook(char16_t* buffer, int size) {
    return copyHook ? copyHook(this, buffer, size) : CopyText(buffer, size);
}

void Cwindow::SetHelpId(int id) {
    helpFn = nullptr;
    // Id 5 is stored as 11, and ShowHelp shifts it back to 5. Inheriting stores 0, which is even,
    // so ShowHelp goes on to GetHelpId.
    helpWord = id == k_helpInherit ? 0 : static_cast<uint32_t>(id) * 2 + 1;
}

void Cwindow::ShowHelp() {
    auto open = ToolkitLinks().openHelp;
    if (helpWord & 1) {
        if (open) open(static_cast<int>(helpWord >> 1));
        return;
    }
    if (helpFn && helpFn(this)) return;
    if (open) open(GetHelpId());
}

// Calls OnText directly, not through the queue. The event carries only the pointer, so the text
// must live until the call returns.
bool Cwindow::InsertText(const char16_t* text) {
    TEvent e;
    e.kind = k_eventText;
    e.data = reinterpret_cast<uintptr_t>(text);
    return OnText(e);
}

bool Cwindow::IsFocused() const { return g_desktop && g_desktop->Focus() == this; }

void Cwindow::Present() {
    // A window already shown is left alone; otherwise previousFocus could be overwritten with the
    // window itself.
    if (!IsHidden()) return;
    m_flags &= ~k_hidden;
    previousFocus = g_desktop ? g_desktop->Focus() : nullptr;
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(this);
    }
    if (m_parent) m_parent->RestackChild(this, 0);
}

void Cwindow::Dismiss() {
    if (IsHidden()) return;
    if (g_desktop) {
        g_desktop->CancelBlink();
        // Focus goes back before Hide, which would otherwise find this window focused and set the
        // focus to null.
        g_desktop->SetFocus(previousFocus);
    }
    Hide();
}

void Cwindow::Repaint(bool force) {
    if (g_desktop) g_desktop->RepaintDesktop(force);
}

const char16_t* Cwindow::NextWrappedLine(const char16_t* text, int& firstLength) {
    firstLength = 0;
    if (!text || !text[0]) return nullptr;
    TWrappedLine lines[2];
    int count = 2;
    GfxWrapText(this, text, lines, count, m_width - 9, 0);
    firstLength = lines[0].length;
    // Text that fits on one line leaves an empty second record, so the result then points at the
    // terminating zero, not null.
    return count > 1 ? text + lines[1].start : text + lines[0].length;
}

namespace {

// Hands the window's rectangle (root coordinates) to slot 2 of every node of
// the tree, cut into each node's visible parts.
void VisitTree(Cbitmap* node, int rx0, int ry0, int rx1, int ry1, TSerialStream& stream) {
    int ox = 0, oy = 0;
    node->ToRootCoords(ox, oy);
    struct Ctx {
        Cbitmap* node;
        int ox, oy;
        TSerialStream* stream;
    } ctx{node, ox, oy, &stream};
    // The rectangle goes in relative to the node, but the callback takes its parts in root
    // coordinates and subtracts the origin again. With ox 10, root column 30 is node column 20.
    node->ForEachVisibleRect(rx0 - ox, ry0 - oy, rx1 - ox, ry1 - oy, &ctx,
                             [](int a, int b, int c, int d, void* u, Cbitmap*) {
                                 auto* k = static_cast<Ctx*>(u);
                                 k->node->SaveUnderRect(a - k->ox, b - k->oy, c - k->ox, d - k->oy,
                                                        *k->stream);
                             });
    for (Cbitmap* c = node->FirstChild(); c; c = c->NextSibling()) {
        VisitTree(c, rx0, ry0, rx1, ry1, stream);
    }
}

}  // namespace

void Cwindow::WalkSaveUnder(TSerialStream& stream) {
    bool wasShown = !IsHidden();
    // While hidden, the window does not cover what lies under it. The flag is set directly because
    // Hide would also drop the focus.
    if (wasShown) m_flags |= k_hidden;
    int x0 = 0, y0 = 0;
    Cbitmap* root = ToRootCoords(x0, y0);
    // Corners are inclusive: width 100 at x0 10 ends at 109.
    VisitTree(root, x0, y0, x0 + m_width - 1, y0 + m_height - 1, stream);
    if (wasShown) m_flags &= ~k_hidden;
}

void Cwindow::SaveUnder() {
    // The first walk only measures; the second, after the buffer is prepared, writes the picture.
    TSerialStream stream = TSerialStream::Measure();
    WalkSaveUnder(stream);
    m_hasSaveUnder = true;
    m_saveUnder.clear();
    if (stream.m_count == 0) return;  // nothing under it keeps its own picture
    if (!ArchBitWriter(stream, m_saveUnder)) return;
    WalkSaveUnder(stream);
}

void Cwindow::RestoreUnder() {
    if (!m_hasSaveUnder || m_saveUnder.empty()) return;
    TSerialStream stream;
    ArchBitReader(stream, m_saveUnder.data(), m_saveUnder.size());
    WalkSaveUnder(stream);
    // Clearing makes a second restore, such as the destructor's, do nothing.
    ClearSaveUnder();
}

void Cimage::SetImage(Cbitmap* image) {
    // Only the pointer is kept, so the image must outlive its use here. Null leaves the size as it
    // was.
    m_image = image;
    if (image) Resize(image->Width(), image->Height());
}

void Cimage::Paint() {
    if (m_image) DrawBitmap(0, 0, m_image, -1);
}
