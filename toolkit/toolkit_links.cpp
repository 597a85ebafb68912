// The toolkit's links upward and their defaults.
#include "toolkit/toolkit_links.h"

#include "platform/hal_clock.h"
#include "platform/hal_keys.h"
#include "platform/sys_texts.h"

// Holds the one shared table of links, built on first use, and the helpers that read it. The
// helpers look at the table on every call, so a link set later takes effect at once.
TToolkitLinks& ToolkitLinks() {
    static TToolkitLinks links;
    return links;
}

uint32_t TkTicks() {
    if (ToolkitLinks().ticks) return ToolkitLinks().ticks();
    return static_cast<uint32_t>(HalGetTicks());  // due times wrap with the low 32 bits
}

bool TkIsKeyDown(int key) {
    return ToolkitLinks().isKeyDown ? ToolkitLinks().isKeyDown(key) : HalIsKeyDown(key);
}

int TkSettingsFont() {
    int f = ToolkitLinks().settingsFont ? ToolkitLinks().settingsFont() : 1;
    // Any answer but 2, such as 0 or 3, becomes font 1.
    return f == 2 ? 2 : 1;
}

const char16_t* TkString(uint32_t id) {
    const char16_t* s = ToolkitLinks().getString ? ToolkitLinks().getString(id) : SysGetString(id);
    return s ? s : u"";
}

void TkBeep() {
    if (ToolkitLinks().beep) ToolkitLinks().beep();
}
