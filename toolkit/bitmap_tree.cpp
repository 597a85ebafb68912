// Cbitmap as a tree node: construction, buffers, linking and restacking.
#include <cstdlib>
#include <cstring>

#include "toolkit/bitmap.h"
#include "toolkit/pixel_format.h"

namespace {

bool SizeAllowed(int w, int h) {
    return w >= 0 && h >= 0 && w <= k_maxBitmapWidth && h <= k_maxBitmapHeight;
}

}  // namespace

Cbitmap::Cbitmap(Cbitmap* parent, int x, int y, int w, int h)
    : m_x(x), m_y(y), m_width(w), m_height(h) {
    LinkToParent(parent);
}

Cbitmap::Cbitmap(RootTag, int w, int h) : m_width(w), m_height(h) { LinkToParent(nullptr); }

std::unique_ptr<Cbitmap> Cbitmap::CbitmapRoot(int w, int h) {
    return std::unique_ptr<Cbitmap>(new Cbitmap(RootTag{}, w, h));
}

Cbitmap::~Cbitmap() {
    Resize(0, 0);
    SetParent(nullptr);
    FreeBuffer();
    // Owners destroy children first; one that is still here must not keep a
    // pointer to this node.
    while (m_firstChild) UnlinkChild(m_firstChild, true);
}

void Cbitmap::Hide() { m_flags |= k_hidden; }

void Cbitmap::SaveUnderRect(int, int, int, int, TSerialStream&) {}

void Cbitmap::LinkToParent(Cbitmap* parent) {
    if (!parent) {
        AllocBuffer();
        return;
    }
    m_parent = parent;
    m_nextSibling = parent->m_firstChild;
    parent->m_firstChild = this;
    ++parent->m_childCount;
    m_buffer = nullptr;
}

void Cbitmap::FreeBuffer() {
    std::free(m_storage);
    m_storage = nullptr;
    m_buffer = nullptr;
    m_frontSpare = 0;
}

// A size the pixel table cannot address (or whose byte count would overflow)
// is refused: the node becomes empty.
void Cbitmap::AllocBuffer(int frontSpare) {
    FreeBuffer();
    if (!SizeAllowed(m_width, m_height)) m_width = m_height = 0;
    m_bytesPerRow = BytesPerRow(m_width);
    size_t bytes = static_cast<size_t>(m_bytesPerRow) * m_height;
    if (bytes == 0) return;
    m_storage = static_cast<uint8_t*>(std::calloc(bytes + frontSpare, 1));
    if (!m_storage) {
        m_width = m_height = 0;
        return;
    }
    m_frontSpare = frontSpare;
    m_buffer = m_storage + frontSpare;
}

bool Cbitmap::GrowBuffer(int w, int h) {
    if (!SizeAllowed(w, h)) return false;
    if (static_cast<long>(w) * h == 0) {
        FreeBuffer();
        m_width = w;
        m_height = h;
        m_bytesPerRow = BytesPerRow(w);
        return true;
    }
    size_t bytes = static_cast<size_t>(BytesPerRow(w)) * h + m_frontSpare;
    auto* grown = static_cast<uint8_t*>(std::realloc(m_storage, bytes));
    if (!grown) return false;
    m_storage = grown;
    m_buffer = grown + m_frontSpare;
    m_bytesPerRow = BytesPerRow(w);
    m_width = w;
    m_height = h;
    return true;
}

bool Cbitmap::Resize(int w, int h) {
    if (w == m_width && h == m_height) return false;
    if (!m_parent) return GrowBuffer(w, h);
    m_width = w;
    m_height = h;
    return true;
}

bool Cbitmap::SetBounds(int w, int h, int x, int y) {
    bool moved = x != m_x || y != m_y;
    m_x = x;
    m_y = y;
    return Resize(w, h) || moved;
}

Cbitmap* Cbitmap::ToRootCoords(int& x, int& y) const {
    const Cbitmap* n = this;
    while (n->m_parent) {
        x += n->m_x;
        y += n->m_y;
        n = n->m_parent;
    }
    return const_cast<Cbitmap*>(n);
}

Cbitmap* Cbitmap::Root() {
    Cbitmap* n = this;
    while (n->m_parent) n = n->m_parent;
    return n;
}

namespace {

// Unlinks `child` from the list of `parent`; true when it was there.
bool RemoveFromList(Cbitmap*& first, Cbitmap* child, Cbitmap* (*next)(Cbitmap*),
                    void (*setNext)(Cbitmap*, Cbitmap*)) {
    if (first == child) {
        first = next(child);
        return true;
    }
    for (Cbitmap* c = first; c; c = next(c)) {
        if (next(c) == child) {
            setNext(c, next(child));
            return true;
        }
    }
    return false;
}

}  // namespace

void Cbitmap::RestackChild(Cbitmap* child, int depth) {
    if (!child || child->m_parent != this) return;
    int count = m_childCount;
    // Depth counts from the front (the list's end); a depth beyond the count
    // means the front again, the count itself the back.
    int index = depth > count ? count - 1 : count - 1 - depth;
    if (index < 0) index = 0;
    auto next = [](Cbitmap* c) { return c->m_nextSibling; };
    auto setNext = [](Cbitmap* c, Cbitmap* n) { c->m_nextSibling = n; };
    RemoveFromList(m_firstChild, child, next, setNext);
    child->m_nextSibling = nullptr;
    if (index == 0 || !m_firstChild) {
        child->m_nextSibling = m_firstChild;
        m_firstChild = child;
        return;
    }
    Cbitmap* prev = m_firstChild;
    for (int i = 1; i < index && prev->m_nextSibling; ++i) prev = prev->m_nextSibling;
    child->m_nextSibling = prev->m_nextSibling;
    prev->m_nextSibling = child;
}

void Cbitmap::UnlinkChild(Cbitmap* child, bool keepBare) {
    if (!child || child->m_parent != this) return;
    auto next = [](Cbitmap* c) { return c->m_nextSibling; };
    auto setNext = [](Cbitmap* c, Cbitmap* n) { c->m_nextSibling = n; };
    if (RemoveFromList(m_firstChild, child, next, setNext)) --m_childCount;
    child->m_nextSibling = nullptr;
    child->m_parent = nullptr;
    if (!keepBare) {
        // The detached node keeps its size but becomes a root of its own.
        child->m_frontSpare = 0;
        child->m_bytesPerRow = BytesPerRow(child->m_width);
        size_t bytes = static_cast<size_t>(child->m_bytesPerRow) * child->m_height;
        if (SizeAllowed(child->m_width, child->m_height) && bytes > 0) {
            child->m_storage = static_cast<uint8_t*>(std::malloc(bytes));
            child->m_buffer = child->m_storage;
        }
    }
}

void Cbitmap::InsertChild(Cbitmap* child, int depth) {
    if (!child || child == this) return;
    if (child->m_parent != this) {
        if (child->m_parent) child->m_parent->UnlinkChild(child, true);
        child->FreeBuffer();
        child->m_parent = this;
        ++m_childCount;
    } else {
        auto next = [](Cbitmap* c) { return c->m_nextSibling; };
        auto setNext = [](Cbitmap* c, Cbitmap* n) { c->m_nextSibling = n; };
        RemoveFromList(m_firstChild, child, next, setNext);
    }
    child->m_nextSibling = nullptr;
    // Count of the others, the list now being without the child.
    int others = m_childCount - 1;
    long idx = static_cast<long>(others) - depth - 1;
    if (idx > others - 1) idx = others - 1;
    if (idx < 0) idx = 0;
    // Linked in before the element at idx (at the end when the list is short).
    Cbitmap** link = &m_firstChild;
    for (long i = 0; i < idx && *link; ++i) link = &(*link)->m_nextSibling;
    child->m_nextSibling = *link;
    *link = child;
}

void Cbitmap::SetParent(Cbitmap* parent) {
    if (parent == m_parent) return;
    if (parent) {
        parent->InsertChild(this, k_backmost);
    } else {
        m_parent->UnlinkChild(this, false);
    }
}
