// LinkProcessPacket: reading one packet by its form and handling the commands that are not
// object transfers (keys, settings, text, dumps, identity, name, texts download, ping).

#include "link/link_protocol.h"

#include <algorithm>
#include <atomic>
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

void Identity() {
    const TCalcSettings& s = SysSettings();
    std::size_t units = 0;
    while (units < k_linkMaxNameUnits && s.m_name[units]) ++units;
    std::vector<std::uint8_t> packet = LinkLengthPacket(k_pktIdentity, std::uint32_t(12 + 2 * units));
    packet.resize(k_linkHeadBytes);
    packet.insert(packet.end(), {0, std::uint8_t(2 * units), 0, 0});
    LinkAppendText(packet, s.m_name, units);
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
// would send a directory back, and two instances would answer each other for ever.
bool SkipDirectoryEnd() {
    std::uint8_t tail[9];
    if (LinkPeek(tail, sizeof tail) != sizeof tail) return false;
    if (tail[0] != 1 || LinkGetBE32(tail + 1) != 0) return false;
    return Receive(tail, sizeof tail, false);
}

void HandleOneByte(std::uint8_t command) {
    switch (command) {
    case k_pktResetApp:
        ResetCurrentApp();
        break;
    case k_pktDirectory:
        if (!SkipDirectoryEnd()) LinkAnswerDirectory();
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
    case k_pktPing: {
        static const std::uint8_t k_answer = k_pingAnswer;
        LinkSend(&k_answer, 1, k_replyTimeoutMs, true);
        break;
    }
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
        HandleOneByte(command);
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
            ShowIncompatible();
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

bool ProcessArrivingPacket() {
    TPartialPacket& p = g_partial;
    const std::uint64_t peer = LinkPeerId();
    // A packet is its sender's: a new peer never finishes (or answers) the old one's.
    if (p.need != 0 && p.peer != peer) p = TPartialPacket{};
    if (p.need != 0 && Abandoned(p)) {
        // Given up, and what has come since is dropped too: the rest of it is no command.
        p = TPartialPacket{};
        LinkDiscardInput();
        LinkPacketDone();
        return false;
    }
    if (LinkBytesAvailable(0) <= 0) return false;
    if (p.need == 0) {
        p.peer = peer;
        p.bytes.assign(k_linkFirstBuffer, 0);
        p.need = 1;
        p.started = p.lastByte = Now();
    }
    const TStep step = ReadArrived(p);
    if (step == TStep::More) return false;
    std::vector<std::uint8_t> packet = std::move(p.bytes);
    packet.resize(p.have);
    p = TPartialPacket{};
    if (step == TStep::Whole) HandlePacket(packet);
    else LinkDiscardInput();
    LinkPacketDone();
    return step == TStep::Whole;
}

}  // namespace

bool LinkRemoteKeysOpen() { return g_remoteKeysOpen; }
void LinkSetRemoteKeysOpen(bool open) { g_remoteKeysOpen = open; }
void LinkSetBuildId(std::uint64_t id) { g_buildId = id; }
void LinkSetClock(TLinkClock clock) { g_clock = clock; }
bool LinkPacketUnderWay() { return g_partial.need != 0; }

bool LinkProcessPacket() {
    if (LinkReceivesWholePackets()) {
        g_partial = TPartialPacket{};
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
