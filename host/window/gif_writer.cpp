#include "host/window/gif_writer.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr int k_maxCodeBits = 12;
constexpr int k_maxCodes = 1 << k_maxCodeBits;
constexpr int k_hashSize = 8191;  // prime, about twice the code count
constexpr size_t k_maxSubBlock = 255;

// The string table: (prefix code, next index) -> code, open addressing.
class CLzwTable {
public:
    void Clear() { m_keys.fill(-1); }
    int Find(int prefix, int index) const {
        const int32_t key = (prefix << 8) | index;
        for (int slot = key % k_hashSize;; slot = (slot + 1) % k_hashSize) {
            if (m_keys[slot] == key) return m_codes[slot];
            if (m_keys[slot] < 0) return -1;
        }
    }
    void Add(int prefix, int index, int code) {
        const int32_t key = (prefix << 8) | index;
        int slot = key % k_hashSize;
        while (m_keys[slot] >= 0) slot = (slot + 1) % k_hashSize;
        m_keys[slot] = key;
        m_codes[slot] = static_cast<int16_t>(code);
    }

private:
    std::array<int32_t, k_hashSize> m_keys{};
    std::array<int16_t, k_hashSize> m_codes{};
};

// Codes packed least significant bit first, as GIF wants them.
class CBitWriter {
public:
    explicit CBitWriter(std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    void Put(int code, int bits) {
        m_acc |= static_cast<uint32_t>(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_bytes.push_back(static_cast<uint8_t>(m_acc & 0xFF));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    void Flush() {
        if (m_count > 0) m_bytes.push_back(static_cast<uint8_t>(m_acc & 0xFF));
        m_acc = 0;
        m_count = 0;
    }

private:
    std::vector<uint8_t>& m_bytes;
    uint32_t m_acc = 0;
    int m_count = 0;
};

// Bits needed for n distinct values (at least 1).
int BitsFor(size_t n) {
    int bits = 1;
    while ((size_t{1} << bits) < n) ++bits;
    return bits;
}

// The code width a decoder uses once it holds `next` table entries.
int WidthFor(int next, int minBits) {
    int width = minBits + 1;
    while (width < k_maxCodeBits && next >= (1 << width)) ++width;
    return width;
}

// The LZW stream of the indices. The decoder adds each table entry one code later than the
// encoder, so every code is written with the width that matches the decoder's table; when
// the table is full a clear code starts a new one.
std::vector<uint8_t> CompressIndices(std::span<const uint8_t> indices, int minBits) {
    std::vector<uint8_t> bytes;
    CBitWriter writer(bytes);
    auto table = std::make_unique<CLzwTable>();
    const int clear = 1 << minBits;
    const int end = clear + 1;
    int next = clear + 2;
    int width = minBits + 1;
    table->Clear();
    writer.Put(clear, width);
    int prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const int index = indices[i];
        const int code = table->Find(prefix, index);
        if (code >= 0) {
            prefix = code;
            continue;
        }
        writer.Put(prefix, width);
        if (next < k_maxCodes) {
            table->Add(prefix, index, next++);
            width = WidthFor(next - 1, minBits);
        } else {
            writer.Put(clear, width);
            table->Clear();
            next = clear + 2;
            width = minBits + 1;
        }
        prefix = index;
    }
    writer.Put(prefix, width);
    // The decoder adds one more entry after the last code before it reads the end code.
    const bool firstAfterClear = next == clear + 2;
    writer.Put(end, firstAfterClear ? width : WidthFor(next, minBits));
    writer.Flush();
    return bytes;
}

void PutWord(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

TGifStatus GifEncode(const TGifPicture& picture, std::vector<uint8_t>& out) {
    if (picture.width < 1 || picture.height < 1 || picture.width > 0xFFFF ||
        picture.height > 0xFFFF)
        return TGifStatus::BadSize;
    const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    if (picture.indices.size() != count) return TGifStatus::BadSize;
    if (picture.palette.empty() || picture.palette.size() > 256) return TGifStatus::BadPalette;
    const auto limit = picture.palette.size();
    if (std::any_of(picture.indices.begin(), picture.indices.end(),
                    [limit](uint8_t index) { return index >= limit; }))
        return TGifStatus::BadIndex;

    const int tableBits = BitsFor(picture.palette.size());
    std::vector<uint8_t> file = {'G', 'I', 'F', '8', '9', 'a'};
    PutWord(file, picture.width);
    PutWord(file, picture.height);
    file.push_back(
        static_cast<uint8_t>(0x80 | (7 << 4) | (tableBits - 1)));  // global table, 8-bit primaries
    file.push_back(0);                                             // background index
    file.push_back(0);                                             // square pixels
    for (int i = 0; i < (1 << tableBits); ++i) {
        const uint32_t rgb = i < static_cast<int>(limit) ? picture.palette[i] : 0;
        file.push_back(static_cast<uint8_t>((rgb >> 16) & 0xFF));
        file.push_back(static_cast<uint8_t>((rgb >> 8) & 0xFF));
        file.push_back(static_cast<uint8_t>(rgb & 0xFF));
    }
    file.push_back(0x2C);  // image descriptor: the whole screen, no local table, not interlaced
    PutWord(file, 0);
    PutWord(file, 0);
    PutWord(file, picture.width);
    PutWord(file, picture.height);
    file.push_back(0);

    const int minBits = std::max(2, tableBits);
    file.push_back(static_cast<uint8_t>(minBits));
    const std::vector<uint8_t> data = CompressIndices(picture.indices, minBits);
    for (size_t at = 0; at < data.size(); at += k_maxSubBlock) {
        const size_t n = std::min(k_maxSubBlock, data.size() - at);
        file.push_back(static_cast<uint8_t>(n));
        file.insert(file.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                    data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    file.push_back(0);     // block terminator
    file.push_back(0x3B);  // trailer
    out.insert(out.end(), file.begin(), file.end());
    return TGifStatus::Ok;
}
