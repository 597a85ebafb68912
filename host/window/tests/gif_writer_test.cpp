/*
 * Encodes pictures with GifEncode and proves the bytes by decoding them again. Indices and Palette
 * build the input for the cases in k_pictures; DecodeGif walks the file's blocks, joins the data
 * and passes it to DecodeLzw, which draws its codes from CBitReader. Failures travel as text in
 * TDecodedGif::error, so a test must find that empty before it trusts the decoded pixels. Qt's
 * reader decodes the same pictures as a second opinion, and a last test covers input that must be
 * refused.
 */
#include "host/window/gif_writer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// A reader written from the file format alone: it walks the blocks, decodes the LZW stream
// strictly (the end code must come exactly where the data ends) and counts clear codes.
struct TDecodedGif {
    int width = 0, height = 0;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
    int clearCodes = 0;
    std::string error;
};

class CBitReader {
public:
    explicit CBitReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    // Takes bits from the low end of each byte upwards: with three bits a time, the byte 0x0C
    // gives 4 and then 1. When fewer bits are left than asked for, it returns false and changes
    // neither the position nor the value.
    bool Read(int bits, int& value) {
        if (m_pos + static_cast<size_t>(bits) > m_bytes.size() * 8) return false;
        value = 0;
        for (int i = 0; i < bits; ++i, ++m_pos)
            value |= ((m_bytes[m_pos / 8] >> (m_pos % 8)) & 1) << i;
        return true;
    }
    size_t BitsLeft() const { return m_bytes.size() * 8 - m_pos; }

private:
    // Only a reference is kept, so the byte vector must outlive the reader.
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos = 0;
};

// Appends the decoded indices to gif.indices. On a bad stream it returns false with the reason in
// gif.error, and the indices decoded up to then stay in place.
bool DecodeLzw(const std::vector<uint8_t>& data, int minBits, TDecodedGif& gif) {
    const int clear = 1 << minBits, end = clear + 1;
    std::vector<std::vector<uint8_t>> table;
    int width = minBits + 1;
    auto reset = [&] {
        // The two empty entries hold the places of the clear and end codes, so the first string
        // added gets code clear + 2. With minBits 2, the codes 0 to 3 are colours, 4 clears, 5
        // ends and 6 is the first new string.
        table.assign(static_cast<size_t>(clear) + 2, {});
        for (int i = 0; i < clear; ++i) table[i] = {static_cast<uint8_t>(i)};
        width = minBits + 1;
    };
    reset();
    CBitReader reader(data);
    int previous = -1;
    for (int code = 0;;) {
        if (!reader.Read(width, code)) return gif.error = "no end code", false;
        if (code == clear) {
            reset();
            ++gif.clearCodes;
            // The first code after a clear has no predecessor, so it must not add a table entry.
            previous = -1;
            continue;
        }
        if (code == end) {
            // Up to seven bits may remain as padding of the last byte; a whole unread byte means
            // that the end code came too early.
            if (reader.BitsLeft() >= 8) return gif.error = "data after the end code", false;
            return true;
        }
        std::vector<uint8_t> current;
        if (code < static_cast<int>(table.size()) && (code < clear || !table[code].empty())) {
            current = table[code];
        } else if (code == static_cast<int>(table.size()) && previous >= 0) {
            // The code names the entry that this very step will add, so its string is the previous
            // one plus that string's own first index. With minBits 2, the codes 1, 6 after a clear
            // meet a table of six entries: 6 decodes as 1, 1 and is then stored as entry 6.
            current = table[previous];
            current.push_back(table[previous][0]);
        } else {
            return gif.error = "code " + std::to_string(code) + " not in the table", false;
        }
        gif.indices.insert(gif.indices.end(), current.begin(), current.end());
        // At 4096 entries the table is full for twelve-bit codes: it stays frozen until a clear
        // code, while decoding goes on with the strings it has.
        if (previous >= 0 && table.size() < 4096) {
            std::vector<uint8_t> entry = table[previous];
            entry.push_back(current[0]);
            table.push_back(entry);
            // The width grows as soon as the next free code no longer fits. With width 3, the
            // table reaching eight entries makes the next code four bits wide, because that code
            // may already be 8. An encoder that switches one code sooner or later loses step here.
            if (table.size() == (size_t{1} << width) && width < 12) ++width;
        }
        previous = code;
    }
}

// Accepts just the plain layout the tests expect: a global colour table, one image covering the
// whole screen, and the trailer as the last byte. Extension blocks, local colour tables and
// interlacing end in an error.
TDecodedGif DecodeGif(const std::vector<uint8_t>& file) {
    TDecodedGif gif;
    size_t at = 0;
    // Reading past the end gives -1 instead of a byte, which the later comparisons reject.
    auto byte = [&]() -> int { return at < file.size() ? file[at++] : -1; };
    auto word = [&]() {
        // Two statements fix the order of the reads; within one expression the compiler could
        // fetch the high byte first.
        int lo = byte();
        int hi = byte();
        return lo | (hi << 8);
    };
    if (std::string(file.begin(), file.begin() + 6) != "GIF89a")
        return gif.error = "signature", gif;
    at = 6;
    gif.width = word();
    gif.height = word();
    const int packed = byte();
    byte();
    byte();
    if (!(packed & 0x80)) return gif.error = "no global colour table", gif;
    // The low three bits of the packed byte give the table size as a power of two: 2 means 2 << 2
    // = 8 entries, the smallest table that holds five colours.
    for (int i = 0; i < (2 << (packed & 7)); ++i) {
        const uint32_t r = byte(), g = byte(), b = byte();
        gif.palette.push_back((r << 16) | (g << 8) | b);
    }
    if (byte() != 0x2C) return gif.error = "no image descriptor", gif;
    // Each call moves the position on, and || runs them from left to right: left, top, width,
    // height, flags.
    if (word() != 0 || word() != 0 || word() != gif.width || word() != gif.height || byte() != 0)
        return gif.error = "image descriptor", gif;
    const int minBits = byte();
    std::vector<uint8_t> data;
    // Each block starts with its length and a zero length closes the chain. The -1 of a file that
    // breaks off also leaves the loop, and the trailer check then reports it.
    for (int n = byte(); n > 0; n = byte()) {
        if (at + n > file.size()) return gif.error = "truncated block", gif;
        data.insert(data.end(), file.begin() + at, file.begin() + at + n);
        at += n;
    }
    if (byte() != 0x3B || at != file.size()) return gif.error = "trailer", gif;
    // The result can be dropped because a failure is already recorded in gif.error.
    DecodeLzw(data, minBits, gif);
    return gif;
}

struct TPictureCase {
    const char* name;
    int width, height, colours;
    bool random;  // random indices (fills the string table), else a pattern of runs
};

// The fixed seed makes each call return the same picture for a case. The pattern steps its index
// every three columns and every two rows: with five colours, row 0 starts 0, 0, 0, 1, 1, 1.
std::vector<uint8_t> Indices(const TPictureCase& c) {
    std::vector<uint8_t> indices(static_cast<size_t>(c.width) * c.height);
    std::mt19937 random(12345);
    for (size_t i = 0; i < indices.size(); ++i) {
        const int x = static_cast<int>(i % c.width), y = static_cast<int>(i / c.width);
        indices[i] =
            static_cast<uint8_t>(c.random ? random() % c.colours : (x / 3 + y / 2) % c.colours);
    }
    return indices;
}

// The factor is odd, so the entries stay distinct even after the cut to 24 bits. A wrong index
// therefore shows up as a wrong colour in the comparison with Qt's picture.
std::vector<uint32_t> Palette(int colours) {
    std::vector<uint32_t> palette;
    for (int i = 0; i < colours; ++i)
        palette.push_back(static_cast<uint32_t>(i * 0x010203 + 0x400000) & 0xFFFFFF);
    return palette;
}

const TPictureCase k_pictures[] = {
    {"one pixel, one colour", 1, 1, 1, false},
    {"two colours", 3, 2, 2, false},
    {"five colours pad the table to eight", 17, 9, 5, false},
    {"the screen's four greys", 256, 127, 4, false},
    {"two colours at random fill the table", 400, 300, 2, true},
    {"256 colours at random fill the table", 200, 150, 256, true},
    {"long runs reach twelve-bit codes", 1000, 200, 3, false},
};

TEST(GifWriter, PicturesRoundTripThroughAStrictDecoder) {
    for (const TPictureCase& c : k_pictures) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> indices = Indices(c);
        const std::vector<uint32_t> palette = Palette(c.colours);
        std::vector<uint8_t> file;
        ASSERT_EQ(GifEncode({c.width, c.height, palette, indices}, file), TGifStatus::Ok);
        const TDecodedGif gif = DecodeGif(file);
        ASSERT_EQ(gif.error, "");
        EXPECT_EQ(gif.width, c.width);
        EXPECT_EQ(gif.height, c.height);
        // The file's table may be longer than the palette given, since its size is rounded up to a
        // power of two.
        ASSERT_GE(gif.palette.size(), palette.size());
        for (size_t i = 0; i < palette.size(); ++i) EXPECT_EQ(gif.palette[i], palette[i]);
        EXPECT_TRUE(gif.indices == indices) << "decoded pixels differ";
        // The random pictures need more than 4096 codes: the stream must restart its table.
        if (c.random) {
            EXPECT_GE(gif.clearCodes, 2);
        }
    }
}

// Every length of a picture ends the code stream at another table size: some of them end
// just as the code width grows, where the end code must already take the wider width.
TEST(GifWriter, EveryLengthEndsTheStreamCleanly) {
    std::mt19937 random(99);
    for (int colours : {2, 4, 16}) {
        const std::vector<uint32_t> palette = Palette(colours);
        std::vector<uint8_t> indices;
        // The picture grows by one random pixel a round and is encoded afresh each time, so the
        // end code is tried after every length from 1 to 700.
        for (int n = 1; n <= 700; ++n) {
            indices.push_back(static_cast<uint8_t>(random() % colours));
            std::vector<uint8_t> file;
            ASSERT_EQ(GifEncode({n, 1, palette, indices}, file), TGifStatus::Ok);
            const TDecodedGif gif = DecodeGif(file);
            ASSERT_EQ(gif.error, "") << colours << " colours, " << n << " pixels";
            ASSERT_TRUE(gif.indices == indices) << colours << " colours, " << n << " pixels";
        }
    }
}

TEST(GifWriter, QtsReaderDecodesTheSamePixels) {
    // Without Qt's GIF plugin the reads below would fail for a reason that has nothing to do with
    // the encoder.
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("gif"));
    for (const TPictureCase& c : k_pictures) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> indices = Indices(c);
        const std::vector<uint32_t> palette = Palette(c.colours);
        std::vector<uint8_t> file;
        ASSERT_EQ(GifEncode({c.width, c.height, palette, indices}, file), TGifStatus::Ok);
        QByteArray bytes(reinterpret_cast<const char*>(file.data()),
                         static_cast<qsizetype>(file.size()));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "gif");
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        // Mismatches are counted so that a broken picture gives one failure instead of one for
        // each pixel.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                wrong += (image.pixel(x, y) & 0xFFFFFF) != palette[indices[y * c.width + x]];
        EXPECT_EQ(wrong, 0);
    }
}

// Besides the status, each refusal must leave the output vector as it was: the 7 put there
// beforehand has to survive.
TEST(GifWriter, RefusesWhatAGifCannotHold) {
    const std::vector<uint32_t> two = Palette(2), none, tooMany = Palette(257);
    const std::vector<uint8_t> four = {0, 1, 1, 0}, three = {0, 1, 1}, outside = {0, 1, 2, 0};
    const struct {
        const char* name;
        TGifPicture picture;
        TGifStatus status;
    } cases[] = {
        {"zero width", {0, 4, two, four}, TGifStatus::BadSize},
        {"wider than 65535", {70000, 1, two, four}, TGifStatus::BadSize},
        {"fewer indices than pixels", {2, 2, two, three}, TGifStatus::BadSize},
        {"empty palette", {2, 2, none, four}, TGifStatus::BadPalette},
        {"257 colours", {2, 2, tooMany, four}, TGifStatus::BadPalette},
        {"an index past the palette", {2, 2, two, outside}, TGifStatus::BadIndex},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out = {7};
        EXPECT_EQ(GifEncode(c.picture, out), c.status) << c.name;
        EXPECT_EQ(out, std::vector<uint8_t>{7}) << c.name;
    }
}

}  // namespace
