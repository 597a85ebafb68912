// The object commands of the link protocol: receive (247), request (248), delete (235)
// and the directory (249). Every name is checked like a data file name before it names a
// file; every length against the packet.
#pragma once

#include <cstddef>
#include <cstdint>

// Each takes the whole packet (head and payload).
void LinkReceiveObject(const std::uint8_t* packet, std::size_t size);
void LinkAnswerRequest(const std::uint8_t* packet, std::size_t size);
void LinkDeleteObject(const std::uint8_t* packet, std::size_t size);
void LinkAnswerDirectory();

// The remote-key gate (closed while a received object is stored).
void LinkSetRemoteKeysOpen(bool open);
