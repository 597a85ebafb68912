// The link's start-up, device watch and end.

#include "link/link_session.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "link/hid_device_hidapi.h"
#include "link/link_hid.h"
#include "link/link_port.h"
#include "link/link_protocol.h"
#include "link/link_streamer.h"

namespace {

// Brings the link's parts up and down around one shared session. Start-up opens the socket, makes
// the streamer device and starts a watch thread, which makes the USB link on its first pass and
// looks again on later passes while it is disconnected. The session's mutex guards the stop flag
// and, while the watch runs, the USB link; shutdown joins the watch before it destroys either
// device.
constexpr int k_watchMs = 1000;

struct TSession {
    TLinkCallback callback = nullptr;
    std::unique_ptr<THidLink> hid;
    std::unique_ptr<TStreamerDevice> streamer;
    std::thread watch;
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
};

TSession& Session() {
    static TSession session;
    return session;
}

void Watch() {
    TSession& s = Session();
    // The lock is given up only during the wait, so LinkOnDeviceChange blocks while a pass is
    // looking for the calculator.
    std::unique_lock<std::mutex> hold(s.lock);
    // The first look for a USB calculator comes one period after start-up rather than in
    // LinkStartUp: loading the USB libraries and listing the machine's devices take time and
    // memory the window's first frame need not wait for.
    while (!s.wake.wait_for(hold, std::chrono::milliseconds(k_watchMs), [&] { return s.stop; })) {
        if (!s.hid) {
            s.hid = std::make_unique<THidLink>(HidOpenDevice, s.callback);
            if (s.hid->IsConnected()) s.hid->Start();
            LinkSetHidLink(s.hid.get());
        } else if (!s.hid->IsConnected()) {
            s.hid->OnDeviceArrival();
        }
    }
}

}  // namespace

void LinkStartUp(TLinkCallback callback) {
    TSession& s = Session();
    s.callback = callback;
    LinkSetMode(k_linkModeServer);
    // Set before the socket opens and removed only after it closes, so the hook is in place for as
    // long as the pipe is open.
    LinkPipeSetServeHook(LinkServeWhileBusy);
    LinkOpenPipe(callback);
    s.streamer = std::make_unique<TStreamerDevice>(HidOpenDevice, true, k_streamerIdleMs);
    LinkSetStreamer(s.streamer.get());
    s.stop = false;
    s.watch = std::thread(Watch);
}

void LinkShutDown() {
    TSession& s = Session();
    {
        std::lock_guard<std::mutex> hold(s.lock);
        // Set under the lock, so the watch cannot miss it between testing the flag and going to
        // sleep.
        s.stop = true;
    }
    s.wake.notify_all();
    if (s.watch.joinable()) s.watch.join();
    // The published pointers are cleared before the objects behind them are destroyed.
    LinkSetStreamer(nullptr);
    LinkSetHidLink(nullptr);
    s.streamer.reset();
    s.hid.reset();
    LinkClosePipe();
    LinkPipeSetServeHook(nullptr);
}

void LinkChooseMode(int mode) {
    LinkSetMode(mode);
    LinkOpenPipe(Session().callback);
}

void LinkOnDeviceChange(bool arrival) {
    TSession& s = Session();
    std::lock_guard<std::mutex> hold(s.lock);
    // Until the watch's first pass there is no USB link to tell; that pass looks for the device
    // itself.
    if (!s.hid) return;
    if (arrival)
        s.hid->OnDeviceArrival();
    else
        s.hid->OnDeviceRemoval();
}

TStreamerDevice* LinkStreamer() { return Session().streamer.get(); }
