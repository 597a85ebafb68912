// Lines, rectangles and inversion, written row by row into the root buffer
// from the visible parts of the node.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "toolkit/bitmap.h"
#include "toolkit/pixel_format.h"

namespace {

inline uint8_t* RowOf(Cbitmap* root, int y) { return root->Buffer() + y * root->BytesPerRowOf(); }

// Walks the line from (x0, y0) to (x1, y1) (both drawn) with an error term
// starting at half the major delta; `plot` gets every point.
template <class F>
void WalkLine(int x0, int y0, int x1, int y1, F&& plot) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    if (dx >= dy) {
        int err = dx / 2;
        for (int i = 0, x = x0, y = y0; i <= dx; ++i, x += sx) {
            plot(x, y);
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        }
    } else {
        int err = dy / 2;
        for (int i = 0, x = x0, y = y0; i <= dy; ++i, y += sy) {
            plot(x, y);
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}

}  // namespace

void Cbitmap::DrawHLine(int x0, int x1, int y, int grey) {
    if (grey < 0) return;
    if (x1 < x0) std::swap(x0, x1);
    ForEachVisible(x0, y, x1, y, [grey](int a, int b, int c, int, Cbitmap* root) {
        FillSpan(RowOf(root, b), a, c, grey);
    });
}

void Cbitmap::DrawVLine(int x, int y0, int y1, int grey) {
    if (grey < 0) return;
    if (y1 < y0) std::swap(y0, y1);
    FillRectGrey(x, y0, 1, y1 - y0 + 1, grey);
}

void Cbitmap::FillRectGrey(int x, int y, int w, int h, int grey) {
    if (w <= 0 || h <= 0 || grey < 0) return;
    ForEachVisible(x, y, x + w - 1, y + h - 1, [grey](int a, int b, int c, int d, Cbitmap* root) {
        for (int row = b; row <= d; ++row) FillSpan(RowOf(root, row), a, c, grey);
    });
}

// The line is walked whole in root coordinates and each visible part keeps
// the points inside it, so parts of one line always join without a seam.
template <class F>
void Cbitmap::WalkVisibleLine(int x0, int y0, int x1, int y1, F&& plot) {
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    int ox = 0, oy = 0;
    ToRootCoords(ox, oy);
    ForEachVisible(x0, std::min(y0, y1), x1, std::max(y0, y1),
                   [&](int a, int b, int c, int d, Cbitmap* root) {
                       WalkLine(x0 + ox, y0 + oy, x1 + ox, y1 + oy, [&](int x, int y) {
                           if (x >= a && x <= c && y >= b && y <= d) plot(RowOf(root, y), x, y);
                       });
                   });
}

void Cbitmap::DrawLine(int x0, int y0, int x1, int y1, int grey) {
    if (grey < 0) return;
    WalkVisibleLine(x0, y0, x1, y1, [grey](uint8_t* row, int x, int) { PutGrey(row, x, grey); });
}

// Root pixel (X, Y) takes nibble (Y & 1) x 2 + (X & 1); nibble 15 keeps it.
void Cbitmap::DrawPatternLine(int x0, int y0, int x1, int y1, uint16_t pattern) {
    WalkVisibleLine(x0, y0, x1, y1, [pattern](uint8_t* row, int x, int y) {
        int nibble = (pattern >> (((y & 1) * 2 + (x & 1)) * 4)) & 15;
        if (nibble != 15) PutGrey(row, x, nibble & 7);
    });
}

void Cbitmap::DrawRect(int x, int y, int w, int h, int frame, int fill) {
    if (w <= 0 || h <= 0) return;
    if (frame == fill) {
        FillRectGrey(x, y, w, h, frame);
        return;
    }
    DrawHLine(x, x + w - 1, y, frame);
    if (h > 1) DrawHLine(x, x + w - 1, y + h - 1, frame);
    if (h > 2) {
        DrawVLine(x, y + 1, y + h - 2, frame);
        if (w >= 2) DrawVLine(x + w - 1, y + 1, y + h - 2, frame);
        if (fill != -1) FillRectGrey(x + 1, y + 1, w - 2, h - 2, fill);
    }
}

void Cbitmap::InvertRect(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    ForEachVisible(x, y, x + w - 1, y + h - 1, [](int a, int b, int c, int d, Cbitmap* root) {
        for (int row = b; row <= d; ++row) {
            uint8_t* p = RowOf(root, row);
            for (int px = a; px <= c; ++px) p[k_pixelPos[px].byteIndex] ^= PixelMask(px);
        }
    });
}
