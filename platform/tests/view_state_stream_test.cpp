// TSerialStream: the three passes agree, breaks stop every later field, the
// header gates the body by version, and pixel runs pack two bits a pixel
// aligned to the end.

#include "platform/view_state_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A window's state for the tests: a few fields of every kind.
struct TFakeWindow {
    // m_word starts at 0 and m_flags has no bits set, so a field that a broken read leaves alone
    // keeps a value the tests can tell from the sample's.
    std::uint32_t m_word = 0;
    std::uint32_t m_flags = 0;
    std::u16string m_title;
    std::uint8_t m_raw[3] = {};
    std::u16string m_note;
    // Set by the walk itself and not carried in the stream. It tells the header and restore tests
    // whether the body was called at all, even when no field could be read.
    bool m_bodyRan = false;
};

// The same walk serves measuring, writing and reading, so the order of calls here is the byte
// layout. For Sample() the word takes bytes 0-3, the flag 4, the title 5-18, the raw bytes 19-21
// and the note 22-31.
void WalkFake(TSerialStream& s, void* w) {
    auto& win = *static_cast<TFakeWindow*>(w);
    win.m_bodyRan = true;
    ArchU32(s, win.m_word);
    ArchFlagBit(s, win.m_flags, 0x30);
    ArchString(s, win.m_title);
    ArchBytes(s, 3, win.m_raw);
    ArchString(s, win.m_note);
}

TFakeWindow Sample() {
    TFakeWindow w;
    w.m_word = 0xA1B2C3D4;
    // Bit 0x01 lies outside the mask 0x30 that the walk stores, so it is lost on the way: a fresh
    // window reads back 0x30, not 0x31.
    w.m_flags = 0x31;
    w.m_title = u"Plot";
    w.m_raw[0] = 7;
    w.m_raw[2] = 9;
    w.m_note = u"x\u00B2";
    return w;
}

TEST(SerialStream, MeasureWriteAndReadAgree) {
    TFakeWindow w = Sample();
    Bytes saved;
    ASSERT_TRUE(ArchSaveState(&w, saved, WalkFake));
    // 4 + 1 + (4 + 2 x 5) + 3 + (4 + 2 x 3): "x²" is 2 units and its terminator
    EXPECT_EQ(saved.size(), 32u);
    EXPECT_EQ(saved[4], 1);  // flag 0x30 all set
    EXPECT_EQ(saved[5], 5);  // "Plot" and its terminator
    TFakeWindow back;
    EXPECT_TRUE(ArchRestoreState(&back, saved.size(), saved.data(), WalkFake));
    EXPECT_EQ(back.m_word, w.m_word);
    EXPECT_EQ(back.m_flags, 0x30u);
    EXPECT_EQ(back.m_title, u"Plot");
    EXPECT_EQ(back.m_raw[2], 9);
    EXPECT_EQ(back.m_note, w.m_note);
}

TEST(SerialStream, ABreakStopsEveryLaterField) {
    TFakeWindow w = Sample();
    Bytes saved;
    ASSERT_TRUE(ArchSaveState(&w, saved, WalkFake));
    // Each row gives the number of bytes the reader may see and which fields must still arrive.
    // The cuts sit on or just beside field boundaries, since a field is delivered whole or not at
    // all.
    const struct {
        std::size_t cut;
        bool word, flag, title, raw;
    } cases[] = {
        {0, false, false, false, false},
        {3, false, false, false, false},
        {5, true, true, false, false},
        {18, true, true, false, false},  // the title is one byte short
        {19, true, true, true, false},
        {22, true, true, true, true},  // the note's length is missing
        {31, true, true, true, true},  // the note is one byte short
    };
    for (const auto& c : cases) {
        TFakeWindow back;
        // Values unlike both the defaults and the sample show what a break does to each kind of
        // field: the word and raw bytes keep them, while strings are emptied.
        back.m_word = 1;
        back.m_raw[0] = 42;
        back.m_title = u"old";
        back.m_note = u"old";
        // The reader gets the full buffer but a shortened count, so the break must come from the
        // count check. With a cut of 5 the flag uses the last byte without a break, and the
        // title's length then breaks the stream.
        TSerialStream s = TSerialStream::Reader(saved.data(), c.cut);
        WalkFake(s, &back);
        EXPECT_TRUE(s.IsBroken()) << c.cut;
        EXPECT_EQ(s.m_count, 0u) << c.cut;
        EXPECT_EQ(back.m_word, c.word ? w.m_word : 1u) << c.cut;
        EXPECT_EQ(back.m_flags, c.flag ? 0x30u : 0u) << c.cut;
        EXPECT_EQ(back.m_title, c.title ? u"Plot" : u"") << c.cut;
        EXPECT_EQ(back.m_raw[0], c.raw ? 7 : 42) << c.cut;
        EXPECT_EQ(back.m_note, u"") << c.cut;  // strings after the break read as empty
    }
}

// A restore succeeds only when the body read the bytes exactly: none missing, none left over.
TEST(SerialStream, RestoreTellsWhetherTheBytesWereReadExactly) {
    TFakeWindow w = Sample();
    Bytes saved;
    ASSERT_TRUE(ArchSaveState(&w, saved, WalkFake));
    // With one byte more than the walk consumes, the stream does not break but ends with a count
    // of 1, and that alone makes the restore fail.
    Bytes longer = saved;
    longer.push_back(0);
    const struct {
        const Bytes& bytes;
        std::size_t size;
        bool ok;
    } cases[] = {
        {saved, saved.size(), true},
        {saved, saved.size() - 1, false},
        {saved, 0, false},
        {longer, longer.size(), false},
    };
    for (const auto& c : cases) {
        TFakeWindow back;
        EXPECT_EQ(ArchRestoreState(&back, c.size, c.bytes.data(), WalkFake), c.ok) << c.size;
        // The body runs even on zero bytes. A failed restore therefore means that the walk ended
        // badly, not that it was skipped.
        EXPECT_TRUE(back.m_bodyRan);
    }
    TFakeWindow back;
    // The size of 32 would fit the fields exactly, but null data is treated as zero bytes, so the
    // stream is broken from the start and nothing is dereferenced.
    EXPECT_FALSE(ArchRestoreState(&back, 32, nullptr, WalkFake));
}

TEST(SerialStream, StringLengthsAreCheckedBeforeUse) {
    // Bytes start with the little-endian length in units. The second row shows why 64-bit
    // arithmetic matters: 2 x 0x80000000 is 0x100000000, which would wrap to 0 in 32 bits and pass
    // the check against the 2 bytes left.
    const struct {
        Bytes bytes;
        std::u16string text;
        bool broken;
    } cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}, u"", true},  // 2 x length overflows 32 bits
        {{0x00, 0x00, 0x00, 0x80, 'a', 0}, u"", true},
        {{3, 0, 0, 0, 'a', 0, 'b', 0}, u"", true},             // one unit short
        {{3, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0}, u"ab", false},  // no terminator: cut
        {{3, 0, 0, 0, 'a', 0, 0, 0, 'c', 0}, u"a", false},
        {{0, 0, 0, 0}, u"", false},
    };
    for (const auto& c : cases) {
        // Old text in the target shows that reading replaces it in all the rows, including the
        // zero length, which is valid and gives an empty string without a break.
        std::u16string text = u"before";
        TSerialStream s = TSerialStream::Reader(c.bytes.data(), c.bytes.size());
        ArchString(s, text);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(s.IsBroken(), c.broken);
    }
}

TEST(SerialStream, WritingPastTheEndBreaks) {
    // Six bytes hold the first word and leave 2. The second word needs 4, so none of it is
    // written, and the later single byte is refused too although it would have fitted in those 2.
    std::uint8_t buffer[6] = {};
    TSerialStream s = TSerialStream::Writer(buffer, sizeof buffer);
    std::uint32_t a = 0x01020304, b = 0x05060708;
    ArchU32(s, a);
    ArchU32(s, b);
    EXPECT_TRUE(s.IsBroken());
    std::uint8_t c = 9;
    ArchU8(s, c);  // nothing more is written
    EXPECT_EQ(buffer[4], 0);
}

TEST(SerialStream, HeaderGatesTheBodyByVersion) {
    TFakeWindow w = Sample();
    Bytes saved;
    // The lambda captures nothing, so it converts to the plain function pointer TSerialBody. It
    // nests the header and the window's walk in one body, and both are measured and written
    // together.
    ASSERT_TRUE(ArchSaveState(
        &w, saved, [](TSerialStream& s, void* win) { ArchWithHeader(s, 100, 50, WalkFake, win); }));
    ASSERT_EQ(saved.size(), 10u + 32u);
    // Width and height take bytes 0-7, so byte 8 is the low byte of the version.
    EXPECT_EQ(saved[8], 17);
    const auto restore = [](Bytes bytes, int width, int height) {
        TFakeWindow back;
        TSerialStream s = TSerialStream::Reader(bytes.data(), bytes.size());
        ArchWithHeader(s, width, height, WalkFake, &back);
        return back;
    };
    TFakeWindow other = restore(saved, 200, 80);  // another size still reads
    EXPECT_TRUE(other.m_bodyRan);
    EXPECT_EQ(other.m_title, u"Plot");
    Bytes version16 = saved;
    version16[8] = 16;
    EXPECT_FALSE(restore(version16, 100, 50).m_bodyRan);
    // Nine bytes leave only one for the two-byte version. The header breaks, its version becomes
    // 0, and the body is not called.
    EXPECT_FALSE(restore(Bytes(saved.begin(), saved.begin() + 9), 100, 50).m_bodyRan);
}

TEST(SerialStream, WindowFlagsGoThroughTheWindowsAccessors) {
    // Static storage lets the two lambdas reach the flags without a capture, which they need to
    // convert to the function pointers of TWindowFlagAccess.
    static std::uint32_t s_windowFlags;
    TWindowFlagAccess access{[](void*, const std::uint32_t* masks) {
                                 std::uint32_t bits = 0;
                                 // Bit i of the packed word stands for masks[i], and the zero mask
                                 // ends the list. The getter and setter must number the masks
                                 // alike.
                                 for (int i = 0; masks[i] != 0; ++i)
                                     bits |= (s_windowFlags & masks[i]) ? 1u << i : 0;
                                 return bits;
                             },
                             [](void*, const std::uint32_t* masks, std::uint32_t bits) {
                                 for (int i = 0; masks[i] != 0; ++i) {
                                     s_windowFlags = (bits >> i) & 1 ? s_windowFlags | masks[i]
                                                                     : s_windowFlags & ~masks[i];
                                 }
                             }};
    const std::uint32_t masks[] = {0x2, 0x40, 0x800, 0};
    // 0x842 is 0x800 + 0x40 + 0x2, so all three masks are set and pack to binary 111, which is 7.
    s_windowFlags = 0x842;
    std::uint8_t buffer[4];
    TSerialStream w = TSerialStream::Writer(buffer, 4);
    ArchWindowFlags(w, access, nullptr, masks);
    EXPECT_EQ(buffer[0], 0x7);
    // Bit 0x1 is not in the mask list. It must survive the read while the three listed bits come
    // back: 0x842 | 0x1 is 0x843.
    s_windowFlags = 0x1;
    TSerialStream r = TSerialStream::Reader(buffer, 4);
    ArchWindowFlags(r, access, nullptr, masks);
    EXPECT_EQ(s_windowFlags, 0x843u);
}

// ---- Pixel runs

struct TFakeBitmap {
    int width;
    std::vector<int> greys;
};

// Pixels are stored row by row, so (x, y) is at y x width + x. Neither routine checks the range,
// so regions must stay within the bitmap.
const TPixelAccess k_fakePixels{[](void* b, int x, int y) {
                                    auto& bmp = *static_cast<TFakeBitmap*>(b);
                                    return bmp.greys[y * bmp.width + x];
                                },
                                [](void* b, int x, int y, int grey) {
                                    auto& bmp = *static_cast<TFakeBitmap*>(b);
                                    bmp.greys[y * bmp.width + x] = grey;
                                }};

// The calls must come in this order: the measure pass counts the pixels, ArchBitWriter takes that
// count to size the run and turns the same stream into a writer, and the second pass over the same
// region fills it. A count of 0 at the end shows that both passes covered as many pixels.
Bytes SaveRow(TFakeBitmap& bmp) {
    const int last = static_cast<int>(bmp.greys.size()) - 1;
    TSerialStream s = TSerialStream::Measure();
    ArchBitmapRegion(s, k_fakePixels, &bmp, 0, 0, last, 0, true);
    Bytes run;
    EXPECT_TRUE(ArchBitWriter(s, run));
    ArchBitmapRegion(s, k_fakePixels, &bmp, 0, 0, last, 0, true);
    EXPECT_EQ(s.m_count, 0u);
    return run;
}

TEST(PixelRun, FivePixelsAlignToTheEnd) {
    // The greys are halved to the levels 3, 1, 2, 3, 0. Pixel 0 has 5 pixels left, so its shift is
    // 2 x (4 mod 4) = 0; pixel 1 has 4 left and gets shift 6 in the next byte.
    TFakeBitmap bmp{5, {7, 2, 4, 6, 1}};
    const Bytes run = SaveRow(bmp);
    // Count 5, then pixel 0 alone in the low bits of the first byte, pixels
    // 1-4 from the high bits down in the second.
    EXPECT_EQ(run, (Bytes{0, 5, 0b11, 0b01'10'11'00}));
}

TEST(PixelRun, GreysComeBackAsTheFourLevels) {
    TFakeBitmap bmp{8, {0, 1, 2, 3, 4, 5, 6, 7}};
    const Bytes run = SaveRow(bmp);
    ASSERT_EQ(run.size(), 4u);
    // A start value of -1 is no valid grey, so a pixel that was not set would show up. The levels
    // 0-3 come back as 0, 19 >> 3 = 2, 38 >> 3 = 4 and 57 >> 3 = 7.
    TFakeBitmap back{8, std::vector<int>(8, -1)};
    TSerialStream s;
    ArchBitReader(s, run.data(), run.size());
    ArchBitmapRegion(s, k_fakePixels, &back, 0, 0, 7, 0, true);
    EXPECT_EQ(back.greys, (std::vector<int>{0, 0, 2, 2, 4, 4, 7, 7}));
}

TEST(PixelRun, SkippingAndUnappliedRegionsReadPast) {
    TFakeBitmap bmp{6, {7, 7, 0, 4, 2, 7}};
    const Bytes run = SaveRow(bmp);
    TFakeBitmap back{6, std::vector<int>(6, -1)};
    TSerialStream s;
    ArchBitReader(s, run.data(), run.size());
    // The two skipped pixels and the two unapplied ones must each use up their place in the run,
    // or pixels 4 and 5 would receive the wrong levels.
    ArchSkipPixels(s, 2);
    ArchBitmapRegion(s, k_fakePixels, &back, 2, 0, 3, 0, false);
    ArchBitmapRegion(s, k_fakePixels, &back, 4, 0, 5, 0, true);
    EXPECT_EQ(back.greys, (std::vector<int>{-1, -1, -1, -1, 2, 7}));
    // All six pixels are used and the count is 0, but that alone is not a break. Asking for one
    // more pixel is.
    ArchSkipPixels(s, 1);  // past the end
    EXPECT_TRUE(s.IsBroken());
}

TEST(PixelRun, InconsistentRunsReadNothing) {
    // In order: no run, no pixel bytes, a count of 0, 9 pixels that need 3 bytes where 2 follow,
    // and 65535 pixels that need 16384 bytes where 1 follows.
    const Bytes cases[] = {
        {}, {0, 5}, {0, 0, 0}, {0, 9, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
    };
    for (const Bytes& run : cases) {
        TFakeBitmap back{4, std::vector<int>(4, -1)};
        TSerialStream s;
        ArchBitReader(s, run.empty() ? nullptr : run.data(), run.size());
        ArchBitmapRegion(s, k_fakePixels, &back, 0, 0, 3, 0, true);
        EXPECT_EQ(back.greys, std::vector<int>(4, -1)) << run.size();
    }
}

TEST(PixelRun, WriterRefusesEmptyAndOversizedRuns) {
    // The old contents show that a refused run is cleared rather than left as it was. Skipping
    // while measuring just adds to the count, so the oversized case needs no bitmap.
    Bytes run{1, 2};
    TSerialStream s = TSerialStream::Measure();
    EXPECT_FALSE(ArchBitWriter(s, run));
    EXPECT_TRUE(run.empty());
    s = TSerialStream::Measure();
    ArchSkipPixels(s, k_maxPixelRun + 1);
    EXPECT_FALSE(ArchBitWriter(s, run));
}

}  // namespace
