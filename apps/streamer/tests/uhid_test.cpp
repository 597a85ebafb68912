// End to end through the kernel: a virtual HID device with the sensor box's identifiers made
// through uhid, answered by the simulated box, and opened by the real hidapi path. Needs root
// and the uhid module; skipped elsewhere.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_sim.h"
#include "apps/streamer/stream_transport.h"
#include "link/hid_device_hidapi.h"
#include "link/link_streamer.h"

namespace {

// Vendor page, 64-byte input and output reports, no report ids.
const std::uint8_t k_descriptor[] = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00,
                                     0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01,
                                     0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};

// Owns the uhid file and a thread that carries reports between the kernel and a simulated box.
// Create starts both, and the destructor ends them in the reverse order.
class TVirtualBox {
public:
    bool Create() {
        m_fd = open("/dev/uhid", O_RDWR | O_CLOEXEC);
        if (m_fd < 0) return false;
        uhid_event ev{};
        ev.type = UHID_CREATE2;
        std::strcpy(reinterpret_cast<char*>(ev.u.create2.name), "virtual sensor box");
        std::memcpy(ev.u.create2.rd_data, k_descriptor, sizeof k_descriptor);
        ev.u.create2.rd_size = sizeof k_descriptor;
        ev.u.create2.bus = 0x03;
        ev.u.create2.vendor = 0x1F0C;
        ev.u.create2.product = 0x2000;
        if (write(m_fd, &ev, sizeof ev) != sizeof ev) return false;
        // Started only once the device exists and m_fd is set, since Serve uses m_fd without a
        // lock. After a failed Create there is no thread, which is why the destructor asks
        // joinable first.
        m_thread = std::thread([this] { Serve(); });
        return true;
    }
    ~TVirtualBox() {
        m_run = false;
        // The thread must be gone before the file is closed, as it still reads and writes it. It
        // sees the cleared flag soon, because its poll waits 5 ms at most.
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) {
            uhid_event ev{};
            ev.type = UHID_DESTROY;
            (void)!write(m_fd, &ev, sizeof ev);
            close(m_fd);
        }
    }

private:
    // Commands from the host go to the simulated box; its reports go back as input reports.
    void Serve() {
        // The box object belongs to this thread, but its state is the shared one, so the sensors
        // set by the test are the ones it reports.
        TStreamSimDevice sim(StreamSimState());
        while (m_run) {
            pollfd p{m_fd, POLLIN, 0};
            // The short time-out also paces the sending: reports that fall due while the host is
            // silent still go out.
            if (poll(&p, 1, 5) > 0) {
                uhid_event ev{};
                // Other kernel events are read and dropped, so that they do not keep the poll
                // ready.
                if (read(m_fd, &ev, sizeof ev) > 0 && ev.type == UHID_OUTPUT) {
                    std::uint8_t report[65] = {};
                    // At most 64 bytes are taken, because byte 0 of the 65-byte buffer stays 0 as
                    // the report id.
                    std::size_t n = std::min<std::size_t>(ev.u.output.size, 64);
                    std::memcpy(report + 1, ev.u.output.data, n);
                    sim.Write(report, n + 1);
                }
            }
            std::uint8_t in[64];
            // Sends everything that is due before polling again; a time-out of 0 keeps the read
            // from holding up the host's commands.
            while (sim.Read(in, 64, 0) > 0) {
                uhid_event ev{};
                ev.type = UHID_INPUT2;
                ev.u.input2.size = 64;
                std::memcpy(ev.u.input2.data, in, 64);
                (void)!write(m_fd, &ev, sizeof ev);
            }
        }
    }
    int m_fd = -1;
    std::atomic<bool> m_run{true};
    std::thread m_thread;
};

TEST(StreamUhid, TheRealHidPathReachesTheBox) {
    if (geteuid() != 0 || access("/dev/uhid", R_OK | W_OK) != 0) GTEST_SKIP() << "no uhid here";
    {
        auto s = StreamSimState();
        std::lock_guard<std::mutex> hold(s->lock);
        s->ids = {100, 0, 0, 0};
        s->present = true;
    }
    // Declared before the streamer device, so it is destroyed after it and the virtual device
    // outlasts its user.
    TVirtualBox box;
    ASSERT_TRUE(box.Create());
    std::unique_ptr<THidDevice> probe;
    // The device node appears some time after Create returns, so opening is tried for about 3 s.
    for (int i = 0; i < 100 && !probe; ++i) {
        probe = HidOpenDevice(0x1F0C, 0x2000);
        if (!probe) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    if (!probe) GTEST_SKIP() << "the kernel made no hidraw node for the virtual device";
    EXPECT_EQ(probe->InputReportLength(), 64u);
    EXPECT_FALSE(probe->InputHasReportId());
    // Closes the trial handle before the streamer opens the device for itself.
    probe.reset();

    StreamSetTransport(TStreamTransport{});
    TStreamerDevice device(HidOpenDevice);
    LinkSetStreamer(&device);
    device.SetReportHandler(ProcessStreamerReport, nullptr, nullptr);
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        g_streamExperiment = new TStreamExperiment;
    }
    TStreamExperiment& e = *g_streamExperiment;
    for (int i = 0; i < 300 && !LinkStreamerIsConnected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(LinkStreamerIsConnected());
    // Refreshes up to 1000 times, 10 ms apart. The mutex is free during the sleep, so that the
    // polling thread can hand over reports. The first refresh runs in mode 0, which does the
    // connect sequence, and mode 1 is set only after it.
    auto until = [&](auto done) {
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
                e.Refresh();
                e.mode = 1;
                if (done()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    EXPECT_TRUE(until([&] { return e.Link().State() == 7; }));
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        e.StartStop();
    }
    EXPECT_TRUE(until([&] { return e.StoredCount(0) >= 100; }));
    {
        std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
        // Deleted and cleared under one hold of the mutex, so a report handler that takes it never
        // meets a dangling pointer.
        delete g_streamExperiment;
        g_streamExperiment = nullptr;
    }
    device.SetReportHandler(nullptr, nullptr, nullptr);
    // The link must forget the device before this local object is destroyed.
    LinkSetStreamer(nullptr);
}

}  // namespace
