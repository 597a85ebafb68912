// A peer written apart from this code (link/tools/qvlink_peer.py, Python's struct and
// codecs) speaks to the real link over the socket: the encodings are checked both ways.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "link/link_pipe.h"
#include "link/link_protocol.h"
#include "platform/hal_data_folder.h"
#include "system/sys_settings.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

namespace {

namespace fs = std::filesystem;

class PythonPeer : public ::testing::Test {
protected:
    sysobj_test::TTempFolder m_folder;
    THeadlessScreen m_screen;
    sysobj_test::TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(),
                                         &m_screen.Terminal()};
    std::string m_run;
    std::string m_script;

    PythonPeer() {
        // The data folder sits in tests/; the peer script beside the library in tools/. Found
        // from the data folder rather than __FILE__, which a compiler cache may make relative.
        m_script = (fs::path(QV_TEST_DATA_DIR).parent_path().parent_path() / "tools" / "qvlink_peer.py").string();
        m_run = (m_folder.Folder().parent_path() / "run").string();
        LinkSetRuntimeFolder(m_run);
        LinkOpenPipe(nullptr);
    }
    ~PythonPeer() override {
        for (int i = 0; i < 4; ++i) SysMessageBoxOk(nullptr, 0);
        LinkClosePipe();
        LinkSetRuntimeFolder("");
        HalSetInstanceNumber(0);
    }

    // Runs the peer with `arguments` (and `input` on its standard input) while this thread serves the link; its output.
    std::string Run(const std::string& arguments, const std::string& input) {
        std::string command = "printf '%s' \"" + input + "\" | PYTHONIOENCODING=utf-8 python3 '" + m_script + "' --folder '" + m_run + "' " + arguments + " 2>&1";
        std::atomic<bool> done{false};
        std::string output;
        std::thread peer([&] {
            if (FILE* pipe = ::popen(command.c_str(), "r")) {
                char buffer[256];
                while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
                ::pclose(pipe);
            }
            done = true;
        });
        while (!done) {
            if (!LinkProcessPacket()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        peer.join();
        // What arrived just before the peer ended.
        while (LinkProcessPacket()) {
        }
        return output;
    }
};

TEST_F(PythonPeer, SpeaksTheProtocolBothWays) {
    if (std::system("python3 -c 'import struct' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    ASSERT_TRUE(fs::exists(m_script));
    std::fill(std::begin(SysSettings().m_name), std::end(SysSettings().m_name), u'\0');
    std::copy_n(u"Lab \u00E9", 5, SysSettings().m_name);

    std::string screen = (m_folder.Folder().parent_path() / "screen.bin").string();
    std::string lines = "ping\nidentity\nsend-note Lab 'Keep dry.'\nget-note Lab\ntext 12+3\ntext-dump\n"
                        "screen '" + screen + "'\ndelete-note Lab\nget-note Lab\n";
    EXPECT_EQ(Run("batch", lines),
              "BC\n"
              "Lab \xC3\xA9 7111020130000001\n"
              "Keep dry.\n"
              "12+3\n"
              "10922\n"
              "no such note\n");
    EXPECT_EQ(fs::file_size(screen), 10922u);
}

}  // namespace
