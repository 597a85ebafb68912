// Copies between bitmaps (key colour, raster operation, fast row copy) and
// the recolouring fills.
#include <algorithm>

#include "toolkit/bitmap.h"
#include "toolkit/pixel_format.h"

namespace {

// Moves or recolours pixels in two ways. Blit, which DrawBitmap calls at the source's full size,
// and BlitRop go through GetPixel and SetPixel for each pixel, so clipping and covering nodes are
// respected. CopyRectFast works on whole rows of the root buffers instead. The pattern, hatch and
// remap fills pass ForEachVisible a callback that receives visible rectangles in root coordinates
// and edits the root's rows there, while DrawMaskColumn asks PixelOwner about each row.
inline uint8_t* RowOf(Cbitmap* root, int y) { return root->Buffer() + y * root->BytesPerRowOf(); }

// Clips a copy rectangle to `node` on one side (pos) and moves the other side
// (other) with it.
bool ClipSide(const Cbitmap* node, int& px, int& py, int& ox, int& oy, int& w, int& h) {
    // A cut on the left or top also moves the other side's start, so pixels stay paired: px = -3,
    // w = 10, ox = 5 becomes px = 0, w = 7, ox = 8.
    if (px < 0) {
        w += px;
        ox -= px;
        px = 0;
    }
    if (py < 0) {
        h += py;
        oy -= py;
        py = 0;
    }
    w = std::min(w, node->Width() - px);
    h = std::min(h, node->Height() - py);
    return w > 0 && h > 0;
}

}  // namespace

void Cbitmap::Blit(int dx, int dy, int dw, int dh, Cbitmap* source, int sx, int sy, int sw,
                   int sh, int key) {
    if (!source || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    bool same = dw == sw && dh == sh;
    for (int j = 0; j < dh; ++j) {
        // Unequal sizes pick the nearest lower source row: stretching 2 rows to 4 reads rows 0, 0,
        // 1, 1, and shrinking 6 to 2 reads 0 and 3.
        int srcY = sy + (same ? j : static_cast<int>(static_cast<long>(j) * sh / dh));
        for (int i = 0; i < dw; ++i) {
            int srcX = sx + (same ? i : static_cast<int>(static_cast<long>(i) * sw / dw));
            int v = source->GetPixel(srcX, srcY);
            // GetPixel gives -1 for a hidden or outside source pixel, which leaves the destination
            // alone. A key of -1 therefore excludes no readable pixel.
            if (v < 0 || v == key) continue;
            SetPixel(dx + i, dy + j, v);
        }
    }
}

void Cbitmap::DrawBitmap(int x, int y, Cbitmap* source, int key) {
    if (!source) return;
    Blit(x, y, source->Width(), source->Height(), source, 0, 0, source->Width(),
         source->Height(), key);
}

void Cbitmap::BlitRop(int dx, int dy, int w, int h, Cbitmap* source, int sx, int sy,
                      uint32_t rop) {
    if (!source) return;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            int s = source->GetPixel(sx + i, sy + j);
            int d = GetPixel(dx + i, dy + j);
            // The rop holds sixteen 2-bit results, indexed by source level x 4 + destination
            // level; unreadable pixels count as level 3. Greys 5 over 2 give levels 2 and 1, so
            // entry 9, bits 18 and 19.
            int sl = s < 0 ? 3 : s >> 1, dl = d < 0 ? 3 : d >> 1;
            int level = (rop >> ((sl * 4 + dl) * 2)) & 3;
            SetPixel(dx + i, dy + j, LevelGrey(level));
        }
    }
}

// Ignores children and siblings: both rectangles are clipped to every node on
// the way up to the two roots, then rows move between the root buffers.
void Cbitmap::CopyRectFast(int dx, int dy, int w, int h, Cbitmap* source, int sx, int sy) {
    if (!source) return;
    for (Cbitmap* n = this; n; n = n->m_parent) {
        if (!ClipSide(n, dx, dy, sx, sy, w, h)) return;
        // Clipping uses each node's own coordinates, so the step to the parent's coordinates comes
        // after it.
        if (n->m_parent) {
            dx += n->m_x;
            dy += n->m_y;
        }
    }
    for (Cbitmap* n = source; n; n = n->m_parent) {
        if (!ClipSide(n, sx, sy, dx, dy, w, h)) return;
        if (n->m_parent) {
            sx += n->m_x;
            sy += n->m_y;
        }
    }
    Cbitmap* dst = Root();
    Cbitmap* src = source->Root();
    // A source clip can shrink the destination from the left again; keep the
    // destination inside its root as well.
    if (!ClipSide(dst, dx, dy, sx, sy, w, h) || !dst->m_buffer || !src->m_buffer) return;
    // Three pixels share a byte, so whole bytes can move only when both sides start at the same
    // position within a byte.
    bool aligned = (dx - sx) % 3 == 0;
    // Rows go bottom-up when copying downwards inside one buffer; each source
    // row is taken first, so overlapping rows copy correctly.
    bool upward = dst == src && dy > sy;
    uint8_t s[k_maxBitmapWidth / 3 + 1];
    for (int k = 0; k < h; ++k) {
        int j = upward ? h - 1 - k : k;
        uint8_t* d = RowOf(dst, dy + j);
        std::copy(RowOf(src, sy + j), RowOf(src, sy + j) + src->m_bytesPerRow, s);
        int i = 0;
        if (aligned) {
            // Single pixels lead up to a destination byte boundary, and the last loop takes the
            // remainder. With dx = 4, sx = 1, w = 9, two pixels go singly, two bytes carry six,
            // and one pixel is left.
            for (; i < w && (dx + i) % 3 != 0; ++i) PutGrey(d, dx + i, TakeGrey(s, sx + i));
            int whole = (w - i) / 3;
            std::copy(s + (sx + i) / 3, s + (sx + i) / 3 + whole, d + (dx + i) / 3);
            i += whole * 3;
        }
        for (; i < w; ++i) PutGrey(d, dx + i, TakeGrey(s, sx + i));
    }
}

void Cbitmap::FillPattern6(int x, int y, int w, int h, Cbitmap* pattern) {
    if (!pattern || pattern->Width() != 6 || pattern->Height() != 6 || !pattern->Buffer()) return;
    Cbitmap* root = Root();
    if (root->m_bytesPerRow % 2 != 0 || w <= 0 || h <= 0) return;
    ForEachVisible(x, y, x + w - 1, y + h - 1, [pattern](int a, int b, int c, int d, Cbitmap* r) {
        for (int row = b; row <= d; ++row) {
            uint8_t* p = RowOf(r, row);
            // Row and column are root coordinates, so neighbouring fills continue one pattern.
            // Column 10 is pattern column 4, in the second byte.
            const uint8_t* pr = pattern->Buffer() + (row % 6) * pattern->BytesPerRowOf();
            for (int px = a; px <= c; ++px) MergeByte(p, px, pr[(px % 6) / 3]);
        }
    });
}

void Cbitmap::FillHatch(int x, int y, int w, int h, uint32_t patternBits, uint32_t recolour) {
    if (w <= 0 || h <= 0) return;
    ForEachVisible(x, y, x + w - 1, y + h - 1, [=](int a, int b, int c, int d, Cbitmap* r) {
        for (int row = b; row <= d; ++row) {
            uint8_t* p = RowOf(r, row);
            for (int px = a; px <= c; ++px) {
                // The bit index grows with both column and row, giving diagonals: bit 0 alone
                // touches columns 0 and 6 on row 0, then 5 and 11 on row 1.
                if ((patternBits >> ((px + row) % 6)) & 1) RecolourPixel(p, px, recolour);
            }
        }
    });
}

void Cbitmap::RemapRect(int x, int y, int w, int h, uint32_t recolour) {
    if (w <= 0 || h <= 0) return;
    ForEachVisible(x, y, x + w - 1, y + h - 1, [=](int a, int b, int c, int d, Cbitmap* r) {
        for (int row = b; row <= d; ++row) {
            uint8_t* p = RowOf(r, row);
            for (int px = a; px <= c; ++px) RecolourPixel(p, px, recolour);
        }
    });
}

void Cbitmap::DrawMaskColumn(int x, const TMaskColumn& mask) {
    for (int row = 0; row < m_height; ++row) {
        int px = x, py = row;
        // PixelOwner turns px and py into root coordinates, so the mask and phase follow root
        // rows, not rows of this node.
        Cbitmap* owner = PixelOwner(px, py);
        if (!owner || !owner->m_buffer || py >= 128) continue;
        int a = (mask.maskA[py / 64] >> (py % 64)) & 1;
        int b = (mask.maskB[py / 64] >> (py % 64)) & 1;
        if (!a && !b) continue;
        // The second modulo keeps a negative phaseStart in range: row 2 with -5 gives phase 5.
        int phase = ((py + mask.phaseStart) % 8 + 8) % 8;
        // Each phase has three entries: A alone, B alone, both. Phase 5 with both bits set uses
        // entry 17.
        RecolourPixel(RowOf(owner, py), px, mask.recolour[phase * 3 + 2 * b + a - 1]);
    }
}
