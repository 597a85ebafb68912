// Keeping the window on the screen: the clamp of a window's frame into the available area,
// and its use when saved settings place the window and when a wider skin grows it.
#include "host/window/window_placement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "host/window/tests/window_fixture.h"
#include "host/window/window_settings.h"

using namespace window_test;

namespace {

// Checks the clamp first on plain rectangles, then through a window started without a calculator.
// The window tests size a skin from the primary screen and store a place and skin name in the
// settings before the window starts. One has a saved place too far right from the outset; the
// other starts in a place that fits and switches to a wider skin.
TEST(WindowPlacement, AFrameIsMovedIntoTheAvailableArea) {
    const QRect screen(0, 0, 1280, 1024);
    const QRect belowPanel(0, 30, 1280, 994);  // a panel along the top
    // A window that fits is pushed back from the edge it crosses: 1280 - 1156 = 124, or 1280 +
    // 1024 - 400 = 1904 on the second screen. One too large keeps its left or top edge in view
    // instead. An empty area changes nothing.
    const struct {
        const char* name;
        QRect window, area, expected;
    } cases[] = {
        {"inside stays", {100, 100, 400, 300}, screen, {100, 100, 400, 300}},
        {"wide skin at x 340", {340, 0, 1156, 700}, screen, {124, 0, 1156, 700}},
        {"past the bottom", {10, 900, 400, 300}, screen, {10, 724, 400, 300}},
        {"left of the screen", {-200, 50, 400, 300}, screen, {0, 50, 400, 300}},
        {"under the panel", {50, 0, 400, 300}, belowPanel, {50, 30, 400, 300}},
        {"exactly fits", {0, 30, 1280, 994}, belowPanel, {0, 30, 1280, 994}},
        {"wider than the area", {500, 100, 1500, 300}, screen, {0, 100, 1500, 300}},
        {"taller than the area", {0, 500, 300, 1100}, belowPanel, {0, 30, 300, 1100}},
        {"second screen on the right",
         {2000, 10, 400, 300},
         {1280, 0, 1024, 768},
         {1904, 10, 400, 300}},
        {"no area", {5000, 5000, 10, 10}, QRect(), {5000, 5000, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HostClampToArea(c.window, c.area), c.expected);
    }
}

class WindowOnScreen : public WindowFixture {
protected:
    // A skin wider than what is left of the screen right of x = 340.
    void WriteWideSkin(int width) {
        std::string wide = k_testSkin;
        // 12 is the length of "size=400,300"; if k_testSkin lost that text, find would return npos
        // and replace would throw.
        wide.replace(wide.find("size=400,300"), 12, "size=" + std::to_string(width) + ",300");
        WriteSkin(m_skins, "Wide", wide);
    }
    QRect Available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(WindowOnScreen, ASavedPlaceThatLeavesKeysOffTheScreenIsMovedBack) {
    // With the area starting at x 0, a window this wide placed at 340 overhangs by 240.
    const int width = Available().width() - 100;
    WriteWideSkin(width);
    {
        auto s = HostWindowSettings();
        s->setValue("left", "340");
        s->setValue("top", "0");
        s->setValue("Titlebar", "1");
        s->setValue("Skin", "Wide");
    }
    Start(false);
    ASSERT_EQ(m_window->Skin().Name(), "Wide");
    EXPECT_TRUE(m_window->TitleBarHidden());
    const QRect frame = m_window->frameGeometry();
    EXPECT_TRUE(Available().contains(frame)) << frame.x() << "," << frame.width();
    // QRect::right() is the last column inside, hence the + 1: columns 0 to 1279 and a width of
    // 1180 give 100.
    EXPECT_EQ(frame.left(), Available().right() + 1 - frame.width());
}

TEST_F(WindowOnScreen, AWiderSkinKeepsTheWindowOnTheScreen) {
    WriteWideSkin(Available().width() - 50);
    {
        auto s = HostWindowSettings();
        s->setValue("left", "300");
        s->setValue("top", "10");
        s->setValue("Skin", "Test");
    }
    Start(false);
    // The 400-wide skin fits here, so the later move can only come from the skin change.
    EXPECT_EQ(m_window->frameGeometry().topLeft(), QPoint(300, 10));
    ASSERT_TRUE(m_window->ApplySkin("Wide"));
    const QRect frame = m_window->frameGeometry();
    EXPECT_TRUE(Available().contains(frame)) << frame.x() << "," << frame.width();
    EXPECT_EQ(frame.top(), 10);
}

}  // namespace
