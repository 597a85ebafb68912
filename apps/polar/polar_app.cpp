// The Polar app: its 376-byte block, its grapher and its records.
#include <algorithm>

#include "apps/graph_apps_common/graph_app_vars.h"
#include "apps/graph_apps_common/graph_curve_app.h"
#include "apps/graph_apps_common/graph_setup_forms.h"
#include "apps/polar/polar_grapher.h"
#include "apps/polar/polar_install.h"
#include "decimal/dec_intparts.h"
#include "graphing/autoscaler.h"
#include "graphing/grapher_table.h"
#include "graphing/sketch.h"

namespace {

// This code defines the Polar app, whose curves give R as a function of θ. PolarInstall describes
// the app in one static record and passes it to the shared curve-app code, with MakeGrapher as the
// callback that builds a grapher. That grapher loads its θ range from the app's block, takes in
// the checked equations, and supplies the sketch, table, range check and autoscaling. Each curve
// has a single part, so item numbers need no pairing.
constexpr int k_appIndex = 6;
// The three θ values lie in the 48 bytes between this offset and the numeric settings at 272.
constexpr std::uint32_t k_range = 224;  // θmin, θmax, θstep
constexpr std::uint32_t k_numSettings = 272;
constexpr std::uint32_t k_numType = 352;
constexpr std::uint32_t k_msgThetaRange = 1083;

const TGraphAppLayout k_layout = GraphCurveLayout(k_appIndex, 376, 10, 1, k_range, k_numSettings);

// There is one part per curve, R, so the second letter is left at 0.
const TGraphNumericSpec k_numeric{u"\u03B8", 1044, 1, {u'R', 0}};

Grapher* MakeGrapher(TAppInstance* app) {
    auto* g = new PolarGrapher;
    GraphLoadCurveRange(*g, app, k_range);
    // The reset gets the checked count before the equations go in, and both calls read it through
    // the same numeric spec.
    g->ResetEquations(GraphCheckedPartCount(app, k_numeric));
    GraphAddCheckedEquations(g->equations, app, k_numeric);
    return g;
}

// R0 stands last, so digit 0 belongs to index 9 and digit d to index d - 1.
const char16_t* const k_names[10] = {u"R1", u"R2", u"R3", u"R4", u"R5",
                                     u"R6", u"R7", u"R8", u"R9", u"R0"};

}  // namespace

const char16_t* PolarGrapher::GetIndepVarName() const { return u"\u03B8"; }

Grapher::Sketch* PolarGrapher::CreateSketch(const TGraphRect& placement) {
    return new PolarSketch(placement, this, AppRange());
}

Cwindow* PolarGrapher::CreateTable(const TGraphRect& placement) {
    return (new PolarTable(this, placement))->view;
}

int PolarGrapher::CheckPlotSettings(std::uint32_t flags) {
    // Equal limits are refused too, and the θ message is returned before the base class checks
    // anything.
    if (!DecLess(t_min, t_max)) return static_cast<int>(k_msgThetaRange);
    return Grapher::CheckPlotSettings(flags);
}

int PolarGrapher::GetPlotHelpId() const { return 37; }

bool PolarGrapher::AutoscalesXRange() const { return true; }

void PolarGrapher::AutoscaleEquation(int n, Autoscaler& autoscaler) {
    PolarEvaluator e = equations.MakePolarEvaluator(n);
    // Autoscaling steps through θ with the plot's own θstep, so a coarser step samples fewer
    // points.
    GraphAutoscaleSample(autoscaler, t_min, t_max, e, t_step);
}

// The Zoom menu's extra items: Decimal alone (a polar curve has no integer or trig window).
int PolarGrapher::InitModeList() {
    // The array is static so that its address stays good after the return. The 1 in the next line
    // is its length and must follow any change to it.
    static const uint32_t codes[] = {11};
    zoomItems = {1, codes};
    return 1;
}

void PolarInstall() {
    // The facts are built on the first call, and later installs pass the same address again.
    static const TGraphCurveAppFacts facts = [] {
        TGraphCurveAppFacts f;
        f.appIndex = k_appIndex;
        f.layout = &k_layout;
        f.labels[0] = u"R?(\u03B8)=";
        f.varNames = k_names;
        f.rangeNames[0] = u"\u03B8min";
        f.rangeNames[1] = u"\u03B8max";
        f.rangeNames[2] = u"\u03B8step";
        f.rangeDefaults[0] = "0";
        // The defaults cover one full turn, 2π, in steps of π/24, which makes 48 steps.
        f.rangeDefaults[1] = "6.28318530718";
        f.rangeDefaults[2] = "0.1308996939";
        f.rangeOffset = k_range;
        f.setupKind = 2;
        // The second number is the one GetPlotHelpId returns, so they have to change together.
        const int helps[6] = {36, 37, 39, 76, 38, 40};
        std::copy(helps, helps + 6, f.helps);
        // Autoscale and Decimal only: no Integer or Trig view.
        f.viewCount = 10;
        f.numTypeOffset = k_numType;
        f.numeric = k_numeric;
        f.makeGrapher = MakeGrapher;
        return f;
    }();
    GraphInstallCurveApp(&facts);
}
