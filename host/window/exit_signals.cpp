// The self-pipe of the exit signals.

#include "host/window/exit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

int s_pipe[2] = {-1, -1};

// Only async-signal-safe work: one write into a non-blocking pipe. A full pipe already
// holds a wake-up, so a lost byte loses nothing.
void OnExitSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(s_pipe[1], &byte, 1);
    errno = saved;
}

struct TReceiver {
    QPointer<QObject> context;
    QPointer<QSocketNotifier> notifier;  // a child of the context: gone with it
    std::function<void()> onSignal;
};

TReceiver& Receiver() {
    static TReceiver receiver;
    return receiver;
}

void Drain() {
    char bytes[64];
    while (::read(s_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

bool HostInstallExitSignals(QObject* context, std::function<void()> onSignal) {
    if (s_pipe[0] < 0) {
        if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            s_pipe[0] = s_pipe[1] = -1;
            return false;
        }
        struct sigaction action = {};
        action.sa_handler = OnExitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (sigaction(SIGTERM, &action, nullptr) != 0 || sigaction(SIGINT, &action, nullptr) != 0)
            return false;
    }
    TReceiver& r = Receiver();
    delete r.notifier.data();
    r.context = context;
    r.onSignal = std::move(onSignal);
    r.notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(r.notifier, &QSocketNotifier::activated, context, [] {
        Drain();
        TReceiver& now = Receiver();
        if (now.context && now.onSignal) now.onSignal();
    });
    return true;
}
