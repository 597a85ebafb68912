// The size text of the catalogs and the memory box.

#include "menus/size_text.h"

#include <gtest/gtest.h>

#include "toolkit/bitmap.h"

namespace {

TEST(SizeText, RoundsToKilobytesWithTheSmallBand) {
    const struct {
        long long bytes;
        const char16_t* text;
    } cases[] = {
        {0, u"0KB"},    {100, u"0KB"},  {128, u"0KB"},      {129, u"<1KB"},
        {300, u"<1KB"}, {511, u"<1KB"}, {512, u"1KB"},      {1023, u"1KB"},
        {1535, u"1KB"}, {1536, u"2KB"}, {262144, u"256KB"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatSizeKB(c.bytes), c.text) << c.bytes;
}

TEST(SizeText, MemoryBoxIsOneIconAtTheRightEnd) {
    Cbitmap* image = nullptr;
    std::int32_t placed = CatMemoryBoxIcon(&image, 0, 256);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 34);
    EXPECT_EQ(image->Height(), 14);
    EXPECT_EQ(placed >> 16, 34);
    EXPECT_EQ(placed & 0xFFFF, 256 - 34 - 2);
    EXPECT_EQ(CatMemoryBoxIcon(&image, 1, 256), -1);
    // The free-memory figure is drawn light on the dark box.
    int light = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 34; ++x)
            light += image->ReadPixel(x, y) < 4;  // 6 stands for 7 in a byte's third pixel
    EXPECT_GT(light, 10);
}

}  // namespace
