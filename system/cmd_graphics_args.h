// The argument readers the graphics commands share: each consumes arguments left to right,
// plot-unit coordinates are turned into pixels through the current app's plot window, and a
// failure is remembered so that the command answers error 24 once at its end.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

class Cbitmap;
struct TCmdRecord;
struct TQVObj;

// The screen's plot area: W - 2 columns and H - B - 1 rows (B the soft-key bar).
inline constexpr int k_gfxPlotColumns = 254;
inline constexpr int k_gfxPlotRows = 110;

// A graphic argument: its table index and bitmap.
struct TGfxTarget {
    int m_index = 0;
    Cbitmap* m_bitmap = nullptr;
};

class TGfxArgs {
public:
    TGfxArgs(const TCmdRecord* record, TQVObj** args, int count);

    // The _P row: coordinates in pixels.
    bool Pixels() const { return m_pixels; }
    int Left() const { return m_count - m_next; }
    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }
    // No failure and every argument taken.
    bool Done() const { return !m_failed && m_next == m_count; }
    // Restricts the readers to the first n arguments (SUBGROB reads its last one apart).
    void Limit(int n) { m_count = n; }
    TQVObj* Arg(int i) const { return m_args[i]; }

    // CmdGraphicTarget: a reference to G0-G9 when the next argument is one (G1-G9 made on
    // first use), else the screen without taking anything.
    TGfxTarget Target();
    // CmdGfxPoint: a required point.
    void Point(int& x, int& y);
    // CmdGfxOptPoint: a point when two usable arguments follow; otherwise the default, nothing
    // taken. True when taken.
    bool OptPoint(int& x, int& y, int defaultX, int defaultY);
    // CmdGfxColour: an optional colour 0-3 as its grey (7, 4, 2, 0).
    int Colour(int defaultGrey);
    // CmdGfxOptInt: an optional integral 32-bit value.
    int OptInt(int defaultValue);
    // CmdGfxRadius: a required 32-bit value, any real truncated.
    int Radius();
    // CmdGfxAngle: an optional angle in the angle mode, as 4096ths of a turn.
    int Angle(int defaultValue);

    // The pixel of the value point (0, 0): the origin of DIMGROB's plot-unit sizes.
    void Origin(int& x, int& y);

    // The plot window (Xmin, Xmax, Ymin, Ymax) of the current app, or the default one.
    static void PlotRange(TDecimal out[4]);

private:
    // A coordinate pair as pixels: false for a wrong type (nothing is taken); a plot window
    // that cannot map (equal or non-finite bounds) marks the failure.
    bool ReadPair(int at, int& x, int& y);
    bool ToPixels(const TDecimal& vx, const TDecimal& vy, int& x, int& y);

    TQVObj** m_args;
    int m_count;
    int m_next = 0;
    bool m_pixels;
    bool m_failed = false;
};

// Whether obj is a reference to G0-G9 (a call of a G row); the index through `index`.
bool GfxIsGraphicRef(const TQVObj* obj, int* index);
// The bitmap of G0-G9, creating G1-G9 on first use; a 0 x 0 stand-in for G0 without a desktop.
Cbitmap* GfxGraphic(int index);
