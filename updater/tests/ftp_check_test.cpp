// The check and the download against a real FTP server on 127.0.0.1, and against servers
// that close the connection or are not there at all.

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "updater/tests/update_fixture.h"

namespace {

using update_test::LocalFtpServer;
using update_test::UpdateTest;

const std::string k_path = "/pub/QV_Tavrin_Virtual_Calculator.exe";

// Both folders lie under the fixture's m_root, so the base TearDown removes them with everything a
// test served or downloaded.
class FtpCheckTest : public UpdateTest {
protected:
    void SetUp() override {
        // This comes first because it creates m_root, which both folder names are built from.
        UpdateTest::SetUp();
        m_served = m_root + "/served";
        std::filesystem::create_directories(m_served + "/pub");
        // Downloads land here, so that a test sees what a failed one leaves.
        m_downloads = m_root + "/tmp";
        std::filesystem::create_directories(m_downloads);
        setenv("TMPDIR", m_downloads.c_str(), 1);
    }
    void TearDown() override {
        // TMPDIR is dropped before the base class deletes m_root, so it never names a deleted
        // folder.
        unsetenv("TMPDIR");
        UpdateTest::TearDown();
    }
    // An empty private folder left behind also makes this false, so a failed download has to
    // remove its folder and not just the file in it.
    bool NothingDownloaded() const { return std::filesystem::is_empty(m_downloads); }
    void Serve(const std::string& name, const std::string& bytes) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the next request can reach the server.
        std::ofstream(m_served + "/pub/" + name, std::ios::binary) << bytes;
    }
    int Search(const TUpdServer& server, std::string* found) {
        return UpdSearchWithRetries(server, k_path, "2013_11_10", found, nullptr);
    }
    std::string m_served;
    std::string m_downloads;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A port on 127.0.0.1 with nothing listening.
int ClosedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still 0 here, so the kernel picks a free port and getsockname reads it back. As
    // listen is never called and the socket is then closed, a connection to that port is refused.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

TEST_F(FtpCheckTest, NewerEqualAndOlderInstallersOnTheServer) {
    LocalFtpServer ftp(m_served);
    QV_NEED_FTP(ftp);
    std::string found;
    EXPECT_EQ(Search(ftp.Server(), &found), k_updNoNewer);  // an empty folder
    Serve("QV_Tavrin_Virtual_Calculator.exe", "no version");
    Serve("QV_Tavrin_Virtual_Calculator_2013_11_10.exe", "same");
    Serve("QV_Tavrin_Virtual_Calculator_2012_5_5.exe", "older");
    Serve("readme.txt", "other");
    // None of the four qualifies: one has no version, one equals the own version, one is from 2012
    // and one has another base name.
    EXPECT_EQ(Search(ftp.Server(), &found), k_updNoNewer);
    Serve("QV_Tavrin_Virtual_Calculator_2013_12_1.exe", "newer");
    EXPECT_EQ(Search(ftp.Server(), &found), k_updFound);
    EXPECT_EQ(found, "QV_Tavrin_Virtual_Calculator_2013_12_1.exe");
    // m_slept adds up the waits before retries. It stays 0 because an answer without a newer
    // installer is a result, not a failed connection.
    EXPECT_EQ(m_slept, 0);
}

TEST_F(FtpCheckTest, AMissingFolderIsNoUpdateButNoServerIsCouldNotConnect) {
    LocalFtpServer ftp(m_served);
    QV_NEED_FTP(ftp);
    TUpdServer server = ftp.Server();
    server.folder = "/nothing/here/";
    std::string found;
    EXPECT_EQ(Search(server, &found), k_updNoNewer);

    TUpdServer absent;
    absent.host = "127.0.0.1";
    absent.port = ClosedPort();
    std::vector<int> retries;
    // The callback is told the number of each retry. One first attempt and two retries make three
    // attempts, and the fixture's sleeper only adds up the milliseconds, so the test does not wait
    // for real.
    EXPECT_EQ(UpdSearchWithRetries(absent, k_path, "2013_11_10", &found,
                                   [&](int n) { retries.push_back(n); }),
              k_updCouldNotConnect);
    EXPECT_EQ(retries, (std::vector<int>{1, 2}));
    EXPECT_EQ(m_slept, 6000);  // 3000 ms before each retry

    EXPECT_EQ(Search(TUpdServer{}, &found), k_updNoServer);
}

TEST_F(FtpCheckTest, AServerThatClosesTheConnectionCouldNotBeReached) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t n = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
    listen(listener, 8);
    std::atomic<bool> stop{false};
    std::thread closer([&] {
        // Three connections cover the first attempt and its two retries. The socket is listening
        // before the thread starts, so an early connection waits in the backlog and is not
        // refused.
        for (int i = 0; i < 3 && !stop; ++i) {
            int c = accept(listener, nullptr, nullptr);
            if (c >= 0) close(c);
        }
    });
    TUpdServer server;
    server.host = "127.0.0.1";
    server.port = ntohs(a.sin_port);
    std::string found;
    EXPECT_EQ(Search(server, &found), k_updCouldNotConnect);
    stop = true;
    // If the search made fewer than three connections, the thread still blocks in accept; on Linux
    // shutdown wakes it with an error, and stop, set just before, ends the loop. The join comes
    // last but cannot be left out, since destroying a joinable std::thread ends the process.
    shutdown(listener, SHUT_RDWR);
    close(listener);
    closer.join();
}

TEST_F(FtpCheckTest, DownloadIsByteIdenticalInAPrivateFolder) {
    LocalFtpServer ftp(m_served);
    QV_NEED_FTP(ftp);
    std::string bytes(300000, '\0');
    // The fixed seed gives the same bytes on each run. Among 300000 of them are zeros and line
    // ends, which a text-mode transfer could change.
    std::mt19937 rng(7);
    for (char& c : bytes) c = char(rng());
    Serve("QV_Tavrin_Virtual_Calculator_2014_1_1.exe", bytes);
    std::vector<uint64_t> progress;
    std::string local;
    ASSERT_EQ(UpdDownloadInstaller(
                  ftp.Server(), k_path, "QV_Tavrin_Virtual_Calculator_2014_1_1.exe",
                  [&](uint64_t done, uint64_t size) {
                      EXPECT_EQ(size, bytes.size());
                      progress.push_back(done);
                  },
                  nullptr, &local),
              TUpdDownload::Saved);
    EXPECT_EQ(Slurp(local), bytes);
    struct stat st {};
    ASSERT_EQ(stat(std::filesystem::path(local).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The bytes so far, from 0 up to the whole file, never going back.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), bytes.size());
    std::filesystem::remove_all(std::filesystem::path(local).parent_path());
}

// A file of another size than announced, shorter or longer, is a failed download: nothing is
// kept, and the longer one is not cut to the announced size and called saved.
TEST_F(FtpCheckTest, AFileOfAnotherSizeThanAnnouncedIsAFailureAndLeavesNothing) {
    LocalFtpServer ftp(m_served);
    QV_NEED_FTP(ftp);
    Serve("QV_Tavrin_Virtual_Calculator_truncated_2014.exe", std::string(5000, 'x'));
    Serve("QV_Tavrin_Virtual_Calculator_oversized_2014.exe", std::string(5 << 20, 'y'));
    for (const char* name : {"QV_Tavrin_Virtual_Calculator_truncated_2014.exe",
                             "QV_Tavrin_Virtual_Calculator_oversized_2014.exe"}) {
        SCOPED_TRACE(name);
        std::string local;
        EXPECT_EQ(UpdDownloadInstaller(ftp.Server(), k_path, name, nullptr, nullptr, &local),
                  TUpdDownload::SizeMismatch);
        EXPECT_TRUE(local.empty());
        // Checked inside the loop, so the second name starts with an empty download folder and
        // each failure is judged by itself.
        EXPECT_TRUE(NothingDownloaded());
    }
    std::string local;
    EXPECT_EQ(
        UpdDownloadInstaller(ftp.Server(), k_path, "QV_missing_2014.exe", nullptr, nullptr, &local),
        TUpdDownload::NotFound);
}

// A server that announces 10^9 bytes and sends 2 a second: below the floor (1 KiB/s over 2 s
// here) the transfer stops; a cancel stops it within a second or two; an announced size over
// the limit is refused before anything is fetched. Nothing is kept.
TEST_F(FtpCheckTest, ATrickleStopsAtTheFloorOrOnCancelAndTooLargeIsRefused) {
    LocalFtpServer ftp(m_served);
    QV_NEED_FTP(ftp);
    Serve("QV_Tavrin_Virtual_Calculator_slow_2014.exe", std::string(2000, 's'));
    const std::string name = "QV_Tavrin_Virtual_Calculator_slow_2014.exe";
    TUpdServer server = ftp.Server();
    server.lowSpeedBytes = 1024;
    server.lowSpeedSeconds = 2;
    std::string local;
    uint64_t lastDone = 0;
    EXPECT_EQ(UpdDownloadInstaller(
                  server, k_path, name, [&](uint64_t done, uint64_t) { lastDone = done; }, nullptr,
                  &local),
              TUpdDownload::TooSlow);
    // At 2 bytes a second, 100 bytes would take 50 seconds, so a smaller count shows that the
    // transfer stopped early.
    EXPECT_LT(lastDone, 100u);
    EXPECT_TRUE(NothingDownloaded());

    // With 600 seconds the floor cannot act before the cancel does, so the next result has to come
    // from the callback.
    server.lowSpeedSeconds = 600;
    const auto start = std::chrono::steady_clock::now();
    auto cancelAfterASecond = [&] {
        return std::chrono::steady_clock::now() - start > std::chrono::seconds(1);
    };
    EXPECT_EQ(UpdDownloadInstaller(server, k_path, name, nullptr, cancelAfterASecond, &local),
              TUpdDownload::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(NothingDownloaded());

    // One byte below the announced 10^9, so the limit is tested right at its edge.
    server.maxBytes = 999999999;
    EXPECT_EQ(UpdDownloadInstaller(server, k_path, name, nullptr, nullptr, &local),
              TUpdDownload::TooLarge);
    EXPECT_TRUE(local.empty());
    EXPECT_TRUE(NothingDownloaded());
}

// A server that names its file with a path: the file still lands in the private folder.
class HostileNames : public TUpdTransport {
public:
    TUpdNet List(const std::string&, std::vector<std::string>* names) override {
        names->push_back("../../QV_Tavrin_Virtual_Calculator_2099.exe");
        return TUpdNet::Ok;
    }
    TUpdNet Size(const std::string& path, uint64_t* size) override {
        m_asked = path;
        *size = 3;
        return TUpdNet::Ok;
    }
    TUpdNet Fetch(const std::string&, int fd, uint64_t, const std::function<void(uint64_t)>&,
                  const std::function<bool()>&) override {
        // These 3 bytes match the 3 that Size announces; another count would end as SizeMismatch
        // and not as Saved. A short write is reported as Failed.
        return write(fd, "abc", 3) == 3 ? TUpdNet::Ok : TUpdNet::Failed;
    }
    // Static because the factory gives each transport away as a unique_ptr, so the test keeps no
    // instance it could ask.
    static inline std::string m_asked;
};

TEST_F(FtpCheckTest, AHostileFileNameStaysInsideThePrivateFolder) {
    UpdSetTransportFactory([](const TUpdServer&) { return std::make_unique<HostileNames>(); });
    TUpdServer server;
    server.host = "127.0.0.1";
    std::string found, local;
    ASSERT_EQ(Search(server, &found), k_updFound);
    EXPECT_EQ(found, "QV_Tavrin_Virtual_Calculator_2099.exe");
    // The search has already cut the path off the name, so it is put back here to show that the
    // download strips it by itself.
    ASSERT_EQ(UpdDownloadInstaller(server, k_path, "../../" + found, nullptr, nullptr, &local),
              TUpdDownload::Saved);
    EXPECT_EQ(HostileNames::m_asked, "/pub/QV_Tavrin_Virtual_Calculator_2099.exe");
    std::filesystem::path saved(local);
    EXPECT_EQ(saved.filename(), "QV_Tavrin_Virtual_Calculator_2099.exe");
    EXPECT_EQ(saved.parent_path().filename().string().rfind("qvtavrin-update-", 0), 0u);
    EXPECT_EQ(Slurp(local), "abc");
    std::filesystem::remove_all(saved.parent_path());
    // ".." has no plain file name: UpdPlainFileName turns it into an empty string. The test rules
    // out success but leaves the kind of failure open.
    EXPECT_NE(UpdDownloadInstaller(server, k_path, "..", nullptr, nullptr, &local),
              TUpdDownload::Saved);
}

}  // namespace
