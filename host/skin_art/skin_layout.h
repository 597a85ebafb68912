// Where everything sits on our two skin pictures: the tall calculator "Tavrin" and the wide
// "TavrinWide", whose keypad lies in two pieces that the maximized layout stacks.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/skin_art/skin_key_table.h"

struct TArtRect {
    int x = 0, y = 0, w = 0, h = 0;
    int Right() const { return x + w - 1; }  // inclusive, as skin files give rectangles
    int Bottom() const { return y + h - 1; }
    bool Contains(const TArtRect& r) const {
        return r.x >= x && r.y >= y && r.x + r.w <= x + w && r.y + r.h <= y + h;
    }
};

struct TArtPoint {
    int x = 0, y = 0;
};

// One annunciator picture: a bit of the annunciator word and its pixels ('#' lit).
struct TAnnunciatorArt {
    int bit;
    int dx;  // from the left of the strip
    std::array<const char*, 8> rows;
};
const std::vector<TAnnunciatorArt>& SkinArtAnnunciators();

struct TSkinArtIndicator {
    int bit;
    TArtRect rect;  // on the picture, inside the screen's strip
};

enum class TSkinArtVariant { Tall, Wide };

struct TSkinArtLayout {
    std::string name;  // the skin's name; the picture is name + ".bmp"
    int width = 0, height = 0;
    int scale = 2;    // screen pixels per calculator pixel
    int strip = 10;   // annunciator strip height, in calculator pixels
    TArtRect screen;  // (256 x (127 + strip)) x scale
    TArtRect bezel;
    std::vector<TArtPoint> body;  // the calculator's outline, also the window's border polygon
    std::array<TArtRect, k_skinKeyCount> keys;
    TArtPoint dpadCentre;
    int dpadRadius = 0;
    std::vector<TSkinArtIndicator> indicators;
    TArtRect maximized;  // the keypad crop; in two pieces its size is the stacked size
    bool twoPiece = false;
    TArtRect piece1, piece2;
    int rightButtonKey = 41;
};

TSkinArtLayout SkinArtLayout(TSkinArtVariant variant);

// The screen's colours as skin files give them, 0x00BBGGRR.
constexpr unsigned k_skinScreenFore = 0x2E1E12;  // a deep blue-black
constexpr unsigned k_skinScreenBack = 0xD6E2DA;  // a pale green-grey
