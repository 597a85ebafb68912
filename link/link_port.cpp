// LinkSend, LinkReceive and the poll over the USB link or the local socket.

#include "link/link_port.h"

#include <atomic>
#include <mutex>

#include "link/link_hid.h"
#include "link/link_pipe.h"
#include "link/link_protocol.h"
#include "platform/sys_text_ids.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

namespace {

constexpr std::uint32_t k_receiveGapMs = 1000;
constexpr std::uint32_t k_textUsbError = 1298;  // "USB error. Please disconnect and replug cable."

std::atomic<THidLink*> g_hid{nullptr};
std::mutex g_sendLock;

THidLink* ConnectedHid() {
    THidLink* hid = g_hid.load();
    return hid && hid->IsConnected() ? hid : nullptr;
}

// The desktop's link annunciator while a transfer is under way.
struct TLinkLamp {
    TLinkLamp() {
        if (g_desktop) g_desktop->SetAnnunciatorBits(k_annLink);
    }
    ~TLinkLamp() {
        if (g_desktop) g_desktop->ClearAnnunciatorBits(k_annLink);
    }
};

}  // namespace

void LinkSetHidLink(THidLink* link) { g_hid = link; }
THidLink* LinkHidLink() { return g_hid.load(); }

std::size_t LinkSend(const std::uint8_t* bytes, std::size_t n, std::uint32_t timeoutMs, bool first) {
    std::lock_guard<std::mutex> serial(g_sendLock);
    TLinkLamp lamp;
    THidLink* hid = ConnectedHid();
    std::size_t sent = 0;
    if (hid) {
        sent = hid->Write(bytes, n, timeoutMs, first);
        if (sent < n) hid->ClearBusyAndAck();
    } else if (LinkIsPipeConnected() || LinkIsPipeClientMode()) {
        sent = LinkPipeWrite(bytes, n);
    }
    return n - sent;
}

std::size_t LinkReceive(std::uint8_t* buffer, std::size_t n, std::uint32_t, bool first) {
    TLinkLamp lamp;
    std::size_t got = 0;
    if (THidLink* hid = ConnectedHid()) got = hid->Read(buffer, n, k_hidDefaultTimeoutMs, first);
    else got = LinkPipeRead(buffer, n, k_receiveGapMs);
    return n - got;
}

std::size_t LinkReceiveNow(std::uint8_t* buffer, std::size_t n) {
    if (ConnectedHid()) return 0;
    return LinkPipeRead(buffer, n, 0);
}

bool LinkReceivesWholePackets() { return ConnectedHid() != nullptr; }

std::uint64_t LinkPeerId() { return ConnectedHid() ? 0 : LinkPipePeerId(); }

long LinkBytesAvailable(std::uint32_t n) {
    LinkRefreshIdentity();
    if (THidLink* hid = ConnectedHid()) return hid->DataPending() ? 1 : 0;
    if (LinkPacketsWaiting()) return 1;  // read while the calculator thread was busy
    // While a packet is arriving slowly the pump does not sit in this poll with the global
    // mutex held: the link event wakes it when more bytes come.
    if (LinkPacketUnderWay()) n = 0;
    return LinkPipeWaiting(std::uint32_t(std::uint64_t(n) * 1000 / 1024));
}

bool LinkIsUp() { return LinkIsPipeConnected() || LinkIsPipeClientMode() || ConnectedHid(); }

bool LinkCheckConnected() {
    if (LinkIsUp()) return true;
    if (g_desktop) SysShowMessage(k_textUsbError, nullptr, nullptr, false);
    return false;
}

std::size_t LinkPeek(std::uint8_t* buffer, std::size_t n) {
    return ConnectedHid() ? 0 : LinkPipePeek(buffer, n);
}

void LinkDiscardInput() {
    if (THidLink* hid = ConnectedHid()) hid->Ring().Clear();
    else LinkPipeDiscardInput();
}

void LinkPacketDone() {
    if (THidLink* hid = g_hid.load()) hid->ClearDataPending();
}
