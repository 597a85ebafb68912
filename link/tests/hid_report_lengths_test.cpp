// Report lengths read from HID report descriptors (worked by hand from the item bytes).

#include <gtest/gtest.h>

#include <vector>

#include "link/hid_report_lengths.h"

namespace {

struct Case {
    const char* what;
    std::vector<std::uint8_t> descriptor;
    std::size_t input, output;
    bool numbered;
};

TEST(HidReportLengths, FromDescriptors) {
    const Case cases[] = {
        // Vendor page, report id 1, 64 bytes in and 64 bytes out.
        {"numbered 64/64",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02,
          0x95, 0x40, 0x91, 0x02, 0xC0},
         65, 65, true},
        // No ids, 8 bytes in, 32 out (in != out: each read at its own length).
        {"bare 8/32",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0x95, 0x20,
          0x91, 0x02, 0xC0},
         8, 33, false},
        // Two input reports of ids 1 and 2: the longer counts; push/pop restores the size.
        {"two ids",
         {0x85, 0x01, 0x75, 0x08, 0x95, 0x04, 0x81, 0x02, 0xA4, 0x75, 0x10, 0x85, 0x02, 0x95, 0x04,
          0x81, 0x02, 0xB4, 0x95, 0x02, 0x91, 0x02},
         9, 3, true},
        {"cut short", {0x75, 0x08, 0x95}, 0, 0, false},
        {"long item skipped", {0xFE, 0x02, 0x00, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02}, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        THidReportLengths l = HidReportLengths(c.descriptor.data(), c.descriptor.size());
        EXPECT_EQ(l.input, c.input);
        EXPECT_EQ(l.output, c.output);
        EXPECT_EQ(l.numbered, c.numbered);
    }
}

}  // namespace
