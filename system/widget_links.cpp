// The toolkit links that the choose boxes and copy keys use.
#include "system/widget_links.h"

#include "system/clipboard.h"
#include "system/key_layers.h"
#include "toolkit/toolkit_links.h"

void SysInstallWidgetLinks() {
    TToolkitLinks& links = ToolkitLinks();
    links.alphaLock = [] {
        TKeyLayerState& s = SysKeyLayerState();
        s.m_alphaOn = true;
        s.m_alphaLocked = true;
    };
    links.copyToClipboard = [](const char16_t* text) { SysCopyToClipboard(text, false, false); };
}
