// LinkProcessPacket: reading one packet by its form and handling the commands that are not
// object transfers (keys, settings, text, dumps, identity, name, texts download, ping).

#include "link/link_protocol.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <vector>

#include "link/link_objects.h"
#include "link/link_packet.h"
#include "link/link_pipe.h"
#include "link/link_port.h"
#include "platform/hal_clock.h"
#include "platform/hal_keys.h"
#include "platform/hal_language_file.h"
#include "platform/sys_text_ids.h"
#include "platform/sys_texts_downloaded.h"
#include "system/key_handler.h"
#include "system/key_layers.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

namespace {

constexpr std::uint32_t k_replyTimeoutMs = 1000;
constexpr int k_textDumpUnits = 1024;
constexpr std::uint32_t k_maxFixedDigits = 11;

std::atomic<bool> g_remoteKeysOpen{true};
std::atomic<std::uint64_t> g_buildId{k_linkDefaultBuildId};

enum class TForm { OneByte, TwoBytes, Length };

TForm FormOf(std::uint8_t command) {
    if (command <= k_pktLastKey) return TForm::OneByte;
    switch (command) {
    case k_pktSettings:
    case k_pktStartApp:
        return TForm::TwoBytes;
    case k_pktResetApp:
    case k_pktDirectory:
    case k_pktIdentity:
    case k_pktTextDump:
    case k_pktScreenDump:
    case k_pktHello:
    case k_pktPing:
        return TForm::OneByte;
    default:
        return TForm::Length;
    }
}

bool Receive(std::uint8_t* to, std::size_t n, bool first) {
    return LinkReceive(to, n, k_replyTimeoutMs, first) == 0;
}

void Send(const std::vector<std::uint8_t>& bytes, bool first) {
    LinkSend(bytes.data(), bytes.size(), k_replyTimeoutMs, first);
}

bool PostKey(int code) {
    return g_eventQueue && g_eventQueue->Post(nullptr, TEvent{k_eventKey, std::uintptr_t(code)});
}

void RemoteKey(int code) {
    if (g_remoteKeysOpen) PostKey(code);
}

void ApplySettings(std::uint32_t digits) {
    TCalcSettings& s = SysSettings();
    s.m_angleMode = 1;
    s.m_decimalComma = 0;
    if (digits) {
        s.m_numberFormat = 1;
        s.m_digits = std::min(digits, k_maxFixedDigits);
    } else {
        s.m_numberFormat = 0;
    }
    SysSyncCasSettings();
}

// Typed text goes to the focused window's text operation.
void DeliverText(const std::u16string& text) {
    Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
    if (focus) focus->OnText(TEvent{k_eventText, reinterpret_cast<std::uintptr_t>(text.c_str())});
}

void ResetCurrentApp() {
    if (TAppInstance* app = SysCurrentApp()) SysAppReset(app);
}

// Key 220 asks the global key handler to start the app whose index is in the scratch word.
// This runs on the only thread that drains the queue: when it is full it is run once, and a
// second refusal drops the request instead of waiting for ever.
void StartApp(int index) {
    if (CSystem* sys = SysObject()) sys->m_scratchWord = std::uint32_t(index);
    if (!PostKey(k_keyStartLinkApp) && g_eventQueue) {
        g_eventQueue->Run(SysOnKey);
        PostKey(k_keyStartLinkApp);
    }
    HalSetKeyDown(index);
    HalSetKeyUp(index);
}

void TextDump() {
    char16_t text[k_textDumpUnits + 1] = {};
    Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
    if (focus) focus->CopyTextWithHook(text, k_textDumpUnits);
    text[k_textDumpUnits] = 0;
    std::size_t units = std::u16string_view(text).size();
    std::vector<std::uint8_t> packet(5);
    packet[0] = k_pktTextDump;
    LinkPutBE32(packet.data() + 1, std::uint32_t(2 * units));
    LinkAppendText(packet, text, units);
    Send(packet, true);
    if (g_desktop) g_desktop->SetFlags(g_desktop->Flags() | CDesktop::k_directDrawing);
}

// The frame goes out from a buffer of its own, the command and count in front.
void ScreenDump() {
    std::vector<std::uint8_t> packet(5 + k_frameBytes, 0);
    packet[0] = k_pktScreenDump;
    LinkPutBE32(packet.data() + 1, std::uint32_t(k_frameBytes));
    if (g_desktop && g_desktop->Buffer()) {
        std::copy_n(g_desktop->Buffer(), k_frameBytes, packet.begin() + 5);
    }
    Send(packet, false);
    if (g_desktop) g_desktop->SetFlags(g_desktop->Flags() | CDesktop::k_directDrawing);
}

void RepaintForDump() {
    if (!g_desktop) return;
    g_desktop->SetFlags(g_desktop->Flags() & ~CDesktop::k_directDrawing);
    g_desktop->Repaint(true);
}

// The calculator's name as the identity reply gives it: a copy the calculator thread keeps up
// to date, so that the serving thread can answer while the calculator thread is busy.
std::mutex g_identityLock;
std::u16string g_identityName;

}  // namespace

void LinkRefreshIdentity() {
    const TCalcSettings& s = SysSettings();
    std::size_t units = 0;
    while (units < k_linkMaxNameUnits && s.m_name[units]) ++units;
    std::lock_guard<std::mutex> hold(g_identityLock);
    g_identityName.assign(s.m_name, units);
}

namespace {

void Identity() {
    std::u16string name;
    {
        std::lock_guard<std::mutex> hold(g_identityLock);
        name = g_identityName;
    }
    const std::size_t units = name.size();
    std::vector<std::uint8_t> packet = LinkLengthPacket(k_pktIdentity, std::uint32_t(12 + 2 * units));
    packet.resize(k_linkHeadBytes);
    packet.insert(packet.end(), {0, std::uint8_t(2 * units), 0, 0});
    LinkAppendText(packet, name.data(), units);
    std::uint64_t id = g_buildId;
    for (int shift = 56; shift >= 0; shift -= 8) packet.push_back(std::uint8_t(id >> shift));
    Send(packet, false);
}

void SetCalculatorName(const std::uint8_t* packet, std::size_t size) {
    TLinkObjectHead head;
    if (!LinkParseObjectHead(packet, size, true, head)) return;
    TCalcSettings& s = SysSettings();
    std::fill(std::begin(s.m_name), std::end(s.m_name), u'\0');
    std::copy(head.name.begin(), head.name.end(), s.m_name);
    HalWriteLanguageFile(int(s.m_language), s.m_name);
    CSystem* sys = SysObject();
    if (sys && sys->m_currentView && sys->m_currentView == SysSystemView(k_viewHomeModes)) {
        SysShowHomeView();
        if (g_desktop) g_desktop->RepaintDesktop(true);
    }
}

void InputStream(const std::uint8_t* payload, std::size_t n) {
    for (std::size_t at = 0; at < n;) {
        std::uint8_t item = payload[at];
        std::size_t left = n - at;
        if ((item == k_pktSettings || item == k_pktStartApp || item == k_pktText) && left < 2) break;
        switch (item) {
        case k_pktSettings:
            ApplySettings(payload[at + 1]);
            at += 2;
            break;
        case k_pktText: {
            std::size_t count = std::min<std::size_t>(payload[at + 1], left - 2);
            DeliverText(std::u16string(payload + at + 2, payload + at + 2 + count));
            at += 2 + count;
            break;
        }
        case k_pktResetApp:
            ResetCurrentApp();
            ++at;
            break;
        case k_pktStartApp:
            StartApp(payload[at + 1]);
            at += 2;
            break;
        case k_pktTextDump:
            RepaintForDump();
            TextDump();
            ++at;
            break;
        case k_pktScreenDump:
            RepaintForDump();
            ScreenDump();
            ++at;
            break;
        default:
            PostKey(item);
            if (g_eventQueue) g_eventQueue->Run(SysOnKey);
            ++at;
            break;
        }
    }
}

void ShowIncompatible() {
    if (g_desktop) SysShowMessage(k_textLinkIncompatible, nullptr, nullptr, false);
}

void HandleLengthPacket(std::vector<std::uint8_t>& packet) {
    std::uint8_t* payload = packet.data() + k_linkHeadBytes;
    std::size_t n = packet.size() - k_linkHeadBytes;
    switch (packet[0]) {
    case k_pktDelete:
        LinkDeleteObject(packet.data(), packet.size());
        break;
    case k_pktInputStream:
        InputStream(payload, n);
        break;
    case k_pktText:
        DeliverText(LinkTextFromBytes(payload, n));
        break;
    case k_pktName:
        SetCalculatorName(packet.data(), packet.size());
        break;
    case k_pktOneString:
        SysSetDownloadedString(payload, n);
        break;
    case k_pktAllStrings:
        SysLoadDownloadedStrings(payload, n);
        break;
    case k_pktObject:
        LinkReceiveObject(packet.data(), packet.size());
        break;
    case k_pktRequest:
        LinkAnswerRequest(packet.data(), packet.size());
        break;
    default:
        break;  // read and ignored
    }
}

// The directory's own end packet {249, 1, 0 0 0 0, 4 bytes} is no request: answering it
// would send a directory back, and two instances would answer each other for ever. Read as a
// 10-byte packet when its tail has arrived with it.
void TakeDirectoryEnd(std::vector<std::uint8_t>& packet) {
    std::uint8_t tail[9];
    if (LinkPeek(tail, sizeof tail) != sizeof tail) return;
    if (tail[0] != 1 || LinkGetBE32(tail + 1) != 0) return;
    if (!Receive(tail, sizeof tail, false)) return;
    packet.resize(1);
    packet.insert(packet.end(), tail, tail + sizeof tail);
}

void Ping() {
    static const std::uint8_t k_answer = k_pingAnswer;
    LinkSend(&k_answer, 1, k_replyTimeoutMs, true);
}

void HandleOneByte(std::uint8_t command) {
    switch (command) {
    case k_pktResetApp:
        ResetCurrentApp();
        break;
    case k_pktDirectory:
        LinkAnswerDirectory();
        break;
    case k_pktIdentity:
        Identity();
        break;
    case k_pktTextDump:
        TextDump();
        break;
    case k_pktScreenDump:
        ScreenDump();
        break;
    case k_pktPing:
        Ping();
        break;
    case k_pktHello:
        break;
    default:
        RemoteKey(command);
        break;
    }
}

// A length-carrying packet read whole: false when it broke its framing (what follows it
// in the link is then dropped, never read as commands).
bool ReadLengthPacket(std::vector<std::uint8_t>& packet) {
    if (!Receive(packet.data() + 1, k_linkHeadBytes - 1, false)) return false;
    if (packet[1] != 1) {
        ShowIncompatible();
        return false;
    }
    std::uint32_t n = LinkGetBE32(packet.data() + 2);
    if (!LinkGrowPacket(packet, n)) return false;
    packet.resize(k_linkHeadBytes + std::size_t(n));
    return n == 0 || Receive(packet.data() + k_linkHeadBytes, n, false);
}

// Acts on a packet that is whole (its size is its form's, or 6 + N).
void HandlePacket(std::vector<std::uint8_t>& packet) {
    std::uint8_t command = packet[0];
    switch (FormOf(command)) {
    case TForm::OneByte:
        if (packet.size() == 1) HandleOneByte(command);  // else the directory's end
        break;
    case TForm::TwoBytes:
        if (command == k_pktSettings) ApplySettings(packet[1]);
        if (command == k_pktStartApp) StartApp(packet[1]);
        break;
    case TForm::Length:
        HandleLengthPacket(packet);
        break;
    }
}

// Over USB the partner's whole packet is in the ring before it is signalled: read it at once.
bool ProcessWholePacket() {
    std::vector<std::uint8_t> packet(k_linkFirstBuffer);
    bool handled = false;
    if (Receive(packet.data(), 1, true)) {
        switch (FormOf(packet[0])) {
        case TForm::OneByte:
            packet.resize(1);
            if (packet[0] == k_pktDirectory) TakeDirectoryEnd(packet);
            handled = true;
            break;
        case TForm::TwoBytes:
            packet.resize(2);
            handled = Receive(packet.data() + 1, 1, false);
            break;
        case TForm::Length:
            handled = ReadLengthPacket(packet);
            break;
        }
        if (handled) HandlePacket(packet);
        else LinkDiscardInput();
    }
    LinkPacketDone();
    return handled;
}

// Over the socket a packet is read as its bytes arrive, never waiting for them: what has come
// of an incomplete packet is kept here and finished on later passes of the pump, so a peer
// that sends slowly holds neither the calculator thread nor its keys, timers and screen.
struct TPartialPacket {
    std::uint64_t peer = 0;  // whose packet it is
    std::vector<std::uint8_t> bytes;
    std::size_t have = 0;
    std::size_t need = 0;  // 0: no packet under way
    std::uint64_t started = 0;
    std::uint64_t lastByte = 0;
};
TPartialPacket g_partial;
std::atomic<TLinkClock> g_clock{nullptr};
// A packet of an incompatible partner was read; the message waits for the calculator thread.
std::atomic<bool> g_incompatible{false};

std::uint64_t Now() {
    TLinkClock clock = g_clock.load();
    return clock ? clock() : HalGetTicks();
}

enum class TStep { More, Whole, Broken };

// With the `need` bytes known so far all read: whether the packet is whole, broken, or
// needs more (its head tells how many).
TStep Frame(TPartialPacket& p) {
    const TForm form = FormOf(p.bytes[0]);
    if (p.need == 1) {
        if (form == TForm::OneByte) return TStep::Whole;
        p.need = form == TForm::TwoBytes ? 2 : k_linkHeadBytes;
    } else if (form == TForm::Length && p.need == k_linkHeadBytes) {
        if (p.bytes[1] != 1) {
            g_incompatible = true;  // told on the calculator thread
            return TStep::Broken;
        }
        std::uint32_t n = LinkGetBE32(p.bytes.data() + 2);
        if (n > k_linkMaxPayload) return TStep::Broken;
        if (n == 0) return TStep::Whole;
        p.need = k_linkHeadBytes + std::size_t(n);
    } else {
        return TStep::Whole;
    }
    if (p.bytes.size() < p.need) p.bytes.resize(p.need);
    return TStep::More;
}

// Takes what has arrived of the packet under way, no more than it needs.
TStep ReadArrived(TPartialPacket& p) {
    for (;;) {
        if (p.have < p.need) {
            std::size_t got = LinkReceiveNow(p.bytes.data() + p.have, p.need - p.have);
            if (got != 0) p.lastByte = Now();
            p.have += got;
            if (p.have < p.need) return TStep::More;
        }
        TStep step = Frame(p);
        if (step != TStep::More) return step;
    }
}

bool Abandoned(const TPartialPacket& p) {
    std::uint64_t now = Now();
    return now - p.lastByte >= k_linkPacketGapMs || now - p.started >= k_linkPacketDeadlineMs;
}

// A packet read whole from the socket and the connection it came from: its replies go there
// or nowhere.
struct TReadPacket {
    std::uint64_t peer = 0;
    std::vector<std::uint8_t> bytes;
};

// The socket's reader: the packet under way and the packets the serving thread read for the
// calculator thread while it was busy, taken by whichever thread holds the lock.
std::mutex g_readerLock;
std::deque<TReadPacket> g_inbox;
std::size_t g_inboxBytes = 0;
std::atomic<bool> g_underWay{false};
std::atomic<bool> g_inboxHolds{false};

// Binds this thread's link reads and replies to one connection for its lifetime.
struct TPeerBinding {
    explicit TPeerBinding(std::uint64_t peer) : m_before(LinkPipeBindPeer(peer)) {}
    ~TPeerBinding() { LinkPipeBindPeer(m_before); }
    TPeerBinding(const TPeerBinding&) = delete;
    TPeerBinding& operator=(const TPeerBinding&) = delete;
    std::uint64_t m_before;
};

// Reads what has arrived of one packet (under the reader lock): More when it is not whole yet
// (or nothing came), Whole with `out` filled, Broken when it was given up or broke its framing
// (what waits behind it is dropped).
TStep ReadOnePacket(TReadPacket& out) {
    TPartialPacket& p = g_partial;
    const std::uint64_t peer = LinkPipePeerId();
    // A packet is its sender's: a new peer never finishes (or answers) the old one's.
    if (p.need != 0 && p.peer != peer) p = TPartialPacket{};
    TPeerBinding bound(peer);
    if (p.need != 0 && Abandoned(p)) {
        // Given up, and what has come since is dropped too: the rest of it is no command.
        p = TPartialPacket{};
        LinkDiscardInput();
        return TStep::Broken;
    }
    if (LinkPipeWaiting(0) <= 0) return TStep::More;
    if (p.need == 0) {
        p.peer = peer;
        p.bytes.assign(k_linkFirstBuffer, 0);
        p.need = 1;
        p.started = p.lastByte = Now();
    }
    const TStep step = ReadArrived(p);
    if (step == TStep::More) return step;
    out.peer = p.peer;
    out.bytes = std::move(p.bytes);
    out.bytes.resize(p.have);
    p = TPartialPacket{};
    if (step == TStep::Broken)
        LinkDiscardInput();
    else if (out.bytes.size() == 1 && out.bytes[0] == k_pktDirectory)
        TakeDirectoryEnd(out.bytes);
    return step;
}

// After the reader's state changed (under the reader lock).
void MirrorReader() {
    g_underWay = g_partial.need != 0;
    g_inboxHolds = !g_inbox.empty();
}

// Calculator passes over the socket so far, counted as each begins and ends: the serving
// thread tells from it whether the calculator thread comes for what waits.
std::atomic<std::uint64_t> g_calcPasses{0};

struct TCalcPass {
    TCalcPass() { ++g_calcPasses; }
    ~TCalcPass() { ++g_calcPasses; }
};

bool ProcessArrivingPacket() {
    TCalcPass pass;
    TReadPacket packet;
    TStep step = TStep::Whole;
    {
        std::lock_guard<std::mutex> hold(g_readerLock);
        if (!g_inbox.empty()) {
            packet = std::move(g_inbox.front());
            g_inbox.pop_front();
            g_inboxBytes -= packet.bytes.size();
        } else {
            step = ReadOnePacket(packet);
        }
        MirrorReader();
    }
    if (g_incompatible.exchange(false)) ShowIncompatible();
    if (step == TStep::More) return false;
    if (step == TStep::Whole) {
        TPeerBinding bound(packet.peer);
        HandlePacket(packet.bytes);
        LinkRefreshIdentity();
    }
    LinkPacketDone();
    return step == TStep::Whole;
}

// Whether an input stream holds a dump, which replies.
bool StreamReplies(const std::vector<std::uint8_t>& packet) {
    const std::size_t n = packet.size();
    for (std::size_t at = k_linkHeadBytes; at < n;) {
        switch (packet[at]) {
            case k_pktTextDump:
            case k_pktScreenDump:
                return true;
            case k_pktSettings:
            case k_pktStartApp:
                at += 2;
                break;
            case k_pktText:
                at += at + 1 < n ? 2 + std::size_t(packet[at + 1]) : 2;
                break;
            default:
                ++at;
                break;
        }
    }
    return false;
}

// Whether the packet asks for a reply that only the calculator thread can make.
bool NeedsCalculatorReply(const std::vector<std::uint8_t>& packet) {
    switch (packet[0]) {
        case k_pktRequest:
        case k_pktTextDump:
        case k_pktScreenDump:
            return true;
        case k_pktDirectory:
            return packet.size() == 1;  // not the directory's end
        case k_pktInputStream:
            return StreamReplies(packet);
        default:
            return false;
    }
}

// {253, 1, N = 1, the command}: 253 is a length-carrying command that a partner reads and
// ignores, so the answer is safe to send to any of them.
void SendBusy(std::uint8_t command) {
    std::vector<std::uint8_t> packet = LinkLengthPacket(k_pktBusy, 1);
    packet.resize(k_linkHeadBytes);
    packet.push_back(command);
    Send(packet, true);
}

// A packet the serving thread read while the calculator thread is busy: the identity and the
// ping are answered now, a request for what only the calculator thread can give gets the busy
// answer, and the rest waits for the calculator thread in order.
void AnswerForBusy(TReadPacket& packet) {
    TPeerBinding bound(packet.peer);
    switch (packet.bytes[0]) {
        case k_pktIdentity:
            Identity();
            return;
        case k_pktPing:
            Ping();
            return;
        case k_pktHello:
            return;
        default:
            break;
    }
    if (NeedsCalculatorReply(packet.bytes)) {
        SendBusy(packet.bytes[0]);
        return;
    }
    g_inboxBytes += packet.bytes.size();
    g_inbox.push_back(std::move(packet));
    g_inboxHolds = true;  // seen before any answer that follows it
}

// The serving thread's clock: real time, since the calculator's own may stand still while its
// thread is busy; a test's clock when one is set.
std::uint64_t ServeNowMs() {
    if (TLinkClock clock = g_clock.load()) return clock();
    using namespace std::chrono;
    return std::uint64_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The serving thread's watch over the calculator thread (only that thread changes these).
std::atomic<std::uint64_t> g_waitingSince{0};
std::atomic<std::uint64_t> g_passesSeen{0};

}  // namespace

bool LinkServeWhileBusy() {
    if (LinkReceivesWholePackets()) return false;
    // Bytes that wait give the calculator thread k_linkBusyAfterMs to come for them; until it
    // passes over the link again, it is busy, and what comes later is answered at once.
    const std::uint64_t passes = g_calcPasses;
    if (passes != g_passesSeen) {
        g_passesSeen = passes;
        g_waitingSince = 0;
    }
    if (LinkPipeWaiting(0) <= 0) return false;
    const std::uint64_t now = ServeNowMs();
    if (g_waitingSince == 0) {
        g_waitingSince = now;
        return false;
    }
    if (now - g_waitingSince < k_linkBusyAfterMs) return false;
    std::unique_lock<std::mutex> hold(g_readerLock, std::try_to_lock);
    if (!hold) return false;  // the calculator thread is reading: it is not busy
    while (g_inboxBytes < k_linkInboxBytes) {
        TReadPacket packet;
        const TStep step = ReadOnePacket(packet);
        if (step == TStep::More) break;
        if (step == TStep::Whole) AnswerForBusy(packet);
    }
    MirrorReader();
    return !g_inbox.empty();
}

bool LinkRemoteKeysOpen() { return g_remoteKeysOpen; }
void LinkSetRemoteKeysOpen(bool open) { g_remoteKeysOpen = open; }
void LinkSetBuildId(std::uint64_t id) { g_buildId = id; }
void LinkSetClock(TLinkClock clock) { g_clock = clock; }
bool LinkPacketUnderWay() { return g_underWay; }
bool LinkPacketsWaiting() { return g_inboxHolds; }

bool LinkProcessPacket() {
    LinkRefreshIdentity();
    if (LinkReceivesWholePackets()) {
        {
            std::lock_guard<std::mutex> hold(g_readerLock);
            g_partial = TPartialPacket{};
            g_inbox.clear();
            g_inboxBytes = 0;
            MirrorReader();
        }
        if (LinkBytesAvailable(0) <= 0) return false;
        return ProcessWholePacket();
    }
    return ProcessArrivingPacket();
}

void LinkMirrorText(const char16_t* text) {
    CSystem* sys = SysObject();
    if (!text || !sys || !sys->m_linkEcho || !LinkIsUp()) return;
    std::size_t units = std::u16string_view(text).size();
    if (2 * units > k_linkMaxPayload) return;
    std::vector<std::uint8_t> packet = LinkLengthPacket(k_pktText, std::uint32_t(2 * units));
    packet.resize(k_linkHeadBytes);
    LinkAppendText(packet, text, units);
    LinkSend(packet.data(), packet.size(), k_replyTimeoutMs, true);
}
