// The link protocol: one packet read and handled per call on the calculator thread, the
// object sender, and the echo of typed text. Multi-byte numbers on the wire are 32-bit
// big-endian; texts are UTF-16LE without terminator.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads and handles one packet when bytes wait (the pump calls it on the calculator thread,
// under the global mutex). Returns true when a packet was handled whole. Over the socket it
// never waits for bytes: a packet that has not all arrived is kept and finished by later
// calls, and given up (with what waits behind it) when no byte of it came for
// k_linkPacketGapMs or it is not whole k_linkPacketDeadlineMs after its first byte. A packet
// under way is forgotten when its peer leaves.
bool LinkProcessPacket();
inline constexpr std::uint64_t k_linkPacketGapMs = 1000;
inline constexpr std::uint64_t k_linkPacketDeadlineMs = 10000;
// Whether a packet has begun to arrive and is not whole yet.
bool LinkPacketUnderWay();
// Whether packets read while the calculator thread was busy wait for it.
bool LinkPacketsWaiting();

// The link's answers while the calculator thread is busy, run by the socket's serving thread
// (its hook, LinkPipeSetServeHook). When bytes have waited k_linkBusyAfterMs with no pass of
// the calculator thread over the link, the packets that have arrived are read here: the
// identity and the ping are answered, a request that only the calculator thread can answer
// (an object, the directory, a dump) gets the busy answer {253, 1, 0 0 0 1, the command}, and
// every other packet waits, in order, for the calculator thread (up to k_linkInboxBytes).
// True when packets wait for it.
bool LinkServeWhileBusy();
// Takes the calculator's name for the identity the serving thread gives (the calculator
// thread, on each pass of its pump's poll and of LinkProcessPacket).
void LinkRefreshIdentity();
inline constexpr std::uint64_t k_linkBusyAfterMs = 500;
inline constexpr std::size_t k_linkInboxBytes = std::size_t(1) << 20;
// The millisecond clock of those limits and of the busy wait; null (the default) is
// HalGetTicks for the packet limits and the real time for the busy wait. Tests set their own.
using TLinkClock = std::uint64_t (*)();
void LinkSetClock(TLinkClock clock);
// Sends object packet 247 for `name` of `type` (2 app, 3 list, 4 matrix, 5 note, 6 program,
// 9 complex, 10 real). False when nothing (or not all) went out.
bool LinkSendObject(const char16_t* name, int type, std::uint32_t timeoutMs, bool first);
// The window thread's echo of typed and pasted text: packet 238 when the link-echo byte is
// set and a link is up.
void LinkMirrorText(const char16_t* text);

// Remote keys are dropped while the gate is closed (an object is being stored).
bool LinkRemoteKeysOpen();

// The build identifier of the identity reply (the host sets the program's own).
void LinkSetBuildId(std::uint64_t id);
inline constexpr std::uint64_t k_linkDefaultBuildId = 0x7111020130000001ull;

// Whether the program of that name has code running now (the evaluator's frames). A
// program in use is neither replaced nor deleted from the link. Default: none runs.
using TLinkProgramInUse = bool (*)(const char16_t* name);
void LinkSetProgramInUseCheck(TLinkProgramInUse check);
