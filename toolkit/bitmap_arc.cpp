// Circles, arcs and sectors, and the flood fill that fills sectors.
#include <cstdint>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/pixel_format.h"

namespace {

// 4096 x sin(2 pi i / 256), rounded (tools/gen_sine_table.py).
const int16_t k_sine[256] = {
    0, 101, 201, 301, 401, 501, 601, 700, 799, 897, 995, 1092, 1189, 1285, 1380, 1474,
    1567, 1660, 1751, 1842, 1931, 2019, 2106, 2191, 2276, 2359, 2440, 2520, 2598, 2675, 2751, 2824,
    2896, 2967, 3035, 3102, 3166, 3229, 3290, 3349, 3406, 3461, 3513, 3564, 3612, 3659, 3703, 3745,
    3784, 3822, 3857, 3889, 3920, 3948, 3973, 3996, 4017, 4036, 4052, 4065, 4076, 4085, 4091, 4095,
    4096, 4095, 4091, 4085, 4076, 4065, 4052, 4036, 4017, 3996, 3973, 3948, 3920, 3889, 3857, 3822,
    3784, 3745, 3703, 3659, 3612, 3564, 3513, 3461, 3406, 3349, 3290, 3229, 3166, 3102, 3035, 2967,
    2896, 2824, 2751, 2675, 2598, 2520, 2440, 2359, 2276, 2191, 2106, 2019, 1931, 1842, 1751, 1660,
    1567, 1474, 1380, 1285, 1189, 1092, 995, 897, 799, 700, 601, 501, 401, 301, 201, 101,
    0, -101, -201, -301, -401, -501, -601, -700, -799, -897, -995, -1092, -1189, -1285, -1380, -1474,
    -1567, -1660, -1751, -1842, -1931, -2019, -2106, -2191, -2276, -2359, -2440, -2520, -2598, -2675, -2751, -2824,
    -2896, -2967, -3035, -3102, -3166, -3229, -3290, -3349, -3406, -3461, -3513, -3564, -3612, -3659, -3703, -3745,
    -3784, -3822, -3857, -3889, -3920, -3948, -3973, -3996, -4017, -4036, -4052, -4065, -4076, -4085, -4091, -4095,
    -4096, -4095, -4091, -4085, -4076, -4065, -4052, -4036, -4017, -3996, -3973, -3948, -3920, -3889, -3857, -3822,
    -3784, -3745, -3703, -3659, -3612, -3564, -3513, -3461, -3406, -3349, -3290, -3229, -3166, -3102, -3035, -2967,
    -2896, -2824, -2751, -2675, -2598, -2520, -2440, -2359, -2276, -2191, -2106, -2019, -1931, -1842, -1751, -1660,
    -1567, -1474, -1380, -1285, -1189, -1092, -995, -897, -799, -700, -601, -501, -401, -301, -201, -101,
};

struct Point {
    int x, y;
};

// The point at angle a (1/4096 turn) on the circle of radius r, relative to
// the centre. Products are 32-bit so every radius fits.
Point OnCircle(int r, int a) {
    int idx = (a >> 4) & 255;
    int32_t c = k_sine[(idx + 64) & 255], s = k_sine[idx];
    return Point{(r * c) >> 12, (r * s) >> 12};
}

// Visits every point of the circle of radius r (relative), eight octants.
template <class F>
void WalkCircle(int r, F&& visit) {
    int x = r, y = 0, d = 1 - r;
    while (y <= x) {
        const Point pts[8] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const Point& p : pts) visit(p.x, p.y);
        ++y;
        if (d < 0) {
            d += 2 * y + 1;
        } else {
            --x;
            d += 2 * (y - x) + 1;
        }
    }
}

int64_t Cross(Point a, Point b) { return static_cast<int64_t>(a.x) * b.y - static_cast<int64_t>(a.y) * b.x; }

}  // namespace

void Cbitmap::DrawArc(int cx, int cy, int mirror, int r, int grey, int start, int end, int fill) {
    auto outside = [](int a) { return a < 0 || a > 4096; };
    if (start != 0) {
        if (outside(start)) start &= 4095;
        if (outside(end)) end &= 4095;
    } else if (end != 4096 && outside(end)) {
        end &= 4095;
    }
    if (start == 0 && end == 4096 && fill == -1) {
        WalkCircle(r, [&](int x, int y) { SetPixel(cx + x, cy + y, grey); });
        return;
    }
    if (mirror) {
        int s = 4096 - end;
        end = 4096 - start;
        start = s;
    }
    if (start == end) {
        Point p = OnCircle(r, start);
        if (fill == -1) {
            SetPixel(cx + p.x, cy + p.y, grey);
        } else {
            DrawLine(cx, cy, cx + p.x, cy + p.y, grey);
        }
        return;
    }
    Point ps = OnCircle(r, start), pe = OnCircle(r, end);
    bool fullTurn = start == 0 && end == 4096;
    if (fill != -1 && !fullTurn) {
        DrawLine(cx, cy, cx + ps.x, cy + ps.y, grey);
        DrawLine(cx, cy, cx + pe.x, cy + pe.y, grey);
    }
    int span = end - start;
    bool shortArc = (span >= 0 && span <= 2047) || span < -2047;
    WalkCircle(r, [&](int x, int y) {
        Point p{x, y};
        bool afterStart = Cross(ps, p) >= 0, beforeEnd = Cross(p, pe) >= 0;
        if (fullTurn || (shortArc ? afterStart && beforeEnd : afterStart || beforeEnd)) {
            SetPixel(cx + x, cy + y, grey);
        }
    });
    if (fill != -1) {
        // The middle of the arc itself: half a turn on when the arc wraps past 0.
        int mid = (start + end) / 2 + (end < start ? 2048 : 0);
        Point m = OnCircle(r / 2, mid);
        FloodFill(cx + m.x, cy + m.y, grey, fill);
    }
}

// Row-run fill: on each row the run through x, then the first old pixel above
// the run is filled first (its own run chain), then the first below continues.
// The pending "below" steps live on an explicit stack, so tall bitmaps cannot
// exhaust the call stack. Filled pixels are remembered: a grey that reads back
// as the old one (7 over 6 in a byte's third position) cannot loop the fill.
void Cbitmap::FloodFill(int x, int y, int newGrey, int oldGrey) {
    struct Run {
        int l, r, y;
    };
    if (m_width <= 0 || m_height <= 0) return;
    std::vector<bool> done(static_cast<size_t>(m_width) * m_height, false);
    auto isOld = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < m_width && py < m_height &&
               !done[static_cast<size_t>(py) * m_width + px] && GetPixel(px, py) == oldGrey;
    };
    auto fillPixel = [&](int px, int py) {
        if (!isOld(px, py)) return false;
        done[static_cast<size_t>(py) * m_width + px] = true;
        SetPixel(px, py, newGrey);
        return true;
    };
    auto fillRow = [&](int px, int py, Run& run) {
        run = Run{px + 1, px, py};
        for (int i = px; fillPixel(i, py); --i) run.l = i;
        for (int i = px + 1; fillPixel(i, py); ++i) run.r = i;
        return run.l <= run.r;
    };
    auto firstOld = [&](const Run& run, int py, int& out) {
        for (int i = run.l; i <= run.r; ++i) {
            if (isOld(i, py)) {
                out = i;
                return true;
            }
        }
        return false;
    };
    std::vector<Run> pending;
    int cx = x, cy = y;
    for (;;) {
        Run run;
        bool filled = fillRow(cx, cy, run);
        int nx;
        if (filled && firstOld(run, cy - 1, nx)) {
            pending.push_back(run);
            cx = nx;
            --cy;
            continue;
        }
        // Continue below this run, or below the runs whose upward fill ended.
        for (;;) {
            if (filled && firstOld(run, run.y + 1, nx)) {
                cx = nx;
                cy = run.y + 1;
                break;
            }
            if (pending.empty()) return;
            run = pending.back();
            pending.pop_back();
            filled = true;
        }
    }
}
