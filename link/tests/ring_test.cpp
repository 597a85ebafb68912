// The link's byte ring: capacity, wrap-around, discarding reads and the reset when empty.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "link/link_ring.h"

namespace {

// Exercises TLinkRing through Write, Read, Count and Clear, each test on a fresh ring made on the
// heap. Bytes builds counted data, so a lost or swapped byte shows up in a comparison; its values
// start again at 0 after 255.
std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t first) {
    std::vector<std::uint8_t> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

TEST(LinkRing, HoldsAtMostOneByteLessThanItsSize) {
    auto ring = std::make_unique<TLinkRing>();
    std::vector<std::uint8_t> big(50000, 7);
    EXPECT_EQ(ring->Write(big.data(), big.size()), 40959u);
    EXPECT_EQ(ring->Count(), 40959u);
    EXPECT_EQ(ring->Write(big.data(), 1), 0u) << "full";
}

// The 10 filler bytes left after the discarding read must come out first, so the data is compared
// from out[10]. With 40960 bytes of storage, 960 of the 3000 fit before the end and 2040 go to the
// start.
TEST(LinkRing, WrapsAroundTheEndInOrder) {
    auto ring = std::make_unique<TLinkRing>();
    std::vector<std::uint8_t> filler(40000, 0);
    ring->Write(filler.data(), filler.size());
    EXPECT_EQ(ring->Read(nullptr, 39990), 39990u) << "a null buffer discards";
    auto data = Bytes(3000, 1);  // crosses the end of the storage
    EXPECT_EQ(ring->Write(data.data(), data.size()), 3000u);
    std::vector<std::uint8_t> out(3010);
    EXPECT_EQ(ring->Read(out.data(), out.size()), 3010u);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 10, out.end()), data);
    EXPECT_EQ(ring->Count(), 0u);
}

TEST(LinkRing, ReadOfMoreThanHeldTakesWhatIsThereAndClearEmpties) {
    auto ring = std::make_unique<TLinkRing>();
    auto data = Bytes(3, 40);
    ring->Write(data.data(), 3);
    std::uint8_t out[5] = {};
    EXPECT_EQ(ring->Read(out, 5), 3u);
    EXPECT_EQ(out[2], 42);
    ring->Write(data.data(), 3);
    ring->Clear();
    EXPECT_EQ(ring->Count(), 0u);
    EXPECT_EQ(ring->Read(out, 1), 0u);
}

}  // namespace
