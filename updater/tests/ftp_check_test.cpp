// The check and the download against a real FTP server on 127.0.0.1, and against servers
// that close the connection or are not there at all.

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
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

class FtpCheckTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        m_served = m_root + "/served";
        std::filesystem::create_directories(m_served + "/pub");
    }
    void Serve(const std::string& name, const std::string& bytes) {
        std::ofstream(m_served + "/pub/" + name, std::ios::binary) << bytes;
    }
    int Search(const TUpdServer& server, std::string* found) {
        return UpdSearchWithRetries(server, k_path, "2013_11_10", found, nullptr);
    }
    std::string m_served;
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
    EXPECT_EQ(Search(ftp.Server(), &found), k_updNoNewer);
    Serve("QV_Tavrin_Virtual_Calculator_2013_12_1.exe", "newer");
    EXPECT_EQ(Search(ftp.Server(), &found), k_updFound);
    EXPECT_EQ(found, "QV_Tavrin_Virtual_Calculator_2013_12_1.exe");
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
    shutdown(listener, SHUT_RDWR);
    close(listener);
    closer.join();
}

TEST_F(FtpCheckTest, DownloadIsByteIdenticalInAPrivateFolder) {
    LocalFtpServer ftp(m_served);
    QV_NEED_FTP(ftp);
    std::string bytes(300000, '\0');
    std::mt19937 rng(7);
    for (char& c : bytes) c = char(rng());
    Serve("QV_Tavrin_Virtual_Calculator_2014_1_1.exe", bytes);
    std::vector<int> progress;
    std::string local;
    ASSERT_TRUE(UpdDownloadInstaller(
        ftp.Server(), k_path, "QV_Tavrin_Virtual_Calculator_2014_1_1.exe",
        [&](int p) { progress.push_back(p); }, &local));
    EXPECT_EQ(Slurp(local), bytes);
    struct stat st {};
    ASSERT_EQ(stat(std::filesystem::path(local).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_FALSE(progress.empty());
    EXPECT_LE(progress.size(), 101u);
    EXPECT_EQ(std::set<int>(progress.begin(), progress.end()).size(), progress.size());
    EXPECT_EQ(progress.back(), 100);
    std::filesystem::remove_all(std::filesystem::path(local).parent_path());
}

TEST_F(FtpCheckTest, ATruncatedTransferIsAFailureAndLeavesNothing) {
    LocalFtpServer ftp(m_served);
    QV_NEED_FTP(ftp);
    Serve("QV_Tavrin_Virtual_Calculator_truncated_2014.exe", std::string(5000, 'x'));
    std::string local;
    EXPECT_FALSE(UpdDownloadInstaller(
        ftp.Server(), k_path, "QV_Tavrin_Virtual_Calculator_truncated_2014.exe", nullptr, &local));
    EXPECT_TRUE(local.empty());
    EXPECT_FALSE(
        UpdDownloadInstaller(ftp.Server(), k_path, "QV_missing_2014.exe", nullptr, &local));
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
    TUpdNet Fetch(const std::string&, int fd, uint64_t,
                  const std::function<void(uint64_t)>&) override {
        return write(fd, "abc", 3) == 3 ? TUpdNet::Ok : TUpdNet::Failed;
    }
    static inline std::string m_asked;
};

TEST_F(FtpCheckTest, AHostileFileNameStaysInsideThePrivateFolder) {
    UpdSetTransportFactory([](const TUpdServer&) { return std::make_unique<HostileNames>(); });
    TUpdServer server;
    server.host = "127.0.0.1";
    std::string found, local;
    ASSERT_EQ(Search(server, &found), k_updFound);
    EXPECT_EQ(found, "QV_Tavrin_Virtual_Calculator_2099.exe");
    ASSERT_TRUE(UpdDownloadInstaller(server, k_path, "../../" + found, nullptr, &local));
    EXPECT_EQ(HostileNames::m_asked, "/pub/QV_Tavrin_Virtual_Calculator_2099.exe");
    std::filesystem::path saved(local);
    EXPECT_EQ(saved.filename(), "QV_Tavrin_Virtual_Calculator_2099.exe");
    EXPECT_EQ(saved.parent_path().filename().string().rfind("qvtavrin-update-", 0), 0u);
    EXPECT_EQ(Slurp(local), "abc");
    std::filesystem::remove_all(saved.parent_path());
    EXPECT_FALSE(UpdDownloadInstaller(server, k_path, "..", nullptr, &local));
}

}  // namespace
