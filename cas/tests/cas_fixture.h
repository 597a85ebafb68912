// Shared by the bridge's tests: a system object on a temporary data folder with the bridge
// installed, and entries typed as on the home command line.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cas/cas_bridge.h"
#include "decimal/wstr_utf8.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"
#include "platform/hal_data_folder.h"
#include "system/home_store.h"
#include "system/sys_system.h"

namespace cas_test {

// The calculator's minus and imaginary glyphs as ASCII, so that expected texts stay readable.
inline std::string Plain(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) out += c == u'\u2212' ? u'-' : c == u'\ue003' ? u'i' : c;
    return WStrToUtf8(out);
}

inline std::string Text(const TQVObj* obj) {
    char16_t* t = ObjToText(obj);
    std::string s = t ? Plain(t) : "(null)";
    ObjFreeText(t);
    return s;
}

class TCasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "cas-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        HalSetUserDataRoot(m_root);
        m_system = new CSystem(nullptr, nullptr, nullptr);
        SysInstall(m_system);
        InstallBridge();
        SysStartUp();
    }
    // How the bridge comes in: at once here; a fixture may install it on demand instead.
    virtual void InstallBridge() { CasInstall(); }
    void TearDown() override {
        delete m_system;
        HalSetUserDataRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // The home screen's answer to an entry, as text.
    std::string Enter(const std::string& entry) {
        std::u16string text;
        WStrFromUtf8(entry, text);
        TQVObj* value = SysHomeEnter(text.c_str());
        std::string out = Text(value);
        ObjRelease(value);
        return out;
    }

    std::string m_root;
    CSystem* m_system = nullptr;
};

// The fixture with calculator expressions parsed from text, held until the test ends.
class TCasParseFixture : public TCasFixture {
protected:
    TQVObj* Parse(const char16_t* text) {
        TQVObj* obj = ParseText(text, nullptr, false, nullptr, nullptr);
        ObjAddRef(obj);
        m_held.push_back(obj);
        return obj;
    }
    void TearDown() override {
        for (TQVObj* obj : m_held) ObjRelease(obj);
        TCasFixture::TearDown();
    }
    std::vector<TQVObj*> m_held;
};

}  // namespace cas_test
