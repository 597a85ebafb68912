// THeadlessScreen: starts the toolkit without any host (event queue, timers,
// desktop, soft-key bar, command line and terminal), with a fake clock and
// key-down state, posts key and text events, runs the queue and timers until
// idle, and compares the screen with golden PNG files.
//
// Golden files are rewritten instead of compared when the environment holds
// QV_UPDATE_GOLDEN=1, e.g.
//   QV_UPDATE_GOLDEN=1 ctest --test-dir build/asan -R Golden
// A mismatch writes <name>.actual.png into the test's working directory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"
#include "toolkit/menu.h"
#include "toolkit/terminal.h"
#include "toolkit/timer_list.h"

class THeadlessScreen {
public:
    THeadlessScreen();
    ~THeadlessScreen();
    THeadlessScreen(const THeadlessScreen&) = delete;
    THeadlessScreen& operator=(const THeadlessScreen&) = delete;

    CDesktop& Desktop() { return *m_desktop; }
    Cmenu& Menu() { return *m_menu; }
    CCommandLine& CommandLine() { return *m_commandLine; }
    CTerminal& Terminal() { return *m_terminal; }
    TEventQueue& Queue() { return m_queue; }
    TTimerList& Timers() { return m_timers; }

    // Fake clock and keys.
    static uint32_t Now();
    void SetNow(uint32_t ms);
    // Moves the clock on, firing every timer at its due time.
    void Advance(uint32_t ms);
    void SetKeyDown(int physicalKey, bool down);

    bool PostKey(int code, Cwindow* target = nullptr);
    bool PostText(const char16_t* text, Cwindow* target = nullptr);
    // Posts the key (held down) and runs until idle; `release` lets it go.
    void Press(int code, bool release = true);
    void Type(const char16_t* text);
    // The event pump without waiting: repaint, due timers, queued events.
    void RunUntilIdle();

    // User-interface texts and what the toolkit reported upward.
    void SetString(uint32_t id, const std::u16string& text);
    int BeepCount() const;
    const std::u16string& Clipboard() const;
    int LastHelpId() const;
    void SetSettingsFont(int font);

    // The screen as display levels (0..3), 256 x 127, from the published frame.
    std::vector<uint8_t> Levels();
    uint32_t FrameHash();
    bool WritePng(const std::string& path);
    // Compares with <dir>/<name>.png (or rewrites it, see above); `diff`
    // tells how many pixels differ.
    bool MatchesGolden(const std::string& dir, const std::string& name, int* diff = nullptr);

private:
    TEventQueue m_queue;
    TTimerList m_timers;
    std::unique_ptr<CDesktop> m_desktop;
    std::unique_ptr<CTerminal> m_terminal;
    std::unique_ptr<CCommandLine> m_commandLine;
    std::unique_ptr<Cmenu> m_menu;
};
