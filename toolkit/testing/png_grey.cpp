// PNG writing and reading for golden screens.
#include "toolkit/testing/png_grey.h"

#include <array>
#include <fstream>
#include <iterator>

namespace {

// Turns grey levels into a PNG and reads such a PNG back, using plain byte arithmetic. The writer
// packs rows into raw bytes, wraps them in a zlib stream of stored blocks that ends with their
// Adler32, and frames the result with Chunk, which adds length and Crc32. The reader goes the
// other way: chunks first, then blocks, then rows. Both sides must agree on row size, bit order
// and the inverted sample, or a round trip changes the picture.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets a returned value be passed back as `crc` to go on with more
    // data: the entry inversion undoes the last exit one.
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Reduces both sums at each byte, so neither can overflow 32 bits; empty input gives 1.
uint32_t Adler32(const std::vector<uint8_t>& d) {
    uint32_t a = 1, b = 0;
    for (uint8_t v : d) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

uint32_t Get32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The length counts the body alone, while the CRC covers type and body, hence the joined `typed`
// buffer.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, Crc32(typed.data(), typed.size()));
}

}  // namespace

bool WriteLevelsPng(const std::string& path, const std::vector<uint8_t>& levels, int width, int height) {
    if (levels.size() != static_cast<size_t>(width) * height) return false;
    int rowBytes = (width * 2 + 7) / 8;
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            // PNG sample 0 is black but level 0 is the white background, so the scale is turned
            // round; `& 3` keeps a larger value from spilling into neighbouring pixels.
            int sample = 3 - (levels[y * width + x] & 3);
            // The leftmost pixel takes the highest bits: x = 5 goes to byte 1, shifted by 4.
            row[x / 4] |= static_cast<uint8_t>(sample << (6 - 2 * (x % 4)));
        }
        raw.insert(raw.end(), row.begin(), row.end());
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes. `pos == 0` gives an image without rows its one,
    // empty, final block.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // Length and complement go low byte first: a 256 x 127 screen has 127 x 65 = 8255 bytes,
        // written as 3F 20 C0 DF.
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (last) break;
    }
    Put32(z, Adler32(raw));
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {2, 0, 0, 0, 0});  // 2-bit greyscale
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

// A file that can't be opened reads as empty and fails the size test. After a false result the
// output arguments may already have changed, so callers must not use them.
bool ReadLevelsPng(const std::string& path, std::vector<uint8_t>& levels, int& width, int& height) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 8 || d[1] != 'P') return false;
    std::vector<uint8_t> z;
    width = height = 0;
    for (size_t p = 8; p + 12 <= d.size();) {
        uint32_t len = Get32(&d[p]);
        if (p + 12 + len > d.size()) return false;
        std::string type(d.begin() + p + 4, d.begin() + p + 8);
        const uint8_t* body = &d[p + 8];
        if (Crc32(&d[p + 4], len + 4) != Get32(body + len)) return false;
        if (type == "IHDR") {
            width = static_cast<int>(Get32(body));
            height = static_cast<int>(Get32(body + 4));
            if (body[8] != 2 || body[9] != 0) return false;
        } else if (type == "IDAT") {
            z.insert(z.end(), body, body + len);
        }
        p += 12 + len;
    }
    // Two zlib header bytes and four Adler-32 bytes surround the blocks.
    if (width <= 0 || height <= 0 || z.size() < 6) return false;
    std::vector<uint8_t> raw;
    for (size_t p = 2;;) {
        if (p + 5 > z.size() || (z[p] & 6) != 0) return false;  // stored blocks only
        bool last = z[p] & 1;
        size_t n = z[p + 1] | (z[p + 2] << 8);
        if (p + 5 + n > z.size()) return false;
        raw.insert(raw.end(), z.begin() + p + 5, z.begin() + p + 5 + n);
        p += 5 + n;
        if (last) break;
    }
    int rowBytes = (width * 2 + 7) / 8;
    // Each row has one filter byte before its pixels; the exact size keeps the row indexing below
    // in range.
    if (raw.size() != static_cast<size_t>(height) * (rowBytes + 1)) return false;
    levels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &raw[y * (rowBytes + 1)];
        if (row[0] != 0) return false;
        for (int x = 0; x < width; ++x) {
            int sample = (row[1 + x / 4] >> (6 - 2 * (x % 4))) & 3;
            levels[y * width + x] = static_cast<uint8_t>(3 - sample);
        }
    }
    return true;
}
