// Reads the skins the build drew, with a small reader of its own, and checks them against
// the key table and layouts they were drawn from and against what the window needs of them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/skin_art/skin_key_table.h"
#include "host/skin_art/skin_layout.h"

namespace {

// One "key=" line. A label of 0 means the line has no typed character, and right and bottom are
// inclusive, as in the file.
struct TParsedKey {
    char label = 0;
    int code = -1, left = 0, top = 0, right = 0, bottom = 0;
    std::vector<int> pcKeys;
};

// The result of ReadSkin. An empty error means the whole file was read; otherwise reading stopped
// at the first bad line and the other members hold only what came before it. Key lines are kept
// twice, raw in values and decoded in keys.
struct TParsedSkin {
    std::string text;
    std::map<std::string, std::vector<std::string>> values;  // keyword -> the rest of each line
    std::vector<TParsedKey> keys;
    std::string error;

    // Gives the numbers of the index-th line with this keyword, which must include its "=". A
    // missing keyword or line gives an empty list rather than an exception, so callers check the
    // size before indexing.
    std::vector<int> Numbers(const std::string& keyword, size_t index = 0) const {
        std::vector<int> numbers;
        auto it = values.find(keyword);
        if (it == values.end() || index >= it->second.size()) return numbers;
        std::string s = it->second[index];
        std::replace(s.begin(), s.end(), ',', ' ');
        std::istringstream in(s);
        for (int n; in >> n;) numbers.push_back(n);
        return numbers;
    }
};

// Commas count as spaces, and reading ends at the first thing that is not a number: "12,x,5" gives
// just 12. A caller that needs a fixed count must therefore check it.
std::vector<int> SplitNumbers(std::string s) {
    std::replace(s.begin(), s.end(), ',', ' ');
    std::istringstream in(s);
    std::vector<int> numbers;
    for (int n; in >> n;) numbers.push_back(n);
    return numbers;
}

TParsedSkin ReadSkin(const std::string& path) {
    TParsedSkin skin;
    // Binary mode keeps line endings as they are, so a carriage return would reach the plain-text
    // test and fail it.
    std::ifstream file(path, std::ios::binary);
    // The comma operator stores the message first and then returns the skin, here and in the error
    // returns below.
    if (!file) return skin.error = "cannot open " + path, skin;
    skin.text.assign(std::istreambuf_iterator<char>(file), {});
    std::istringstream lines(skin.text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return skin.error = "no keyword: " + line, skin;
        // The "=" stays in the keyword and case is kept, so "screen=" and "SCREEN=" are different
        // entries.
        const std::string keyword = line.substr(0, eq + 1), rest = line.substr(eq + 1);
        skin.values[keyword].push_back(rest);
        if (keyword != "key=") continue;
        TParsedKey key;
        std::string body = rest;
        // Recognised by position, so the typed character may itself be a quote, comma or brace. In
        // "7",32,... the label is 7 and the numbers start at offset 4. Cutting this prefix off
        // before looking for a brace keeps a typed brace from being taken for the list of PC keys.
        if (body.size() >= 4 && body[0] == '"' && body[2] == '"' && body[3] == ',') {
            key.label = body[1];
            body = body.substr(4);
        }
        const size_t brace = body.find('{');
        // Without a brace, find gives npos and substr takes the whole body. With one, the comma
        // left before it turns into a space and does no harm.
        const std::vector<int> numbers = SplitNumbers(body.substr(0, brace));
        if (numbers.size() != 5) return skin.error = "key line: " + line, skin;
        key.code = numbers[0];
        key.left = numbers[1];
        key.top = numbers[2];
        key.right = numbers[3];
        key.bottom = numbers[4];
        if (brace != std::string::npos) {
            const size_t close = body.find('}', brace);
            if (close == std::string::npos) return skin.error = "open brace: " + line, skin;
            key.pcKeys = SplitNumbers(body.substr(brace + 1, close - brace - 1));
        }
        skin.keys.push_back(key);
    }
    return skin;
}

// Even-odd test on a flat list x0, y0, x1, y1 and so on: it counts the edges crossed by a ray
// going right from the point, and an odd count means inside. For the square from 0 to 10 and the
// point (5, 5), only the edge at x 10 lies to the right, so the answer is true. An empty list
// gives false.
bool Inside(const std::vector<int>& polygon, double x, double y) {
    bool inside = false;
    const size_t n = polygon.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = polygon[2 * i], yi = polygon[2 * i + 1], xj = polygon[2 * j],
                     yj = polygon[2 * j + 1];
        // Comparing one end with > on both sides counts a corner shared by two edges correctly and
        // rejects level edges, so yj - yi is never zero in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// A 0x00BBGGRR colour as written in the file (hexadecimal), as the colour it shows.
QRgb ShownColour(const std::string& hex) {
    const unsigned value = std::stoul(hex, nullptr, 16);
    return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

struct TSkinCase {
    TSkinArtVariant variant;
    const char* name;
};
const TSkinCase k_skins[] = {{TSkinArtVariant::Tall, "Tavrin"},
                             {TSkinArtVariant::Wide, "TavrinWide"}};

std::string SkinPath(const std::string& file) { return std::string(QV_SKIN_DIR) + "/" + file; }

// The keywords a skin may use. It is wider than what SkinArtText writes, so being listed here does
// not mean that a line must be present.
const std::set<std::string> k_keywords = {
    "picture=",    "size=",  "SCREEN=",    "border=",     "screen=",    "screenfore=",
    "screenback=", "key=",   "mright=",    "mmiddle=",    "poly=",      "POLY=",
    "MATRIX=",     "indic=", "MAXIMIZED=", "MAXIMIZED1=", "MAXIMIZED2="};

TEST(SkinFiles, TextIsPlainAndNeverCarriesAPlusSign) {
    for (const TSkinCase& c : k_skins) {
        SCOPED_TRACE(c.name);
        const TParsedSkin skin = ReadSkin(SkinPath(std::string(c.name) + ".skin"));
        ASSERT_EQ(skin.error, "");
        EXPECT_EQ(skin.text.find('+'), std::string::npos);
        for (unsigned char ch : skin.text)
            EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7F)) << int(ch);
        for (const auto& [keyword, lines] : skin.values)
            EXPECT_TRUE(k_keywords.count(keyword)) << keyword;
        // A missing keyword counts as 0 lines, so it fails the comparison by name instead of
        // throwing from at().
        for (const char* single : {"picture=", "size=", "screen=", "screenfore=", "screenback=",
                                   "MATRIX=", "border=", "mright=", "MAXIMIZED="})
            EXPECT_EQ(skin.values.count(single) ? skin.values.at(single).size() : 0, 1u) << single;
    }
}

TEST(SkinFiles, EveryKeyOnceWithTheTablesRectangleLabelAndPcKeys) {
    const auto& table = SkinArtKeys();
    for (const TSkinCase& c : k_skins) {
        SCOPED_TRACE(c.name);
        const TSkinArtLayout layout = SkinArtLayout(c.variant);
        const TParsedSkin skin = ReadSkin(SkinPath(std::string(c.name) + ".skin"));
        ASSERT_EQ(skin.error, "");
        // Duplicates and gaps are caught together: if code 7 came twice and 8 were missing,
        // emplace would refuse the second 7 and the size would be 50.
        std::map<int, TParsedKey> byCode;
        for (const TParsedKey& key : skin.keys)
            EXPECT_TRUE(byCode.emplace(key.code, key).second) << "twice: " << key.code;
        ASSERT_EQ(byCode.size(), 51u);
        std::set<int> pcKeysSeen;
        std::set<char> labelsSeen;
        for (int code = 0; code <= 50; ++code) {
            SCOPED_TRACE(code);
            ASSERT_TRUE(byCode.count(code));
            const TParsedKey& key = byCode[code];
            const TArtRect& r = layout.keys[code];
            // The table must be in code order, since this test and the legend test index it by
            // code.
            EXPECT_EQ(table[code].code, code);
            EXPECT_EQ(key.left, r.x);
            EXPECT_EQ(key.top, r.y);
            EXPECT_EQ(key.right, r.x + r.w - 1);
            EXPECT_EQ(key.bottom, r.y + r.h - 1);
            EXPECT_LT(key.left, key.right);
            EXPECT_LT(key.top, key.bottom);
            EXPECT_EQ(key.label, table[code].typed);
            EXPECT_EQ(key.pcKeys, table[code].pcKeys);
            EXPECT_LE(key.pcKeys.size(), 10u);
            // A PC key or a typed character listed twice would only ever reach the first key.
            for (int vk : key.pcKeys)
                EXPECT_TRUE(pcKeysSeen.insert(vk).second) << "PC key twice: " << vk;
            // Keys without a typed character all carry 0, so they are left out of the duplicate
            // check.
            if (key.label) {
                EXPECT_TRUE(labelsSeen.insert(key.label).second) << "label twice: " << key.label;
            }
        }
        // Enter and Escape must be taken by keys, or they would end the program.
        EXPECT_EQ(byCode[50].pcKeys, std::vector<int>{13});
        EXPECT_EQ(byCode[46].pcKeys, std::vector<int>{27});
        // Indexed by digit: entry 7 is key 32, which must therefore carry the label '7'.
        const std::vector<int> typedDigits = {47, 42, 43, 44, 37, 38, 39, 32, 33, 34};
        for (int d = 0; d < 10; ++d) EXPECT_EQ(byCode[typedDigits[d]].label, '0' + d);
    }
}

// Every shifted function has its legend drawn above its key on the left, in the shift colour;
// Help is shifted Views (the calculator's key code 64 = 13 + 51), found only by its legend.
TEST(SkinFiles, ShiftLegendsAreDrawnAboveTheirKeysHelpAboveViews) {
    const auto& table = SkinArtKeys();
    EXPECT_STREQ(table[64 - 51].shiftLegend, "Help");
    // The limits are loose because antialiasing blends legend edges with the body. The full shift
    // colour (242, 179, 61) passes, while the alpha colour fails on its red of 110.
    auto shiftLike = [](QRgb c) {
        return qRed(c) > 190 && qGreen(c) > 120 && qGreen(c) < 210 && qBlue(c) < 120;
    };
    for (const TSkinCase& c : k_skins) {
        SCOPED_TRACE(c.name);
        const TSkinArtLayout layout = SkinArtLayout(c.variant);
        const QImage picture(QString::fromStdString(SkinPath(std::string(c.name) + ".bmp")));
        ASSERT_FALSE(picture.isNull());
        for (int code = 0; code < k_skinKeyCount; ++code) {
            SCOPED_TRACE(code);
            const TArtRect& r = layout.keys[code];
            // The left part of the band where PaintKey writes legends. A key at (100, 200), 50
            // wide, is searched from x 102 to 126 and y 183 to 197.
            const QRect above(r.x + 2, r.y - 17, r.w / 2, 15);
            // Points off the picture add nothing; the contains check comes first because pixel()
            // needs a valid position.
            int shifted = 0;
            for (int y = above.top(); y <= above.bottom(); ++y)
                for (int x = above.left(); x <= above.right(); ++x)
                    shifted += picture.rect().contains(x, y) && shiftLike(picture.pixel(x, y));
            if (*table[code].shiftLegend) {
                EXPECT_GT(shifted, 4);  // a one-glyph legend ("!") has few pixels
            } else {
                EXPECT_LT(shifted, 3);
            }
        }
    }
}

TEST(SkinFiles, KeysDoNotOverlapAndLieOnTheBody) {
    for (const TSkinCase& c : k_skins) {
        SCOPED_TRACE(c.name);
        const TParsedSkin skin = ReadSkin(SkinPath(std::string(c.name) + ".skin"));
        ASSERT_EQ(skin.error, "");
        const std::vector<int> border = skin.Numbers("border=");
        // An outline needs at least three points, and an odd count would mean that an x has lost
        // its y.
        ASSERT_GE(border.size(), 6u);
        ASSERT_EQ(border.size() % 2, 0u);
        for (size_t i = 0; i < skin.keys.size(); ++i) {
            const TParsedKey& a = skin.keys[i];
            // The corners are moved half a pixel inwards, so no test point lands on an upright or
            // level edge of the outline, whose coordinates are whole numbers.
            for (double x : {a.left + 0.5, a.right - 0.5})
                for (double y : {a.top + 0.5, a.bottom - 0.5})
                    EXPECT_TRUE(Inside(border, x, y)) << "key " << a.code;
            for (size_t j = i + 1; j < skin.keys.size(); ++j) {
                const TParsedKey& b = skin.keys[j];
                // Strictly less, because the edges are inclusive: a key ending at 49 and one
                // starting at 50 are apart, but two that both include 49 share a column.
                const bool apart =
                    a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
                EXPECT_TRUE(apart) << "keys " << a.code << " and " << b.code << " overlap";
            }
        }
        const std::vector<int> screen = skin.Numbers("screen=");
        ASSERT_EQ(screen.size(), 4u);
        EXPECT_TRUE(Inside(border, screen[0], screen[1]) &&
                    Inside(border, screen[0] + screen[2], screen[1] + screen[3]));
    }
}

TEST(SkinFiles, PictureScreenAndAnnunciatorsFitTogether) {
    for (const TSkinCase& c : k_skins) {
        SCOPED_TRACE(c.name);
        const TParsedSkin skin = ReadSkin(SkinPath(std::string(c.name) + ".skin"));
        ASSERT_EQ(skin.error, "");
        ASSERT_EQ(skin.values.at("picture=")[0], std::string(c.name) + ".bmp");
        QImage picture(QString::fromStdString(SkinPath(skin.values.at("picture=")[0])));
        ASSERT_FALSE(picture.isNull());
        const std::vector<int> size = skin.Numbers("size=");
        ASSERT_EQ(size.size(), 2u);
        EXPECT_EQ(picture.size(), QSize(size[0], size[1]));

        const std::vector<int> matrix = skin.Numbers("MATRIX=");
        ASSERT_EQ(matrix.size(), 4u);
        EXPECT_EQ(matrix[0], 256);
        EXPECT_EQ(matrix[1], 127);
        const int strip = matrix[3];
        EXPECT_GT(strip, 0);
        const std::vector<int> screen = skin.Numbers("screen=");
        ASSERT_EQ(screen.size(), 4u);
        // A whole number of window pixels per calculator pixel, the strip included.
        ASSERT_EQ(screen[2] % 256, 0);
        // With a screen 512 wide the scale is 2, and a strip of 10 then requires a height of (127
        // + 10) x 2 = 274.
        const int scale = screen[2] / 256;
        EXPECT_GE(scale, 1);
        EXPECT_EQ(screen[3], (127 + strip) * scale);
        EXPECT_TRUE(QRect(0, 0, size[0], size[1])
                        .contains(QRect(screen[0], screen[1], screen[2], screen[3])));

        // Both colours come from the file, so the picture is compared with what the file declares.
        // The masks below drop the alpha byte, which is no part of a skin colour.
        const QRgb fore = ShownColour(skin.values.at("screenfore=")[0]);
        const QRgb back = ShownColour(skin.values.at("screenback=")[0]);
        // The bare screen shows the background colour below the strip.
        for (QPoint p : {QPoint(screen[0] + 5, screen[1] + screen[3] - 5),
                         QPoint(screen[0] + screen[2] / 2, screen[1] + screen[3] / 2)})
            EXPECT_EQ(picture.pixel(p) & 0xFFFFFF, back & 0xFFFFFF);

        std::set<int> bits;
        for (size_t i = 0; i < skin.values.at("indic=").size(); ++i) {
            const std::vector<int> ind = skin.Numbers("indic=", i);
            ASSERT_EQ(ind.size(), 5u);
            SCOPED_TRACE(ind[0]);
            bits.insert(ind[0]);
            const QRect rect(ind[1], ind[2], ind[3], ind[4]);
            ASSERT_TRUE(picture.rect().contains(rect));
            // The window draws the picture's rectangle into the strip at the same offset from
            // the screen's corner, so it must lie within the strip's first 256 x strip pixels.
            const int dx = ind[1] - screen[0], dy = ind[2] - screen[1];
            // These limits are in unscaled pixels. With a strip of 10, art 8 rows high may start
            // at most 2 rows down, although at scale 2 the strip covers 20 rows of the picture.
            EXPECT_GE(dx, 0);
            EXPECT_GE(dy, 0);
            EXPECT_LE(dx + ind[3], 256);
            EXPECT_LE(dy + ind[4], strip);
            int lit = 0, unlit = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    lit += (picture.pixel(x, y) & 0xFFFFFF) == (fore & 0xFFFFFF);
                    unlit += (picture.pixel(x, y) & 0xFFFFFF) == (back & 0xFFFFFF);
                }
            EXPECT_GT(lit, 4);
            // A blended pixel matches neither colour and makes the sum fall short, which is why
            // SkinArtPaint turns antialiasing off while it paints the screen.
            EXPECT_EQ(lit + unlit, rect.width() * rect.height()) << "only the two screen colours";
        }
        EXPECT_EQ(bits, (std::set<int>{0, 2, 3, 4, 5, 6}));
    }
}

// The maximized layout shows the keypad crop (or the two pieces stacked); a point on each
// key of the shown keypad, taken back through the offsets the file gives, must hit the key.
TEST(SkinFiles, MaximizedKeypadMapsBackOntoEveryKey) {
    for (const TSkinCase& c : k_skins) {
        SCOPED_TRACE(c.name);
        const TParsedSkin skin = ReadSkin(SkinPath(std::string(c.name) + ".skin"));
        ASSERT_EQ(skin.error, "");
        const std::vector<int> size = skin.Numbers("size="), m = skin.Numbers("MAXIMIZED=");
        ASSERT_EQ(m.size(), 4u);
        const QRect picture(0, 0, size[0], size[1]);
        const bool twoPiece = skin.values.count("MAXIMIZED1=") > 0;
        EXPECT_EQ(twoPiece, c.variant == TSkinArtVariant::Wide);
        std::vector<int> p1, p2;
        if (twoPiece) {
            p1 = skin.Numbers("MAXIMIZED1=");
            p2 = skin.Numbers("MAXIMIZED2=");
            ASSERT_EQ(p1.size(), 6u);
            ASSERT_EQ(p2.size(), 6u);
            // Both pieces are checked at the common keypad width m[2], not at their own, since the
            // stacked keypad has a single width.
            EXPECT_TRUE(picture.contains(QRect(p1[0], p1[1], m[2], p1[3])));
            EXPECT_TRUE(picture.contains(QRect(p2[0], p2[1], m[2], p2[3])));
            EXPECT_EQ(m[3], p1[3] + p2[3]);
        } else {
            EXPECT_TRUE(picture.contains(QRect(m[0], m[1], m[2], m[3])));
        }
        for (const TParsedKey& key : skin.keys) {
            SCOPED_TRACE(key.code);
            const int cx = (key.left + key.right) / 2, cy = (key.top + key.bottom) / 2;
            int px = cx - m[0], py = cy - m[1];  // where the key shows on the keypad
            if (twoPiece) {
                // The key's top left corner picks the piece. The containment check below then
                // makes sure that the whole key lies in that piece and is not cut by the seam.
                const bool first = key.left >= p1[0] && key.left < p1[0] + p1[2] &&
                                   key.top >= p1[1] && key.top < p1[1] + p1[3];
                px = first ? cx - p1[0] : cx - p2[0];
                // The second piece shows below the first, so the first one's height is added. If
                // piece 1 is 100 high and piece 2 starts at y 50, a key centred at y 80 shows at
                // 80 - 50 + 100 = 130.
                py = first ? cy - p1[1] : cy - p2[1] + p1[3];
                EXPECT_TRUE(
                    QRect(first ? p1[0] : p2[0], first ? p1[1] : p2[1], m[2], first ? p1[3] : p2[3])
                        .contains(QRect(key.left, key.top, key.right - key.left + 1,
                                        key.bottom - key.top + 1)));
            }
            ASSERT_TRUE(px >= 0 && py >= 0 && px < m[2] && py < m[3]) << px << "," << py;
            // The hit test: offsets by piece, then the crop's origin.
            int dx = 0, dy = 0;
            if (twoPiece) {
                // The pieces are stacked, so py alone tells which one was hit. The second offset
                // also takes back the height of the first. In the example above, with the crop's
                // origin at y 300, p2[5] is -250, dy becomes -250 - 100 + 300 = -50, and 130 - 50
                // returns to 80.
                dx = py < p1[3] ? p1[4] : p2[4];
                dy = py < p1[3] ? p1[5] : p2[5] - p1[3];
            }
            dx += m[0];
            dy += m[1];
            EXPECT_EQ(px + dx, cx);
            EXPECT_EQ(py + dy, cy);
        }
    }
}

}  // namespace
