// What the update checker's tests share: a temporary settings file and folder, a fixed clock
// in a time zone with daylight saving, a local FTP server over a folder of the test's own,
// and a transport that fails on demand.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "updater/upd_dates.h"
#include "updater/upd_search.h"
#include "updater/upd_settings.h"
#include "updater/upd_transport.h"

namespace update_test {

// Local midnight-free time: noon of a local date, so the tests read the date they mean.
inline time_t LocalTime(int year, int month, int day, int hour = 12, int minute = 0) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return mktime(&t);
}

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        char pattern[] = "/tmp/qvupd-XXXXXX";
        m_root = mkdtemp(pattern);
        UpdSetSettingsFile(m_root + "/settings.ini");
        SetNow(LocalTime(2026, 3, 27, 23, 30));
        UpdSetSleeper([this](int ms) { m_slept += ms; });
    }
    void TearDown() override {
        UpdSetTransportFactory(nullptr);
        UpdSetSleeper(nullptr);
        UpdSetClock(nullptr);
        UpdSetSettingsFile("");
        std::filesystem::remove_all(m_root);
    }
    void SetNow(time_t t) {
        m_now = t;
        UpdSetClock([this] { return m_now; });
    }
    void WriteSetting(const std::string& text) {
        std::ofstream(m_root + "/settings.ini", std::ios::app) << text;
    }

    std::string m_root;
    time_t m_now = 0;
    int m_slept = 0;
};

// The FTP server of tests/ftp_server.py over a folder; skipped when Debian's pyftpdlib is
// missing.
class LocalFtpServer {
public:
    explicit LocalFtpServer(const std::string& folder) {
        const char* python = getenv("QV_FTP_PYTHON");
        const char* script = getenv("QV_FTP_SERVER");
        if (!python || !*python || !script ||
            system((std::string(python) + " -c 'import pyftpdlib' 2>/dev/null").c_str()) != 0) {
            return;
        }
        int in[2];
        if (pipe(in) != 0) return;
        const std::string portFile = folder + "/../ftp-port";
        unlink(portFile.c_str());
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            close(in[1]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(python, python, script, folder.c_str(), portFile.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(in[0]);
        m_stdin = in[1];
        // The server writes its port once it listens.
        for (int i = 0; i < 200 && m_port == 0; ++i) {
            std::ifstream f(portFile);
            if (!(f >> m_port)) m_port = 0;
            if (m_port == 0) usleep(50000);
        }
    }
    ~LocalFtpServer() {
        if (m_stdin >= 0) close(m_stdin);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    int Port() const { return m_port; }
    TUpdServer Server() const {
        TUpdServer s;
        s.host = "127.0.0.1";
        s.port = m_port;
        return s;
    }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_port = 0;
};

#define QV_NEED_FTP(server)                                         \
    if ((server).Port() == 0)                                       \
    GTEST_SKIP() << "python3-pyftpdlib is not installed: no local " \
                    "FTP server for this test"

}  // namespace update_test
