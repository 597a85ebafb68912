// The start-up preload: the skin that the saved settings name comes loaded as the window
// would load it itself, once; a request for another skin, or a skin whose picture needs
// Qt's readers, finds nothing and loads the usual way.
#include "host/window/startup_preload.h"

#include <gtest/gtest.h>

#include "host/window/tests/window_fixture.h"
#include "host/window/window_settings.h"

namespace {

using window_test::WindowFixture;

class Preload : public WindowFixture {
protected:
    void SaveSkin(const std::string& name) {
        auto settings = HostWindowSettings();
        settings->setValue("Skin", QString::fromStdString(name));
        settings->sync();
    }
};

void ExpectSameSkin(const TSkin& a, const TSkin& b) {
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.PicturePath(), b.PicturePath());
    EXPECT_EQ(a.Picture(), b.Picture());
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    EXPECT_EQ(a.Keys().size(), b.Keys().size());
    EXPECT_EQ(a.Screen().x, b.Screen().x);
    EXPECT_EQ(a.Screen().width, b.Screen().width);
}

TEST_F(Preload, TheSavedSkinComesLoadedOnce) {
    TSkin none;
    EXPECT_FALSE(HostTakePreloadedSkin("Test", none));  // nothing started
    SaveSkin("Test");
    HostStartPreload();
    TSkin preloaded;
    ASSERT_TRUE(HostTakePreloadedSkin("Test", preloaded));
    TSkin loaded;
    ASSERT_TRUE(loaded.Load("Test"));
    ExpectSameSkin(preloaded, loaded);
    EXPECT_FALSE(preloaded.Picture().isNull());
    TSkin again;
    EXPECT_FALSE(HostTakePreloadedSkin("Test", again));
}

TEST_F(Preload, NoSavedSettingsPreloadTheFirstSkin) {
    HostStartPreload();
    TSkin preloaded;
    ASSERT_TRUE(HostTakePreloadedSkin("", preloaded));
    EXPECT_EQ(preloaded.Name(), "Test");
}

TEST_F(Preload, AnotherNameOrAPictureForQtsReadersFindsNothing) {
    SaveSkin("Test");
    HostStartPreload();
    TSkin other;
    EXPECT_FALSE(HostTakePreloadedSkin("Other", other));
    EXPECT_FALSE(HostTakePreloadedSkin("Test", other));  // taken by the first request

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(picture.save(QString::fromStdString(m_skins + "pic.png"), "PNG"));
    std::string text = window_test::k_testSkin;
    text.replace(text.find("pic.bmp"), 7, "pic.png");
    window_test::WriteSkin(m_skins, "Png", text);
    SaveSkin("Png");
    HostStartPreload();
    TSkin png;
    EXPECT_FALSE(HostTakePreloadedSkin("Png", png));
    EXPECT_TRUE(png.Load("Png"));  // the window's own load still reads it
    EXPECT_EQ(png.Picture().size(), QSize(40, 30));
}

}  // namespace
