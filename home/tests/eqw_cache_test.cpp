// The picture cache: checksums, oldest-first eviction, pinned entries, and keys that a freed
// and reused text can never match.
#include "home/eqw_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "toolkit/bitmap.h"

namespace {

TEST(EqwCache, ChecksumAddsHalfTheSumAndTheUnit) {
    // Worked by hand: s = s + s/2 + c, truncating, in 16 bits.
    EXPECT_EQ(TBoxCache::Checksum(u""), 0);
    EXPECT_EQ(TBoxCache::Checksum(u"AB"), 163);              // 65; 65 + 32 + 66
    EXPECT_EQ(TBoxCache::Checksum(u"1+1"), 223);             // 49; 49 + 24 + 43; 116 + 58 + 49
    EXPECT_EQ(TBoxCache::Checksum(u"\uFFFF\uFFFF"), 32765);  // (65535 + 32767 + 65535) mod 65536
}

TEST(EqwCache, SameTextSameBoxWhateverItsAddress) {
    TBoxCache cache;
    std::u16string a = u"1/2", b = u"1/2";
    TEqBox* first = cache.FindOrBuild(a.c_str(), false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.FindOrBuild(b.c_str(), false), first);
    EXPECT_EQ(cache.Count(), 1);
}

TEST(EqwCache, AReusedTextAddressDoesNotFindTheOldPicture) {
    TBoxCache cache;
    char16_t buffer[8] = u"1+1";
    TEqBox* old = cache.FindOrBuild(buffer, false);
    ASSERT_NE(old, nullptr);
    // The history frees its text and the same memory comes back holding another entry.
    std::char_traits<char16_t>::copy(buffer, u"2^3", 4);
    EXPECT_EQ(cache.Find(buffer), nullptr);
    TEqBox* now = cache.FindOrBuild(buffer, false);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Kind(), k_eqPower);
}

TEST(EqwCache, OldestUnpinnedEntryGivesWay) {
    TBoxCache cache;
    std::u16string texts[20];
    for (int i = 0; i < 20; ++i) {
        texts[i] = u"1+";
        texts[i] += char16_t(u'A' + i);
    }
    TEqBox* pinned = cache.FindOrBuild(texts[0].c_str(), true);
    for (int i = 1; i <= 16; ++i) cache.FindOrBuild(texts[i].c_str(), false);
    EXPECT_EQ(cache.Count(), TBoxCache::k_entries);
    EXPECT_EQ(cache.Find(texts[0].c_str()), pinned);   // pinned: kept
    EXPECT_EQ(cache.Find(texts[1].c_str()), nullptr);  // the oldest free entry went
    EXPECT_NE(cache.Find(texts[2].c_str()), nullptr);

    // The pinned box is still whole while the cache turns over around it.
    auto bitmap = Cbitmap::CbitmapRoot(64, 32);
    for (int i = 17; i < 20; ++i) cache.FindOrBuild(texts[i].c_str(), false);
    EqwDraw(pinned, bitmap.get(), 0, 0, 7);

    cache.Release(pinned);
    cache.FindOrBuild(u"9", false);
    EXPECT_EQ(cache.Find(texts[0].c_str()), nullptr);
}

TEST(EqwCache, NoRoomWhenEveryEntryIsPinned) {
    TBoxCache cache;
    std::u16string texts[17];
    for (int i = 0; i < 17; ++i) {
        texts[i] = std::u16string(1, char16_t(u'A' + i));
        TEqBox* box = cache.FindOrBuild(texts[i].c_str(), true);
        EXPECT_EQ(box != nullptr, i < 16) << i;
    }
    EXPECT_EQ(cache.Count(), 16);
    EXPECT_EQ(cache.FindByBox(cache.Find(u"A")), 0);
    EXPECT_EQ(cache.FindByBox(cache.Find(u"P")), 15);
    cache.FreeAll();
    EXPECT_EQ(cache.Count(), 0);
}

}  // namespace
