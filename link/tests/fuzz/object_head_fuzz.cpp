// libFuzzer entry for the object head of link packets (a peer's bytes): the head and its name
// are taken only when they lie inside the payload, and the body never reaches past it.

#include <cstdint>
#include <cstdlib>

#include "link/link_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (bool units : {false, true}) {
        TLinkObjectHead head;
        if (!LinkParseObjectHead(data, size, units, head)) continue;
        if (head.body < data || head.body + head.bodySize > data + size) std::abort();
        for (char16_t c : head.name) {
            if (c == 0) std::abort();
        }
    }
    LinkTextFromBytes(data, size);
    return 0;
}
