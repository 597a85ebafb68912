// The toolkit's links upward and their defaults.
#include "toolkit/toolkit_links.h"

#include <chrono>

TToolkitLinks& ToolkitLinks() {
    static TToolkitLinks links;
    return links;
}

uint32_t TkTicks() {
    if (ToolkitLinks().ticks) return ToolkitLinks().ticks();
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

bool TkIsKeyDown(int key) { return ToolkitLinks().isKeyDown && ToolkitLinks().isKeyDown(key); }

int TkSettingsFont() {
    int f = ToolkitLinks().settingsFont ? ToolkitLinks().settingsFont() : 1;
    return f == 2 ? 2 : 1;
}

const char16_t* TkString(uint32_t id) {
    const char16_t* s = ToolkitLinks().getString ? ToolkitLinks().getString(id) : nullptr;
    return s ? s : u"";
}

void TkBeep() {
    if (ToolkitLinks().beep) ToolkitLinks().beep();
}
