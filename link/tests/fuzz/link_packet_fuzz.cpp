// libFuzzer entry for the link's packet reader: a peer's bytes, in pieces of the sizes the
// input's first bytes choose, reach LinkProcessPacket either over the socket (one end of a
// socketpair the link serves, read as the pump reads it: a piece at a time, packets kept
// across passes and given up after their time) or over USB (raw input reports through the
// HID reader thread, its ring and the report framing). Every reply goes back to the peer's
// end and is collected there; no named socket and no device is opened.
//
// Input: [mode][k - 1][k piece sizes][bytes], k from 1 to 8. Mode bit 0: USB. Over the socket a
// size byte s gives a piece of 1 + (s & 0x7F) bytes, and s & 0x80 a pause of the packet gap before
// it. Over USB it gives an input report of 1 + s % 65 bytes (padded to the report length as a
// device pads them). Mode bit 1, over the socket: the calculator thread is busy, so the
// serving thread's hook reads what arrives once it has waited its time, and the calculator
// thread comes back only after a paused piece and at the end.
//
// Checked: nothing hangs; a packet under way is given up once its time is over; what the
// serving thread kept for the calculator thread is all handled when it comes back; over USB a
// packet whose bytes are all in the ring is handled unless its head is refused, and the ring
// holds exactly what the reports' payloads left in it.

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "link/link_hid.h"
#include "link/tests/fake_hid.h"
#include "link/link_packet.h"
#include "link/link_pipe.h"
#include "link/link_port.h"
#include "link/link_protocol.h"
#include "platform/sys_texts_downloaded.h"
#include "platform/tests/fuzz/fuzz_data_folder.h"
#include "system/key_handler.h"
#include "system/key_layers.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t k_reportLength = 65;  // with the report id
constexpr std::size_t k_reportPayload = k_reportLength - 2;
constexpr int k_usbPacketsPerInput = 16;

void Fail(const char* why) {
    std::fprintf(stderr, "link_packet_fuzz: %s\n", why);
    std::abort();
}

std::uint64_t g_now = 1;
std::uint64_t FakeNow() { return g_now; }

// A calculator on USB as its driver shows it: the input reports the target queues, each
// report written acknowledged (0xFF 0xFF) and the transfer released (0xFF 0x00).
link_test::TFakeState& Device() {
    static link_test::TFakeState* state = [] {
        link_test::g_state = std::make_shared<link_test::TFakeState>();
        link_test::g_state->autoRelease = true;
        return link_test::g_state.get();
    }();
    return *state;
}

// Until every report queued has been handled by the HID reader thread.
void WaitIdle() {
    if (!Device().WaitIdle(std::chrono::seconds(5)))
        Fail("the HID reader thread did not take its reports");
}

// The calculator every input meets: a system started on a data folder of its own (both put
// back after an input that stored or deleted anything, so that no input's objects reach the
// next), a headless screen and the USB link on its fake device.
struct TWorld {
    THeadlessScreen screen;
    std::unique_ptr<CSystem> system;
    THidLink* hid = nullptr;
    TCalcSettings settings{};
    // The data folder after start-up: each file's bytes and time of writing.
    std::map<std::filesystem::path, std::pair<std::string, std::filesystem::file_time_type>> files;

    void StartSystem() {
        system =
            std::make_unique<CSystem>(&screen.Menu(), &screen.CommandLine(), &screen.Terminal());
        SysInstall(system.get());
        SysStartUp();
        SysRestoreSavedView();
    }
};

TWorld& World() {
    static TWorld* world = [] {
        fuzz_folder::Folder();
        auto* w = new TWorld;
        w->StartSystem();
        LinkSetClock(FakeNow);
        SysSetKeyPoll([] { return 0; });  // flashes end at once
        Device();
        w->hid = new THidLink(link_test::OpenFake, nullptr);
        w->hid->Start();
        WaitIdle();
        w->settings = SysSettings();
        for (const auto& entry : std::filesystem::directory_iterator(fuzz_folder::Folder())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            auto& kept = w->files[entry.path()];
            kept.first.assign(std::istreambuf_iterator<char>(in), {});
            kept.second = entry.last_write_time();
        }
        return w;
    }();
    return *world;
}

// Everything one input may have left: open messages, queued keys, settings, downloaded texts,
// and when it stored or deleted anything, the data folder and the system that read it
// (started again).
void Restore(TWorld& w) {
    // The remote keys still queued are handled as the pump would (without painting).
    for (int i = 0; i < 64 && !w.screen.Queue().IsEmpty(); ++i) w.screen.Queue().Run(SysOnKey);
    for (int i = 0; i < 16; ++i)
        if (!SysMessageBoxOk(nullptr, 0)) break;
    // ON twice: out of copy mode, and the command line empty with nothing marked, so that an
    // input's fault shows when it runs alone.
    for (int i = 0; i < 2; ++i) {
        w.screen.Queue().Post(nullptr, TEvent{k_eventKey, k_keyOn});
        w.screen.Queue().Run(SysOnKey);
    }
    SysSettings() = w.settings;
    SysFreeDownloadedStrings();
    std::error_code ignored;
    std::vector<std::filesystem::path> added;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz_folder::Folder(), ignored))
        if (!w.files.count(entry.path())) added.push_back(entry.path());
    bool changed = !added.empty();
    for (const auto& [path, kept] : w.files)
        changed = changed || std::filesystem::last_write_time(path, ignored) != kept.second;
    if (!changed) return;
    w.system.reset();
    for (const auto& path : added) std::filesystem::remove_all(path, ignored);
    for (auto& [path, kept] : w.files) {
        if (std::filesystem::last_write_time(path, ignored) == kept.second) continue;
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(kept.first.data(), std::streamsize(kept.first.size()));
        }
        kept.second = std::filesystem::last_write_time(path, ignored);
    }
    w.StartSystem();
}

// The pieces an input's head chooses.
struct TPieces {
    std::vector<std::uint8_t> sizes;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t next = 0;
    std::size_t at = 0;
    // The next piece's size byte; false at the end of the bytes.
    bool Next(std::uint8_t& s) {
        if (at >= size) return false;
        s = sizes.empty() ? 0x3F : sizes[next++ % sizes.size()];
        return true;
    }
};

void Drain(int fd, Bytes& replies) {
    std::uint8_t buffer[4096];
    for (;;) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0) return;
        replies.insert(replies.end(), buffer, buffer + got);
        if (replies.size() > (std::size_t(1) << 20)) replies.clear();  // only collected
    }
}

// The pump's passes while its poll says bytes (or packets the serving thread kept) wait: each
// takes what has arrived, so the poll says so no longer once they are all taken.
void PumpPasses(int peer, Bytes& replies) {
    int pass = 0;
    for (; pass < 4096 && LinkBytesAvailable(0) > 0; ++pass) {
        LinkProcessPacket();
        Drain(peer, replies);
    }
    if (pass == 4096) Fail("the pump's poll keeps saying bytes wait");
}

void OverSocket(TPieces& in, bool busy) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) Fail("socketpair");
    LinkSetHidLink(nullptr);
    LinkPipeAdoptPeer(fds[0]);
    const int peer = fds[1];
    Bytes replies;
    std::uint8_t s = 0;
    while (in.Next(s)) {
        const std::size_t n = std::min<std::size_t>(1 + (s & 0x7F), in.size - in.at);
        const bool pause = s & 0x80;
        g_now += pause ? k_linkPacketGapMs : 1;
        if (::send(peer, in.data + in.at, n, MSG_NOSIGNAL) != ssize_t(n)) Fail("send");
        in.at += n;
        if (busy && !pause) {
            // The serving thread's looks: the first notes the waiting bytes, the one after
            // the busy time reads them for the calculator thread.
            LinkServeWhileBusy();
            g_now += k_linkBusyAfterMs;
            LinkServeWhileBusy();
            Drain(peer, replies);
            continue;
        }
        PumpPasses(peer, replies);
    }
    PumpPasses(peer, replies);
    // The peer says no more: what is under way is given up when its time is over.
    g_now += k_linkPacketDeadlineMs;
    LinkProcessPacket();
    if (LinkPacketUnderWay()) Fail("a packet stays under way after its deadline");
    Drain(peer, replies);
    ::close(peer);
    LinkProcessPacket();  // the link notices the peer left
}

// What the link's ring holds, as the reports put it there: the target's own account, to
// tell whether a packet has arrived whole before the protocol reads it (over USB it waits a
// second for what is missing).
struct TRingMirror {
    std::deque<std::uint8_t> bytes;

    void Report(const Bytes& r) {
        if (r.size() < 3) return;
        if (r[1] == 0xFF && (r[2] == 0xFF || r[2] == 0x00)) return;  // acknowledgement, release
        const std::size_t room = TLinkRing::k_capacity - bytes.size();
        bytes.insert(bytes.end(), r.begin() + 2, r.begin() + 2 + std::min(room, r.size() - 2));
    }
    // Whether the packet at the front (after the filler of the last report read) is whole,
    // and whether its head is one the protocol takes.
    bool Whole(bool& accepted) const {
        const std::size_t skip = bytes.size() % k_reportPayload;
        const std::size_t have = bytes.size() - skip;
        accepted = true;
        if (have == 0) return false;
        auto at = [&](std::size_t i) { return bytes[skip + i]; };
        const std::uint8_t command = at(0);
        const bool oneByte = command <= k_pktLastKey || command == k_pktResetApp ||
                             command == k_pktDirectory || command == k_pktIdentity ||
                             command == k_pktTextDump || command == k_pktScreenDump ||
                             command == k_pktHello || command == k_pktPing;
        if (oneByte) return true;
        if (command == k_pktSettings || command == k_pktStartApp) return have >= 2;
        if (have < k_linkHeadBytes) return false;
        const std::uint32_t n = std::uint32_t(at(2)) << 24 | std::uint32_t(at(3)) << 16 |
                                std::uint32_t(at(4)) << 8 | at(5);
        if (at(1) != 1 || n > k_linkMaxPayload) {
            accepted = false;
            return true;
        }
        return have >= k_linkHeadBytes + std::size_t(n);
    }
    // After the protocol read: it took from the front, or the ring was cleared.
    void Resync(std::size_t count) {
        if (count > bytes.size()) Fail("the ring holds bytes no report brought");
        bytes.erase(bytes.begin(), bytes.end() - std::ptrdiff_t(count));
    }
};

void OverUsb(TWorld& w, TPieces& in) {
    THidLink& hid = *w.hid;
    LinkSetHidLink(&hid);
    TRingMirror mirror;
    int handled = 0;
    std::uint8_t s = 0;
    while (in.Next(s)) {
        const std::size_t n = std::min<std::size_t>(1 + s % k_reportLength, in.size - in.at);
        Bytes report(in.data + in.at, in.data + in.at + n);
        in.at += n;
        report.resize(k_reportLength, 0);
        Device().Deliver(report);
        WaitIdle();
        mirror.Report(report);
        if (hid.Ring().Count() != mirror.bytes.size()) Fail("the ring differs from the reports");
        // Each report of a reply waits for its acknowledgement (about a millisecond here, as
        // from a device): a few packets an input keep a run of dumps within the time limit.
        if (!hid.DataPending() || handled >= k_usbPacketsPerInput) continue;
        bool accepted = true;
        if (!mirror.Whole(accepted)) continue;  // the calculator would wait for the rest
        ++handled;
        if (LinkProcessPacket() != accepted)
            Fail("a whole packet was not handled as its head says");
        WaitIdle();
        mirror.Resync(hid.Ring().Count());
    }
    hid.Ring().Clear();
    {
        // The reports written are only answered here, never looked at.
        std::lock_guard<std::mutex> hold(Device().lock);
        Device().written.clear();
    }
    hid.ClearDataPending();
    hid.ClearBusyAndAck();
    LinkSetHidLink(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    TWorld& w = World();
    TPieces in;
    const bool usb = data[0] & 1;
    const bool busy = data[0] & 2;
    const std::size_t k = std::min<std::size_t>(1 + data[1] % 8, size - 2);
    in.sizes.assign(data + 2, data + 2 + k);
    in.data = data + 2 + k;
    in.size = size - 2 - k;
    if (usb)
        OverUsb(w, in);
    else
        OverSocket(in, busy);
    Restore(w);
    return 0;
}
