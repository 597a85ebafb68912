// CStreamerPlot: the data streamer's measurement window: the scrolling multi-channel trace
// with cursor, trigger, export range and captions, or the meter boxes; its keys drive the
// view state that lives in the experiment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/window.h"

class TStreamExperiment;

inline constexpr int k_plotWidth = 256;
inline constexpr int k_plotHeight = 111;

// The screen row of value v over the shown range [lo, hi] with offset o (a range of 0 counts
// as 1), clipped to 0-255.
int StreamScreenRow(int v, int lo, int hi, int offset);
// Seconds text of a time in ms with min(3, 4 - d) decimals (d: digits of window / 10000),
// trailing zeros dropped.
std::u16string StreamTimeText(std::uint64_t ms, std::uint64_t windowMs);

// The stored sample at the left edge of the view.
std::int64_t StreamFirstVisibleSample(const TStreamExperiment& e);
// The screen column that draws stored sample k (left of the screen below 0, right of it from
// 256 on: the columns' grid goes on past the screen).
std::int64_t StreamColumnOfSample(const TStreamExperiment& e, std::int64_t k);
// The raw value the trace of a record shows in screen column c: the column's stored samples
// combined by the decimation mode (not inverted); -1 when the column holds none.
int StreamColumnValue(const TStreamExperiment& e, int record, std::int64_t c);

class CStreamerPlot : public Cwindow {
public:
    explicit CStreamerPlot(TStreamExperiment& experiment);
    ~CStreamerPlot() override;

    bool OnFocus(bool gaining) override;
    void Paint() override;
    bool OnKey(const TEvent& event) override;

    // View actions (the keys' and the soft keys').
    void ZoomHorizontal(int step);
    void ZoomVertical(int step);
    void Vertical(int step);
    void Horizontal(int step);
    bool ChangeExportCount(int step);
    void ResetRanges(bool all);
    bool SelectChannel(int channel);
    // The first visible sample and the column values of a record (256 entries, -1: none).
    std::int64_t FirstVisibleSample() const;
    std::vector<int> ColumnValues(int record) const;
    void SearchTrigger();
    // The caption texts of the last paint.
    const std::u16string& Caption(int i) const { return m_captions[i]; }
    // The export bar is showing (keys 1 and 2 change the export count).
    static bool (*exportBarShown)();

private:
    void DrawGraph();
    void DrawMeter();
    void DrawCaptions();
    void DottedColumn(int x, int grey);
    int ValueRow(int record, int value) const;

    TStreamExperiment& m_e;
    std::u16string m_captions[4];
};
