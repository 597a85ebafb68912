// The Parametric app: its 456-byte block, its grapher and its records.
#include <string>

#include "apps/graph_apps_common/graph_app_vars.h"
#include "apps/graph_apps_common/graph_curve_app.h"
#include "apps/graph_apps_common/graph_setup_forms.h"
#include "apps/parametric/parametric_grapher.h"
#include "apps/parametric/parametric_install.h"
#include "decimal/dec_intparts.h"
#include "graphing/autoscaler.h"
#include "graphing/caption.h"
#include "graphing/grapher_table.h"
#include "graphing/sketch.h"
#include "toolkit/text_builder.h"

namespace {

// This code defines the Parametric app and the grapher behind its plot. ParametricInstall fills
// one static record with the block layout, names, defaults and the MakeGrapher callback, and hands
// it to the shared curve-app code. MakeGrapher loads the T range from the app's block and adds the
// checked equations. The grapher then supplies the sketch, caption and table, and treats items 2k
// and 2k + 1 as the X and Y parts of one curve.
constexpr int k_appIndex = 5;
// These are byte offsets into the app's block, so they must agree with the block size given to the
// layout below.
constexpr std::uint32_t k_range = 304;  // Tmin, Tmax, Tstep
constexpr std::uint32_t k_numSettings = 352;
constexpr std::uint32_t k_numType = 432;
constexpr std::uint32_t k_msgTrange = 1084;

const TGraphAppLayout k_layout = GraphCurveLayout(k_appIndex, 456, 20, 2, k_range, k_numSettings);

const TGraphNumericSpec k_numeric{u"T", 1043, 2, {u'X', u'Y'}};

Grapher* MakeGrapher(TAppInstance* app) {
    auto* g = new ParametricGrapher;
    GraphLoadCurveRange(*g, app, k_range);
    // The set is reset for the number of checked parts before the equations are added, so the two
    // calls must keep this order and use the same numeric spec.
    g->ResetEquations(GraphCheckedPartCount(app, k_numeric));
    GraphAddCheckedEquations(g->equations, app, k_numeric);
    return g;
}

// X and Y names alternate, so an even index is an X part and an odd one a Y part. The pair named 0
// comes last, at 18 and 19.
const char16_t* const k_names[20] = {u"X1", u"Y1", u"X2", u"Y2", u"X3", u"Y3", u"X4",
                                     u"Y4", u"X5", u"Y5", u"X6", u"Y6", u"X7", u"Y7",
                                     u"X8", u"Y8", u"X9", u"Y9", u"X0", u"Y0"};

}  // namespace

const char16_t* ParametricGrapher::GetIndepVarName() const { return u"T"; }

Grapher::Sketch* ParametricGrapher::CreateSketch(const TGraphRect& placement) {
    return new ParametricSketch(placement, this, AppRange());
}

Grapher::BaseCaption* ParametricGrapher::CreateCaption(const TGraphRect& placement) {
    return new ParametricCaption(placement, this);
}

Cwindow* ParametricGrapher::CreateTable(const TGraphRect& placement) {
    // The caller receives the table's view, not the table object itself.
    return (new ParametricTable(this, placement))->view;
}

int ParametricGrapher::CheckPlotSettings(std::uint32_t flags) {
    // Tmin must be strictly below Tmax: with both at 0 the range message is returned and the base
    // checks are not run.
    if (!DecLess(t_min, t_max)) return static_cast<int>(k_msgTrange);
    return Grapher::CheckPlotSettings(flags);
}

int ParametricGrapher::GetPlotHelpId() const { return 31; }

bool ParametricGrapher::AutoscalesXRange() const { return true; }

TEquationNumbering ParametricGrapher::GetEquationNumbering() const { return {2, 10, 2}; }

int ParametricGrapher::EquationIndexFromName(int item, int& part, int& number) const {
    Grapher::EquationIndexFromName(item, part, number);
    // The base call supplies the number, and its part is then replaced by the item's low bit. Item
    // 5 is therefore a Y part.
    part = item & 1;
    return number;
}

void ParametricGrapher::GetEquationLabel(char16_t* text, int size, int n, bool full) const {
    std::u16string label;
    // Either item of a pair gives the same label: n = 5 and n = 4 both join the texts of items 4
    // and 5, with a comma between them.
    for (int i : {n & ~1, (n & ~1) + 1}) {
        char16_t part[40];
        Grapher::GetEquationLabel(part, 40, i, full);
        if (i != (n & ~1)) label += u", ";
        label += part;
    }
    TTextBuilder b;
    b.Init(text, size);
    b.Append(label.c_str());
}

void ParametricGrapher::AutoscaleEquation(int n, Autoscaler& autoscaler) {
    // Both parts are sampled together as T runs from Tmin to Tmax by Tstep.
    ParametricEvaluator e = equations.MakeParametricEvaluator(n);
    GraphAutoscaleSample(autoscaler, t_min, t_max, e, t_step);
}

void ParametricInstall() {
    // The record is static because its address is passed on, and a repeated install passes the
    // same one.
    static const TGraphCurveAppFacts facts = [] {
        TGraphCurveAppFacts f;
        f.appIndex = k_appIndex;
        f.layout = &k_layout;
        f.labels[0] = u"X?(T)=";
        f.labels[1] = u"Y?(T)=";
        f.varNames = k_names;
        f.rangeNames[0] = u"Tmin";
        f.rangeNames[1] = u"Tmax";
        f.rangeNames[2] = u"Tstep";
        f.rangeDefaults[0] = "0";
        f.rangeDefaults[1] = "12";
        f.rangeDefaults[2] = "0.05";
        f.rangeOffset = k_range;
        f.setupKind = 1;
        // The second number matches what GetPlotHelpId returns, so change the two together.
        const int helps[6] = {30, 31, 33, 76, 32, 34};
        std::copy(helps, helps + 6, f.helps);
        f.viewCount = 12;
        f.numTypeOffset = k_numType;
        f.numeric = k_numeric;
        f.makeGrapher = MakeGrapher;
        return f;
    }();
    GraphInstallCurveApp(&facts);
}
