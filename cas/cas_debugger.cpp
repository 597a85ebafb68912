// The CAS debugger's terminal and key wait.

#include "cas/cas_debugger.h"

#include <chrono>
#include <thread>

#include "cas/cas_bridge.h"
#include "decimal/wstr_utf8.h"
#include "system/cmd_interactive.h"
#include "system/sys_system.h"
#include "toolkit/event_queue.h"
#include "toolkit/terminal.h"
#include "toolkit/toolkit_links.h"

namespace {

// Writes text to the calculator's terminal and polls the keyboard for a debugger key. Output looks
// the terminal up afresh on each call through Terminal() and does nothing when there is none.
// CasDebugWaitKey alternates DownKey with Pause, and its result can go straight to
// CasDebugCancelKey, which ignores -1.
constexpr int k_lastKey = 50;
constexpr uint32_t k_pollMs = 10;

CTerminal* Terminal() {
    CSystem* sys = SysObject();
    if (sys && sys->m_terminal) return sys->m_terminal;
    return ToolkitLinks().terminal;
}

void Pause() {
    if (auto sleep = CmdInteractiveHost().sleepReleased)
        sleep(k_pollMs);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(k_pollMs));
}

int DownKey() {
    for (int code = 0; code <= k_lastKey; ++code)
        if (TkIsKeyDown(code)) return code;
    return -1;
}

}  // namespace

void CasDebugResetTerminal() {
    if (CTerminal* t = Terminal()) {
        t->Clear();
        t->Present();
        t->Paint();
    }
}

void CasDebugPrint(const std::string& utf8) {
    CTerminal* t = Terminal();
    std::u16string text;
    if (!t || !WStrFromUtf8(utf8, text)) return;
    t->Print(text.c_str(), false, true);
}

void CasDebugScroll(int lines) {
    CTerminal* t = Terminal();
    if (!t) return;
    // At most one loop runs: for -3 the first ends at once and the second counts 0, -1, -2,
    // stopping sooner if ScrollLine returns false.
    for (int i = 0; i < lines && t->ScrollLine(true); ++i) {}
    for (int i = 0; i > lines && t->ScrollLine(false); --i) {}
}

int CasDebugWaitKey() {
    for (;;) {
        if (CasInterruptPending()) return -1;
        const int code = DownKey();
        // An interrupt during the hold still returns this code; a request left pending gives -1 on
        // the next call.
        if (code >= 0) {
            while (TkIsKeyDown(code) && !CasInterruptPending()) Pause();
            return code;
        }
        Pause();
    }
}

void CasDebugCancelKey(int code) {
    if (g_eventQueue && code >= 0) g_eventQueue->CancelKey(code);
}
