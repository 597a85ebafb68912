// The autoscale flow: the choice of equations, sampling them and classifying the bounds found,
// then applying the range to the Plot view or to the app data before the views exist.
#include "decimal/dec_intparts.h"
#include "graphing/autoscaler.h"
#include "graphing/curtain.h"
#include "graphing/graph_plot_state.h"
#include "graphing/sketch.h"
#include "system/sys_apps.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

namespace {

constexpr int k_interrupted = 5;
constexpr uint32_t k_msgCannotAutoscale = 1259;
constexpr int k_msgNoPoints = 1260;
constexpr int k_msgOnePoint = 1261;
constexpr int k_msgOneX = 1262;
constexpr int k_msgOneY = 1263;
constexpr uint32_t k_msgNoResolution = 690;

}  // namespace

void Grapher::AutoscaleStart() {
    TEquationNumbering n = GetEquationNumbering();
    if (n.nameRows <= 0 || n.itemsPerEquation >= equations.Count()) {
        AutoscaleApply(0xFFFFFFFFu);
        return;
    }
    if (!mainSketch) {
        delete autoscaleCurtain;
        autoscaleCurtain = new Curtain(this, {0, 0, 0, 0});
        if (g_desktop) g_desktop->FocusWindow(autoscaleCurtain);
    }
    OpenChoose(4);
}

void Grapher::AutoscaleChosen(int answer, int item) {
    delete autoscaleCurtain;
    autoscaleCurtain = nullptr;
    if (answer == 1) {
        AutoscaleApply(0);
        return;
    }
    int per = std::max(GetEquationNumbering().itemsPerEquation, 1);
    int b = item * per;
    uint32_t mask = b < equations.Count() && b < 32 ? ((1u << per) - 1) << b : 0xFFFFFFFFu;
    AutoscaleApply(mask);
}

void Grapher::AutoscaleApply(uint32_t mask) {
    GraphPlotState().m_autoscaleRequested = 0;
    TPlotRange range;
    int r = mask != 0 ? Autoscale(mask, range) : k_interrupted;
    if (mainSketch) {
        if (r == 0)
            ApplyRange(range, 1);
        else if (r != k_interrupted)
            SysShowMessageBox(k_msgCannotAutoscale, static_cast<uint32_t>(r), nullptr, nullptr,
                              false);
        return;
    }
    if (r == 0) {
        StoreAppRange(range);
    } else if (r != k_interrupted) {
        ShowStartCurtain(keptFlags, k_msgCannotAutoscale, static_cast<uint32_t>(r));
        return;
    }
    StartPlot(keptFlags);
}

// The bounds found are classified; a range that could not be drawn (infinite, or without
// resolution) is refused here, before anyone stores it.
int Grapher::Autoscale(uint32_t mask, TPlotRange& range) {
    RefreshAll();
    bool interrupted;
    {
        Autoscaler autoscaler(this, mask, &range);
        interrupted = autoscaler.Interrupted();
    }
    if (interrupted) return k_interrupted;
    if (DecLess(range.xmax, range.xmin) || DecLess(range.ymax, range.ymin)) return k_msgNoPoints;
    if (DecEqual(range.xmin, range.xmax))
        return DecEqual(range.ymin, range.ymax) ? k_msgOnePoint : k_msgOneX;
    if (DecEqual(range.ymin, range.ymax)) return k_msgOneY;
    if (!range.IsValid()) return static_cast<int>(k_msgNoResolution);
    Sketch* target = detailSketch ? detailSketch : mainSketch;
    if (target) target->SetFlags(target->Flags() | Sketch::k_autoscaled);
    return 0;
}
