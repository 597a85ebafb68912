// A link peer for the tests: the far end of a socketpair whose near end the link serves,
// with a started system on a temporary data folder and a headless screen.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "link/link_packet.h"
#include "link/link_pipe.h"
#include "link/link_port.h"
#include "link/link_protocol.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

namespace link_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Utf16(const std::u16string& text) {
    Bytes out;
    LinkAppendText(out, text.data(), text.size());
    return out;
}

// {command, 1, N, payload}.
inline Bytes LengthPacket(std::uint8_t command, const Bytes& payload) {
    Bytes p(6 + payload.size());
    p[0] = command;
    p[1] = 1;
    LinkPutBE32(p.data() + 2, std::uint32_t(payload.size()));
    std::copy(payload.begin(), payload.end(), p.begin() + 6);
    return p;
}

// An object packet: type, name (in bytes or units by `units`), index, body.
inline Bytes ObjectPacket(std::uint8_t command, int type, const std::u16string& name, int index,
                          const Bytes& body, bool units = false) {
    Bytes payload = {std::uint8_t(type), std::uint8_t(units ? name.size() : 2 * name.size()),
                     std::uint8_t(index), 0};
    Bytes text = Utf16(name);
    payload.insert(payload.end(), text.begin(), text.end());
    payload.insert(payload.end(), body.begin(), body.end());
    return LengthPacket(command, payload);
}

class TLinkPeer : public ::testing::Test {
protected:
    sysobj_test::TTempFolder m_folder;
    THeadlessScreen m_screen;
    sysobj_test::TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(),
                                         &m_screen.Terminal()};
    int m_peer = -1;

    TLinkPeer() { Connect(); }
    ~TLinkPeer() override {
        for (int i = 0; i < 8; ++i) SysMessageBoxOk(nullptr, 0);
        if (m_peer >= 0) ::close(m_peer);
        LinkClosePipe();
    }

    void Connect() {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        LinkPipeAdoptPeer(fds[0]);
        m_peer = fds[1];
    }

    void Put(const Bytes& bytes) {
        ASSERT_EQ(::send(m_peer, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // Sends and handles one packet.
    bool Exchange(const Bytes& bytes) {
        Put(bytes);
        return LinkProcessPacket();
    }
    // Exactly n reply bytes (fewer when they stop coming for a second).
    Bytes Take(std::size_t n) {
        Bytes out(n);
        std::size_t got = 0;
        while (got < n) {
            pollfd fd = {m_peer, POLLIN, 0};
            if (::poll(&fd, 1, 1000) <= 0) break;
            ssize_t r = ::recv(m_peer, out.data() + got, n - got, 0);
            if (r <= 0) break;
            got += std::size_t(r);
        }
        out.resize(got);
        return out;
    }
    // One reply packet of the length-carrying form.
    Bytes TakePacket() {
        Bytes head = Take(k_linkHeadBytes);
        if (head.size() < k_linkHeadBytes) return head;
        Bytes payload = Take(LinkGetBE32(head.data() + 2));
        head.insert(head.end(), payload.begin(), payload.end());
        return head;
    }
    bool NothingMore() {
        pollfd fd = {m_peer, POLLIN, 0};
        return ::poll(&fd, 1, 50) == 0;
    }
};

}  // namespace link_test
