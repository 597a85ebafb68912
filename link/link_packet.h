// Packet framing of the link protocol: the forms, the big-endian numbers, the growing
// receive buffer with its cap, and the object head.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t k_linkHeadBytes = 6;  // command, 1, N (big-endian)
inline constexpr std::size_t k_linkFirstBuffer = 62;
// The largest payload taken: beyond any object the calculator holds.
inline constexpr std::uint32_t k_linkMaxPayload = 16u << 20;
inline constexpr std::size_t k_linkMaxNameUnits = 31;

enum : std::uint8_t {
    k_pktLastKey = 208,
    k_pktDelete = 235,
    k_pktInputStream = 236,
    k_pktSettings = 237,
    k_pktText = 238,
    k_pktResetApp = 239,
    k_pktStartApp = 240,
    k_pktName = 244,
    k_pktOneString = 245,
    k_pktAllStrings = 246,
    k_pktObject = 247,
    k_pktRequest = 248,
    k_pktDirectory = 249,
    k_pktIdentity = 250,
    k_pktTextDump = 251,
    k_pktScreenDump = 252,
    k_pktBusy = 253,  // read and ignored by a partner: the busy answer
    k_pktHello = 254,
    k_pktPing = 255,
};
inline constexpr std::uint8_t k_pingAnswer = 0xBC;

enum : int {
    k_objTypeApp = 2,
    k_objTypeList = 3,
    k_objTypeMatrix = 4,
    k_objTypeNote = 5,
    k_objTypeProgram = 6,
    k_objTypeComplex = 9,
    k_objTypeReal = 10,
};

inline std::uint32_t LinkGetBE32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
inline void LinkPutBE32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

// Grows the packet to hold 6 + n bytes (keeping what it holds); false, leaving it, when n
// is above the cap.
bool LinkGrowPacket(std::vector<std::uint8_t>& packet, std::uint32_t n);
// A length-carrying packet's head {command, 1, n} with room for n payload bytes.
std::vector<std::uint8_t> LinkLengthPacket(std::uint8_t command, std::uint32_t n);

// The object head of payload bytes 6-9 and the name after it, checked against the payload.
struct TLinkObjectHead {
    int type = 0;
    int index = 0;
    std::u16string name;
    const std::uint8_t* body = nullptr;  // after the name
    std::size_t bodySize = 0;
};
// nameInUnits: byte 7 counts UTF-16 units (235, 244) instead of bytes (247, 248). False
// when the payload is shorter than the head and the name, or the name is longer than a
// name may be or holds a zero.
bool LinkParseObjectHead(const std::uint8_t* packet, std::size_t size, bool nameInUnits,
                         TLinkObjectHead& head);
// UTF-16LE bytes as text (an odd last byte dropped).
std::u16string LinkTextFromBytes(const std::uint8_t* bytes, std::size_t n);
void LinkAppendText(std::vector<std::uint8_t>& out, const char16_t* text, std::size_t units);
