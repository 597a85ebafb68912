// libFuzzer entry for a USB device's HID report descriptor (read from sysfs when the link
// opens the device): the item walk stays inside the bytes whatever the items' sizes say, no
// length passes the 16 KiB report and its leading byte, and since later items can only add
// fields to reports, no prefix of a described device gives a longer report or ids where the
// whole has none.

#include <cstdint>
#include <cstdlib>

#include "link/hid_report_lengths.h"

namespace {

constexpr std::size_t k_longest = 16384 + 1;

bool Described(const THidReportLengths& l) { return l.input != 0 || l.output != 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t cut = data[0] % size;
    const THidReportLengths whole = HidReportLengths(data + 1, size - 1);
    const THidReportLengths prefix = HidReportLengths(data + 1, cut);
    if (whole.input > k_longest || whole.output > k_longest) std::abort();
    if (!Described(whole)) return 0;  // a report too long anywhere voids the whole descriptor
    if (prefix.input > whole.input || prefix.output > whole.output) std::abort();
    if (prefix.numbered && !whole.numbered) std::abort();
    return 0;
}
