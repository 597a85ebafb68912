// The link port as the rest of the program sees it: send, receive and poll over whichever
// link is up (a calculator on USB before the local socket), and the check the catalogs
// make before sending.
#pragma once

#include <cstddef>
#include <cstdint>

class THidLink;

// The USB calculator link the calculator thread made (null: none).
void LinkSetHidLink(THidLink* link);
THidLink* LinkHidLink();

// Returns the bytes NOT sent (0: all sent). Serialised: one packet at a time.
std::size_t LinkSend(const std::uint8_t* bytes, std::size_t n, std::uint32_t timeoutMs, bool first);
// Returns the bytes NOT received (0: all received). Waits up to a second for each piece,
// whatever the time-out given.
std::size_t LinkReceive(std::uint8_t* buffer, std::size_t n, std::uint32_t timeoutMs, bool first);
// Up to n bytes that have already arrived, never waiting: the socket's way of reading a
// packet over several passes of the pump. Over USB, where a packet is signalled only once
// all of it is in the ring, see LinkReceivesWholePackets.
std::size_t LinkReceiveNow(std::uint8_t* buffer, std::size_t n);
// True over USB: the data-pending flag rises only when the partner's last report of a packet
// has arrived, so the packet is read whole with LinkReceive.
bool LinkReceivesWholePackets();
// Names the peer that bytes come from now (changes whenever a peer leaves or another comes;
// 0 with none), so that nothing received from one peer is taken as another's.
std::uint64_t LinkPeerId();
// The pump's poll: the calculator's data-pending flag (0 or 1); -1 with no peer on the
// socket; else the bytes waiting, waiting up to n / 1024 seconds for the first (not at all
// while a packet is under way: its sender is slow, and the link event tells of more).
long LinkBytesAvailable(std::uint32_t n);
// True when a peer or a calculator is there to send to; otherwise shows "USB error..."
// and returns false.
bool LinkCheckConnected();
// Whether any link could carry a packet now (no message).
bool LinkIsUp();
// Up to n received bytes without taking them (the socket only; 0 over USB).
std::size_t LinkPeek(std::uint8_t* buffer, std::size_t n);
// Drops what was received and not read (a packet that broke its framing).
void LinkDiscardInput();
// After each packet: the calculator's data-pending flag is cleared.
void LinkPacketDone();
