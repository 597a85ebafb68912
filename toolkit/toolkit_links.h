// TToolkitLinks: what the toolkit needs from the system core above it (the
// clock, the key-down state, the settings' font, texts, the shift and alpha
// state, the beep, help, the clipboard and the system's own windows). The
// system object fills these in at start-up (the settings, key layers and
// system object are built above the toolkit); until then the defaults below
// hold. The headless test screen replaces the clock, keys and texts.
#pragma once

#include <cstdint>

class Cmenu;
class CCommandLine;
class CTerminal;
class Cwindow;

// Called when in-place editing on the command line ends.
using TEditDoneFn = void (*)(Cwindow* owner, CCommandLine* line);

struct TKeyStateView {
    bool shift = false;
    bool alpha = false;
    bool lowerCase = false;
};

struct TToolkitLinks {
    // Milliseconds since start-up. Default: HalGetTicks.
    uint32_t (*ticks)() = nullptr;
    // Whether physical key 0..63 is down. Default: HalIsKeyDown.
    bool (*isKeyDown)(int key) = nullptr;
    // Font chosen in the settings, 1 or 2. Default: 1.
    int (*settingsFont)() = nullptr;
    // User-interface text by id. Default: SysGetString (empty when it has none).
    const char16_t* (*getString)(uint32_t id) = nullptr;
    // The text a key types, or null. Default: none.
    const char16_t* (*keyToText)(int code) = nullptr;
    // Shift and alpha layers, for the annunciators. Default: both off.
    TKeyStateView (*keyState)() = nullptr;
    // Alpha, alpha lock and lower case off (the command line's fresh start).
    void (*alphaOff)() = nullptr;
    // Alpha and alpha lock on (a choose box that types names).
    void (*alphaLock)() = nullptr;
    // The error signal.
    void (*beep)() = nullptr;
    // Opens the help viewer on a topic.
    void (*openHelp)(int helpId) = nullptr;
    // Stores a text as the newest calculator clipboard entry (copied).
    void (*copyToClipboard)(const char16_t* text) = nullptr;

    // Windows the system object owns (null until it exists).
    Cmenu* menu = nullptr;
    CCommandLine* commandLine = nullptr;
    CTerminal* terminal = nullptr;
    // The window that the command line edits for, and its completion callback.
    Cwindow* editOwner = nullptr;
    TEditDoneFn editCallback = nullptr;
};

TToolkitLinks& ToolkitLinks();

// Helpers that apply the defaults.
uint32_t TkTicks();
bool TkIsKeyDown(int key);
int TkSettingsFont();
const char16_t* TkString(uint32_t id);
void TkBeep();
