// The visibility walk: which parts of a node are really shown, and who owns a
// pixel. A node's children lie in front of it; of two siblings the later one.
#include <algorithm>

#include "toolkit/bitmap.h"
#include "toolkit/pixel_format.h"

namespace {

// Finds the visible parts of a node by climbing to its root. ForEachVisibleRect clips a rectangle
// to the node, SplitAroundChildren cuts it around the children in front, and each remaining piece
// goes to the parent's ForEachVisibleRect until the root hands it to the callback in root
// coordinates. PixelOwner makes the same climb for a single point, and SetPixel and GetPixel rely
// on it.
bool Overlaps(const Cbitmap* c, int x0, int y0, int x1, int y1) {
    int cx1 = c->X() + c->Width() - 1, cy1 = c->Y() + c->Height() - 1;
    return c->Width() > 0 && c->Height() > 0 && c->X() <= x1 && cx1 >= x0 && c->Y() <= y1 &&
           cy1 >= y0;
}

bool Contains(const Cbitmap* c, int x, int y) {
    return x >= c->X() && y >= c->Y() && x < c->X() + c->Width() && y < c->Y() + c->Height();
}

}  // namespace

void Cbitmap::ForEachVisibleRect(int x0, int y0, int x1, int y1, void* user, TVisibleRectFn fn,
                                 Cbitmap* startChild) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width - 1);
    y1 = std::min(y1, m_height - 1);
    // An unclipped root ignores its children, so the clipped rectangle is reported in one piece.
    if (m_unclipped && !m_parent) {
        if (m_buffer && x0 <= x1 && y0 <= y1) fn(x0, y0, x1, y1, user, this);
        return;
    }
    SplitAroundChildren(x0, y0, x1, y1, user, fn, startChild);
}

void Cbitmap::SplitAroundChildren(int x0, int y0, int x1, int y1, void* user, TVisibleRectFn fn,
                                  Cbitmap* child) {
    if (x1 < x0 || y1 < y0) return;
    for (Cbitmap* c = child; c; c = c->m_nextSibling) {
        if (c->IsHidden() || !Overlaps(c, x0, y0, x1, y1)) continue;
        int cx0 = c->m_x, cy0 = c->m_y;
        int cx1 = cx0 + c->m_width - 1, cy1 = cy0 + c->m_height - 1;
        Cbitmap* after = c->m_nextSibling;
        int sy0 = std::max(y0, cy0), sy1 = std::min(y1, cy1);
        // The strips above and below take the full width, those beside the child only the shared
        // rows, so no pixel is reported twice. Siblings before this one missed the whole
        // rectangle, so the pieces need testing only from the next one on.
        if (y0 < cy0) SplitAroundChildren(x0, y0, x1, cy0 - 1, user, fn, after);
        if (x0 < cx0) SplitAroundChildren(x0, sy0, cx0 - 1, sy1, user, fn, after);
        if (x1 > cx1) SplitAroundChildren(cx1 + 1, sy0, x1, sy1, user, fn, after);
        if (y1 > cy1) SplitAroundChildren(x0, cy1 + 1, x1, y1, user, fn, after);
        return;
    }
    if (!m_parent) {
        if (m_buffer) fn(x0, y0, x1, y1, user, this);
        return;
    }
    // Starting at the next sibling skips this node and those behind it, which cannot cover it.
    m_parent->ForEachVisibleRect(x0 + m_x, y0 + m_y, x1 + m_x, y1 + m_y, user, fn,
                                 m_nextSibling);
}

// On success x and y have become root coordinates; after nullptr they may be partly converted and
// must not be used.
Cbitmap* Cbitmap::PixelOwner(int& x, int& y) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    if (m_unclipped && !m_parent) return this;
    for (Cbitmap* c = m_firstChild; c; c = c->m_nextSibling) {
        if (!c->IsHidden() && Contains(c, x, y)) return nullptr;
    }
    Cbitmap* n = this;
    while (n->m_parent) {
        x += n->m_x;
        y += n->m_y;
        Cbitmap* p = n->m_parent;
        if (x < 0 || y < 0 || x >= p->m_width || y >= p->m_height) return nullptr;
        for (Cbitmap* s = n->m_nextSibling; s; s = s->m_nextSibling) {
            if (!s->IsHidden() && Contains(s, x, y)) return nullptr;
        }
        n = p;
    }
    return n;
}

void Cbitmap::SetPixel(int x, int y, int grey) {
    if (grey < 0) return;
    Cbitmap* owner = PixelOwner(x, y);
    // PixelOwner has already changed x and y to match the owner's buffer.
    if (owner && owner->m_buffer) PutGrey(owner->m_buffer + y * owner->m_bytesPerRow, x, grey);
}

int Cbitmap::GetPixel(int x, int y) {
    Cbitmap* owner = PixelOwner(x, y);
    if (!owner || !owner->m_buffer) return -1;
    return TakeGrey(owner->m_buffer + y * owner->m_bytesPerRow, x);
}

// Reads this node's own buffer without looking at children, and gives -1 when it has none.
int Cbitmap::ReadPixel(int x, int y) const {
    if (!m_buffer || x < 0 || y < 0 || x >= m_width || y >= m_height) return -1;
    return TakeGrey(m_buffer + y * m_bytesPerRow, x);
}
