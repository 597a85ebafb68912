// The process tests' hooks.

#include "host/window/test_hooks.h"

#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "host/window/calc_commands.h"

namespace {

std::atomic<bool> s_stallAsked{false};

// Only sets a flag, because queueing a command is not async-signal-safe; the timer below does
// that.
void OnUsr1(int) { s_stallAsked.store(true); }

}  // namespace

void HostInstallTestHooks(QObject* context) {
    const char* stall = std::getenv("QVTAVRIN_TEST_STALL_ON_USR1");
    if (!stall || !*stall) return;
    const int seconds = std::atoi(stall);
    // atoi gives 0 for text that isn't a number, so such a value installs nothing.
    if (seconds <= 0) return;
    struct sigaction action = {};
    action.sa_handler = OnUsr1;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [seconds] {
        // exchange clears the flag, so several signals between two 50 ms polls cause one stall.
        if (!s_stallAsked.exchange(false)) return;
        HostQueueCalcCommand(
            [seconds] { std::this_thread::sleep_for(std::chrono::seconds(seconds)); });
    });
    poll->start(50);
}
