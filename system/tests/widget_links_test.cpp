// The widgets' links to the system as start-up installs them: alpha lock of
// choose boxes, Copy to the calculator clipboard, and numbers fitted to a box
// with the real font.
#include "system/widget_links.h"

#include "system/clipboard.h"
#include "system/home_store.h"
#include "system/key_handler.h"
#include "system/key_layers.h"
#include "system/sys_settings_format.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/choose.h"
#include "toolkit/font.h"
#include "toolkit/testing/headless_screen.h"

using namespace sysobj_test;

namespace {

// Triggers each link on a started system and then looks at the system state behind it. The screen
// is declared before the system because the system takes pointers to its menu, command line and
// terminal. The constructor puts in a key poll that returns 0, and the destructor clears it along
// with the text measure while the members still exist.
class WidgetLinks : public ::testing::Test {
protected:
    TTempFolder m_folder;
    THeadlessScreen m_screen;
    TStartedSystem m_system{&m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal()};
    WidgetLinks() {
        // Start-up (TStartedSystem) installs the widgets' links.
        SysSetKeyPoll([] { return 0; });
    }
    ~WidgetLinks() override {
        SysSetKeyPoll(nullptr);
        SysSetTextWidthMeasure(nullptr);
    }
};

TEST_F(WidgetLinks, AnAlphaLockedBoxLocksAlphaUntilItCloses) {
    TChooseItem item;
    item.text[0] = u'x';
    const TLabelSource* items[] = {&item};
    TChooseSource source;
    source.items = items;
    source.count = 1;
    auto* box = new CChoose(&m_screen.Desktop(), &source, true, false, false, nullptr, nullptr,
                            nullptr, true);
    EXPECT_TRUE(SysKeyLayerState().m_alphaOn);
    EXPECT_TRUE(SysKeyLayerState().m_alphaLocked);
    // Deleting the box has to release both flags, so the second pair of checks comes after it.
    delete box;
    EXPECT_FALSE(SysKeyLayerState().m_alphaOn);
    EXPECT_FALSE(SysKeyLayerState().m_alphaLocked);
}

TEST_F(WidgetLinks, CopyKeyOfABoxFillsTheCalculatorClipboard) {
    ToolkitLinks().copyToClipboard(u"SIN(X)");
    std::u16string text;
    ASSERT_TRUE(SysClipboardText(text));
    EXPECT_EQ(text, u"SIN(X)");
}

TEST_F(WidgetLinks, NumbersFitTheirBoxInTheRealFont) {
    TDecimal third{};
    ASSERT_TRUE(SysTextToDecimal(u"0.333333333333", &third));
    for (int width : {30, 45, 60}) {
        char16_t buffer[64];
        // The width shares its word with bit 8, so it must stay below 256: 60 is passed as 316.
        SysFormatNumber(third, buffer, 64, uint32_t(width) | (1u << 8));
        int drawn = 0;
        GfxMeasureText(buffer, &drawn, nullptr, 1, 1 << 20, 127);
        EXPECT_LE(drawn, width) << width;
        // The lower bound catches an empty or needlessly short text: at width 30, more than 10
        // must be drawn.
        EXPECT_GT(drawn, width / 3) << width;
    }
}

}  // namespace
