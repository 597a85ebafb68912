// The queue of the window's commands for the calculator thread.

#include "host/window/calc_commands.h"

#include <deque>
#include <mutex>

#include "host/host_pump.h"
#include "link/link_port.h"
#include "link/link_protocol.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"

namespace {

// Carries closures from other threads to the thread that runs the pump's link hooks. Queueing
// appends under s_lock and signals the link event; BytesAvailable then reports work, and
// ProcessPacket empties the queue before it gives the link its turn.
std::mutex s_lock;
std::deque<THostCalcCommand> s_commands;
bool s_withLink = false;

int BytesAvailable(int waitUnits) {
    // Queued commands count as one available byte, so they are reported without waiting on the
    // link.
    if (HostCalcCommandsPending()) return 1;
    if (!s_withLink) return 0;
    long n = LinkBytesAvailable(uint32_t(waitUnits < 0 ? 0 : waitUnits));
    return n > 0x7FFFFFFF ? 0x7FFFFFFF : int(n);
}

void ProcessPacket() {
    HostRunCalcCommands();
    if (s_withLink) LinkProcessPacket();
}

}  // namespace

void HostQueueCalcCommand(THostCalcCommand command) {
    {
        std::lock_guard hold(s_lock);
        s_commands.push_back(std::move(command));
    }
    HostSignalLinkEvent(0);
}

bool HostCalcCommandsPending() {
    std::lock_guard hold(s_lock);
    return !s_commands.empty();
}

int HostRunCalcCommands() {
    int count = 0;
    for (;;) {
        THostCalcCommand command;
        {
            std::lock_guard hold(s_lock);
            if (s_commands.empty()) return count;
            command = std::move(s_commands.front());
            s_commands.pop_front();
        }
        // Run with s_lock released: a command may queue another without deadlock, and this same
        // loop then runs it too.
        command();
        ++count;
    }
}

void HostInstallCalcCommands(bool withLink) {
    s_withLink = withLink;
    HostSetLinkHooks({BytesAvailable, ProcessPacket});
}

void HostQueueText(std::u16string text) {
    if (text.empty()) return;
    // The closure owns the text, so the pointer passed to OnText stays valid throughout that call.
    // The focus is looked up when the command runs, not when the text is queued.
    HostQueueCalcCommand([text = std::move(text)] {
        Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
        if (!focus) return;
        HostBeginDispatch();
        focus->OnText(TEvent{k_eventText, reinterpret_cast<uintptr_t>(text.c_str())});
    });
}
