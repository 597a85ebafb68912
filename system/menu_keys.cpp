// The openers of the menu keys.

#include "system/menu_keys.h"

namespace {

TMenuKeyOpener s_openers[256] = {};
void (*s_beforeViewChange)() = nullptr;

}  // namespace

void SysRegisterMenuKey(int code, TMenuKeyOpener open) {
    if (code >= 0 && code < 256) s_openers[code] = open;
}

bool SysRunMenuKey(int code) {
    if (code < 0 || code >= 256 || !s_openers[code]) return false;
    s_openers[code]();
    return true;
}

void SysRegisterBeforeViewChange(void (*closer)()) { s_beforeViewChange = closer; }

void SysRunBeforeViewChange() {
    if (s_beforeViewChange) s_beforeViewChange();
}
