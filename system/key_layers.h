// The shift and alpha layers: the state machine that turns a physical key
// press into a layered key code before any window sees it, the annunciator
// bits derived from it, and the text that each character key types.
#pragma once

#include <cstdint>

// Physical keys with a role of their own; a layered code is a physical key
// plus 51 (shifted), 102 (alpha) or 153 (shifted alpha).
enum : int {
    k_keyUp = 9,
    k_keyRight = 10,
    k_keyLeft = 14,
    k_keyDown = 15,
    k_keyDelete = 20,
    k_keyDecimalComma = 31,
    k_keyAlpha = 36,
    k_keyShift = 41,
    k_keyOn = 46,
    k_keyDecimalPoint = 48,
    k_keyEnter = 50,
    k_keyLastPhysical = 50,
    k_keyShiftLayer = 51,
    k_keyAlphaLayer = 102,
    k_keyShiftedOn = 97,
    k_keyShowTerminal = 207,
    k_keyStartLinkApp = 220,
};

// The four state bytes, all clear at start.
struct TKeyLayerState {
    bool m_shiftPending = false;
    bool m_alphaOn = false;
    bool m_alphaLocked = false;
    bool m_lowerCase = false;
};

// The keys held down at the moment of the press (read from the key-down
// bitmap by the caller).
struct TKeysHeld {
    bool m_shift = false;
    bool m_alpha = false;
};

struct TKeyLayerResult {
    bool m_consumed;      // the key only changed the state (alpha, shift)
    bool m_annunciators;  // the annunciators must be repainted
    int m_code;           // the layered code of a key that goes on
};

// One key press through the layers. Codes above 50 and codes that no rule
// names pass unchanged (the terminal key 207 is the event pre-handler's).
TKeyLayerResult SysApplyKeyLayers(TKeyLayerState& state, int code, TKeysHeld held);

// The calculator's one layer state (the system object's four bytes), and the
// pre-handler's step on it: shift and alpha held down are read from the
// key-down bitmap. A result of k_keyShiftedOn asks the host to close; the
// caller (the event pre-handler) passes that on.
TKeyLayerState& SysKeyLayerState();
TKeyLayerResult SysPreprocessKeyCode(int code);
// Alpha, alpha lock and lower case off (a command line's fresh start).
void SysAlphaOff();

// The annunciator bits for the state: bit 0 while shift is pending; while
// alpha is on, bit 3 (lower-case alpha) when lower case differs from shift
// pending, else bit 2.
inline constexpr std::uint32_t k_annunciatorShift = 0x1;
inline constexpr std::uint32_t k_annunciatorAlpha = 0x4;
inline constexpr std::uint32_t k_annunciatorLowerAlpha = 0x8;
std::uint32_t SysKeyAnnunciators(const TKeyLayerState& state);

// The text a key code types, or null. Codes 48 and 31 follow the decimal mark
// setting: 48 types the decimal separator, 31 "," (";" with the comma mark).
const char16_t* SysKeyToText(int code);

// The table behind SysKeyToText, sorted by code, ending with code 255 and the
// empty text.
struct TKeyTextEntry {
    std::uint16_t m_code;
    char16_t m_text[10];  // zero-terminated
};
static_assert(sizeof(TKeyTextEntry) == 22);
extern const TKeyTextEntry* const k_keyTextTable;
inline constexpr int k_keyTextTableCount = 105;
