// The tab keys' label and action.

#include "menus/cmd_menu_tabs.h"

#include "toolkit/choose.h"
#include "toolkit/toolkit_links.h"

namespace {

// Labels and runs the tab keys: CatTabKey wires TabLabel and TabAction into a key, both cast it
// back to TCatTabKey, so they must be set on no other kind, and both look up the focused box at
// the moment of the call.
const char16_t* TabLabel(const TSoftKey* key) {
    auto* tab = static_cast<const TCatTabKey*>(key);
    if (tab->m_shown && !tab->m_shown()) return u"";
    CChoose* box = DesktopFocusedChoose();
    bool active = box && (box->Flags() & tab->m_flag);
    return TkString(active ? tab->m_activeLabelId : tab->m_labelId);
}

bool TabAction(const TSoftKey* key, int) {
    auto* tab = static_cast<const TCatTabKey*>(key);
    if (tab->m_press) tab->m_press(DesktopFocusedChoose());
    return true;
}

}  // namespace

TCatTabKey CatTabKey(std::uint32_t labelId, std::uint32_t activeLabelId, std::uint32_t flag,
                     bool (*shown)(), void (*press)(CChoose*)) {
    TCatTabKey key;
    key.labelFn = TabLabel;
    key.action = TabAction;
    key.paint = Cmenu::PaintTabKey;
    key.m_labelId = labelId;
    key.m_activeLabelId = activeLabelId;
    key.m_flag = flag;
    key.m_shown = shown;
    key.m_press = press;
    return key;
}

void CatInstallTabKeys(const TCatTabKey keys[4]) {
    Cmenu* menu = ToolkitLinks().menu;
    if (!menu) return;
    // The bar receives addresses, so the caller's array must outlive its use there.
    for (int i = 0; i < 4; ++i) menu->Current().keys[i] = &keys[i];
    menu->Repaint(true);
}
