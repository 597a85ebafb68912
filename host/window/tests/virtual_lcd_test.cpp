// The virtual LCD: the scale and placement of the screen and its annunciator strip, what it
// paints from a published frame, and that it repaints only when the frame changed.
#include "host/window/virtual_lcd.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "host/window/tests/window_fixture.h"
#include "toolkit/desktop.h"
#include "toolkit/pixel_format.h"

using namespace window_test;

namespace {

TEST(LcdLayout, ScaleKeepsTheAspectAndCentresVertically) {
    struct Case {
        int w, h, strip;
        float scale;
        QRect image, strip_;
    } cases[] = {
        // min(2.0, 280 / 127): the image 512 x 254 at y 43, the strip y 3-43.
        {512, 300, 20, 2.0f, QRect(0, 43, 512, 254), QRect(0, 3, 512, 40)},
        // The height limits: m = 127 / 127 = 1; no strip.
        {600, 127, 0, 1.0f, QRect(0, 0, 256, 127), QRect(0, 0, 256, 0)},
        // m = 1.5 both ways (a tie); 384 x 190 (190.5 truncated) below a strip of 15.
        {384, 210, 13, 1.5f, QRect(0, 19, 384, 190), QRect(0, 0, 384, 19)},
    };
    for (const Case& c : cases) {
        TLcdLayout l = HostLcdLayout(c.w, c.h, c.strip);
        EXPECT_FLOAT_EQ(l.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(l.image, c.image) << c.w << "x" << c.h;
        EXPECT_EQ(l.strip, c.strip_) << c.w << "x" << c.h;
    }
}

class VirtualLcd : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(qRgb(0, 200, 0));  // the annunciator pictures are green
        ASSERT_TRUE(picture.save(QString::fromStdString(m_root.Path() + "pic.bmp"), "BMP"));
        ASSERT_TRUE(m_skin.Parse("t",
                                 "picture=pic.bmp\nscreen=0,0,256,127\nscreenfore=0000FF\n"
                                 "screenback=00FF00\nMATRIX=256,127,0,20\nindic=4,16,0,8,6\n"
                                 "key=1,0,0,1,1\n",
                                 m_root.Path()))
            << m_skin.Error();
        m_frame = std::make_unique<TFrameSnapshot>();
        for (int y = 0; y < k_screenHeight; ++y)
            for (int x = 0; x < k_screenWidth; ++x)
                PutGrey(m_frame->pixels + y * k_frameBytesPerRow, x, x < 128 ? 7 : 0);
        m_lcd = std::make_unique<CVirtualLCD>(nullptr);
        m_lcd->resize(512, 300);
        m_lcd->SetSkin(&m_skin);
        m_lcd->SetFrameReader([this](TFrameSnapshot& out) {
            if (!m_haveDesktop) return false;
            out = *m_frame;
            return true;
        });
    }
    QImage Shown() {
        m_lcd->Refresh();
        return m_lcd->grab().toImage();
    }

    TempRoot m_root;
    TSkin m_skin;
    std::unique_ptr<TFrameSnapshot> m_frame;
    std::unique_ptr<CVirtualLCD> m_lcd;
    bool m_haveDesktop = true;
};

TEST_F(VirtualLcd, PaintsTheFrameUnderTheStripInTheSkinColours) {
    m_frame->annunciators = 0;
    QImage shown = Shown();
    EXPECT_EQ(shown.pixelColor(10, 43), QColor(255, 0, 0));    // foreground 0000FF is red
    EXPECT_EQ(shown.pixelColor(300, 100), QColor(0, 255, 0));  // background
    EXPECT_EQ(shown.pixelColor(10, 42), QColor(0, 255, 0));    // the strip
    EXPECT_EQ(shown.pixelColor(10, 3), QColor(0, 255, 0));
    EXPECT_EQ(shown.pixelColor(10, 2), QColor(0, 0, 0));       // above: the black background
    EXPECT_EQ(shown.pixelColor(10, 297), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(36, 8), QColor(0, 255, 0));     // annunciator 4 off: strip
    // Bit 4 (busy) on: its picture, 8 x 6 at 16 from the screen's left, doubled.
    m_frame->annunciators = 0x10;
    m_frame->sequence++;
    shown = Shown();
    EXPECT_EQ(shown.pixelColor(36, 8), QColor(0, 200, 0));
    EXPECT_EQ(shown.pixelColor(30, 8), QColor(0, 255, 0));
}

// The window's first paint can come before the first refresh tick: it shows the frame the
// calculator has already published rather than a black box until the next paint.
TEST_F(VirtualLcd, TheFirstPaintShowsAFramePublishedBeforeAnyTick) {
    m_frame->annunciators = 0;
    const QImage shown = m_lcd->grab().toImage();
    EXPECT_TRUE(m_lcd->HasFrame());
    EXPECT_EQ(m_lcd->PaintCount(), 1u);
    EXPECT_EQ(shown.pixelColor(10, 43), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(300, 100), QColor(0, 255, 0));
}

TEST_F(VirtualLcd, RepaintsOnlyWhenThePixelsOrAnnunciatorsChange) {
    m_haveDesktop = false;
    m_lcd->Refresh();
    EXPECT_FALSE(m_lcd->HasFrame());  // no desktop yet: nothing to show
    m_haveDesktop = true;
    m_lcd->show();
    m_lcd->Refresh();
    EXPECT_TRUE(m_lcd->HasFrame());
    QCoreApplication::processEvents();
    uint64_t painted = m_lcd->PaintCount();
    auto tick = [&] {
        m_lcd->Refresh();
        QCoreApplication::processEvents();
        return m_lcd->PaintCount() - painted;
    };
    EXPECT_EQ(tick(), 0u);  // nothing new
    m_frame->sequence++;
    EXPECT_EQ(tick(), 0u);  // published again, the same pixels
    m_lcd->SetHold(true);
    PutGrey(m_frame->pixels, 200, 7);
    m_frame->sequence++;
    EXPECT_EQ(tick(), 0u);  // held
    m_lcd->SetHold(false);
    EXPECT_GE(tick(), 1u);
    painted = m_lcd->PaintCount();
    m_frame->annunciators = 0x1;
    EXPECT_GE(tick(), 1u);
    m_lcd->hide();
}

}  // namespace
