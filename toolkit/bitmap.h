// Cbitmap: the node of the drawing tree and every drawing primitive. Only a
// node without parent holds pixels; every primitive is cut into the node's
// visible parts (children and later siblings lie in front) and written into
// the root's buffer.
#pragma once

#include <cstdint>
#include <memory>

class Cwindow;
struct TSerialStream;

// Inclusive rectangle handed to visibility callbacks, in root coordinates.
using TVisibleRectFn = void (*)(int x0, int y0, int x1, int y1, void* user, class Cbitmap* root);

// The plotter's per-column recolouring record.
struct TMaskColumn {
    uint64_t maskA[2];  // rows 0-63 in the first word
    uint64_t maskB[2];
    uint32_t recolour[24];  // 8 phases x 3
    int phaseStart;
};

class Cbitmap {
public:
    static constexpr uint32_t k_hidden = 0x2;
    static constexpr int k_backmost = 2147483647;

    Cbitmap(Cbitmap* parent, int x, int y, int w, int h);
    // A root with its own buffer (an off-screen bitmap).
    static std::unique_ptr<Cbitmap> CbitmapRoot(int w, int h);
    // A node placed by a TRectSpec (its parent read through the placement record).
    static std::unique_ptr<Cbitmap> CbitmapFromRect(const struct TRectSpec& spec, uint32_t flags);
    Cbitmap(const Cbitmap&) = delete;
    Cbitmap& operator=(const Cbitmap&) = delete;

    // Slot 0. Children are not destroyed; any still linked are unlinked bare
    // so that none keeps a dangling parent.
    virtual ~Cbitmap();
    // Slot 1.
    virtual void Hide();
    // Slot 2: save or restore this node's own picture of a rectangle.
    virtual void SaveUnderRect(int x0, int y0, int x1, int y1, TSerialStream& stream);
    virtual Cwindow* AsWindow() { return nullptr; }

    // Tree.
    int X() const { return m_x; }
    int Y() const { return m_y; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t Flags() const { return m_flags; }
    void SetFlags(uint32_t f) { m_flags = f; }
    bool IsHidden() const { return (m_flags & k_hidden) != 0; }
    Cbitmap* Parent() const { return m_parent; }
    Cbitmap* FirstChild() const { return m_firstChild; }
    Cbitmap* NextSibling() const { return m_nextSibling; }
    Cbitmap* LastChild() const {
        Cbitmap* c = m_firstChild;
        while (c && c->m_nextSibling) c = c->m_nextSibling;
        return c;
    }
    int ChildCount() const { return m_childCount; }
    uint8_t* Buffer() const { return m_buffer; }
    int BytesPerRowOf() const { return m_bytesPerRow; }

    bool Resize(int w, int h);
    bool SetBounds(int w, int h, int x, int y);
    Cbitmap* ToRootCoords(int& x, int& y) const;
    Cbitmap* Root();
    void RestackChild(Cbitmap* child, int depth);
    void UnlinkChild(Cbitmap* child, bool keepBare);
    void InsertChild(Cbitmap* child, int depth);
    void SetParent(Cbitmap* parent);

    // Buffer management (roots only).
    void AllocBuffer(int frontSpare = 0);
    bool GrowBuffer(int w, int h);

    // A root drawn with clipping off writes through its children (the flash
    // notices lie on top of every window for their moment).
    void SetClipping(bool on) { m_unclipped = !on; }

    // Visibility.
    void ForEachVisibleRect(int x0, int y0, int x1, int y1, void* user, TVisibleRectFn fn,
                            Cbitmap* startChild);
    void ForEachVisibleRect(int x0, int y0, int x1, int y1, void* user, TVisibleRectFn fn) {
        ForEachVisibleRect(x0, y0, x1, y1, user, fn, m_firstChild);
    }
    template <class F>
    void ForEachVisible(int x0, int y0, int x1, int y1, F&& f) {
        ForEachVisibleRect(
            x0, y0, x1, y1, &f,
            [](int a, int b, int c, int d, void* u, Cbitmap* r) { (*static_cast<F*>(u))(a, b, c, d, r); });
    }
    Cbitmap* PixelOwner(int& x, int& y);
    void SetPixel(int x, int y, int grey);
    int GetPixel(int x, int y);
    int ReadPixel(int x, int y) const;

    // Primitives, in this node's coordinates.
    void DrawHLine(int x0, int x1, int y, int grey);
    void DrawVLine(int x, int y0, int y1, int grey);
    void DrawLine(int x0, int y0, int x1, int y1, int grey);
    void DrawPatternLine(int x0, int y0, int x1, int y1, uint16_t pattern);
    void DrawRect(int x, int y, int w, int h, int frame, int fill);
    void FillGrey4(int x, int y, int w, int h) { DrawRect(x, y, w, h, 4, 4); }
    void InvertRect(int x, int y, int w, int h);
    void Blit(int dx, int dy, int dw, int dh, Cbitmap* source, int sx, int sy, int sw, int sh,
              int key);
    void DrawBitmap(int x, int y, Cbitmap* source, int key);
    void BlitRop(int dx, int dy, int w, int h, Cbitmap* source, int sx, int sy, uint32_t rop);
    void CopyRectFast(int dx, int dy, int w, int h, Cbitmap* source, int sx, int sy);
    void FillPattern6(int x, int y, int w, int h, Cbitmap* pattern);
    void FillHatch(int x, int y, int w, int h, uint32_t patternBits, uint32_t recolour);
    void RemapRect(int x, int y, int w, int h, uint32_t recolour);
    void DrawMaskColumn(int x, const TMaskColumn& mask);
    void FloodFill(int x, int y, int newGrey, int oldGrey);
    void DrawArc(int cx, int cy, int mirror, int r, int grey, int start, int end, int fill);

    // Text (font.h / text_draw.cpp).
    int DrawText(const struct TDrawText& t);
    int DrawGlyph(const uint8_t* glyph, int x, int y, uint32_t format);

protected:
    struct RootTag {};
    Cbitmap(RootTag, int w, int h);

    int m_x = 0, m_y = 0;
    int m_width = 0, m_height = 0;
    uint8_t* m_buffer = nullptr;
    int m_bytesPerRow = 0;
    Cbitmap* m_parent = nullptr;
    Cbitmap* m_firstChild = nullptr;
    Cbitmap* m_nextSibling = nullptr;
    int m_childCount = 0;
    uint32_t m_flags = 0;
    bool m_unclipped = false;

private:
    void LinkToParent(Cbitmap* parent);
    void FreeBuffer();
    void SplitAroundChildren(int x0, int y0, int x1, int y1, void* user, TVisibleRectFn fn,
                             Cbitmap* child);
    void FillRectGrey(int x, int y, int w, int h, int grey);
    template <class F>
    void WalkVisibleLine(int x0, int y0, int x1, int y1, F&& plot);

    uint8_t* m_storage = nullptr;  // m_buffer lies m_frontSpare bytes into it
    int m_frontSpare = 0;
};

// Draws a vertical scroll bar; false (nothing drawn) when everything is visible.
bool GfxDrawScrollBar(Cbitmap* window, int x, int y, int height, int total, int first,
                      int visible);
