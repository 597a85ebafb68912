// The calculator thread's start-up and its thread with an explicit stack.

#include "host/host_thread.h"

#include <pthread.h>

#include <atomic>

#include "host/host_crash.h"
#include "host/host_pump.h"
#include "platform/hal_keys.h"
#include "system/cmd_interactive.h"
#include "system/key_handler.h"
#include "system/sys_system.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"
#include "toolkit/timer_list.h"

namespace {

// Set by the calculator thread and read from others, hence atomic; nothing sets it back to false,
// even after the pump ends.
std::atomic<bool> s_pumpStarted{false};
pthread_t s_thread{};
bool s_threadStarted = false;

void* ThreadBody(void* startup) {
    // The caller's own object is used here, not a copy, which is why it has to outlive the thread.
    HostCalculatorThread(*static_cast<const THostStartup*>(startup));
    return nullptr;
}

}  // namespace

void HostInstallInteractive() {
    CmdRegisterInteractiveCommands({HostWaitForKey, HostRunEventPump, HostSleepReleased});
}

void HostCalculatorThread(const THostStartup& startup) {
    HostCrashStackForThisThread();
    std::lock_guard hold(HostGlobalMutex());  // kept except while waiting
    if (startup.build) startup.build(startup.user);
    HostInstallInteractive();
    SysStartUp();
    if (CSystem* sys = SysObject()) sys->m_linkEcho = 1;
    // Only keys pressed from now on count; the key event stays the same object, since the
    // window thread may be signalling it.
    HalInitKeys();
    HostClearWakeSignals();
    SysRestoreSavedView();
    // The pump runs the queue only after a key, link or text wake, and those signals were just
    // dropped, so events already queued would otherwise sit until new input.
    if (g_eventQueue) g_eventQueue->Run(SysOnKey);
    if (g_timerList) {
        // Stays on until the pump's first pass clears it, just before its first wait.
        if (g_desktop) g_desktop->SetAnnunciatorBits(k_annBusy);
        HostFireDueTimers();
    }
    s_pumpStarted.store(true);
    HostSetCrashPhaseRunning();
    // The pump writes 0 to the stop byte on entry, so a stop request counts only from here on.
    HostRunEventPump(startup.stop);
}

bool HostStartCalculatorThread(const THostStartup& startup) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    // If the stack size (16 << 20, or 16,777,216 bytes) is refused, no thread is created.
    bool ok =
        pthread_attr_setstacksize(&attr, k_calculatorStackBytes) == 0 &&
        pthread_create(&s_thread, &attr, ThreadBody, const_cast<THostStartup*>(&startup)) == 0;
    pthread_attr_destroy(&attr);
    s_threadStarted = ok;
    return ok;
}

void HostJoinCalculatorThread() {
    // Makes a join without a running thread, or a second join, do nothing.
    if (!s_threadStarted) return;
    pthread_join(s_thread, nullptr);
    s_threadStarted = false;
}

bool HostPumpStarted() { return s_pumpStarted.load(); }
