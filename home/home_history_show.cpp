// CHomeShow: the item in textbook form when a textbook routine is registered and the
// picture fits the width, else its text wrapped over as many lines as it needs.

#include "home/home_history_show.h"

#include <algorithm>
#include <vector>

#include "home/home_history.h"
#include "home/home_history_textbook.h"
#include "language/obj.h"
#include "platform/sys_text_ids.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Puts one item on the screen as a layer over the desktop: the constructor pushes a menu bar and
// takes the focus, and the destructor gives both back. Paint asks the registered textbook routine
// for a size first and falls back to wrapped text starting at m_firstLine. OnKey moves m_firstLine
// within that same wrapping, so both must use the same width. The soft key and the closing keys
// all end in Close, which deletes the object.
constexpr int k_margin = 2;

bool OkAction(const TSoftKey*, int) {
    // The key holds no pointer to the view, so the view is looked up through the desktop focus; if
    // something else has the focus, nothing closes.
    if (CHomeShow* show = HomeFocusedShow()) show->Close();
    return true;
}

const TSoftKey k_okKey{nullptr, k_textOk, {}, OkAction, nullptr};

TMenuBar MakeOkBar() {
    TMenuBar bar;
    for (auto& k : bar.keys) k = &k_blankKey;
    bar.keys[5] = &k_okKey;
    return bar;
}
const TMenuBar k_okBar = MakeOkBar();

std::vector<TWrappedLine> Wrap(Cbitmap* window, const std::u16string& text, int width) {
    TWrappedLine* lines = nullptr;
    int count = 0;
    GfxWrapText(window, text.c_str(), nullptr, count, width, 0, &lines);
    // A null array gives an empty result whatever count holds. The array is copied before it is
    // freed.
    std::vector<TWrappedLine> out(lines, lines + (lines ? count : 0));
    std::free(lines);
    return out;
}

}  // namespace

CHomeShow* HomeFocusedShow() {
    Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
    return dynamic_cast<CHomeShow*>(focus);
}

CHomeShow::CHomeShow(Cbitmap* parent, int w, int h, const char16_t* text, TQVObj* object, int mode)
    : Cwindow(parent, 0, 0, w, h), m_text(text ? text : u""), m_object(object), m_mode(mode) {
    ObjAddRef(m_object);
    Cmenu::PushBar(&k_okBar);
    // Must be read before SetFocus(this), or the destructor would hand the focus back to the view
    // being destroyed.
    previousFocus = g_desktop ? g_desktop->Focus() : nullptr;
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(this);
    }
    if (m_parent) m_parent->RestackChild(this, 0);
}

CHomeShow::~CHomeShow() {
    ObjRelease(m_object);
    if (g_desktop) g_desktop->SetFocus(previousFocus);
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
}

void CHomeShow::Close() {
    // Copied first because DestroyAndDelete ends this object, and m_parent with it.
    Cbitmap* parent = m_parent;
    DestroyAndDelete();
    if (parent && parent->AsWindow()) parent->AsWindow()->Repaint(true);
}

int CHomeShow::LineCount() const {
    return int(Wrap(const_cast<CHomeShow*>(this), m_text, Width() - 2 * k_margin).size());
}

void CHomeShow::Paint() {
    DrawRect(0, 0, Width(), Height(), 0, 0);
    if (THomeTextbookFn textbook = HomeTextbook()) {
        int w = 0, h = 0;
        THomeItemFormat format = HomeItemFormat(m_mode);
        // This first call has no target, so it only measures; the second one draws, centred with
        // the measured size.
        if (textbook(m_object, format, 0, nullptr, 0, 0, &w, &h) && w <= Width() &&
            h <= Height()) {
            textbook(m_object, format, 0, this, (Width() - w) / 2, (Height() - h) / 2, &w, &h);
            return;
        }
    }
    int lh = GfxGetFont(0).lineHeight;
    std::vector<TWrappedLine> lines = Wrap(this, m_text, Width() - 2 * k_margin);
    int y = k_margin;
    for (size_t k = size_t(m_firstLine); k < lines.size() && y < Height(); ++k, y += lh) {
        std::u16string piece = m_text.substr(size_t(lines[k].start), size_t(lines[k].length));
        uint32_t f = FmtFont(0) | FmtTextLevel(3) | FmtMost(127) | k_fmtCutLast |
                     std::uint32_t(Width() - 2 * k_margin);
        DrawText(TDrawText{piece.c_str(), k_margin, y, f, nullptr});
    }
}

bool CHomeShow::OnKey(const TEvent& event) {
    int code = event.KeyCode();
    // With a height of 100 and 14-pixel lines this is (100 - 2) / 14 = 7; ten lines of text then
    // let m_firstLine run from 0 to 3.
    int visible = std::max(1, (Height() - k_margin) / GfxGetFont(0).lineHeight);
    if (code == 9 || code == 15) {
        int most = std::max(0, LineCount() - visible);
        m_firstLine = std::clamp(m_firstLine + (code == 15 ? 1 : -1), 0, most);
        Repaint(true);
        return true;
    }
    if (code == 50 || code == 46) {
        // The object is gone after this call, so no member may be used before the return.
        Close();
        return true;
    }
    return Cwindow::OnKey(event);
}
