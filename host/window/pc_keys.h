// PC keys as skins list them: a key of the window toolkit (with the keypad modifier) to the
// Windows virtual-key number that skin files use for PC keys.
#pragma once

#include <Qt>

// The virtual-key number of a key press, or -1 for a key that has none.
int HostQtKeyToVk(int qtKey, Qt::KeyboardModifiers modifiers);
