// The registered openers of the menu keys, and the closer run before a view change.

#include "system/menu_keys.h"

namespace {

constexpr int k_keyCodes = 256;
TMenuKeyOpener s_openers[k_keyCodes] = {};
void (*s_beforeViewChange)() = nullptr;

}  // namespace

void SysRegisterMenuKey(int code, TMenuKeyOpener open) {
    if (code >= 0 && code < k_keyCodes) s_openers[code] = open;
}

bool SysOpenMenuKey(int code) {
    if (code < 0 || code >= k_keyCodes || !s_openers[code]) return false;
    return s_openers[code]();
}

void SysRegisterBeforeViewChange(void (*closer)()) { s_beforeViewChange = closer; }

void SysRunBeforeViewChange() {
    if (s_beforeViewChange) s_beforeViewChange();
}
