// The clipboard chooser's SHOW with the home screen installed: an editor text in a read-only
// editor titled "Paste Show" on its own copy, any other entry in the textbook viewer; and the
// status icon that form title bars take from the home screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "home/eqw_window.h"
#include "home/home_history_keys.h"
#include "home/tests/home_fixture.h"
#include "home/text_editor.h"
#include "system/clipboard.h"
#include "system/dialog.h"
#include "system/sys_settings.h"
#include "toolkit/choose.h"

using namespace home_test;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

const std::u16string E(1, k_richEsc), G(1, k_richGs);
constexpr int k_keyHome = 11, k_keyShift = 41;

std::vector<uint8_t> RichRecord(const std::u16string& text) {
    std::u16string units = text + char16_t(0);
    std::vector<uint8_t> r(8 + 2 * units.size(), 0);
    const uint32_t kind = k_clipRich;
    std::memcpy(r.data(), &kind, 4);
    std::memcpy(r.data() + 8, units.data(), 2 * units.size());
    return r;
}

class ClipboardPreview : public HomeScreen {};

TEST_F(ClipboardPreview, ShowOpensAReadOnlyEditorOnACopyOfAnEditorText) {
    const std::u16string text = E + u"C1" + G + u"Hello\nWorld";
    std::vector<uint8_t> rich = RichRecord(text);
    SysSetClipboardRecord(rich.data(), rich.size(), false, true);
    const std::vector<uint8_t> before = SysObject()->m_clipboard;
    Keys({80});
    CChoose* chooser = SysFocusedClipboard();
    ASSERT_NE(chooser, nullptr);
    Keys({1});  // SHOW
    Ctext* preview = EditFocused();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->ReadOnly());
    EXPECT_EQ(std::u16string(preview->Text(), preview->Length()), text);
    EXPECT_TRUE(preview->HasTokens());
    EXPECT_TRUE(Shows("Paste Show"));
    EXPECT_TRUE(Shows("World"));
    // Its text is a copy: the clipboard's bytes are not what it edits, and nothing changes it.
    const auto* record = reinterpret_cast<const char16_t*>(SysObject()->m_clipboard.data() + 8);
    EXPECT_NE(preview->Text(), record);
    Type(u"xyz");
    Keys({20, k_keyShift, k_keyHome});  // Home Modes does not open over the preview
    EXPECT_EQ(SysObject()->m_currentView, HomeViewRecord());
    EXPECT_EQ(EditFocused(), preview);
    EXPECT_EQ(std::u16string(preview->Text(), preview->Length()), text);
    Keys({50});  // closes, back to the chooser
    EXPECT_EQ(EditFocused(), nullptr);
    EXPECT_EQ(SysFocusedClipboard(), chooser);
    Keys({46});
    EXPECT_EQ(SysFocusedClipboard(), nullptr);
    EXPECT_EQ(SysObject()->m_clipboard, before);
}

TEST_F(ClipboardPreview, ShowOfACommandLineOpensTheTextbookViewer) {
    SysObject()->m_lastLines[0] = std::u16string(u"1/2");
    Keys({80});
    ASSERT_NE(SysFocusedClipboard(), nullptr);
    Keys({1});
    auto* viewer = dynamic_cast<CEqw2*>(m_screen.Desktop().Focus());
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->Box(), nullptr);
    EXPECT_GT(viewer->Box()->height, GfxGetFont(0).lineHeight);  // a fraction stands taller
    Keys({46});
    EXPECT_NE(SysFocusedClipboard(), nullptr);
    Keys({46});
    EXPECT_EQ(*SysObject()->m_lastLines[0], u"1/2");
}

// A form whose title bar shows the status icons.
const TFormCheck k_check = [] {
    TFormCheck c;
    c.x = 121;
    c.y = 18;
    c.label.text = u"Check:";
    return c;
}();
const TFormTemplate k_iconForm = [] {
    TFormTemplate t;
    t.flags = k_formStatusIcons | k_formOwnOkCancel;
    t.checkCount = 1;
    t.checks = &k_check;
    t.titleId = 33;
    return t;
}();

TEST_F(ClipboardPreview, FormTitleBarsShowTheModeIcon) {
    Cbitmap* expected = nullptr;
    int32_t placement = HomeGetModeIcon(&expected);
    Cbitmap* image = nullptr;
    EXPECT_EQ(GfxTitleBarIcons(&image, 0, 256), placement);
    EXPECT_EQ(image, expected);
    EXPECT_EQ(GfxTitleBarIcons(&image, 1, 256), -1);
    Cdialog* form = CdialogCreate(&k_iconForm, nullptr);
    form->Repaint(true);
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "form_title_icon_radians", &diff)) << diff;
    SysSetAngleMode(1);
    SysSetComplexMode(1);
    form->Repaint(true);
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "form_title_icon_degrees_complex", &diff)) << diff;
    form->DestroyAndDelete();
}

}  // namespace
