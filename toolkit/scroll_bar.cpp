// The vertical scroll bar of lists and the terminal: two 9 x 8 end images and
// a track with a thumb.
#include <algorithm>

#include "toolkit/art_bitmap.h"
#include "toolkit/bitmap.h"

namespace {

const char* const k_upArrow[8] = {"#########", "#.......#", "#...#...#", "#..###..#",
                                  "#.#####.#", "#.......#", "#.......#", "#.......#"};
const char* const k_upEmpty[8] = {"#########", "#.......#", "#.......#", "#.......#",
                                  "#.......#", "#.......#", "#.......#", "#.......#"};
const char* const k_downArrow[8] = {"#.......#", "#.......#", "#.......#", "#.#####.#",
                                    "#..###..#", "#...#...#", "#.......#", "#########"};
const char* const k_downEmpty[8] = {"#.......#", "#.......#", "#.......#", "#.......#",
                                    "#.......#", "#.......#", "#.......#", "#########"};

// Indexes 0 and 1 are the top end with and without its arrow, 2 and 3 the bottom end. The images
// are built on the first call and then kept, so callers must not free the pointer.
Cbitmap* Image(int which) {
    static const std::unique_ptr<Cbitmap> images[4] = {
        BitmapFromArt(k_upArrow, 9, 8), BitmapFromArt(k_upEmpty, 9, 8),
        BitmapFromArt(k_downArrow, 9, 8), BitmapFromArt(k_downEmpty, 9, 8)};
    return images[which].get();
}

}  // namespace

// Returns false and draws nothing when all lines fit; this also keeps total - visible above zero
// for the division below.
bool GfxDrawScrollBar(Cbitmap* w, int x, int y, int height, int total, int first, int visible) {
    if (visible >= total) return false;
    w->DrawBitmap(x, y, Image(first > 0 ? 0 : 1), -1);
    w->DrawBitmap(x, y + height - 8, Image(first + visible < total ? 2 : 3), -1);
    // The track lies between the two 8-row ends. With height 80, t is 63: the side lines run from
    // row 8 to row 71 and the bottom image starts at row 72.
    int t = height - 17;
    w->DrawVLine(x, y + 8, y + 8 + t, 7);
    w->DrawVLine(x + 8, y + 8, y + 8 + t, 7);
    // A first line outside the list has no thumb position, so the track stays empty.
    if (first < 0 || first >= total) {
        w->DrawRect(x + 1, y + 8, 7, t, 0, 0);
        return true;
    }
    // The thumb takes the visible share of the track, but at least 5 rows so that it can be seen
    // in a long list. 10 of 40 lines with t = 63 give 15 rows.
    int len = std::max(5, static_cast<int>(static_cast<long>(visible) * t / total));
    // Maps first from 0..total - visible onto 0..t - len. In the same example, first = 15 gives 15
    // * 48 / 30 = 24.
    int off = total == visible ? 0 : static_cast<int>(static_cast<long>(first) * (t - len) / (total - visible));
    w->DrawRect(x + 1, y + 8, 7, off - 1, 0, 0);
    if (first + visible < total) {
        w->DrawRect(x + 1, y + 8 + off, 7, len, 7, 7);
        w->DrawRect(x + 1, y + off + len + 9, 7, t - off - len, 0, 0);
    } else {
        // On the last page the thumb runs to the end of the track, taking in what the integer
        // divisions rounded away.
        w->DrawRect(x + 1, y + 8 + off, 7, t + 1 - off, 7, 7);
    }
    return true;
}
