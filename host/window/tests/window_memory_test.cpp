// The window's memory touched ahead of its first paint: the store the paint draws into is
// the one touched, and a window shown while the helper runs paints whole and right.
#include "host/window/window_memory.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include "host/window/tests/window_fixture.h"

using namespace window_test;

namespace {

class CFilled : public QWidget {
public:
    const uchar* paintedInto = nullptr;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(200, 40, 10));
        ++paints;
        if (auto* image = dynamic_cast<QImage*>(p.paintEngine()->paintDevice()))
            paintedInto = image->constBits();
    }
};

TEST(WindowMemory, TheFirstPaintDrawsIntoTheTouchedStoreAndCoversIt) {
    App();
    CFilled window;
    window.resize(300, 420);
    CWindowMemoryWarmer warmer(&window);
    ASSERT_TRUE(warmer.Started());
    const QImage* touched = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    ASSERT_NE(touched, nullptr);
    const uchar* touchedBits = touched->constBits();
    // Shown while the helper may still run: the expose waits for it.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.paints > 0);
    warmer.Join();
    EXPECT_EQ(window.paintedInto, touchedBits);  // not a store made again at the paint
    const QImage shown = *dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    ASSERT_GE(shown.width(), 300);
    ASSERT_GE(shown.height(), 420);
    for (int y = 0; y < 420; y += 7)
        for (int x = 0; x < 300; x += 5)
            ASSERT_EQ(shown.pixelColor(x, y), QColor(200, 40, 10)) << x << "," << y;
}

}  // namespace
