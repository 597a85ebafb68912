// The graphics commands. Every command reads all its arguments first and draws only when
// they were all usable and none is left over (else error 24). Coordinates may be any 32-bit
// value: what reaches the toolkit is cut to the target first, so that far-away figures cost
// nothing and no pixel arithmetic can overflow.
#include "system/cmd_graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/cmd_registry.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/to_text.h"
#include "system/cmd_graphics_args.h"
#include "toolkit/bitmap.h"
#include "system/cmd_interactive.h"
#include "toolkit/font.h"
#include "toolkit/pixel_format.h"

namespace {

constexpr int k_black = 7;
constexpr int k_white = 0;
constexpr int k_none = -1;
// Lines are cut to this square around the origin before the toolkit walks them.
constexpr int64_t k_lineLimit = int64_t{1} << 20;
// Farther centres and text positions cannot reach any bitmap.
constexpr int64_t k_farAway = int64_t{1} << 24;
// The arc's point arithmetic holds radii up to this.
constexpr int k_maxRadius = 32767;

// The grapher's evaluations must not touch the user interface.
bool NoInteraction() { return CmdNoInteraction(); }

TQVObj* Invalid() { return ObjErrorObject(k_errInvalidInput); }
TQVObj* NoMemory() { return ObjErrorObject(k_errInsufficientMemory); }

// The primitives write the target's own pixels even where windows lie on top of it; the
// desktop repaints them later unless the frame is frozen.
class TUnclipped {
public:
    explicit TUnclipped(Cbitmap* b) : m_bitmap(b) { m_bitmap->SetClipping(false); }
    ~TUnclipped() { m_bitmap->SetClipping(true); }
    TUnclipped(const TUnclipped&) = delete;
    TUnclipped& operator=(const TUnclipped&) = delete;

private:
    Cbitmap* m_bitmap;
};

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// The rectangle between two corners (inclusive), cut to one pixel beyond each side of the
// target: the edges that lay outside stay outside.
void DrawRectBetween(Cbitmap* b, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int edge,
                     int fill) {
    int64_t x0 = Clamp(std::min(x1, x2), -1, b->Width()),
            xe = Clamp(std::max(x1, x2), -1, b->Width());
    int64_t y0 = Clamp(std::min(y1, y2), -1, b->Height()),
            ye = Clamp(std::max(y1, y2), -1, b->Height());
    b->DrawRect(int(x0), int(y0), int(xe - x0 + 1), int(ye - y0 + 1), edge, fill);
}

// Cuts the segment to the square of k_lineLimit (Liang-Barsky); false when nothing is left.
bool CutLine(int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) {
    double t0 = 0, t1 = 1;
    const double dx = double(x1 - x0), dy = double(y1 - y0);
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(x0 + k_lineLimit), double(k_lineLimit - x0),
                         double(y0 + k_lineLimit), double(k_lineLimit - y0)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const int64_t ox = x0, oy = y0;
    x0 = ox + int64_t(t0 * dx + (t0 * dx < 0 ? -0.5 : 0.5));
    y0 = oy + int64_t(t0 * dy + (t0 * dy < 0 ? -0.5 : 0.5));
    x1 = ox + int64_t(t1 * dx + (t1 * dx < 0 ? -0.5 : 0.5));
    y1 = oy + int64_t(t1 * dy + (t1 * dy < 0 ? -0.5 : 0.5));
    return true;
}

void DrawLineCut(Cbitmap* b, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int grey) {
    auto inside = [](int64_t v) { return v >= -k_lineLimit && v <= k_lineLimit; };
    if (!(inside(x0) && inside(y0) && inside(x1) && inside(y1)) && !CutLine(x0, y0, x1, y1)) return;
    b->DrawLine(int(x0), int(y0), int(x1), int(y1), grey);
}

// Cbitmap::Blit's pixel rule (nearest neighbour when the sizes differ, the key and hidden
// source pixels not written), visiting only the destination pixels inside the target.
void BlitCut(Cbitmap* dst, int64_t dx, int64_t dy, int64_t dw, int64_t dh, Cbitmap* src, int64_t sx,
             int64_t sy, int64_t sw, int64_t sh, int key) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const int64_t i0 = std::max<int64_t>(0, -dx), i1 = std::min<int64_t>(dw, dst->Width() - dx);
    const int64_t j0 = std::max<int64_t>(0, -dy), j1 = std::min<int64_t>(dh, dst->Height() - dy);
    for (int64_t j = j0; j < j1; ++j) {
        const int64_t srcY = sy + (dh == sh ? j : j * sh / dh);
        if (srcY < 0 || srcY >= src->Height()) continue;
        for (int64_t i = i0; i < i1; ++i) {
            const int64_t srcX = sx + (dw == sw ? i : i * sw / dw);
            if (srcX < 0 || srcX >= src->Width()) continue;
            int v = src->GetPixel(int(srcX), int(srcY));
            if (v < 0 || v == key) continue;
            dst->SetPixel(int(dx + i), int(dy + j), v);
        }
    }
}

bool Far(int64_t x, int64_t y) { return std::llabs(x) > k_farAway || std::llabs(y) > k_farAway; }

// ---- The commands ----

TQVObj* Pixon(const TCmdRecord* record, TQVObj** args, int count) {
    if (NoInteraction()) return ObjStaticOne();
    TGfxArgs a(record, args, count);
    TGfxTarget t = a.Target();
    int x = 0, y = 0;
    a.Point(x, y);
    int grey = a.Colour(k_black);
    if (!a.Done()) return Invalid();
    TUnclipped u(t.m_bitmap);
    t.m_bitmap->SetPixel(x, y, grey);
    return ObjStaticOne();
}

TQVObj* Pixoff(const TCmdRecord* record, TQVObj** args, int count) {
    if (NoInteraction()) return ObjStaticOne();
    TGfxArgs a(record, args, count);
    TGfxTarget t = a.Target();
    int x = 0, y = 0;
    a.Point(x, y);
    if (!a.Done()) return Invalid();
    TUnclipped u(t.m_bitmap);
    t.m_bitmap->SetPixel(x, y, k_white);
    return ObjStaticOne();
}

TQVObj* Getpix(const TCmdRecord* record, TQVObj** args, int count) {
    if (NoInteraction()) return ObjNewRealFromInt(0);
    TGfxArgs a(record, args, count);
    TGfxTarget t = a.Target();
    int x = 0, y = 0;
    a.Point(x, y);
    if (!a.Done()) return Invalid();
    TUnclipped u(t.m_bitmap);
    int grey = t.m_bitmap->GetPixel(x, y);
    return ObjNewRealFromInt(grey < 0 ? 3 : 3 - grey / 2);
}

TQVObj* Line(const TCmdRecord* record, TQVObj** args, int count) {
    if (NoInteraction()) return ObjStaticOne();
    TGfxArgs a(record, args, count);
    TGfxTarget t = a.Target();
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    a.Point(x1, y1);
    a.Point(x2, y2);
    int grey = a.Colour(k_black);
    if (!a.Done()) return Invalid();
    TUnclipped u(t.m_bitmap);
    DrawLineCut(t.m_bitmap, x1, y1, x2, y2, grey);
    return ObjStaticOne();
}

// RECT and INVERT: [G] [, x1, y1 [, x2, y2]], the second corner defaulting to the target's
// width and height.
void Corners(TGfxArgs& a, Cbitmap* b, int& x1, int& y1, int& x2, int& y2) {
    if (a.OptPoint(x1, y1, 0, 0))
        a.OptPoint(x2, y2, b->Width(), b->Height());
    else
        x2 = b->Width(), y2 = b->Height();
}

TQVObj* Rect(const TCmdRecord* record, TQVObj** args, int count) {
    if (NoInteraction()) return ObjStaticOne();
    TGfxArgs a(record, args, count);
    TGfxTarget t = a.Target();
    int x1, y1, x2, y2;
    Corners(a, t.m_bitmap, x1, y1, x2, y2);
    int edge = a.Colour(k_white);
    int fill = a.Colour(edge);
    if (!a.Done()) return Invalid();
    TUnclipped u(t.m_bitmap);
    DrawRectBetween(t.m_bitmap, x1, y1, x2, y2, edge, fill);
    return ObjStaticOne();
}

// The corners are not put in order: a second corner left of or above the first inverts
// nothing.
TQVObj* Invert(const TCmdRecord* record, TQVObj** args, int count) {
    if (NoInteraction()) return ObjStaticOne();
    TGfxArgs a(record, args, count);
    TGfxTarget t = a.Target();
    int x1, y1, x2, y2;
    Corners(a, t.m_bitmap, x1, y1, x2, y2);
    if (!a.Done()) return Invalid();
    Cbitmap* b = t.m_bitmap;
    int64_t x0 = Clamp(x1, -1, b->Width()), xe = Clamp(x2, -1, b->Width());
    int64_t y0 = Clamp(y1, -1, b->Height()), ye = Clamp(y2, -1, b->Height());
    TUnclipped u(b);
    b->InvertRect(int(x0), int(y0), int(xe - x0 + 1), int(ye - y0 + 1));
    return ObjStaticOne();
}

TQVObj* Arc(const TCmdRecord* record, TQVObj** args, int count) {
    if (NoInteraction()) return ObjStaticOne();
    TGfxArgs a(record, args, count);
    TGfxTarget t = a.Target();
    int cx = 0, cy = 0;
    a.Point(cx, cy);
    int r = a.Radius();
    int start = 0, end = 4096;
    // One argument after the radius is the colour; two or more begin with the angles.
    if (a.Left() >= 2) {
        start = a.Angle(0);
        end = a.Angle(4096);
    }
    int grey = a.Colour(k_black);
    if (!a.Done() || std::abs(int64_t{r}) > k_maxRadius) return Invalid();
    if (Far(cx, cy)) return ObjStaticOne();
    TUnclipped u(t.m_bitmap);
    t.m_bitmap->DrawArc(cx, cy, 1, r, grey, start, end, k_none);
    return ObjStaticOne();
}

TQVObj* Textout(const TCmdRecord* record, TQVObj** args, int count) {
    if (NoInteraction()) return ObjStaticOne();
    if (count < 1) return Invalid();
    TGfxArgs a(record, args + 1, count - 1);
    TGfxTarget t = a.Target();
    int x = 0, y = 0;
    a.Point(x, y);
    int font = a.OptInt(0);
    int grey = a.Colour(k_black);
    int width = a.OptInt(1023);
    int background = a.Colour(k_none);
    if (!a.Done() || font < 0 || font > 2) return Invalid();
    if (Far(x, y)) return ObjStaticOne();
    std::u16string text;
    if (ObjIsString(args[0])) {
        text.assign(ObjStringText(args[0]), ObjStringLength(args[0]));
    } else {
        char16_t* printed = ObjToText(args[0]);
        if (!printed) return NoMemory();
        text = printed;
        ObjFreeText(printed);
    }
    // The width's tenth bit is the ellipsis bit: the default 1023 runs to the right edge
    // and ends a text that does not fit with an ellipsis. Higher bits are not the width's.
    TDrawText d;
    d.text = text.c_str();
    d.x = x;
    d.y = y;
    d.format = GfxBuildTextFormat(font, width & 0x1FF, (width >> 9) & 1, grey, background >= 0,
                                  background >= 0 ? background : 0, 0, 1, 0, 0, 127, 0, 0, 0);
    TUnclipped u(t.m_bitmap);
    t.m_bitmap->DrawText(d);
    return ObjStaticOne();
}

TQVObj* Blit(const TCmdRecord* record, TQVObj** args, int count) {
    if (NoInteraction()) return ObjStaticOne();
    TGfxArgs a(record, args, count);
    TGfxTarget dst = a.Target();
    int dx1, dy1, dx2 = 0, dy2 = 0;
    bool dstCorner = a.OptPoint(dx1, dy1, 0, 0) && a.OptPoint(dx2, dy2, 0, 0);
    TGfxTarget src = a.Target();
    int sx1, sy1, sx2, sy2;
    Corners(a, src.m_bitmap, sx1, sy1, sx2, sy2);
    int key = a.Colour(k_none);
    if (!a.Done()) return Invalid();
    int64_t sw = int64_t{sx2} - sx1, sh = int64_t{sy2} - sy1;
    int64_t dw = dstCorner ? int64_t{dx2} - dx1 : sw, dh = dstCorner ? int64_t{dy2} - dy1 : sh;
    TUnclipped u(dst.m_bitmap);
    TUnclipped v(src.m_bitmap);
    BlitCut(dst.m_bitmap, dx1, dy1, dw, dh, src.m_bitmap, sx1, sy1, sw, sh, key);
    return ObjStaticOne();
}

// Sizes the toolkit's bitmaps cannot take are refused before anything changes.
TQVObj* ResizeGraphic(Cbitmap* b, int64_t w, int64_t h) {
    if (w > k_maxBitmapWidth || h > k_maxBitmapHeight) return NoMemory();
    if ((w != b->Width() || h != b->Height()) && !b->Resize(int(w), int(h))) return NoMemory();
    return nullptr;
}

TQVObj* Dimgrob(const TCmdRecord* record, TQVObj** args, int count) {
    TGfxArgs a(record, args, count);
    TGfxTarget t = a.Target();
    int w = 0, h = 0, ox = 0, oy = 0;
    a.Point(w, h);
    a.Origin(ox, oy);
    int grey = a.Colour(k_white);
    if (!a.Done() || t.m_index == 0) return Invalid();
    if (a.Pixels() && (w < 0 || h < 0)) return Invalid();
    int64_t pw = std::llabs(int64_t{w} - ox), ph = std::llabs(int64_t{h} - oy);
    if (TQVObj* error = ResizeGraphic(t.m_bitmap, pw, ph)) return error;
    t.m_bitmap->DrawRect(0, 0, int(pw), int(ph), grey, grey);
    return ObjStaticOne();
}

// The source rectangle goes through a copy of its own first: the destination may be the
// source, and resizing it must not lose what is copied.
TQVObj* Subgrob(const TCmdRecord* record, TQVObj** args, int count) {
    int dstIndex = 0;
    if (count < 1 || !GfxIsGraphicRef(args[count - 1], &dstIndex) || dstIndex == 0)
        return Invalid();
    TGfxArgs a(record, args, count);
    a.Limit(count - 1);
    TGfxTarget src = a.Target();
    int x1, y1, x2, y2;
    Corners(a, src.m_bitmap, x1, y1, x2, y2);
    if (!a.Done()) return Invalid();
    int64_t left = std::min(x1, x2), top = std::min(y1, y2);
    int64_t w = int64_t{std::max(x1, x2)} - left, h = int64_t{std::max(y1, y2)} - top;
    if (w > k_maxBitmapWidth || h > k_maxBitmapHeight) return NoMemory();
    std::unique_ptr<Cbitmap> piece = Cbitmap::CbitmapRoot(int(w), int(h));
    if (piece->Width() != w || piece->Height() != h) return NoMemory();
    {
        TUnclipped u(src.m_bitmap);
        BlitCut(piece.get(), 0, 0, w, h, src.m_bitmap, left, top, w, h, k_none);
    }
    Cbitmap* dst = GfxGraphic(dstIndex);
    if (TQVObj* error = ResizeGraphic(dst, w, h)) return error;
    // A grown buffer keeps old bytes; what the source did not cover is white.
    dst->DrawRect(0, 0, int(w), int(h), k_white, k_white);
    dst->DrawBitmap(0, 0, piece.get(), k_none);
    return ObjStaticOne();
}

// GROBW and GROBH: the size in pixels, or in plot units for the plain rows.
TQVObj* GrobSize(const TCmdRecord* record, TQVObj** args, int count, bool width) {
    TGfxArgs a(record, args, count);
    TGfxTarget t = a.Target();
    if (!a.Done()) return Invalid();
    int pixels = width ? t.m_bitmap->Width() : t.m_bitmap->Height();
    if (a.Pixels()) return ObjNewRealFromInt(pixels);
    TDecimal r[4], span, count32, scaled, plotCount, value;
    TGfxArgs::PlotRange(r);
    DecSubRaw(width ? r[1] : r[3], width ? r[0] : r[2], span);
    DecMulRaw(span, DecFromInt32(pixels, count32), scaled);
    DecDivRaw(scaled, DecFromInt32(width ? k_gfxPlotColumns : k_gfxPlotRows, plotCount), value);
    return ObjNewRealNormalized(value);
}

TQVObj* Grobw(const TCmdRecord* record, TQVObj** args, int count) {
    return GrobSize(record, args, count, true);
}
TQVObj* Grobh(const TCmdRecord* record, TQVObj** args, int count) {
    return GrobSize(record, args, count, false);
}

struct TGfxRow {
    const char16_t* m_plain;
    const char16_t* m_pixels;
    TCmdEvaluate m_routine;
};

constexpr TGfxRow k_rows[] = {
    {u"PIXON", u"PIXON_P", Pixon},
    {u"PIXOFF", u"PIXOFF_P", Pixoff},
    {u"GETPIX", u"GETPIX_P", Getpix},
    {u"LINE", u"LINE_P", Line},
    {u"RECT", u"RECT_P", Rect},
    {u"INVERT", u"INVERT_P", Invert},
    {u"ARC", u"ARC_P", Arc},
    {u"TEXTOUT", u"TEXTOUT_P", Textout},
    {u"BLIT", u"BLIT_P", Blit},
    {u"DIMGROB", u"DIMGROB_P", Dimgrob},
    {u"SUBGROB", u"SUBGROB_P", Subgrob},
    {u"GROBW", u"GROBW_P", Grobw},
    {u"GROBH", u"GROBH_P", Grobh},
};

}  // namespace

void SysRegisterGraphicsCommands() {
    for (const TGfxRow& row : k_rows) {
        CmdRegisterRoutine(row.m_plain, row.m_routine, nullptr);
        CmdRegisterRoutine(row.m_pixels, row.m_routine, nullptr);
    }
}

