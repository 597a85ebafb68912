// libFuzzer entry for the data-streaming device's reports: the input is cut into 64-byte
// reports that a connected experiment takes one after the other, as from its device.

#include <cstdint>
#include <cstring>

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_link.h"
#include "apps/streamer/tests/fake_transport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        stream_test::InstallFake();
        return true;
    }();
    (void)installed;
    stream_test::g_fake = stream_test::TFakeLink{};
    TStreamExperiment e;
    e.Link().Connect();
    e.mode = 1;
    for (std::size_t at = 0; at < size; at += k_streamReportBytes) {
        std::uint8_t report[k_streamReportBytes] = {};
        const std::size_t n =
            size - at < std::size_t(k_streamReportBytes) ? size - at : k_streamReportBytes;
        std::memcpy(report, data + at, n);
        e.Link().DispatchReport(report);
        stream_test::g_fake.now += 50;
    }
    return 0;
}
