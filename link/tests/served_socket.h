// The link served on a real socket for the tests: a started system, the socket in a private
// folder of the test's, peers that connect to it as another program would, and reading
// helpers with a limit on every wait.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "link/link_pipe.h"
#include "link/link_protocol.h"
#include "platform/hal_data_folder.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

namespace link_test {

class TServedSocket : public ::testing::Test {
protected:
    using Bytes = std::vector<std::uint8_t>;

    sysobj_test::TTempFolder m_folder;
    THeadlessScreen m_screen;
    sysobj_test::TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(),
                                         &m_screen.Terminal()};
    std::string m_socket;

    TServedSocket() {
        const std::string run = (m_folder.Folder().parent_path() / "run").string();
        LinkSetRuntimeFolder(run);
        LinkPipeSetServeHook(LinkServeWhileBusy);
        EXPECT_TRUE(LinkOpenPipe(nullptr));
        m_socket = run + "/" + LinkPipeName(LinkPipeInstance());
    }
    ~TServedSocket() override {
        for (int i = 0; i < 4; ++i) SysMessageBoxOk(nullptr, 0);
        LinkClosePipe();
        LinkPipeSetServeHook(nullptr);
        LinkSetRuntimeFolder("");
        HalSetInstanceNumber(0);
    }

    // A new peer's connection (-1 when refused).
    int Connect() const {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_socket.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    static bool Put(int fd, const Bytes& bytes) {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    // Up to n bytes, waiting at most limitMs for each piece; fewer when the peer's
    // connection ends or nothing comes.
    static Bytes Take(int fd, std::size_t n, int limitMs = 5000) {
        Bytes out(n);
        std::size_t got = 0;
        while (got < n) {
            pollfd p = {fd, POLLIN, 0};
            if (::poll(&p, 1, limitMs) <= 0) break;
            ssize_t r = ::recv(fd, out.data() + got, n - got, 0);
            if (r <= 0) break;
            got += std::size_t(r);
        }
        out.resize(got);
        return out;
    }
};

}  // namespace link_test
