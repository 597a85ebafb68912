// The local link's socket: the private folder, the instance claim (a second instance serves
// qv88_1 and uses QVTavrin_1; a socket left by a crash is replaced), peers of the same
// user, reads with and without waiting, client mode and the poll.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/link_pipe.h"
#include "link/link_port.h"
#include "link/link_session.h"
#include "platform/hal_data_folder.h"

namespace {

namespace fs = std::filesystem;

// The tests play the peer with plain Unix sockets against the link's real server, inside a
// temporary folder of their own. The fixture points the link and the data root there before a test
// opens anything, and closes the link before the folder goes. Connections and arriving data are
// noticed on the link's serving thread, which reports them to CountReason; the tallies in
// g_reasons are therefore atomic, and tests wait on them with WaitFor instead of checking once.
std::atomic<int> g_reasons[3];

// Passed to the link as its callback. A reason outside 0 to 2 is ignored, so that it can't write
// beyond the three counters.
void CountReason(int reason) {
    if (reason >= 0 && reason < 3) ++g_reasons[reason];
}

// Polls up to 300 times, 10 ms apart, so a condition that never holds costs about 3 s and gives
// false.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 300; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look, for a condition that came true during the last sleep.
    return done();
}

// Returns a descriptor the caller must close, or -1. Success only means the connection is in the
// listener's queue: the server may not have accepted it yet, which is why tests go on to wait for
// LinkIsPipeConnected.
int ConnectTo(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class LinkPipe : public ::testing::Test {
protected:
    std::string m_root;
    std::string m_folder;
    std::string m_dataRoot;

    LinkPipe() {
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "linkpipe-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        // Only the root exists so far; the run folder is left for LinkOpenPipe, or for a test that
        // needs it beforehand with a certain mode.
        m_folder = m_root + "/run";
        m_dataRoot = m_root + "/data";
        LinkSetRuntimeFolder(m_folder);
        HalSetUserDataRoot(m_dataRoot);
        // The counters are global and would otherwise carry over from the test before.
        for (auto& r : g_reasons) r = 0;
    }
    // The link is closed while its folder is still set and present. The instance number and both
    // folders are process-wide, so they are put back for the next test; one that served qv88_1
    // would otherwise leave its suffix behind.
    ~LinkPipe() override {
        LinkClosePipe();
        LinkSetRuntimeFolder("");
        HalSetInstanceNumber(0);
        HalSetUserDataRoot("");
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    std::string Socket(const char* name) const { return m_folder + "/" + name; }
};

TEST_F(LinkPipe, TheFirstInstanceServesTheBaseNameInAPrivateFolder) {
    ASSERT_TRUE(LinkOpenPipe(CountReason));
    EXPECT_EQ(LinkPipeInstance(), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(m_folder.c_str(), &info), 0);
    // The mask keeps the permission bits alone: the owner has all three, group and others none.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(Socket("qv88").c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
}

TEST_F(LinkPipe, ASecondInstanceServesSuffixOneAndUsesDataFolderOne) {
    // The folder is made here to hold the lock file, and set to 0700 explicitly because the link
    // refuses a wider one.
    fs::create_directories(m_folder);
    ::chmod(m_folder.c_str(), 0700);
    // Another running instance holds the first claim.
    int other = ::open(Socket("qv88.lock").c_str(), O_RDWR | O_CREAT, 0600);
    // A flock belongs to the open file, not the process, so this second descriptor blocks the
    // link's claim just as another program would.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(LinkOpenPipe(CountReason));
    EXPECT_EQ(LinkPipeInstance(), 1u);
    EXPECT_TRUE(fs::exists(Socket("qv88_1")));
    // The suffix shows in the folder that holds the data files, hence the parent of the path is
    // compared.
    std::optional<std::string> path = HalMakePath(TDataFileType::Plain, nullptr);
    ASSERT_TRUE(path);
    EXPECT_EQ(fs::path(*path).parent_path().filename(), "QVTavrin_1");
    // Server mode chosen again keeps the instance.
    ASSERT_TRUE(LinkOpenPipe(CountReason));
    EXPECT_EQ(LinkPipeInstance(), 1u);
    ::close(other);
}

TEST_F(LinkPipe, ASocketLeftByACrashIsReplaced) {
    fs::create_directories(m_folder);
    ::chmod(m_folder.c_str(), 0700);
    // A plain file is enough to stand in the way, as bind fails on any existing path. The claim
    // itself is free, so the instance stays 0.
    std::ofstream(Socket("qv88")) << "stale";
    ASSERT_TRUE(LinkOpenPipe(CountReason));
    EXPECT_EQ(LinkPipeInstance(), 0u);
    // Connecting shows that a live socket has taken the file's place, which its mere existence
    // would not.
    int fd = ConnectTo(Socket("qv88"));
    EXPECT_GE(fd, 0);
    ::close(fd);
}

// Mode 0755 lets group and others in; opening must fail and leave no socket there.
TEST_F(LinkPipe, AFolderOthersMayEnterIsRefused) {
    fs::create_directories(m_folder);
    ::chmod(m_folder.c_str(), 0755);
    EXPECT_FALSE(LinkOpenPipe(CountReason));
    EXPECT_FALSE(fs::exists(Socket("qv88")));
}

TEST_F(LinkPipe, APeerConnectsSendsAndLeaves) {
    ASSERT_TRUE(LinkOpenPipe(CountReason));
    // -1 means no peer, as distinct from 0 for a peer that has sent nothing; it returns once the
    // peer has left.
    EXPECT_EQ(LinkBytesAvailable(0), -1) << "no peer";
    int fd = ConnectTo(Socket("qv88"));
    ASSERT_GE(fd, 0);
    // The callback is told just after the flag is set.
    ASSERT_TRUE(WaitFor([] { return LinkIsPipeConnected() && g_reasons[k_linkConnected] == 1; }));

    // A second peer is turned away while one is served.
    int second = ConnectTo(Socket("qv88"));
    // Either outcome is accepted: the connect fails outright, or it succeeds and the server then
    // closes it, which recv reports as 0. The poll comes first so that a server which never closes
    // fails the check after 2 s.
    if (second >= 0) {
        pollfd p = {second, POLLIN, 0};
        EXPECT_EQ(::poll(&p, 1, 2000), 1);
        char c;
        EXPECT_EQ(::recv(second, &c, 1, 0), 0) << "closed by the server";
        ::close(second);
    }

    ASSERT_EQ(::send(fd, "abc", 3, 0), 3);
    // The bytes are counted only after the callback has told of them, since send returns before
    // the serving thread has looked.
    ASSERT_TRUE(WaitFor([] { return g_reasons[k_linkDataWaiting] > 0; }));
    EXPECT_EQ(LinkBytesAvailable(0), 3);
    std::uint8_t buffer[5] = {};
    // The result is the number of bytes still missing, 5 - 3 = 2, not the number read. LinkSend
    // counts the same way, so 0 there means everything was taken.
    EXPECT_EQ(LinkReceive(buffer, 5, 0, true), 2u) << "5 asked, 3 waiting";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "abc");

    EXPECT_EQ(LinkSend(reinterpret_cast<const std::uint8_t*>("xyz"), 3, 0, true), 0u);
    char reply[3];
    EXPECT_EQ(::recv(fd, reply, 3, MSG_WAITALL), 3);
    EXPECT_EQ(std::string(reply, 3), "xyz");

    ::close(fd);
    ASSERT_TRUE(WaitFor([] { return !LinkIsPipeConnected() && g_reasons[k_linkDisconnected] == 1; }));
    EXPECT_EQ(LinkBytesAvailable(0), -1);
}

TEST_F(LinkPipe, ThePollWaitsForTheFirstByte) {
    ASSERT_TRUE(LinkOpenPipe(CountReason));
    int fd = ConnectTo(Socket("qv88"));
    ASSERT_TRUE(WaitFor([] { return LinkIsPipeConnected(); }));
    // The byte is sent from another thread, 20 ms later, because the call under test blocks this
    // one.
    std::thread later([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::send(fd, "q", 1, 0);
    });
    EXPECT_EQ(LinkBytesAvailable(64 * 1024), 1) << "up to 64 s allowed; the byte comes first";
    // The thread uses fd, so it must end before fd is closed.
    later.join();
    ::close(fd);
}

TEST_F(LinkPipe, WithNoLinkNothingIsSentAndTheCheckFails) {
    EXPECT_FALSE(LinkIsUp());
    // Both bytes are reported as not sent.
    EXPECT_EQ(LinkSend(reinterpret_cast<const std::uint8_t*>("ab"), 2, 0, true), 2u);
    EXPECT_FALSE(LinkCheckConnected());
}

// The test itself listens on qv88_1 as the other instance, while the link holds qv88. Had the
// client picked its own socket, the accept below would wait forever.
TEST_F(LinkPipe, ClientModeSendsToAnotherInstanceNotItsOwn) {
    ASSERT_TRUE(LinkOpenPipe(CountReason));  // serves qv88
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Socket("qv88_1").c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The backlog lets the link's connect finish before accept is called, so one thread can play
    // both sides.
    ASSERT_EQ(::listen(listener, 1), 0);

    LinkSetMode(k_linkModeClient);
    ASSERT_TRUE(LinkOpenPipe(CountReason));
    EXPECT_TRUE(LinkIsPipeClientMode());
    EXPECT_EQ(LinkPipeInstance(), 0u) << "still serving its own";
    int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(LinkSend(reinterpret_cast<const std::uint8_t*>("hi"), 2, 0, true), 0u);
    char got[2];
    EXPECT_EQ(::recv(accepted, got, 2, MSG_WAITALL), 2);
    EXPECT_EQ(std::string(got, 2), "hi");

    LinkSetMode(k_linkModeOff);
    // The changed mode is followed by another LinkOpenPipe, as it was for client mode, before the
    // result is checked.
    LinkOpenPipe(CountReason);
    EXPECT_FALSE(LinkIsPipeClientMode());
    ::close(accepted);
    ::close(listener);
}

}  // namespace

namespace {

TEST_F(LinkPipe, StartUpServesAndShutDownReleasesTheInstance) {
    LinkStartUp(CountReason);
    EXPECT_TRUE(fs::exists(Socket("qv88")));
    EXPECT_FALSE(LinkIsUp()) << "no peer, no calculator";
    LinkShutDown();
    EXPECT_FALSE(fs::exists(Socket("qv88")));
    // Opened without O_CREAT: the lock file outlives the shutdown, unlike the socket, and only the
    // lock on it is given up.
    int lock = ::open(Socket("qv88.lock").c_str(), O_RDWR);
    EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0) << "released";
    ::close(lock);
}

}  // namespace

namespace {

// The second peer connects before the first one's leaving was noticed: it is served.
TEST_F(LinkPipe, APeerRightAfterAnotherIsServed) {
    ASSERT_TRUE(LinkOpenPipe(CountReason));
    int first = ConnectTo(Socket("qv88"));
    ASSERT_TRUE(WaitFor([] { return LinkIsPipeConnected(); }));
    ::close(first);
    int second = ConnectTo(Socket("qv88"));
    ASSERT_GE(second, 0);
    // If the server has already turned this peer away, MSG_NOSIGNAL makes send return an error
    // instead of ending the test program with SIGPIPE.
    ASSERT_EQ(::send(second, "z", 1, MSG_NOSIGNAL), 1);
    // A count of 2 shows that the waiting byte belongs to the second peer's connection.
    ASSERT_TRUE(WaitFor([] { return g_reasons[k_linkConnected] == 2 && LinkBytesAvailable(0) > 0; }));
    std::uint8_t byte = 0;
    EXPECT_EQ(LinkReceive(&byte, 1, 0, true), 0u);
    EXPECT_EQ(byte, 'z');
    ::close(second);
}

}  // namespace

namespace {

// A reply larger than the socket holds is taken at once and goes on by the serving thread
// while the calculator thread does nothing more for it.
TEST_F(LinkPipe, TheServingThreadSendsOnWhatThePeerWasSlowToTake) {
    ASSERT_TRUE(LinkOpenPipe(CountReason));
    int fd = ConnectTo(Socket("qv88"));
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WaitFor([] { return LinkIsPipeConnected(); }));
    std::vector<std::uint8_t> blob(std::size_t(2) << 20);
    // The i * 7 part repeats every 256 bytes, and i >> 13 adds one for each block of 8192: byte 0
    // is 0, byte 8192 is 1. The 256 blocks of the 2 MiB thus all differ, so a lost or swapped
    // block shows up in the comparison.
    for (std::size_t i = 0; i < blob.size(); ++i) blob[i] = std::uint8_t(i * 7 + (i >> 13));
    EXPECT_EQ(LinkSend(blob.data(), blob.size(), 0, true), 0u) << "all taken, none waited for";
    // The peer has read nothing yet, so what the socket could not hold must still be queued.
    EXPECT_GT(LinkPipeQueuedBytes(), 0u);
    std::vector<std::uint8_t> got(blob.size());
    std::size_t have = 0;
    while (have < got.size()) {
        pollfd p = {fd, POLLIN, 0};
        // After 5 s without data the loop ends, and the size check below fails instead of the test
        // hanging.
        if (::poll(&p, 1, 5000) <= 0) break;
        ssize_t r = ::recv(fd, got.data() + have, got.size() - have, 0);
        if (r <= 0) break;
        have += std::size_t(r);
    }
    EXPECT_EQ(have, blob.size());
    EXPECT_TRUE(got == blob);
    EXPECT_EQ(LinkPipeQueuedBytes(), 0u);
    ::close(fd);
}

}  // namespace
