// Shared by the text editor's tests: a headless screen with a started system
// object, an edited record and the editor on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "home/text_editor.h"
#include "system/clipboard.h"
#include "system/key_handler.h"
#include "system/sys_views.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

namespace editor_test {

inline const std::u16string E(1, k_richEsc), G(1, k_richGs);

inline std::string Ascii(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out += c == k_richEsc ? '<' : c == k_richGs ? '>' : c < 0x80 ? char(c) : '?';
    }
    return out;
}

// Advance of a character in the settings' font.
inline int Adv(char16_t c) {
    const uint8_t* g = GfxGetGlyph(c, 0);
    return g ? GlyphInfo(g).advance : 0;
}

class EditorTest : public ::testing::Test {
protected:
    sysobj_test::TTempFolder m_folder;
    THeadlessScreen m_screen;
    std::unique_ptr<sysobj_test::TStartedSystem> m_system;
    TEditRecord m_record;
    Ctext* m_editor = nullptr;

    EditorTest() {
        SysSetKeyPoll([] { return 0; });  // flashes end at once
        // The editor stands alone: no home view from an earlier test's install opens under it.
        SysRegisterSystemView(k_viewHome, nullptr);
        m_system = std::make_unique<sysobj_test::TStartedSystem>(
            &m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal());
        ToolkitLinks().getString = nullptr;  // the calculator's own texts
        ToolkitLinks().beep = [] { ++s_beeps; };
        s_beeps = 0;
        EditInstall();
    }
    ~EditorTest() override {
        CloseMessages();
        delete m_editor;
        std::free(m_record.text);
        m_system.reset();
        SysSetRichTextOps({});
        SysSetKeyPoll(nullptr);
    }

    static inline int s_beeps = 0;

    Ctext* Open(const std::u16string& text, bool readOnly = false, int height = 111) {
        delete m_editor;
        std::free(m_record.text);
        m_record = TEditRecord{};
        m_record.text = static_cast<char16_t*>(std::malloc(sizeof(char16_t) * (text.size() + 1)));
        std::memcpy(m_record.text, text.data(), sizeof(char16_t) * text.size());
        m_record.text[text.size()] = 0;
        m_record.size = static_cast<int32_t>(2 * text.size());
        m_editor = new Ctext(&m_screen.Desktop(), 0, 0, 256, height, false, readOnly, &m_record,
                             u"Note", 0);
        return m_editor;
    }
    std::u16string Text() const { return std::u16string(m_editor->Text(), m_editor->Length()); }
    void Key(int code) {
        m_screen.PostKey(code);
        for (int guard = 0; guard < 100 && !m_screen.Queue().IsEmpty(); ++guard) {
            m_screen.Queue().Run(SysOnKey);
        }
        m_screen.RunUntilIdle();
    }
    // The text of the message box that has the focus, or "" (and closes it).
    std::string Message() {
        auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
        if (!box) return "";
        std::string text = Ascii(box->Text());
        while (!text.empty() && text.back() == ' ') text.pop_back();
        box->CloseWithAnswer(0);
        return text;
    }
    void CloseMessages() {
        while (auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus())) box->CloseWithAnswer(0);
    }
    std::u16string ClipboardUnits() {
        TClipRecordView r = SysClipboardRecord();
        std::size_t n = SysClipboardRecordLength(r);
        if (n == 0) return u"";
        return std::u16string(reinterpret_cast<const char16_t*>(r.data + k_clipHeaderBytes), n - 1);
    }
};

}  // namespace editor_test
