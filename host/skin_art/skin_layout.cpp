#include "host/skin_art/skin_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int k_screenWidth = 256, k_screenHeight = 127;
constexpr int k_keyW = 96, k_keyH = 36, k_pitchX = 104, k_pitchY = 54;
constexpr int k_softW = 78, k_softH = 26, k_softPitch = 86;
constexpr int k_appW = 96, k_appPitch = 112;
constexpr double k_pi = 3.14159265358979323846;

// The outline: a rectangle with round corners, the lower ones rounder, as a polygon.
std::vector<TArtPoint> RoundedOutline(int left, int top, int right, int bottom, int topRadius,
                                      int bottomRadius) {
    struct TCorner {
        int cx, cy, r;
        double from;  // degrees, counter-clockwise from +x with y pointing down
    };
    const TCorner corners[] = {
        {right - topRadius, top + topRadius, topRadius, 270},
        {right - bottomRadius, bottom - bottomRadius, bottomRadius, 0},
        {left + bottomRadius, bottom - bottomRadius, bottomRadius, 90},
        {left + topRadius, top + topRadius, topRadius, 180},
    };
    std::vector<TArtPoint> points;
    constexpr int k_steps = 8;
    for (const TCorner& c : corners)
        for (int i = 0; i <= k_steps; ++i) {
            const double a = (c.from + 90.0 * i / k_steps) * k_pi / 180.0;
            points.push_back({static_cast<int>(std::lround(c.cx + c.r * std::cos(a))),
                              static_cast<int>(std::lround(c.cy + c.r * std::sin(a)))});
        }
    return points;
}

// The screen, its bezel and the annunciator pictures in the strip's top left corner.
void PlaceScreen(TSkinArtLayout& l, int x, int y) {
    l.screen = {x, y, k_screenWidth * l.scale, (k_screenHeight + l.strip) * l.scale};
    l.bezel = {x - 14, y - 16, l.screen.w + 28, l.screen.h + 36};
    for (const TAnnunciatorArt& art : SkinArtAnnunciators())
        l.indicators.push_back(
            {art.bit, {x + art.dx, y + 1, static_cast<int>(std::string(art.rows[0]).size()), 8}});
}

// Soft keys 0-5 under the screen, then the app keys, the round pad and the row 16-20.
void PlaceUpperKeys(TSkinArtLayout& l, int x, int y) {
    for (int i = 0; i < 6; ++i) l.keys[i] = {x + 2 + i * k_softPitch, y, k_softW, k_softH};
    const int appTop = y + 48;
    const int appCodes[2][3] = {{6, 7, 8}, {11, 12, 13}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            l.keys[appCodes[row][col]] = {x + 4 + col * k_appPitch, appTop + row * 52, k_appW,
                                          k_keyH};
    l.dpadCentre = {x + 422, appTop + 44};
    l.dpadRadius = 60;
    const int cx = l.dpadCentre.x, cy = l.dpadCentre.y, r = l.dpadRadius;
    // Up and down are wide and short of the middle band, left and right fill that band,
    // so that no two rectangles overlap.
    l.keys[9] = {cx - 30, cy - r, 60, r - 20};    // up
    l.keys[15] = {cx - 30, cy + 20, 60, r - 20};  // down
    l.keys[14] = {cx - r, cy - 20, r - 20, 40};   // left
    l.keys[10] = {cx + 20, cy - 20, r - 20, 40};  // right
    const int rowTop = appTop + 126;
    for (int i = 0; i < 5; ++i) l.keys[16 + i] = {x + 2 + i * k_pitchX, rowTop, k_keyW, k_keyH};
}

// Keys 21-50: six rows of five, each row with room above it for the legends.
void PlaceLowerKeys(TSkinArtLayout& l, int x, int y) {
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 5; ++col)
            l.keys[21 + row * 5 + col] = {x + 2 + col * k_pitchX, y + row * k_pitchY, k_keyW,
                                          k_keyH};
}

TArtRect Enclosing(const TSkinArtLayout& l, int firstCode, int lastCode, int margin) {
    int left = l.width, top = l.height, right = 0, bottom = 0;
    for (int code = firstCode; code <= lastCode; ++code) {
        const TArtRect& r = l.keys[code];
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.w);
        bottom = std::max(bottom, r.y + r.h);
    }
    return {left - margin, top - margin, right - left + 2 * margin, bottom - top + 2 * margin};
}

TSkinArtLayout TallLayout() {
    TSkinArtLayout l;
    l.name = "Tavrin";
    l.width = 600;
    l.height = 940;
    PlaceScreen(l, 44, 56);
    PlaceUpperKeys(l, 44, 364);
    PlaceLowerKeys(l, 44, 600);
    l.body = RoundedOutline(8, 8, l.width - 9, l.height - 9, 30, 64);
    // The keypad from the soft keys down, for the maximized layout.
    l.maximized = {24, 350, 552, 574};
    return l;
}

TSkinArtLayout WideLayout() {
    TSkinArtLayout l;
    l.name = "TavrinWide";
    l.width = 1156;
    l.height = 600;
    PlaceScreen(l, 44, 56);
    PlaceUpperKeys(l, 44, 364);
    PlaceLowerKeys(l, 600, 144);
    l.body = RoundedOutline(8, 8, l.width - 9, l.height - 9, 30, 48);
    // Two pieces: the keys under the screen, and the block to its right; the maximized
    // layout shows the first above the second.
    l.piece1 = Enclosing(l, 0, 20, 12);
    l.piece2 = Enclosing(l, 21, 50, 12);
    l.piece2.y -= 20;  // the first row's legends
    l.piece2.h += 20;
    const int w = std::max(l.piece1.w, l.piece2.w);
    l.piece1.w = l.piece2.w = w;
    l.twoPiece = true;
    l.maximized = {l.piece1.x, std::min(l.piece1.y, l.piece2.y), w, l.piece1.h + l.piece2.h};
    return l;
}

}  // namespace

const std::vector<TAnnunciatorArt>& SkinArtAnnunciators() {
    static const std::vector<TAnnunciatorArt> art = {
        {0,
         2,
         {"....#....", "...###...", "..#####..", ".#######.", "...###...", "...###...", "...###...",
          "........."}},
        {2,
         14,
         {"#########", "###...###", "##.###.##", "##.###.##", "##.....##", "##.###.##", "##.###.##",
          "#########"}},
        {3,
         26,
         {"#########", "#########", "###....##", "######.##", "###....##", "##.###.##", "###....##",
          "#########"}},
        {4,
         220,
         {"#######", "#.....#", ".#...#.", "..#.#..", "..#.#..", ".#.#.#.", "#.###.#", "#######"}},
        {5,
         232,
         {"...#...", "..###..", ".#.#.#.", "...#...", "...#...", "...#...", "...#...", "......."}},
        {6,
         242,
         {".......", "...#...", "...#...", "...#...", "...#...", ".#.#.#.", "..###..", "...#..."}},
    };
    return art;
}

TSkinArtLayout SkinArtLayout(TSkinArtVariant variant) {
    return variant == TSkinArtVariant::Tall ? TallLayout() : WideLayout();
}
