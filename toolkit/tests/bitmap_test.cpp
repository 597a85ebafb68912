// Pixel packing, the visibility rule and the drawing primitives.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/pixel_format.h"

namespace {

// Checks bitmaps by drawing into small ones and reading the pixels back. Root makes an independent
// top-level bitmap, CountGrey sums up what was drawn, and the visibility tests hang child bitmaps
// on a root, whose pixels they share. Three pixels share a byte, and the third (x % 3 == 2) keeps
// only the two upper bits of its grey, so an odd grey reads back one lower there. That is why many
// expectations accept 6 beside 7 or use even greys.
std::unique_ptr<Cbitmap> Root(int w, int h) { return Cbitmap::CbitmapRoot(w, h); }

// Counts through ReadPixel, which returns a covered root pixel as stored, where GetPixel gives -1;
// each comparison adds 1 or 0.
int CountGrey(Cbitmap* b, int grey) {
    int n = 0;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) n += b->ReadPixel(x, y) == grey;
    return n;
}

// The cases cover each position in a byte: x = 254 is 84 x 3 + 2, a third position, so grey 1
// comes back as 0, while x = 255 starts a new byte and keeps 7.
TEST(PixelFormat, GreysReadBackByPosition) {
    struct Case {
        int x, grey, back;
    } cases[] = {{0, 7, 7}, {1, 7, 7}, {2, 7, 6}, {2, 6, 6}, {2, 1, 0}, {2, 3, 2}, {0, 1, 1},
                 {1, 5, 5}, {3, 3, 3}, {5, 5, 4}, {255, 7, 7}, {254, 1, 0}};
    auto b = Root(256, 1);
    for (const Case& c : cases) {
        b->SetPixel(c.x, 0, c.grey);
        EXPECT_EQ(b->GetPixel(c.x, 0), c.back) << "x=" << c.x << " grey=" << c.grey;
    }
}

// Rows round up to whole bytes: 7 pixels need 3 and 256 need 86. A replicated byte holds one grey
// in all three positions: grey 2 is 010, 010 and 01, which makes 0x49.
TEST(PixelFormat, BytesPerRowAndReplicatedBytes) {
    struct Case {
        int width, bytes;
    } cases[] = {{1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {256, 86}};
    for (const Case& c : cases) EXPECT_EQ(Root(c.width, 2)->BytesPerRowOf(), c.bytes) << c.width;
    EXPECT_EQ(ReplicatedByte(0), 0x00);
    EXPECT_EQ(ReplicatedByte(2), 0x49);
    EXPECT_EQ(ReplicatedByte(4), 0x92);
    EXPECT_EQ(ReplicatedByte(7), 0xFF);
}

// An oversize root still yields an object, but with a null buffer. A refused GrowBuffer leaves the
// old size in place; width 256 is accepted and its last column is usable.
TEST(Bitmap, RefusesSizesThePixelTableCannotAddress) {
    EXPECT_EQ(Root(300, 10)->Buffer(), nullptr);
    auto b = Root(10, 10);
    EXPECT_FALSE(b->GrowBuffer(257, 10));
    EXPECT_FALSE(b->GrowBuffer(10, 1 << 20));
    EXPECT_EQ(b->Width(), 10);
    EXPECT_TRUE(b->GrowBuffer(256, 20));
    b->SetPixel(255, 19, 4);
    EXPECT_EQ(b->GetPixel(255, 19), 4);
}

// The parent sits at the root's origin, so both use the same coordinates. (3,3) lies under the
// child's 2..6 and (12,12) under the front sibling, which starts at 10; hiding the two makes the
// same writes succeed.
TEST(Visibility, CoveredPixelsAreNeitherWrittenNorRead) {
    auto root = Root(40, 40);
    Cbitmap front(root.get(), 10, 10, 20, 20);  // a new child goes behind: this one ends in front
    Cbitmap parent(root.get(), 0, 0, 20, 20);
    Cbitmap child(&parent, 2, 2, 5, 5);
    parent.SetPixel(3, 3, 7);                   // under the child
    parent.SetPixel(12, 12, 7);                 // under the front sibling
    EXPECT_EQ(parent.GetPixel(3, 3), -1);
    EXPECT_EQ(parent.GetPixel(12, 12), -1);
    EXPECT_EQ(CountGrey(root.get(), 7), 0);
    child.Hide();
    front.Hide();
    parent.SetPixel(3, 3, 7);
    parent.SetPixel(12, 12, 7);
    EXPECT_EQ(parent.GetPixel(3, 3), 7);
    // Read from the root, because a child's write must land in the root's pixels.
    EXPECT_EQ(root->ReadPixel(12, 12), 7);
}

// Every visible part lies in the node, no root pixel is handed out twice,
// and exactly the pixels that PixelOwner says are shown are covered.
TEST(Visibility, VisibleRectsMatchPixelOwnerOnRandomTrees) {
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        auto root = Root(48, 40);
        // Declared after `root`, so the nodes are destroyed before the bitmap they hang on.
        std::vector<std::unique_ptr<Cbitmap>> nodes;
        std::vector<Cbitmap*> all = {root.get()};
        for (int i = 0; i < 8; ++i) {
            // Any earlier node may become the parent, which gives nested trees; offsets from -5
            // and sizes from 0 bring in clipped and empty nodes.
            Cbitmap* parent = all[rng() % all.size()];
            nodes.push_back(std::make_unique<Cbitmap>(parent, int(rng() % 40) - 5, int(rng() % 34) - 5,
                                                      int(rng() % 25), int(rng() % 20)));
            if (rng() % 4 == 0) nodes.back()->Hide();
            all.push_back(nodes.back().get());
        }
        for (Cbitmap* n : all) {
            // A multiset keeps repeated pixels, so its size exceeds that of the equal set when two
            // parts overlap. The key y * 1000 + x is unique because x stays below 48.
            std::multiset<int> covered;
            // The callback gets root coordinates with both ends included, hence the `<=` in its
            // loops.
            n->ForEachVisible(0, 0, n->Width() - 1, n->Height() - 1, [&](int a, int b, int c, int d, Cbitmap* r) {
                EXPECT_EQ(r, root.get());
                for (int y = b; y <= d; ++y)
                    for (int x = a; x <= c; ++x) covered.insert(y * 1000 + x);
            });
            std::set<int> owned;
            for (int y = 0; y < n->Height(); ++y)
                for (int x = 0; x < n->Width(); ++x) {
                    // PixelOwner turns its arguments into root coordinates, so it gets copies and
                    // the loop counters stay intact.
                    int px = x, py = y;
                    if (n->PixelOwner(px, py)) owned.insert(py * 1000 + px);
                }
            EXPECT_EQ(std::set<int>(covered.begin(), covered.end()), owned) << "round " << round;
            EXPECT_EQ(covered.size(), owned.size()) << "parts overlap, round " << round;
        }
    }
}

// Height 4 gives 20 pixels, of which 3 x 2 are inside: 14 frame and 6 fill. At height 1 or 2 there
// is no inside, so the fill grey must not appear; fill -1 leaves the inside alone.
TEST(Primitives, RectangleShapes) {
    struct Case {
        int h, fill, frames, fills;
    } cases[] = {{2, 2, 10, 0}, {1, 2, 5, 0}, {4, -1, 14, 0}, {4, 2, 14, 6}, {3, 2, 12, 3}};
    for (const Case& c : cases) {
        auto b = Root(10, 10);
        b->DrawRect(1, 1, 5, c.h, 7, c.fill);
        EXPECT_EQ(CountGrey(b.get(), 6) + CountGrey(b.get(), 7), c.frames) << "h=" << c.h;
        EXPECT_EQ(CountGrey(b.get(), 2), c.fills) << "h=" << c.h;
    }
    auto b = Root(10, 10);
    // Width 0 must draw nothing, so all 100 pixels stay 0.
    b->DrawRect(0, 0, 0, 5, 7, 7);
    EXPECT_EQ(CountGrey(b.get(), 0), 100);
}

// The cover hides 4..6 in both directions, so those root pixels keep 0 and the line goes on from
// 7. Grey 4 reads back unchanged at every x.
TEST(Primitives, LinesSkipCoveredPartsAndJoin) {
    auto root = Root(20, 20);
    Cbitmap cover(root.get(), 4, 4, 3, 3);
    root->DrawLine(0, 0, 9, 9, 4);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(root->ReadPixel(i, i), (i >= 4 && i <= 6) ? 0 : 4) << i;
    root->DrawHLine(15, 2, 15, 2);
    for (int x = 2; x <= 15; ++x) EXPECT_EQ(root->ReadPixel(x, 15), 2) << x;
}

TEST(Primitives, InvertRemapAndRop) {
    auto b = Root(6, 1);
    for (int x = 0; x < 6; ++x) b->SetPixel(x, 0, x);
    b->InvertRect(0, 0, 6, 1);
    // x = 2 holds 01, which inverts to 10 and reads as 4; x = 5 stored its 5 as 10, which inverts
    // to 01 and reads as 2.
    int want[6] = {7, 6, 4, 4, 3, 2};  // x = 2 and 5 keep two bits
    for (int x = 0; x < 6; ++x) EXPECT_EQ(b->ReadPixel(x, 0), want[x]) << x;
    b->RemapRect(0, 0, 6, 1, k_uniformRecolour[1]);
    EXPECT_EQ(CountGrey(b.get(), 2), 6);

    auto src = Root(6, 1);
    // The ends are given right to left, and the whole row must still be drawn.
    src->DrawHLine(0, 5, 0, 7);
    b->BlitRop(0, 0, 6, 1, src.get(), 0, 0, 0xE4E4E4E4u);  // keeps the destination
    EXPECT_EQ(CountGrey(b.get(), 2), 6);
    b->BlitRop(0, 0, 6, 1, src.get(), 0, 0, 0xFF000000u);  // image level 3 -> black
    EXPECT_EQ(CountGrey(b.get(), 7) + CountGrey(b.get(), 6), 6);
}

TEST(Primitives, BlitCopiesEveryShownPixelWithKeyMinusOne) {
    auto src = Root(4, 4);
    src->SetPixel(1, 1, 4);
    auto dst = Root(8, 8);
    dst->DrawRect(0, 0, 8, 8, 7, 7);
    dst->Blit(2, 2, 4, 4, src.get(), 0, 0, 4, 4, -1);
    EXPECT_EQ(dst->ReadPixel(2, 2), 0);  // grey 0 is copied too
    EXPECT_EQ(dst->ReadPixel(3, 3), 4);
    dst->DrawRect(0, 0, 8, 8, 7, 7);
    // Source pixel (1,1) covers columns and rows 2 to 3 of the target; everywhere else the source
    // is 0, the key, so the 7 stays.
    dst->Blit(0, 0, 8, 8, src.get(), 0, 0, 4, 4, 0);  // scaled 2x, grey 0 transparent
    EXPECT_EQ(dst->ReadPixel(0, 0), 7);
    EXPECT_EQ(dst->ReadPixel(2, 2), 4);
    EXPECT_EQ(dst->ReadPixel(3, 3), 4);
}

// The source starts at x = 2 and the target at 1, 2 and 3, so the shift within a byte takes all
// three values. Blit is the reference, and comparing all 70 columns also catches writes outside
// the 50 copied.
TEST(Primitives, CopyRectFastMatchesPixelCopyAtEveryPhase) {
    auto src = Root(60, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 60; ++x) src->SetPixel(x, y, (x * 3 + y) % 8);
    for (int shift = 0; shift < 3; ++shift) {
        auto fast = Root(70, 5), slow = Root(70, 5);
        fast->CopyRectFast(shift + 1, 0, 50, 5, src.get(), 2, 0);
        slow->Blit(shift + 1, 0, 50, 5, src.get(), 2, 0, 50, 5, -1);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 70; ++x) ASSERT_EQ(fast->ReadPixel(x, y), slow->ReadPixel(x, y)) << shift;
    }
}

// Width 7 takes 3 bytes, an odd count, so nothing is drawn. Width 12 takes 4, and the pattern
// repeats 2 x 2 times, giving four marks.
TEST(Primitives, PatternFillNeedsEvenRowsAndASixBySixPattern) {
    auto pattern = Root(6, 6);
    pattern->SetPixel(0, 0, 7);
    auto odd = Root(7, 6);  // 3 bytes per row
    odd->FillPattern6(0, 0, 7, 6, pattern.get());
    EXPECT_EQ(CountGrey(odd.get(), 7), 0);
    auto even = Root(12, 12);
    even->FillPattern6(0, 0, 12, 12, pattern.get());
    EXPECT_EQ(CountGrey(even.get(), 7), 4);
    EXPECT_EQ(even->ReadPixel(6, 6), 7);
}

// The arguments after the start point are the new grey and the grey to replace. A 10 x 10 frame
// encloses 8 x 8 = 64 pixels; in the tall bitmap the fill must climb 30000 rows from the bottom.
TEST(Primitives, FloodFillStaysInsideAndSurvivesTallBitmaps) {
    auto b = Root(20, 20);
    b->DrawRect(2, 2, 10, 10, 7, -1);
    b->FloodFill(5, 5, 4, 0);
    EXPECT_EQ(CountGrey(b.get(), 4) , 64);
    EXPECT_EQ(b->ReadPixel(0, 0), 0);

    auto tall = Root(9, 30000);
    tall->FloodFill(4, 29999, 4, 0);
    EXPECT_EQ(tall->ReadPixel(0, 0), 4);
    EXPECT_EQ(tall->ReadPixel(8, 15000), 4);
    // Grey 7 over grey 6 reads back 6 in a third position; the fill ends.
    auto third = Root(3, 3);
    third->DrawRect(0, 0, 3, 3, 6, 6);
    // The start lies in the third column, where the new 7 reads back as the very grey being
    // replaced.
    third->FloodFill(2, 1, 7, 6);
    EXPECT_EQ(third->ReadPixel(0, 0), 7);
}

TEST(Primitives, ArcsCirclesAndMirror) {
    auto b = Root(41, 41);
    // 4096 angle units make a full turn and 1024 a quarter; -1 as the last argument leaves the
    // shape unfilled.
    b->DrawArc(20, 20, 0, 10, 7, 0, 4096, -1);
    for (auto [x, y] : {std::pair{30, 20}, {10, 20}, {20, 30}, {20, 10}}) EXPECT_GE(b->ReadPixel(x, y), 6);
    // Closed: every row between the poles crosses the circle on both sides.
    for (int y = 11; y < 30; ++y) {
        int n = 0;
        for (int x = 0; x < 41; ++x) n += b->ReadPixel(x, y) >= 6;
        EXPECT_GE(n, 2) << y;
    }
    for (int mirror = 0; mirror < 2; ++mirror) {
        auto q = Root(41, 41);
        q->DrawArc(20, 20, mirror, 15, 7, 0, 1024, -1);
        int below = 0, above = 0;
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 41; ++x)
                if (q->ReadPixel(x, y) >= 6) {
                    EXPECT_GE(x, 20);
                    (y > 20 ? below : y < 20 ? above : below) += 1;
                }
        EXPECT_GT(mirror ? above : below, 10) << mirror;
        EXPECT_LE(mirror ? below : above, 1) << mirror;
    }
    auto big = Root(256, 100);  // radii beyond 16-bit products
    // The circle passes far outside: the corners are less than 140 from the centre, against a
    // radius of 2000.
    big->DrawArc(128, 50, 0, 2000, 7, 0, 4096, -1);
    EXPECT_EQ(CountGrey(big.get(), 7), 0);
    auto sector = Root(41, 41);
    sector->DrawArc(20, 20, 0, 12, 7, 0, 1024, 0);  // filled quarter
    EXPECT_EQ(sector->ReadPixel(24, 24), 7);
    EXPECT_EQ(sector->ReadPixel(26, 24), 6);  // third position of its byte
    EXPECT_EQ(sector->ReadPixel(16, 16), 0);
}

// The arguments after the height are the row count, the first row shown and the number of visible
// rows. With 5 of 5 visible the function returns false and leaves the bitmap untouched.
TEST(ScrollBar, NothingWhenEverythingIsVisible) {
    auto b = Root(20, 60);
    EXPECT_FALSE(GfxDrawScrollBar(b.get(), 0, 0, 60, 5, 0, 5));
    EXPECT_EQ(CountGrey(b.get(), 0), 20 * 60);
    EXPECT_TRUE(GfxDrawScrollBar(b.get(), 0, 0, 60, 10, 0, 5));
    EXPECT_EQ(b->ReadPixel(0, 30), 7);
    EXPECT_EQ(b->ReadPixel(4, 9), 7);  // thumb at the top
}

// Rows 5 to 9 of 10 are shown. The thumb covers 43 + 1 - 22 = 22 rows, 30 to 51, and so ends on
// the track's last row, 8 + 43.
TEST(ScrollBar, ThumbAtTheEnd) {
    auto b = Root(9, 60);
    // T = 43, L = max(5, 5 x 43 / 10) = 21, M = 5 x (43 - 21) / 5 = 22.
    ASSERT_TRUE(GfxDrawScrollBar(b.get(), 0, 0, 60, 10, 5, 5));
    EXPECT_EQ(b->ReadPixel(4, 2), 7);   // up arrow: lines above
    EXPECT_EQ(b->ReadPixel(4, 57), 0);  // down frame empty: nothing below
    EXPECT_EQ(b->ReadPixel(4, 29), 0);
    EXPECT_EQ(b->ReadPixel(4, 30), 7);  // thumb from y + 8 + M
    EXPECT_EQ(b->ReadPixel(4, 51), 7);  // T + 1 - M rows
    EXPECT_EQ(b->ReadPixel(0, 40), 7);  // track sides
    EXPECT_EQ(b->ReadPixel(8, 40), 6);
}

}  // namespace
