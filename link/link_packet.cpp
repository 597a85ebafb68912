// Packet framing helpers.

#include "link/link_packet.h"

// Builds and takes apart flat packet buffers, with no state kept between calls. Lengths go
// big-endian, text low byte first. Parsing copies out only the name, through LinkTextFromBytes.
bool LinkGrowPacket(std::vector<std::uint8_t>& packet, std::uint32_t n) {
    if (n > k_linkMaxPayload) return false;
    std::size_t want = k_linkHeadBytes + std::size_t(n);
    if (packet.size() < want) packet.resize(want);
    return true;
}

std::vector<std::uint8_t> LinkLengthPacket(std::uint8_t command, std::uint32_t n) {
    std::vector<std::uint8_t> packet(k_linkHeadBytes + std::size_t(n));
    packet[0] = command;
    packet[1] = 1;
    LinkPutBE32(packet.data() + 2, n);
    return packet;
}

bool LinkParseObjectHead(const std::uint8_t* packet, std::size_t size, bool nameInUnits,
                         TLinkObjectHead& head) {
    constexpr std::size_t k_nameAt = k_linkHeadBytes + 4;
    // Past this check size - k_nameAt cannot wrap, which the name check below relies on.
    if (size < k_nameAt) return false;
    head.type = packet[6];
    head.index = packet[8];
    // In byte form a count of 5 gives 2 units but 5 name bytes: the odd byte is skipped and the
    // body starts after it.
    std::size_t units = nameInUnits ? packet[7] : packet[7] / 2u;
    std::size_t nameBytes = nameInUnits ? 2u * packet[7] : packet[7];
    if (units > k_linkMaxNameUnits || size - k_nameAt < nameBytes) return false;
    head.name = LinkTextFromBytes(packet + k_nameAt, 2 * units);
    if (head.name.find(u'\0') != std::u16string::npos) return false;
    // Points into the caller's packet, so it holds only while that buffer is neither freed nor
    // resized.
    head.body = packet + k_nameAt + nameBytes;
    head.bodySize = size - k_nameAt - nameBytes;
    return true;
}

std::u16string LinkTextFromBytes(const std::uint8_t* bytes, std::size_t n) {
    std::u16string text(n / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes 0x34, 0x12 give 0x1234.
        text[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return text;
}

void LinkAppendText(std::vector<std::uint8_t>& out, const char16_t* text, std::size_t units) {
    for (std::size_t i = 0; i < units; ++i) {
        out.push_back(std::uint8_t(text[i]));
        out.push_back(std::uint8_t(text[i] >> 8));
    }
}
