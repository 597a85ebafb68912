// The language list of Home Modes and of the first start: browsing switches the texts at
// once, choosing keeps the language, cancelling goes back to the one kept at opening.

#include <algorithm>

#include "home/home_modes.h"
#include "system/dialog.h"
#include "system/key_layers.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"
#include "toolkit/font.h"

namespace {

constexpr std::uint32_t k_languageTexts[k_homeLanguageRows] = {1348, 34, 1349, 35, 1351, 1350, 36};
constexpr int k_homeModesLanguageField = 4;

TChooseItem ItemOf(std::uint32_t id) {
    TChooseItem item;
    item.messageId = id;
    return item;
}

const TChooseItem k_items[k_homeLanguageRows] = {
    ItemOf(k_languageTexts[0]), ItemOf(k_languageTexts[1]), ItemOf(k_languageTexts[2]),
    ItemOf(k_languageTexts[3]), ItemOf(k_languageTexts[4]), ItemOf(k_languageTexts[5]),
    ItemOf(k_languageTexts[6])};

// The item at a chooser position: the language SysLanguageChooserIndex places there.
const TLabelSource* LanguageItem(CChoose*, int position, int, int) {
    if (position < 0 || position >= k_homeLanguageRows) return nullptr;
    return &k_items[position];
}

uint32_t LanguageNotify(CChoose* box, int event, uintptr_t data);

// A row of the list: its number and '.' at the left, the language's own name 16 pixels to
// the right of them. The form's field shows the name alone (drawn as any choice is).
constexpr int k_nameIndent = 16;
bool PaintLanguageRow(CChoose* box, int index, int, int, Cbitmap* target, int x, int y, int width,
                      int& height, bool selected) {
    if (!box || !target || index < 0 || index >= k_homeLanguageRows) return false;
    const int back = selected ? 7 : 0;
    const int level = selected ? 0 : 3;
    target->DrawRect(x, y, width, height, back, back);
    const char16_t number[3] = {char16_t(u'1' + index), u'.', 0};
    auto format = [&](int w) {
        return FmtFont(0) | uint32_t(std::clamp(w, 0, 0x1FE)) | FmtTextLevel(level) | FmtMost(127);
    };
    target->DrawText(TDrawText{number, x + 2, y, format(k_nameIndent), nullptr});
    const int nameX = x + 2 + k_nameIndent;
    target->DrawText(TDrawText{LabelText(&k_items[index], box, index, 0, 0), nameX, y,
                               format(x + width - nameX), nullptr});
    return true;
}

TChooseSource MakeSource(std::uint32_t title) {
    TChooseSource s;
    s.itemPaint = PaintLanguageRow;
    s.messageId = title;
    s.getItem = LanguageItem;
    s.count = k_homeLanguageRows;
    s.notify = LanguageNotify;
    return s;
}

// The first start's source differs only by its title, set when it opens.
TChooseSource s_firstStartSource = MakeSource(0);

bool IsLanguageList(const CChoose* box) {
    return box && (box->Source() == &k_homeLanguageSource || box->Source() == &s_firstStartSource);
}

// The current system view's number (the Home view when none is current), or -1 for an
// app's view.
int CurrentSystemView() {
    CSystem* sys = SysObject();
    const TViewRecord* view = sys ? sys->m_currentView : nullptr;
    if (!view) return k_viewHome;
    return view->m_appIndex < 0 ? view->m_viewNumber : -1;
}

bool OnHomeOrModes() {
    int view = CurrentSystemView();
    return view == k_viewHome || view == k_viewHomeModes;
}

void RepaintAll() {
    if (g_desktop) g_desktop->Repaint(true);
}

// The deferred action of a move in the list: the highlighted row's language, at once.
void FollowHighlight(void*) {
    SysSetDeferredAction(nullptr, nullptr);
    CChoose* box = DesktopFocusedChoose();
    if (!IsLanguageList(box) || !OnHomeOrModes()) return;
    SysSettings().m_language = std::uint32_t(HomeLanguageOfRow(box->Selected()));
    RepaintAll();
}

uint32_t Accept(CChoose* box, int row) {
    SysSetDeferredAction(nullptr, nullptr);
    HomeWriteLanguage(HomeLanguageOfRow(row));
    if (CurrentSystemView() != k_viewHome) return 0;  // the form takes the row itself
    delete box;
    RepaintAll();
    return 1;
}

uint32_t Cancel(CChoose* box) {
    if (!OnHomeOrModes()) return 0;
    CSystem* sys = SysObject();
    const int kept = sys ? sys->m_fallbackLanguage : 0;
    if (kept >= 1 && kept <= k_homeLanguageRows) SysSettings().m_language = std::uint32_t(kept);
    SysSetDeferredAction(nullptr, nullptr);
    delete box;  // the focus goes back to the form, or to Home
    if (CurrentSystemView() == k_viewHomeModes) {
        auto* form = g_desktop ? dynamic_cast<Cdialog*>(g_desktop->Focus()) : nullptr;
        if (form && form->FocusGroup() == k_groupChoice) {
            form->Page().choices[form->FocusIndex()] =
                HomeRowOfLanguage(int(SysSettings().m_language));
        }
    }
    RepaintAll();
    return 1;
}

uint32_t LanguageNotify(CChoose* box, int event, uintptr_t data) {
    switch (event) {
        case k_chooseOpened:
            // Keys come here first, so that a move can schedule the switch.
            box->SetFlags(box->Flags() | CChoose::k_keysFirst);
            return 0;
        case k_chooseKey: {
            const int key = PhysicalKey(static_cast<int>(data));
            if (key == k_keyUp || key == k_keyDown) SysSetDeferredAction(FollowHighlight, nullptr);
            return 0;  // the list still moves
        }
        case k_chooseAccept:
            return Accept(box, static_cast<int>(data));
        case k_chooseCancel:
            return Cancel(box);
        default:
            return 0;
    }
}

}  // namespace

const TChooseSource k_homeLanguageSource = MakeSource(0);

void HomeOpenLanguageChooser(std::uint32_t title, int selectedPosition) {
    if (!g_desktop) return;
    s_firstStartSource.messageId = title;
    auto* box = new CChoose(g_desktop, &s_firstStartSource, true, true, true, nullptr, nullptr,
                            nullptr, false);
    box->Select(std::clamp(selectedPosition, 0, k_homeLanguageRows - 1), false);
    box->Repaint(true);
}
