// The state of the calculator's keys: the key-down bitmap (bit n while the
// physical key n, 0-63, is down), a 16-entry key FIFO and the key event that
// wakes the calculator thread. Written by the window thread and the link's
// remote keys, read by the calculator thread; every operation is thread-safe.
#pragma once

#include <cstdint>

#include "platform/hal_event.h"

// Clears the bitmap, empties the FIFO and resets the key event.
void HalInitKeys();

// Sets the key's bit and signals the key event. Codes outside 0-63 set no bit.
void HalSetKeyDown(int code);
// Clears the key's bit; returns the new bitmap.
std::uint64_t HalSetKeyUp(int code);
// True while the key's bit is set (false for codes outside 0-63).
bool HalIsKeyDown(int code);
std::uint64_t HalGetKeyBits();

// The oldest key code of the FIFO, or -1 when it is empty.
int HalPopKey();
// Appends a key code (its low byte) to the FIFO; dropped when the FIFO holds
// 15 codes already. Key presses do not feed the FIFO by themselves: its one
// reader, a cancel check that pops a single key, would otherwise act on keys
// pressed long before it started.
void HalPushKey(int code);

// The key event, for the event pump's wait (HalWaitAny).
CHalEvent& HalKeyEvent();
