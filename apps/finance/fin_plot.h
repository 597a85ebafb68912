// The Finance app's Plot view: the amortization graph, a bar per group of payments with a
// cursor group and its caption.
#pragma once

#include "apps/finance/fin_plot_model.h"
#include "toolkit/window.h"

struct TViewRecord;

namespace financeapp {

class CFinancePlot : public Cwindow {
public:
    explicit CFinancePlot(const TRectSpec& placement);
    ~CFinancePlot() override;

    // Builds the bars from the current app's data; false (with the model's message) when the
    // graph is refused or failed.
    bool Build();
    const TFinPlotModel& Model() const { return m_model; }
    int Cursor() const { return m_cursor; }
    bool MoveCursor(int delta);
    void CursorTo(int group);
    // The caption's two lines for the cursor group.
    std::u16string CaptionLine(int line) const;

    void Paint() override;
    bool OnKey(const TEvent& event) override;
    bool CopyText(char16_t* buffer, int size) override;

private:
    static std::uint32_t Repeat(Cwindow* window, uintptr_t delta, uintptr_t);
    TFinPlotModel m_model;
    int m_cursor = 0;
};

}  // namespace financeapp

void FinEnterPlot(const TViewRecord* view);
void FinLeavePlot(const TViewRecord* next);
// For the tests: the open graph (null when none).
financeapp::CFinancePlot* FinPlot();
