// Report lengths from a HID report descriptor.

#include "link/hid_report_lengths.h"

#include <algorithm>
#include <map>

namespace {

// Item tags (the first byte with its size bits cleared).
constexpr std::uint8_t k_itemInput = 0x80;
constexpr std::uint8_t k_itemOutput = 0x90;
constexpr std::uint8_t k_itemReportSize = 0x74;
constexpr std::uint8_t k_itemReportId = 0x84;
constexpr std::uint8_t k_itemReportCount = 0x94;
constexpr std::uint8_t k_itemPush = 0xA4;
constexpr std::uint8_t k_itemPop = 0xB4;
constexpr std::uint8_t k_longItem = 0xFE;

// The longest report the system's HID layer passes on (16 KiB); a descriptor that states a
// longer one describes no device that can be bound, so it is read as no description at all.
constexpr std::uint64_t k_maxReportBits = 16384 * 8;

struct TGlobals {
    std::uint32_t size = 0;
    std::uint32_t count = 0;
    std::uint32_t id = 0;
};

}  // namespace

THidReportLengths HidReportLengths(const std::uint8_t* descriptor, std::size_t size) {
    std::map<std::uint32_t, std::uint64_t> inputBits, outputBits;
    TGlobals g;
    TGlobals stack[8];
    int depth = 0;
    bool numbered = false;
    for (std::size_t at = 0; at < size;) {
        std::uint8_t prefix = descriptor[at];
        if (prefix == k_longItem) {
            if (at + 1 >= size) break;
            at += 3 + descriptor[at + 1];
            continue;
        }
        std::size_t dataSize = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (at + 1 + dataSize > size) break;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < dataSize; ++i) value |= std::uint32_t(descriptor[at + 1 + i]) << (8 * i);
        switch (prefix & 0xFC) {
        case k_itemReportSize: g.size = value; break;
        case k_itemReportCount: g.count = value; break;
        case k_itemReportId:
            g.id = value;
            numbered = true;
            break;
        case k_itemPush:
            if (depth < 8) stack[depth++] = g;
            break;
        case k_itemPop:
            if (depth > 0) g = stack[--depth];
            break;
        case k_itemInput:
        case k_itemOutput: {
            // Both factors fit 32 bits and the total stays at or under the limit, so the sum
            // cannot wrap.
            std::uint64_t& bits = ((prefix & 0xFC) == k_itemInput ? inputBits : outputBits)[g.id];
            bits += std::uint64_t(g.size) * g.count;
            if (bits > k_maxReportBits) return {};
            break;
        }
        default: break;
        }
        at += 1 + dataSize;
    }
    auto longest = [](const std::map<std::uint32_t, std::uint64_t>& bits) {
        std::uint64_t most = 0;
        for (const auto& [id, n] : bits) most = std::max(most, n);
        return std::size_t((most + 7) / 8);
    };
    THidReportLengths lengths;
    lengths.numbered = numbered;
    if (!inputBits.empty()) lengths.input = longest(inputBits) + (numbered ? 1 : 0);
    if (!outputBits.empty()) lengths.output = longest(outputBits) + 1;
    return lengths;
}
