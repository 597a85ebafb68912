// The home history seen by the home screen: the items' flag words, their display texts,
// the display-mode keys on an item, and the command-line callback that parses, records,
// evaluates and records again.
#pragma once

#include <cstdint>

struct TQVObj;

// History flag word: bit 0 kind, bits 1-2 display mode, bits 3-18 the row's sideways
// scroll in pixels, bits 19-31 the entry number (mod 8192).
inline constexpr std::uint32_t k_homeKindResult = 0x1;
inline constexpr std::uint32_t k_homeModeMask = 0x6;
inline constexpr int k_homeModeShift = 1;
inline constexpr std::uint32_t k_homeScrollMask = 0x0007FFF8u;
inline constexpr int k_homeScrollShift = 3;
inline constexpr int k_homeNumberShift = 19;
inline constexpr std::uint32_t k_homeNumberModulus = 8192;

inline int HomeFlagMode(std::uint32_t f) { return int((f & k_homeModeMask) >> k_homeModeShift); }
inline int HomeFlagScroll(std::uint32_t f) { return int((f & k_homeScrollMask) >> k_homeScrollShift); }
inline std::uint32_t HomeFlagNumber(std::uint32_t f) { return f >> k_homeNumberShift; }
inline std::uint32_t HomeWithScroll(std::uint32_t f, int offset) {
    return (f & ~k_homeScrollMask) | ((std::uint32_t(offset) << k_homeScrollShift) & k_homeScrollMask);
}

// The formatter words an item is shown with: the home display settings in mode 0; in the
// fraction modes the digit limit and the fraction flags. The linear and the textbook form of
// one item take the same words, so both show the same fraction.
struct THomeItemFormat {
    std::int64_t chars = -1;  // -1: the settings' value
    std::int64_t layout = -1;
    std::int64_t flags = -1;
};
THomeItemFormat HomeItemFormat(int mode);

// The history list's item callbacks. Item 0 is the newest.
char16_t* HomeItemText(int i);  // a new text (ObjFreeText), null beyond the count
std::uint32_t* HomeItemFlags(int i);
TQVObj* HomeItemObject(int i);
int HomeItemCount();
bool HomeDeleteItem(int i);
// Key 18 cycles the display mode, 69 toggles degrees-minutes-seconds, 91 polar complex
// numbers, 71 clears the history.
void HomeItemKey(int key, int i);

// The command line's ENTER: parses (a syntax error is shown and false returned, with the
// error's offset in UTF-16 units), records the entry unless re-running, evaluates, makes
// the result Ans and records it. A null text stands for a missing line.
bool HomeRunCommandLine(const char16_t* text, int* errorOffset, bool rerun);

// The process-wide entry counter: -1 until the first ENTER, which takes it from the newest
// entry of the history.
int HomeEntryCounter();
void HomeResetEntryCounter();
