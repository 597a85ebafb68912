// The help viewer: opening and closing, the topic shown in a read-only editor, the bars,
// KEYS mode and the language followed at repaint.

#include "menus/help_viewer.h"

#include <cstdlib>

#include "menus/help_text.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "system/sys_views.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace help {

namespace {

// Runs at most one viewer, which is in one of three states: a topic in an editor, the tree, or a
// prompt waiting for a key. Open takes the focus and calls OpenTopic; ShowTree swaps the editor
// for the tree or the prompt, and OpenTopic swaps back. The soft key actions are plain functions,
// so they reach the viewer through s_active. Each state pushes a menu level of its own, and pushes
// and pops must stay paired for the caller's bar to come back when the viewer closes.
constexpr uint32_t k_textTree = 1061, k_textKeys = 1049, k_textOk = 6, k_textCancel = 5;
constexpr uint32_t k_textPressKey = 1048, k_textHelpTopics = 656;
constexpr uint32_t k_ownerHelp = 4;

// Open sets this and the destructor clears it, so it does not outlast the viewer, whoever deletes
// it.
CHelp* s_active = nullptr;

bool TreeAction(const TSoftKey*, int) {
    if (s_active) s_active->ShowTree(false);
    return true;
}
bool KeysAction(const TSoftKey*, int) {
    if (s_active) s_active->ShowTree(true);
    return true;
}
bool CloseAction(const TSoftKey*, int) {
    CHelp::CloseActive();
    return true;
}
// Cancel goes back to the topic that was open when the tree appeared, whereas OK opens the one the
// tree's cursor is on.
bool TreeCancel(const TSoftKey*, int) {
    if (s_active) s_active->OpenTopic(s_active->TopicBeforeTree());
    return true;
}
bool TreeOk(const TSoftKey*, int) {
    if (s_active) s_active->OpenTopic(s_active->Topic());
    return true;
}

const TSoftKey k_treeKey{nullptr, k_textTree, {}, TreeAction, nullptr};
const TSoftKey k_keysKey{nullptr, k_textKeys, {}, KeysAction, nullptr};
const TSoftKey k_closeKey{nullptr, k_textOk, {}, CloseAction, nullptr};
const TSoftKey k_treeCancelKey{nullptr, k_textCancel, {}, TreeCancel, nullptr};
const TSoftKey k_treeOkKey{nullptr, k_textOk, {}, TreeOk, nullptr};

const TMenuBar k_treeBar = {
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_treeCancelKey, &k_treeOkKey},
    0,
    nullptr};
const TMenuBar k_keysBar = {
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_treeOkKey}, 0, nullptr};

void ShowTopicBar() {
    TMenuBar bar = {
        {&k_treeKey, &k_keysKey, g_editPageKeys[0], g_editPageKeys[1], &k_blankKey, &k_closeKey},
        0,
        nullptr};
    // The two page keys come from a global array and may be null; a blank key takes their place so
    // that no slot is left empty.
    for (int i = 2; i < 4; ++i)
        if (!bar.keys[i]) bar.keys[i] = &k_blankKey;
    Cmenu::SetBar(&bar);
}

// The topic editor's key hook: the keys that leave a view and the Help key are refused;
// ON and ENTER close the viewer; the rest scroll.
bool EditorKeyHook(Cwindow*, const TEvent& event) {
    const auto& key = static_cast<const TKeyEvent&>(event);
    int code = event.KeyCode();
    if (key.IsViewKey() || code == 64) {
        TkBeep();
        return true;
    }
    if (code == 46 || code == 50) {
        CHelp::CloseActive();
        return true;
    }
    return false;
}

// Key code -> topic; 604 for codes not listed.
constexpr int KeyTopic(int k) {
    switch (k) {
        case 9:
        case 10:
        case 14:
        case 15:
        case 60:
        case 61:
        case 65:
        case 66:
            return 561;
        case 11:
            return 1;
        case 12:
            return 2;
        case 13:
            return 75;
        case 16:
            return 79;
        case 17:
            return 228;
        case 18:
            return 560;
        case 19:
            return 562;
        case 32:
        case 33:
        case 34:
        case 37:
        case 38:
        case 39:
        case 42:
        case 43:
        case 44:
        case 47:
            return 575;
        case 35:
            return 576;
        case 36:
            return 577;
        case 40:
            return 578;
        case 45:
            return 579;
        case 48:
            return 580;
        case 49:
            return 581;
        case 50:
            return 582;
        case 62:
            return 77;
        case 63:
            return 78;
        case 67:
            return 558;
        case 68:
            return 393;
        case 75:
            return 273;
        case 82:
            return 557;
        case 83:
            return 549;
        case 84:
            return 596;
        case 85:
            return 597;
        case 86:
            return 339;
        case 88:
            return 551;
        case 93:
            return 553;
        case 94:
            return 242;
        case 95:
            return 245;
        case 96:
            return 306;
        case 98:
            return 555;
        default:
            break;
    }
    // Runs of consecutive codes map to runs of consecutive topics: code 25 gives 563 + 5 = 568 and
    // code 101 gives 601 + 2 = 603. A code in none of the runs, such as 87, ends at k_helpNoTopic.
    if (k >= 20 && k <= 31) return 563 + (k - 20);
    if (k >= 69 && k <= 74) return 583 + (k - 69);
    if (k >= 76 && k <= 81) return 590 + (k - 76);
    if (k >= 89 && k <= 91) return 598 + (k - 89);
    if (k >= 99 && k <= 101) return 601 + (k - 99);
    return k_helpNoTopic;
}

}  // namespace

int HelpTopicForKey(int code) {
    if (code >= 102) return k_helpNoTopic;
    int view = -1;
    // Two separate runs of codes form one view index from 0 to 5: code 7 is view 1 and code 58 is
    // view 4.
    if (code >= 6 && code <= 8) view = code - 6;
    if (code >= 57 && code <= 59) view = code - 57 + 3;
    if (view >= 0) {
        TAppInstance* app = SysCurrentApp();
        const TAppDescriptor* d = app ? app->m_header.m_descriptor : nullptr;
        // The index is checked against the app's own view count, since an app may have fewer than
        // six views or no view table.
        if (d && view < d->m_viewCount && d->m_views)
            return static_cast<int>(d->m_views[view].m_helpId);
        return k_helpNoTopic;
    }
    return KeyTopic(code);
}

CHelp* CHelp::Active() { return s_active; }

CHelp::CHelp() : Cwindow(DesktopParent(), 0, 0, k_screenWidth, k_screenHeight - 16) {}

CHelp* CHelp::Open(int topic) {
    // Closing the old viewer first returns the focus to the window under it, so the focus saved
    // below is not a window about to be deleted.
    CloseActive();
    // This level is popped as the last step of the destructor, after the levels pushed later are
    // gone.
    if (Cmenu* menu = ToolkitLinks().menu) menu->PushCurrent();
    auto* viewer = new CHelp();
    s_active = viewer;
    viewer->previousFocus = g_desktop ? g_desktop->Focus() : nullptr;
    if (Cbitmap* parent = viewer->Parent()) parent->RestackChild(viewer, 0);
    viewer->SaveUnder();
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(viewer);
    }
    // A number out of range becomes k_helpNoTopic here, because m_topic is later used as an index
    // into the nodes without another check.
    viewer->OpenTopic(topic < 0 || topic >= k_helpTopicCount ? k_helpNoTopic : topic);
    return viewer;
}

// Deleting null does nothing, so this may be called with no viewer open.
void CHelp::CloseActive() { delete s_active; }

CHelp::~CHelp() {
    if (s_active == this) s_active = nullptr;
    // The menu levels unwind from the top: the editor's or the tree bar's first, then the one
    // pushed by Open.
    DeleteEditor();
    PopTreeBar();
    m_nodes.clear();
    if (g_desktop && previousFocus) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(previousFocus);
    }
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
}

void CHelp::PopTreeBar() {
    // The flag allows a call in any state: without a tree bar nothing is popped, so the caller's
    // level stays.
    if (!m_treeBar) return;
    m_treeBar = false;
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
}

// The modal editor pops a bar when it goes: each editor gets a push of its own.
void CHelp::DeleteEditor() {
    // The editor goes before its text is freed, because it was built on m_record. Resetting the
    // record leaves a null pointer, so a second call frees nothing twice.
    delete m_editor;
    m_editor = nullptr;
    std::free(m_record.text);
    m_record = TEditRecord{};
}

void CHelp::OpenTopic(int topic) {
    // Both calls are needed because the topic may be opened from another topic, where there is an
    // editor to delete, or from the tree, where there is a bar to pop. The one that does not apply
    // has no effect.
    DeleteEditor();
    PopTreeBar();
    m_keysMode = false;
    m_topic = topic;
    m_language = static_cast<int>(SysSettings().m_language);
    char16_t* text = HelpGetText(topic, 0, 0, nullptr);
    if (!text) {
        // Without a text the editor gets an allocated empty string, so DeleteEditor can free the
        // buffer in the same way in both cases.
        text = static_cast<char16_t*>(std::calloc(1, sizeof(char16_t)));
    }
    int length = 0;
    while (text && text[length]) ++length;
    m_record.text = text;
    // The size counts bytes without the terminator: 10 units give 20.
    m_record.size = length * 2;
    // Pushed before the editor is made, to balance the pop that comes when it is deleted.
    if (Cmenu* menu = ToolkitLinks().menu) menu->PushCurrent();
    m_editor = new Ctext(this, 0, 0, m_width, m_height, true, true, &m_record, HelpGetTitle(topic),
                         k_ownerHelp);
    m_editor->keyHook = EditorKeyHook;
    m_editor->SetHelpId(topic);
    ShowTopicBar();
    Repaint(true);
}

void CHelp::ShowTree(bool keysMode) {
    // The nodes are built on first use and kept until the viewer closes, so branches opened on one
    // visit to the tree are still open on the next.
    if (m_nodes.empty()) BuildTree();
    if (g_desktop) {
        g_desktop->CancelBlink();
        // The focus moves to the viewer before the editor is deleted, so it does not stay on a
        // window that is gone.
        g_desktop->SetFocus(this);
    }
    // Kept for Cancel, and for the lighter highlight that Paint gives this topic while the cursor
    // is elsewhere.
    m_before = m_topic;
    DeleteEditor();
    // Has to follow DeleteEditor: the editor's own pop would otherwise take this bar off instead
    // of the editor's level.
    if (!m_treeBar) Cmenu::PushBar(keysMode ? &k_keysBar : &k_treeBar);
    m_treeBar = true;
    m_keysMode = keysMode;
    KeepCurrentShown();
    Repaint(true);
}

bool CHelp::CopyText(char16_t* buffer, int size) {
    if (size <= 0) return false;
    const char16_t* title = HelpGetTitle(m_topic);
    int n = 0;
    for (; title[n] && n < size - 1; ++n) buffer[n] = title[n];
    buffer[n] = 0;
    return true;
}

bool CHelp::OnKey(const TEvent& event) {
    int code = event.KeyCode();
    // Tested before the modes, so this key copies the title even while KEYS mode waits for a key.
    if (code == 79) {
        char16_t title[41];
        CopyText(title, 41);
        if (ToolkitLinks().copyToClipboard) ToolkitLinks().copyToClipboard(title);
        return true;
    }
    if (m_keysMode) {
        // If the base class does not handle code 5, it counts as the pressed key like the other
        // codes and ends KEYS mode.
        if (code == 5 && Cwindow::OnKey(event)) return true;  // OK on the KEYS bar
        KeysModeKey(code);
        return true;
    }
    if (!m_editor) {
        // In the tree, codes 0 to 5 go to the base class instead of TreeKey, which would only beep
        // at them.
        if (code >= 0 && code <= 5) return Cwindow::OnKey(event);
        TreeKey(code);
        return true;
    }
    return Cwindow::OnKey(event);
}

void CHelp::KeysModeKey(int code) {
    m_keysMode = false;
    OpenTopic(HelpTopicForKey(code));
}

void CHelp::Paint() {
    // With an editor present nothing is drawn here. OpenTopic stores the new language before it
    // repaints, so the Paint that follows finds both equal and does not reload again.
    if (m_editor) {
        // A language changed meanwhile (through the link, say): the topic in the new one.
        if (static_cast<int>(SysSettings().m_language) != m_language) OpenTopic(m_topic);
        return;
    }
    DrawRect(0, 0, m_width, m_height, 0, 0);
    GfxDrawCaptionById(this, 0, 0, m_width, k_textHelpTopics, nullptr);
    int lh = GfxGetFont(0).lineHeight;
    if (m_keysMode) {
        uint32_t f = FmtFont(0) | static_cast<uint32_t>(m_width) | FmtTextLevel(3) | k_fmtCentre |
                     FmtMost(127);
        DrawText(TDrawText{TkString(k_textPressKey), 0, 14 + lh, f, nullptr});
        return;
    }
    std::vector<int> order = DisplayOrder();
    int y = 14;
    bool started = false;
    m_lastShown = m_firstShown;
    for (int t : order) {
        // Rows above the first shown one are walked but not drawn, and y starts to advance only
        // from here.
        if (t == m_firstShown) started = true;
        if (!started) continue;
        // A row that would not fit completely is left out.
        if (y + lh > m_height) break;
        const TNode& node = m_nodes[t];
        // Each level indents by 11 pixels. At depth 2, x is 24, the vertical lines stand at 5 and
        // 16, and the elbow runs from 16 to 23.
        int x = 2 + node.depth * 11;
        // Connectors: a vertical line for each ancestor level, an elbow to the topic.
        for (int d = 1; d <= node.depth; ++d) DrawVLine(2 + (d - 1) * 11 + 3, y, y + lh - 1, 4);
        if (node.depth > 0) DrawHLine(x - 8, x - 1, y + lh / 2, 4);
        int count = 0;
        HelpChildren(t, count);
        int textX = x;
        if (count > 0) {
            // The box starts 3 pixels left of the indent, which for the root would be -1, so it is
            // limited to 0.
            int bx = x - 3 >= 0 ? x - 3 : 0;
            DrawRect(bx, y + lh / 2 - 3, 7, 7, 7, 0);
            DrawHLine(bx + 2, bx + 4, y + lh / 2, 7);
            // The vertical stroke turns the minus of an open topic into the plus of a collapsed
            // one.
            if (node.collapsed) DrawVLine(bx + 3, y + lh / 2 - 1, y + lh / 2 + 1, 7);
            textX = bx + 9;
        } else {
            textX = x + 4;
        }
        bool current = t == m_topic;
        int w = m_width - textX;
        if (current) {
            DrawRect(textX - 1, y, w, lh, 7, 7);
        } else if (t == m_before) {
            DrawRect(textX - 1, y, w, lh, 2, 2);
        }
        // A deep indent can make the width negative. It is raised to 0 because a negative number
        // cast to unsigned would set the other format bits as well.
        uint32_t f = FmtFont(0) | static_cast<uint32_t>(w > 0 ? w : 0) |
                     FmtTextLevel(current ? 0 : 3) | FmtMost(127) | k_fmtEllipsis;
        DrawText(TDrawText{HelpGetTreeLabel(t), textX, y, f, nullptr});
        m_lastShown = t;
        y += lh;
    }
}

}  // namespace help
