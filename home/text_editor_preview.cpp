// The clipboard's SHOW of an editor text: a modal, read-only editor over the desktop above
// the menu bar, titled "Paste Show", on a copy of the text that it owns.
#include <cstdlib>
#include <cstring>

#include "home/eqw_window.h"
#include "home/text_editor.h"
#include "platform/sys_text_ids.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr uint32_t k_textOk = 6;

bool CloseAction(const TSoftKey*, int) { return HomeCloseFocusedWindow(); }

const TSoftKey k_okKey{nullptr, k_textOk, {}, CloseAction, nullptr};
const TMenuBar k_previewBar{
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_okKey}, 0, nullptr};

// The copy the preview edits, made before the editor measures it and freed after it.
struct TOwnedText {
    TEditRecord m_copy;
    TOwnedText(const char16_t* text, std::size_t units) {
        auto* buffer = static_cast<char16_t*>(std::malloc((units + 1) * sizeof(char16_t)));
        if (!buffer) return;
        if (units) std::memcpy(buffer, text, units * sizeof(char16_t));
        buffer[units] = 0;
        m_copy.text = buffer;
        m_copy.size = static_cast<int32_t>(units * 2);
    }
    ~TOwnedText() { std::free(m_copy.text); }
    TOwnedText(const TOwnedText&) = delete;
    TOwnedText& operator=(const TOwnedText&) = delete;
};

// The editor over its own copy; ENTER and CANCEL close it as its OK key does.
class CTextPreview : private TOwnedText, public Ctext {
public:
    CTextPreview(Cbitmap* parent, int w, int h, const char16_t* text, std::size_t units,
                 const char16_t* title)
        : TOwnedText(text, units), Ctext(parent, 0, 0, w, h, true, true, &m_copy, title, 0) {}

    bool OnKey(const TEvent& event) override {
        const int code = event.KeyCode();
        if ((code == 46 || code == 50) && !CopyBarUp()) {
            DestroyAndDelete();
            return true;
        }
        // Modal: a key the editor leaves (a view key among them) goes no further, so the
        // preview is never left behind over another view.
        if (!Ctext::OnKey(event)) TkBeep();
        return true;
    }
};

}  // namespace

Cwindow* EditShowClipboardText(const char16_t* text, std::size_t units) {
    if (!g_desktop || !text) return nullptr;
    Cmenu* menu = ToolkitLinks().menu;
    int height = menu ? menu->Y() : g_desktop->Height();
    // The editor pops this bar when it goes (a modal editor's bar is its opener's).
    Cmenu::PushBar(&k_previewBar);
    auto* preview = new CTextPreview(g_desktop, g_desktop->Width(), height, text, units,
                                     TkString(k_textPasteShow));
    preview->Repaint(true);
    return preview;
}
