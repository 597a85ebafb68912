// The graphics commands' argument readers, the plot-unit mapping and the graphics table.
#include "system/cmd_graphics_args.h"

#include <memory>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "language/cmd_table.h"
#include "language/eval_host.h"
#include "language/obj_access.h"
#include "system/cmd_graphics.h"
#include "system/sys_apps.h"
#include "toolkit/bitmap.h"
#include "toolkit/desktop.h"
#include "toolkit/gfx_value.h"

namespace {

// Turns the arguments of a drawing command into pixels, greys, integers and angles, and owns the
// off-screen bitmaps that are drawn on. A TGfxArgs walks the argument array with one cursor: a
// reader that succeeds moves it on, while a bad required or scalar argument sets a failure flag
// that makes later value readers take nothing. A command therefore calls the readers in parameter
// order and tests the outcome once. Coordinates pass through the plot window unless the record
// selects pixels. Slot 0 of the table stays empty, because index 0 resolves to the desktop.
std::unique_ptr<Cbitmap> s_graphics[k_graphicCount];

// Colours 0-3 as greys: black, dark grey, light grey, white.
constexpr int k_colourGrey[4] = {7, 4, 2, 0};

TDecimal Parsed(const char* text) {
    TDecimal d{};
    DecParse(text, d, nullptr, true, '.', 0);
    return d;
}

}  // namespace

// The characters are tested in order, so a short name stops at its terminator before a later one
// is read. G3 gives 3, while G10 is refused because its third character is not the end. The index
// is written only on success, so Target keeps its default of 0 otherwise.
bool GfxIsGraphicRef(const TQVObj* obj, int* index) {
    if (!ObjIsCall(obj) || !ObjCallRecord(obj)) return false;
    const char16_t* name = ObjCallRecord(obj)->m_name;
    if (!name || name[0] != u'G' || name[1] < u'0' || name[1] > u'9' || name[2] != 0) return false;
    if (index) *index = name[1] - u'0';
    return true;
}

// The index must already be 0 to 9, as it is not checked here. The table keeps ownership, and the
// pointer to an off-screen bitmap is good until CmdFreeGraphics.
Cbitmap* GfxGraphic(int index) {
    if (index == 0) {
        if (g_desktop) return g_desktop;
        // Without a screen (the command-line tools) drawing on G0 lands nowhere.
        static std::unique_ptr<Cbitmap> s_noScreen = Cbitmap::CbitmapRoot(0, 0);
        return s_noScreen.get();
    }
    if (!s_graphics[index]) s_graphics[index] = Cbitmap::CbitmapRoot(0, 0);
    return s_graphics[index].get();
}

Cbitmap* CmdGraphicBitmap(int index) {
    if (index < 0 || index >= k_graphicCount) return nullptr;
    return index == 0 ? g_desktop : s_graphics[index].get();
}

void CmdFreeGraphics() {
    for (auto& g : s_graphics) g.reset();
}

TGfxArgs::TGfxArgs(const TCmdRecord* record, TQVObj** args, int count)
    : m_args(args), m_count(count < 0 ? 0 : count), m_pixels(record->m_parameter.m_value == 1) {}

void TGfxArgs::PlotRange(TDecimal out[4]) {
    TAppInstance* app = SysCurrentApp();
    if (app && SysAppPlotRange(app, out)) return;
    // The default window is 25.4 wide and 11 high, which over 254 columns and 110 rows is 0.1 per
    // pixel on both axes.
    static const TDecimal k_default[4] = {Parsed("-12.7"), Parsed("12.7"), Parsed("-5.5"),
                                          Parsed("5.5")};
    for (int i = 0; i < 4; ++i) out[i] = k_default[i];
}

// A window whose bounds are equal (or not numbers at all) has no pixel for any value:
// the mapping would turn an infinity or a NaN into an integer.
bool TGfxArgs::ToPixels(const TDecimal& vx, const TDecimal& vy, int& x, int& y) {
    TDecimal r[4];
    PlotRange(r);
    for (const TDecimal& d : r) {
        if (!DecIsFinite(d)) return false;
    }
    if (DecEqual(r[0], r[1]) || DecEqual(r[2], r[3])) return false;
    x = GfxValueToPixel(r[0], r[1], vx, k_gfxPlotColumns);
    // Ymax goes in first, where x passes its minimum first, because rows count downwards: larger
    // values get smaller rows.
    y = GfxValueToPixel(r[3], r[2], vy, k_gfxPlotRows);
    return true;
}

bool TGfxArgs::ReadPair(int at, int& x, int& y) {
    if (m_count - at < 2) return false;
    const TQVObj* a = m_args[at];
    const TQVObj* b = m_args[at + 1];
    if (m_pixels) {
        int32_t px = 0, py = 0;
        if (!ObjGetInt32(a, &px, true) || !ObjGetInt32(b, &py, true)) return false;
        x = px;
        y = py;
        return true;
    }
    TDecimal vx, vy;
    if (!ObjGetReal(a, &vx) || !ObjGetReal(b, &vy)) return false;
    // The result is still true, since the types were right: OptPoint then counts the pair as taken
    // instead of falling back to its default, and the flag reports the failure.
    if (!ToPixels(vx, vy, x, y)) m_failed = true;
    return true;
}

void TGfxArgs::Origin(int& x, int& y) {
    x = y = 0;
    if (m_pixels || m_failed) return;
    TDecimal zero = DecConstTable[k_decConstZero];
    if (!ToPixels(zero, zero, x, y)) m_failed = true;
}

TGfxTarget TGfxArgs::Target() {
    TGfxTarget t;
    if (m_next < m_count && GfxIsGraphicRef(m_args[m_next], &t.m_index)) ++m_next;
    t.m_bitmap = GfxGraphic(t.m_index);
    return t;
}

void TGfxArgs::Point(int& x, int& y) {
    if (m_failed) return;
    if (ReadPair(m_next, x, y))
        m_next += 2;
    else
        m_failed = true;
}

// A wrong type or too few arguments is no failure here, so the next reader gets its chance. With a
// lone 3 left, the point takes its default and Colour then reads the 3 as grey 0.
bool TGfxArgs::OptPoint(int& x, int& y, int defaultX, int defaultY) {
    x = defaultX;
    y = defaultY;
    if (m_failed || !ReadPair(m_next, x, y)) {
        x = defaultX;
        y = defaultY;
        return false;
    }
    m_next += 2;
    return true;
}

int TGfxArgs::Colour(int defaultGrey) {
    if (m_failed || m_next >= m_count) return defaultGrey;
    int32_t c = -1;
    if (!ObjGetInt32(m_args[m_next], &c, false) || c < 0 || c > 3) {
        m_failed = true;
        return defaultGrey;
    }
    ++m_next;
    return k_colourGrey[c];
}

int TGfxArgs::OptInt(int defaultValue) {
    if (m_failed || m_next >= m_count) return defaultValue;
    int32_t v = 0;
    if (!ObjGetInt32(m_args[m_next], &v, false)) {
        m_failed = true;
        return defaultValue;
    }
    ++m_next;
    return v;
}

int TGfxArgs::Radius() {
    int32_t r = 0;
    if (m_failed || m_next >= m_count || !ObjGetInt32(m_args[m_next], &r, true)) {
        m_failed = true;
        return 0;
    }
    ++m_next;
    return r;
}

int TGfxArgs::Angle(int defaultValue) {
    if (m_failed || m_next >= m_count) return defaultValue;
    TDecimal a;
    if (!ObjGetReal(m_args[m_next], &a)) {
        m_failed = true;
        return defaultValue;
    }
    ++m_next;
    static const TDecimal k_turn = Parsed("4096");
    static const TDecimal k_radiansTurn = Parsed("6.28318530717959");
    static const TDecimal k_degreesTurn = Parsed("360");
    // Angle mode 0 means radians; any other mode is read as degrees.
    bool radians = EvalHost().m_angleMode() == 0;
    TDecimal scaled, turns, reduced;
    DecMulRaw(a, k_turn, scaled);
    DecDivRaw(scaled, radians ? k_radiansTurn : k_degreesTurn, turns);
    // Reducing to one turn before the conversion keeps the result within 32 bits for huge angles.
    // In degrees, 450 scales to 5120 and reduces to 1024, the same as 90.
    if (!DecIsFinite(turns) || !DecStatusOk(DecFmod(turns, k_turn, reduced))) {
        m_failed = true;
        return defaultValue;
    }
    return DecToInt32(reduced);
}
