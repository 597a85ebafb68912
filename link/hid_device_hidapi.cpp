// THidDevice over hidapi (hidraw): finding a device by its identifiers, its report lengths
// from the report descriptor in sysfs, and report I/O with short time-outs so that the
// reader threads can stop. Left out of builds without hidapi.

#include "link/hid_device_hidapi.h"

#if QV_HAVE_HIDAPI

#include <hidapi/hidapi.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/hid_report_lengths.h"

namespace {

// 64-byte reports and their id byte when the descriptor cannot be read.
constexpr std::size_t k_fallbackReportLength = 65;

// /dev/hidrawN -> /sys/class/hidraw/hidrawN/device/report_descriptor
THidReportLengths LengthsOf(const char* path) {
    std::string node = path ? path : "";
    std::size_t slash = node.rfind('/');
    if (slash == std::string::npos || node.compare(0, 5, "/dev/") != 0) return {};
    std::ifstream in("/sys/class/hidraw/" + node.substr(slash + 1) + "/device/report_descriptor",
                     std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return HidReportLengths(bytes.data(), bytes.size());
}

class THidapiDevice : public THidDevice {
public:
    THidapiDevice(hid_device* device, THidReportLengths lengths)
        : m_device(device), m_lengths(lengths), m_described(lengths.input || lengths.output) {
        if (!m_lengths.input) m_lengths.input = k_fallbackReportLength;
        if (!m_lengths.output) m_lengths.output = k_fallbackReportLength;
    }
    ~THidapiDevice() override { hid_close(m_device); }
    int Write(const std::uint8_t* report, std::size_t n) override { return hid_write(m_device, report, n); }
    int Read(std::uint8_t* report, std::size_t n, int timeoutMs) override {
        return hid_read_timeout(m_device, report, n, timeoutMs);
    }
    std::size_t InputReportLength() const override { return m_lengths.input; }
    std::size_t OutputReportLength() const override { return m_lengths.output; }
    // Without a descriptor the calculator's numbered reports are assumed.
    bool InputHasReportId() const override { return m_lengths.numbered || !m_described; }

private:
    hid_device* m_device;
    THidReportLengths m_lengths;
    bool m_described;
};

}  // namespace

std::unique_ptr<THidDevice> HidOpenDevice(std::uint16_t vendor, std::uint16_t product) {
    if (vendor == 0 && product == 0) return nullptr;  // no identifiers configured
    if (hid_init() != 0) return nullptr;
    hid_device_info* list = hid_enumerate(vendor, product);
    std::unique_ptr<THidDevice> found;
    for (hid_device_info* info = list; info && !found; info = info->next) {
        hid_device* device = hid_open_path(info->path);
        if (!device) continue;
        found = std::make_unique<THidapiDevice>(device, LengthsOf(info->path));
    }
    hid_free_enumeration(list);
    return found;
}

#else

std::unique_ptr<THidDevice> HidOpenDevice(std::uint16_t, std::uint16_t) { return nullptr; }

#endif
