// THidDevice over hidapi (hidraw): finding a device by its identifiers, its report lengths
// from the report descriptor in sysfs, and report I/O with short time-outs so that the
// reader threads can stop. hidapi (and the udev library under it) is opened at the first
// look for a device rather than linked, so the program starts without them. Left out of
// builds without hidapi's header.

#include "link/hid_device_hidapi.h"

#if QV_HAVE_HIDAPI

#include <hidapi/hidapi.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/hid_report_lengths.h"
#include "platform/dyn_library.h"

namespace {

// The library's run-time name for the interface of the header compiled against.
constexpr char k_hidapiLibrary[] = "libhidapi-hidraw.so.0";

// The hidapi calls made here.
struct THidapi {
    decltype(&hid_init) init;
    decltype(&hid_enumerate) enumerate;
    decltype(&hid_free_enumeration) freeEnumeration;
    decltype(&hid_open_path) openPath;
    decltype(&hid_close) close;
    decltype(&hid_write) write;
    decltype(&hid_read_timeout) readTimeout;
};

bool Open(THidapi& calls) {
    // Never closed: opened devices and hidapi's own state live until the process ends.
    void* library = DynOpen(k_hidapiLibrary);
    if (!library) return false;
    const bool bound = DynBind(library, "hid_init", calls.init) &&
                       DynBind(library, "hid_enumerate", calls.enumerate) &&
                       DynBind(library, "hid_free_enumeration", calls.freeEnumeration) &&
                       DynBind(library, "hid_open_path", calls.openPath) &&
                       DynBind(library, "hid_close", calls.close) &&
                       DynBind(library, "hid_write", calls.write) &&
                       DynBind(library, "hid_read_timeout", calls.readTimeout);
    if (!bound) return false;
    return calls.init() == 0;
}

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
    THidapiDevice(const THidapi& hid, hid_device* device, THidReportLengths lengths)
        : m_hid(hid),
          m_device(device),
          m_lengths(lengths),
          m_described(lengths.input || lengths.output) {
        if (!m_lengths.input) m_lengths.input = k_fallbackReportLength;
        if (!m_lengths.output) m_lengths.output = k_fallbackReportLength;
    }
    ~THidapiDevice() override { m_hid.close(m_device); }
    int Write(const std::uint8_t* report, std::size_t n) override {
        return m_hid.write(m_device, report, n);
    }
    int Read(std::uint8_t* report, std::size_t n, int timeoutMs) override {
        return m_hid.readTimeout(m_device, report, n, timeoutMs);
    }
    std::size_t InputReportLength() const override { return m_lengths.input; }
    std::size_t OutputReportLength() const override { return m_lengths.output; }
    // Without a descriptor the calculator's numbered reports are assumed.
    bool InputHasReportId() const override { return m_lengths.numbered || !m_described; }

private:
    const THidapi& m_hid;
    hid_device* m_device;
    THidReportLengths m_lengths;
    bool m_described;
};

}  // namespace

std::unique_ptr<THidDevice> HidOpenDevice(std::uint16_t vendor, std::uint16_t product) {
    if (vendor == 0 && product == 0) return nullptr;  // no identifiers configured
    // hid_init runs once with the opening; without hidapi no device is ever found.
    const THidapi* hid = DynCalls<THidapi, Open>();
    if (!hid) return nullptr;
    hid_device_info* list = hid->enumerate(vendor, product);
    std::unique_ptr<THidDevice> found;
    for (hid_device_info* info = list; info && !found; info = info->next) {
        hid_device* device = hid->openPath(info->path);
        if (!device) continue;
        found = std::make_unique<THidapiDevice>(*hid, device, LengthsOf(info->path));
    }
    hid->freeEnumeration(list);
    return found;
}

#else

std::unique_ptr<THidDevice> HidOpenDevice(std::uint16_t, std::uint16_t) { return nullptr; }

#endif
