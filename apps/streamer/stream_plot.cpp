// The live plot: zoom, pan, trace, trigger, export range, captions and the meter.

#include "apps/streamer/stream_plot.h"

#include <algorithm>

#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_loop.h"
#include "apps/streamer/stream_sensors.h"
#include "apps/streamer/stream_transport.h"
#include "decimal/dec_intparts.h"
#include "platform/sys_texts.h"
#include "system/key_handler.h"
#include "system/sys_settings_format.h"
#include "system/sys_system.h"
#include "toolkit/font.h"

namespace {

// Draws the experiment's records as a live graph or as a meter, and turns keys into changes of the
// view. OnKey looks a key up in k_keys and starts a repeat, whose steps go through RunRow to
// Vertical, Horizontal, the zooms or the export count; the cursor mode decides what an arrow key
// does. All of these change the shared TStreamExperiment, and Paint reads it afresh. The free
// functions map between samples, the plot's columns and its rows, and the painting rests on them.
constexpr int k_small = 1;
constexpr int k_large = 2;
// The plot scale spans 110 rows, so zooming in stops where one row equals one raw unit.
constexpr int k_minRange = 110;

int KeyCode(const TEvent& e) { return int(e.data & 0xFF); }

uint32_t Format(int font, int level) {
    return FmtFont(font) | 0x1FE | FmtMost(127) | FmtTextLevel(level);
}

int TextWidth(const std::u16string& text, int font) {
    int advance = 0;
    GfxMeasureText(text.c_str(), &advance, nullptr, font, 1 << 20, int(text.size()));
    return advance;
}

std::u16string Str(std::uint32_t id) {
    const char16_t* s = SysGetString(id);
    return s ? s : u"";
}

// Rounded to 2 places and formatted in the settings' number format to fit `width` pixels.
std::u16string ValueText(const TDecimal& value, int font, int width) {
    TDecimal r;
    DecRoundTo(value, 2, r, 0);
    char16_t buffer[40] = {};
    // The width sits in the low 8 bits with the font above it, so a width must stay below 256; the
    // callers pass 120 and 200.
    SysFormatNumberEx(r, buffer, 40, 0, std::uint32_t(width) | std::uint32_t(font) << 8);
    return buffer;
}

// Repeat delays by step: the tables' steps 1, 5 and 20.
struct TKeyRow {
    int code, action, sign, step;
};
enum { k_actVertical, k_actHorizontal, k_actZoomV, k_actZoomH, k_actExport };
constexpr TKeyRow k_keys[] = {
    {9, k_actVertical, 1, 1},     {15, k_actVertical, -1, 1},    {60, k_actVertical, 1, 5},
    {66, k_actVertical, -1, 5},   {162, k_actVertical, 1, 20},   {168, k_actVertical, -1, 20},
    {10, k_actHorizontal, 1, 1},  {14, k_actHorizontal, -1, 1},  {61, k_actHorizontal, 1, 5},
    {65, k_actHorizontal, -1, 5}, {163, k_actHorizontal, 1, 20}, {167, k_actHorizontal, -1, 20},
    {35, k_actZoomV, 1, 1},       {30, k_actZoomV, -1, 1},       {86, k_actZoomV, 1, 5},
    {81, k_actZoomV, -1, 5},      {188, k_actZoomV, 1, 20},      {183, k_actZoomV, -1, 20},
    {40, k_actZoomH, 1, 1},       {45, k_actZoomH, -1, 1},       {91, k_actZoomH, 1, 5},
    {96, k_actZoomH, -1, 5},      {193, k_actZoomH, 1, 20},      {198, k_actZoomH, -1, 20},
    {2, k_actExport, 1, 1},       {1, k_actExport, -1, 1},       {53, k_actExport, 1, 5},
    {52, k_actExport, -1, 5},     {155, k_actExport, 1, 20},     {154, k_actExport, -1, 20},
};

const TKeyRow* FindKey(int code) {
    for (const TKeyRow& r : k_keys)
        if (r.code == code) return &r;
    return nullptr;
}

bool NoExportBar() { return false; }

// Runs a key row's action; the next repeat delay (0 when refused).
std::uint32_t RunRow(CStreamerPlot* plot, TStreamExperiment& e, const TKeyRow& row) {
    // The signed amount carries both direction and speed: code 168 gives -20, code 9 gives 1.
    int s = row.sign * row.step;
    switch (row.action) {
        case k_actVertical:
            plot->Vertical(s);
            // In trace mode the step changes the channel, so it repeats ten times more slowly than
            // a movement.
            return e.cursorMode == k_modeTrace ? 500 : 50;
        case k_actHorizontal:
            plot->Horizontal(s);
            return 50;
        case k_actZoomV:  // 35 and its shifts: out (+); 30: in (-)
            plot->ZoomVertical(s);
            return 50;
        case k_actZoomH:  // 40 and its shifts: out (+); 45: in (-)
            plot->ZoomHorizontal(s);
            return 50;
        default:
            return plot->ChangeExportCount(s) ? (row.step == 1 ? 250 : 500) : 0;
    }
}

// Gets only the key code, so the row is looked up again at each step. The experiment may have gone
// while the key was held, and is therefore tested first.
std::uint32_t Repeat(Cwindow* window, uintptr_t a, uintptr_t) {
    auto* plot = static_cast<CStreamerPlot*>(window);
    if (!g_streamExperiment) return 0;
    const TKeyRow* row = FindKey(int(a));
    std::uint32_t delay = row ? RunRow(plot, *g_streamExperiment, *row) : 0;
    plot->Repaint(true);
    return delay;
}

}  // namespace

// Starts with a function that answers false, so the pointer can be called without a null test and
// the export count stays locked until a real one is set.
bool (*CStreamerPlot::exportBarShown)() = NoExportBar;

// Maps the shown range onto 110 rows, with lo at row 114 and hi at row 4 before the offset is
// added. For 0 to 4095, value 2048 gives -55 + 114 = row 59. An empty range counts as 1 to avoid
// dividing by zero, the product is taken in 64 bits, and the result is held to 0-255.
int StreamScreenRow(int v, int lo, int hi, int offset) {
    int range = hi - lo == 0 ? 1 : hi - lo;
    int row = int(std::int64_t(lo - v) * 110 / range) + offset + 114;
    return std::clamp(row, 0, 255);
}

// The wider the window, the fewer decimals: three below 100 s, two from 100 s, one from 1000 s and
// none from 10000 s. The time is cut off, not rounded: 12345 ms in a 250 s window gives 12.34.
std::u16string StreamTimeText(std::uint64_t ms, std::uint64_t windowMs) {
    int d = 0;
    for (std::uint64_t w = windowMs / 10000; w; w /= 10) ++d;
    int places = std::max(0, std::min(3, 4 - d));
    std::u16string digits;
    std::uint64_t whole = ms / 1000, frac = ms % 1000;
    for (char c : std::to_string(whole)) digits.push_back(char16_t(c));
    std::u16string tail;
    std::uint64_t f = frac;
    for (int i = 0; i < 3 - places; ++i) f /= 10;
    // Digits are taken from the right, which keeps leading zeros: 40 ms at two places becomes
    // "04". Trailing zeros are removed afterwards, so 12300 ms reads 12.3.
    for (int i = places - 1; i >= 0; --i) {
        tail.insert(tail.begin(), char16_t(u'0' + f % 10));
        f /= 10;
    }
    while (!tail.empty() && tail.back() == u'0') tail.pop_back();
    if (!tail.empty()) digits += u"." + tail;
    return digits;
}

CStreamerPlot::CStreamerPlot(TStreamExperiment& experiment)
    : Cwindow(DesktopParent(), 0, 0, k_plotWidth, k_plotHeight), m_e(experiment) {}

// A window destroyed while it still has the focus must end the loop and take back the deferred
// action, or both would outlive the plot.
CStreamerPlot::~CStreamerPlot() {
    if (StreamLoopInstalled()) {
        StreamSetLoopInstalled(false);
        SysSetDeferredAction(nullptr, nullptr);
    }
}

// The flag and the deferred action change together: gaining the focus schedules the loop, and
// losing it makes the running loop return.
bool CStreamerPlot::OnFocus(bool gaining) {
    StreamSetLoopInstalled(gaining);
    SysSetDeferredAction(gaining ? RunStreamerSamplingLoop : nullptr, nullptr);
    return Cwindow::OnFocus(gaining);
}

// A running capture without a found trigger follows the newest samples, except in trigger mode:
// 1000 stored and 512 visible start at 488. Otherwise the start comes from firstColumn, so column
// 100 at 512 visible samples is sample 200. The result stays within the stored samples, or is 0
// when there are none.
std::int64_t StreamFirstVisibleSample(const TStreamExperiment& e) {
    std::int64_t stored = e.StoredCount(e.CurrentRecord());
    std::int64_t visible = e.visible;
    if (e.running && !e.Link().triggerFound && e.cursorMode != k_modeTrigger)
        return std::max<std::int64_t>(0, stored - visible);
    std::int64_t first = e.firstColumn * visible / k_plotWidth;
    return std::clamp<std::int64_t>(first, 0, std::max<std::int64_t>(0, stored - 1));
}

namespace {

// Floor division (the columns left of the screen have negative numbers).
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // C++ division truncates toward zero, which would put -1 / 256 in column 0 instead of -1; the
    // quotient is lowered when the signs differ and a remainder is left.
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t StreamColumnOfSample(const TStreamExperiment& e, std::int64_t k) {
    // Column c starts at first + floor(c x visible / 256): the last column starting at or
    // before k.
    std::int64_t visible = std::max<std::int64_t>(1, e.visible);
    std::int64_t d = k - StreamFirstVisibleSample(e);
    // With 512 visible samples, the sample 5 places after the first gives (256 * 6 - 1) / 512 =
    // column 2, which starts at 4 while column 3 starts at 6.
    return FloorDiv(k_plotWidth * (d + 1) - 1, visible);
}

// Reduces the samples under one column to a single raw value by the decimation mode: 0 the mean, 2
// the lowest, 3 the highest, anything else the first. Answers -1 for a column that starts past the
// stored samples.
int StreamColumnValue(const TStreamExperiment& e, int record, std::int64_t c) {
    std::int64_t stored = e.StoredCount(record);
    std::int64_t first = StreamFirstVisibleSample(e);
    std::int64_t visible = e.visible;
    std::int64_t from = first + FloorDiv(c * visible, k_plotWidth);
    std::int64_t to = std::min(first + FloorDiv((c + 1) * visible, k_plotWidth), stored);
    from = std::max<std::int64_t>(from, 0);
    // At least one sample is read, which also keeps the mean from dividing by zero.
    if (to <= from) to = from + 1;
    if (from >= stored) return -1;
    std::int64_t n = to - from;
    // While running, at most 64 samples of a column are read, to bound the work of each repaint:
    // 1000 samples use a step of 16 and read 63. A stopped record is read in full.
    std::int64_t step = e.running ? n / 64 + 1 : 1;
    std::int64_t sum = 0, count = 0;
    int lo = 4095, hi = 0, firstValue = -1;
    for (std::int64_t k = from; k < to; k += step) {
        int v = e.Stored(record, std::uint32_t(k));
        if (firstValue < 0) firstValue = v;
        sum += v;
        ++count;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return e.decimationMode == 0   ? int(sum / count)
           : e.decimationMode == 2 ? lo
           : e.decimationMode == 3 ? hi
                                   : firstValue;
}

std::int64_t CStreamerPlot::FirstVisibleSample() const { return StreamFirstVisibleSample(m_e); }

std::vector<int> CStreamerPlot::ColumnValues(int record) const {
    std::vector<int> out(k_plotWidth, -1);
    bool inverted = m_e.Record(record).inverted;
    for (int c = 0; c < k_plotWidth; ++c) {
        int v = StreamColumnValue(m_e, record, c);
        // Later columns start no earlier than this one, so they are empty too and keep their -1,
        // which DrawGraph takes as the end of the curve.
        if (v < 0) break;
        // Mirrors the value within the 12-bit range: 1000 becomes 3095.
        out[c] = inverted ? 4095 - v : v;
    }
    return out;
}

int CStreamerPlot::ValueRow(int record, int value) const {
    const TStreamChannel& r = m_e.Record(record);
    return StreamScreenRow(value, r.shownMin, r.shownMax, r.offset);
}

// Widens the window by step twelfths, or narrows it for a negative step, while the cursor keeps
// its column. With 1200 samples visible from 300 and the cursor at 900, the cursor is in column
// 128. One step out shows 1300 samples, and the new start is 900 - 128 * 1300 / 256 = 250.
void CStreamerPlot::ZoomHorizontal(int step) {
    std::int64_t cap = m_e.Capacity();
    std::int64_t twelfth = std::max<std::int64_t>(1, std::int64_t(m_e.visible) / 12);
    std::int64_t reference = m_e.cursor;
    // Must be read before m_e.visible changes, because the first sample is derived from it.
    std::int64_t first = FirstVisibleSample();
    int refColumn = int((reference - first) * k_plotWidth / std::max<std::int64_t>(1, m_e.visible));
    // The window keeps at least 256 samples and does not exceed the capacity, unless that is
    // itself below 256.
    std::int64_t v = std::clamp<std::int64_t>(m_e.visible + step * twelfth, 256,
                                              std::max<std::int64_t>(cap, 256));
    m_e.visible = std::uint32_t(v);
    // The whole capacity measured in columns at the new zoom, which limits panning in Horizontal:
    // 5120 samples at 1280 visible make 1024 columns.
    m_e.storeWidth = std::max<std::int64_t>(256, cap * 256 / v);
    std::int64_t newFirst =
        std::max<std::int64_t>(0, reference - std::int64_t(refColumn) * v / k_plotWidth);
    m_e.firstColumn = newFirst * k_plotWidth / v;
}

void CStreamerPlot::ZoomVertical(int step) {
    TStreamChannel& r = m_e.Record(m_e.CurrentRecord());
    int range = r.shownMax - r.shownMin;
    int grown = range + step * range / 12;
    // A range that would become too small is refused as a whole, leaving the shown limits as they
    // were.
    if (grown < k_minRange) return;
    // The middle row keeps its value.
    int middle = r.shownMin + range / 2;
    // A range of 0 to 1200 grown to 1300 keeps 600 in the middle and becomes -50 to 1250. The
    // upper limit is derived from the lower one, so an odd range loses nothing to halving.
    r.shownMin = middle - grown / 2;
    r.shownMax = r.shownMin + grown;
}

void CStreamerPlot::Vertical(int step) {
    TStreamChannel& r = m_e.Record(m_e.CurrentRecord());
    switch (m_e.cursorMode) {
        case k_modeZoom:
            // The sign is turned because a positive zoom step zooms out, while the up key should
            // zoom in.
            ZoomVertical(-step);
            break;
        case k_modePan:
            // The offset counts rows downward, so a positive step moves the curve up.
            r.offset -= step;
            break;
        case k_modeTrace: {
            int c = m_e.currentChannel;
            // Tries the other channels in a circle and skips those without a record; the fourth
            // try is the starting channel again, so the selection stays put if no other qualifies.
            // Adding 3 instead of subtracting 1 keeps the remainder from going negative.
            for (int i = 0; i < 4; ++i) {
                c = step > 0 ? (c + 3) % 4 : (c + 1) % 4;
                if (m_e.RecordOfChannel(c) >= 0) break;
            }
            m_e.currentChannel = c;
            break;
        }
        default: {
            int range = std::max(1, r.shownMax - r.shownMin);
            m_e.triggerLevel =
                std::clamp(m_e.triggerLevel + step * range / 110, r.shownMin, r.shownMax);
            break;
        }
    }
}

void CStreamerPlot::Horizontal(int step) {
    switch (m_e.cursorMode) {
        case k_modeZoom:
            ZoomHorizontal(-step);
            break;
        case k_modePan:
            // Moving the curve right reveals earlier samples, hence the minus. The limit leaves
            // the last full screen of the store in view.
            m_e.firstColumn = std::clamp<std::int64_t>(
                m_e.firstColumn - step, 0, std::max<std::int64_t>(0, m_e.storeWidth - k_plotWidth));
            break;
        case k_modeTrace: {
            std::int64_t stored = m_e.StoredCount(m_e.CurrentRecord());
            // A step moves the cursor by one column's worth of samples, 4 when 1024 are visible.
            std::int64_t perColumn = std::max<std::int64_t>(1, m_e.visible / k_plotWidth);
            m_e.cursor = std::clamp<std::int64_t>(m_e.cursor + step * perColumn, 0,
                                                  std::max<std::int64_t>(0, stored - 1));
            // The export end being moved follows the cursor but stops at the other end, so the
            // start does not pass the end.
            if (m_e.exportMoving == 1) m_e.exportStart = std::min(m_e.cursor, m_e.exportEnd);
            if (m_e.exportMoving == 2) m_e.exportEnd = std::max(m_e.cursor, m_e.exportStart);
            break;
        }
        default:
            m_e.triggerColumn = std::clamp(m_e.triggerColumn + step, 0, 255);
            break;
    }
}

bool CStreamerPlot::ChangeExportCount(int step) {
    if (!m_e.exportShown || !exportBarShown()) return false;
    m_e.exportCount = std::clamp(m_e.exportCount + step, k_streamExportMin, k_streamExportMax);
    return true;
}

void CStreamerPlot::ResetRanges(bool all) { m_e.ResetShownRanges(all ? -1 : m_e.CurrentRecord()); }

bool CStreamerPlot::SelectChannel(int channel) {
    // Both a sensor and a record are needed; on a refusal the current channel is unchanged and
    // OnKey beeps.
    if (!m_e.Link().ChannelHasSensor(channel) || m_e.RecordOfChannel(channel) < 0) return false;
    m_e.currentChannel = channel;
    return true;
}

// Looks for the level crossing in columns instead of single samples, and freezes the view on it
// through triggerFound. It covers only columns old enough to have the screen to the right of the
// trigger column filled. With triggerColumn 55, a is 200, so with the newest column at 1000 the
// search ends at 800.
void CStreamerPlot::SearchTrigger() {
    if (m_e.cursorMode != k_modeTrigger || !m_e.running || m_e.triggerSlope == 0) return;
    int rec = m_e.CurrentRecord();
    std::int64_t stored = m_e.StoredCount(rec);
    std::int64_t perColumn = std::max<std::int64_t>(1, m_e.visible / k_plotWidth);
    std::int64_t e = stored / perColumn;  // column of the newest sample
    std::int64_t i = m_e.sweepColumn;
    std::int64_t a = 255 - m_e.triggerColumn;
    // Waits until enough new columns have arrived since the last sweep, so that most refreshes
    // skip the search.
    if (!(e > i + a || e > i + 10)) return;
    const TStreamChannel& r = m_e.Record(rec);
    int shift = r.offset * std::max(1, r.shownMax - r.shownMin) / 110;
    auto value = [&](std::int64_t col) {
        return m_e.Stored(rec, std::uint32_t(std::min(col * perColumn, stored - 1))) - shift;
    };
    std::int64_t found = -1;
    for (std::int64_t c = std::max<std::int64_t>(i, 1); c <= e - a; ++c) {
        int prev = value(c - 1), cur = value(c);
        // Equality counts on the current side only, so a curve that rises to the level and stays
        // there triggers once.
        bool rising = prev < m_e.triggerLevel && cur >= m_e.triggerLevel;
        bool falling = prev > m_e.triggerLevel && cur <= m_e.triggerLevel;
        // The loop does not stop at a hit, so the latest crossing in the sweep wins.
        if ((m_e.triggerSlope == 1 && rising) || (m_e.triggerSlope == 2 && falling)) found = c;
    }
    // The next sweep begins at the last column searched and compares it with the one before, so a
    // crossing between two sweeps is not missed.
    m_e.sweepColumn = int(std::max<std::int64_t>(e - a, 0));
    if (found < 0) return;
    m_e.cursor = found * perColumn;
    // Places the crossing at the trigger column: found at 700 with triggerColumn 55 starts the
    // view at column 645. The next sweep then begins one screen width later, at 901.
    m_e.firstColumn = std::max<std::int64_t>(0, found - m_e.triggerColumn);
    m_e.sweepColumn = int(m_e.firstColumn + 256);
    m_e.Link().triggerFound = true;
}

// Columns outside the plot are ignored, so callers may pass positions that have scrolled away. The
// dots leave 12 rows free at the top and bottom.
void CStreamerPlot::DottedColumn(int x, int grey) {
    if (x < 0 || x >= k_plotWidth) return;
    for (int y = 12; y < k_plotHeight - 12; y += 2) SetPixel(x, y, grey);
    // Small arrow marks at both ends.
    DrawHLine(x - 2, x + 2, 11, grey);
    SetPixel(x - 1, 10, grey);
    SetPixel(x + 1, 10, grey);
    DrawHLine(x - 2, x + 2, k_plotHeight - 12, grey);
    SetPixel(x - 1, k_plotHeight - 11, grey);
    SetPixel(x + 1, k_plotHeight - 11, grey);
}

void CStreamerPlot::Paint() {
    DrawRect(0, 0, k_plotWidth, k_plotHeight, 0, 0);
    if (g_streamExperiment != &m_e) return;  // the experiment has gone before its window
    if (m_e.meterOn) {
        DrawMeter();
        return;
    }
    DrawGraph();
    DrawCaptions();
}

void CStreamerPlot::DrawGraph() {
    int cur = m_e.CurrentRecord();
    std::int64_t first = FirstVisibleSample();
    std::int64_t perColumn = std::max<std::int64_t>(1, m_e.visible / k_plotWidth);
    // The current record is drawn in the second pass, so its darker curve lies over the others.
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = 0; r < 4; ++r) {
            const TStreamChannel& rec = m_e.Record(r);
            if (rec.channel < 0 || rec.sensor == 255 || (r == cur) != (pass == 1)) continue;
            std::vector<int> values = ColumnValues(r);
            int grey = r == cur ? 7 : 4;
            int prev = -1;
            for (int c = 0; c < k_plotWidth && values[c] >= 0; ++c) {
                int row = ValueRow(r, values[c]);
                // Each column is joined to the row of the one before, so steep parts show no gaps;
                // the first column has no predecessor and draws a single point.
                DrawVLine(c, std::min(prev < 0 ? row : prev, row),
                          std::max(prev < 0 ? row : prev, row), grey);
                prev = row;
            }
        }
    }
    if (m_e.cursorMode == k_modeTrace && m_e.StoredCount(cur) > 0)
        DottedColumn(int((m_e.cursor - first) / perColumn), 7);
    if (m_e.cursorMode == k_modeTrigger) {
        DottedColumn(m_e.triggerColumn, 5);
        int row = ValueRow(cur, m_e.triggerLevel);
        // ValueRow can answer rows down to 255, so the level line is held at the plot's last row.
        for (int x = 0; x < k_plotWidth; x += 3) SetPixel(x, std::min(row, k_plotHeight - 1), 5);
    }
    if (m_e.exportShown) {
        int xs = int((m_e.exportStart - first) / perColumn),
            xe = int((m_e.exportEnd - first) / perColumn);
        DottedColumn(xs, 6);
        DottedColumn(xe, 6);
        // Ticks at the export samples' centres.
        std::int64_t width = m_e.exportEnd - m_e.exportStart;
        // No more ticks than samples in the range, but at least 10 and at most the export limit.
        std::int64_t n = std::clamp<std::int64_t>(std::min<std::int64_t>(m_e.exportCount, width),
                                                  10, k_streamExportMax);
        for (std::int64_t i = 0; i < n; ++i) {
            // Each tick sits in the middle of its share of the range: 100 samples with 10 ticks
            // give 5, 15, 25 and so on from the start.
            std::int64_t centre = m_e.exportStart + (2 * i + 1) * width / (2 * n);
            int x = int((centre - first) / perColumn);
            if (x >= 0 && x < k_plotWidth) DrawVLine(x, k_plotHeight - 15, k_plotHeight - 13, 6);
        }
    }
}

// Fills the four corners: name or status at the top left, window or export count at the top right,
// time at the bottom left and value at the bottom right. Without samples only the status text is
// set.
void CStreamerPlot::DrawCaptions() {
    int cur = m_e.CurrentRecord();
    std::int64_t stored = m_e.StoredCount(cur);
    for (std::u16string& c : m_captions) c.clear();
    std::uint64_t windowMs = m_e.SampleTime(m_e.visible);
    if (stored == 0) {
        m_e.refreshPeriod = 250;
        // Tested from the most basic condition on: no connection first, then no sensor, then the
        // text for a connected box with a sensor but no samples.
        std::uint32_t id = !StreamTransport().isConnected() ? 982
                           : !m_e.Link().AnySensor()        ? 981
                                                            : 1360;
        m_captions[0] = Str(id);
    } else {
        int channel = m_e.Record(cur).channel;
        // The channel names are consecutive strings, so channel 2 uses 891.
        m_captions[0] = Str(889 + std::uint32_t(std::max(channel, 0))) + u" " +
                        Str(StreamSensorNameId(m_e.Record(cur).sensor));
        if (m_e.exportShown) {
            std::u16string n;
            for (char c : std::to_string(m_e.exportCount)) n.push_back(char16_t(c));
            m_captions[1] = Str(1601) + u" " + n;
        } else if (stored > 10) {
            m_captions[1] = Str(1594) + u" " + StreamTimeText(windowMs, windowMs) + u"s";
        }
        // Shows the cursor's time in trace mode, otherwise the length of the export range while
        // one of its ends is moved, otherwise the time of the whole record.
        std::uint64_t t = m_e.cursorMode == k_modeTrace
                              ? m_e.SampleTime(std::uint64_t(std::max<std::int64_t>(0, m_e.cursor)))
                          : m_e.exportMoving ? m_e.SampleTime(std::uint64_t(std::max<std::int64_t>(
                                                   0, m_e.exportEnd - m_e.exportStart)))
                                             : m_e.SampleTime(std::uint64_t(stored));
        m_captions[2] = u"x: " + StreamTimeText(t, windowMs);
        std::int64_t at = std::clamp<std::int64_t>(m_e.cursor, 0, stored - 1);
        // While running, the live reading is shown, which may still be missing and then appears as
        // "--"; a stopped record is read at the cursor, held within its samples.
        int raw =
            m_e.running ? m_e.current[std::max(channel, 0)] : m_e.Stored(cur, std::uint32_t(at));
        m_captions[3] = u"y: " + (raw == int(k_streamNoValue) && m_e.running
                                      ? std::u16string(u"--")
                                      : ValueText(m_e.ToValue(raw, cur), k_small, 120));
    }
    DrawText(TDrawText{m_captions[0].c_str(), 1, 0, Format(k_small, 3), nullptr});
    if (!m_captions[1].empty())
        DrawText(TDrawText{m_captions[1].c_str(),
                           k_plotWidth - 2 - TextWidth(m_captions[1], k_small), 0,
                           Format(k_small, 3), nullptr});
    DrawText(TDrawText{m_captions[2].c_str(), 1, k_plotHeight - 12, Format(k_small, 3), nullptr});
    DrawText(TDrawText{m_captions[3].c_str(), k_plotWidth - 2 - TextWidth(m_captions[3], k_small),
                       k_plotHeight - 12, Format(k_small, 3), nullptr});
}

void CStreamerPlot::DrawMeter() {
    for (std::u16string& c : m_captions) c.clear();
    if (!m_e.running) {
        std::uint32_t id = !StreamTransport().isConnected() ? 982
                           : m_e.Link().AnySensor()         ? 1360
                                                            : 981;
        DrawRect(0, 0, 254, 27, 7, 0);
        DrawHLine(2, 254, 27, 5);
        DrawVLine(254, 2, 27, 5);
        m_captions[0] = Str(id);
        DrawText(TDrawText{m_captions[0].c_str(), 4, 3, Format(k_small, 3), nullptr});
        return;
    }
    for (int k = 0; k < 4; ++k) {
        const TStreamChannel& rec = m_e.Record(k);
        if (rec.channel < 0 || rec.sensor == 255) continue;
        // The band follows the record number, so record 2 starts at row 54 even when an earlier
        // record has no sensor.
        int top = 27 * k;
        DrawRect(0, top, 254, 27, 7, 0);
        DrawHLine(2, 254, top + 27, 5);
        DrawVLine(254, top + 2, top + 27, 5);
        std::u16string label =
            Str(889 + std::uint32_t(rec.channel)) + u" " + Str(StreamSensorNameId(rec.sensor));
        std::u16string unit = StreamSensorUnit(rec.sensor);
        if (!unit.empty()) label += u" (" + unit + u")";
        DrawText(TDrawText{label.c_str(), 4, top + 3, Format(k_small, 3), nullptr});
        int raw = m_e.current[rec.channel];
        std::u16string value =
            raw == int(k_streamNoValue) ? u"--" : ValueText(m_e.ToValue(raw, k), k_large, 200);
        DrawText(TDrawText{value.c_str(), 251 - TextWidth(value, k_large), top + 10,
                           Format(k_large, 3), nullptr});
        if (k == 0) m_captions[0] = label, m_captions[3] = value;
    }
}

// Movement keys are handled through the table and consumed; the switch serves the remaining plot
// keys. Once the experiment is no longer the current one, keys go straight to the base class.
bool CStreamerPlot::OnKey(const TEvent& event) {
    if (g_streamExperiment != &m_e) return Cwindow::OnKey(event);
    int code = KeyCode(event);
    if (const TKeyRow* row = FindKey(code)) {
        // The export keys are taken only while the export range and its bar are shown; at other
        // times the base class gets them.
        if (row->action == k_actExport && !(m_e.exportShown && exportBarShown()))
            return Cwindow::OnKey(event);
        // Starting the repeat runs its first step at once: one step per press.
        TKeyEvent key;
        key.kind = event.kind;
        key.data = event.data;
        // If no repeat could be started, the step is run here directly, so the key press still has
        // its effect.
        if (!key.StartRepeat(this, Repeat, uintptr_t(code))) RunRow(this, m_e, *row);
        Repaint(true);
        return true;
    }
    switch (code) {
        case 42:
        case 43:
        case 44:
        case 37: {
            // Codes 42 to 44 select channels 0 to 2, and 37 selects channel 3.
            int channel = code == 37 ? 3 : code - 42;
            if (!SelectChannel(channel)) SysBeep();
            Repaint(true);
            return true;
        }
        case 7:
            m_e.meterOn = false;
            // A period of 0 lets the sampling loop refresh at each time-out, while the meter uses
            // its own period.
            m_e.refreshPeriod = 0;
            m_e.softKeysDirty = true;
            if (m_e.repaint) m_e.repaint(&m_e);
            return true;
        case 8:
            m_e.meterOn = true;
            m_e.refreshPeriod = m_e.meterPeriod;
            m_e.refreshNow = true;
            m_e.softKeysDirty = true;
            if (m_e.repaint) m_e.repaint(&m_e);
            return true;
        case 20:
            // This key and 71 leave the switch without returning, so the base class also receives
            // them after the ranges are reset.
            ResetRanges(false);
            Repaint(true);
            break;
        case 71:
            ResetRanges(true);
            Repaint(true);
            break;
        default:
            break;
    }
    return Cwindow::OnKey(event);
}
