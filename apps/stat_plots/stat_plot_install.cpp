// The statistics plots wired to the apps: each source reads the current app instance through
// the apps' data model; the views go in through the apps' plot hook. The plot's FIT key lives
// here too: it toggles the FIT option and redraws.
#include "apps/stat_plots/stat_plot_install.h"

#include "apps/stat1var/stat1var_data.h"
#include "apps/stat2var/stat2var_data.h"
#include "apps/stat_common/stat_plot_hooks.h"
#include "apps/stat_plots/stat_plot_setup.h"
#include "apps/stat_plots/stat_plot_source.h"
#include "apps/stat_plots/stat_plot_views.h"
#include "graphing/equation_slot.h"
#include "graphing/grapher.h"
#include "graphing/plot_soft_keys.h"
#include "graphing/zoom_menu.h"
#include "platform/sys_texts.h"
#include "system/sys_apps.h"
#include "toolkit/menu.h"

namespace {

// Adapts the two statistics apps to the plots through small functions that match the members of
// the source structs. Each one looks up the current app when it is called, so no instance is
// remembered here. Prepare has to come first, because the analysis and fit readers copy out what
// it left in the app. StatPlotsInstall gathers the functions into the two sources and then
// registers the views that use them.
constexpr uint32_t k_textFit = 662, k_textFitOn = 663;

// A missing slot and a slot without text both read as an empty string, so the text assignments
// below never get a null pointer.
const char16_t* SlotText(TEquationSlot* slot) { return slot && slot->Text() ? slot->Text() : u""; }

// ---- One variable ----

int Prepare1(int& failing) { return Stat1VarPrepareAll(SysCurrentApp(), &failing); }

void Analysis1(int n, TStat1VarPlotAnalysis& out) {
    TAppInstance* app = SysCurrentApp();
    // Bit n of the mask belongs to analysis n.
    out.checked = (Stat1VarCheckedMask(app) >> n) & 1;
    out.type = Stat1VarPlotType(app, n);
    out.dataText = SlotText(Stat1VarSlot(app, n, 0));
    out.freqText = SlotText(Stat1VarSlot(app, n, 1));
    const TStatAnalysisData* a = Stat1VarAnalysis(app, n);
    // No prepared data or no frequency list also counts as a single frequency.
    out.freqSingle = !a || !a->freq || (a->flags & k_anSingleFreq);
    // The check mark, type and texts are already filled in by now; without prepared data only the
    // lists stay empty.
    if (!a) return;
    for (std::uint32_t i = 0; i < a->count && a->data; ++i) {
        TDecimal v, f;
        a->Point(i, v, f);
        // Points are appended, so `out` must arrive with empty lists.
        out.values.push_back(v);
        // This leaves `freqs` either empty or as long as `values`, the two forms that
        // StatHistogramBins can index.
        if (a->freq) out.freqs.push_back(f);
    }
}

int Compute1(int n, TStat1VarPlotSummary& out) {
    TDecimal results[k_r1Count];
    // An error code is passed on before `out` is touched.
    if (int code = Stat1VarComputeAnalysis(SysCurrentApp(), n, results, nullptr)) return code;
    // Relies on Min, Q1, Med, Q3 and Max being five consecutive results starting at k_r1Min.
    for (int i = 0; i < 5; ++i) out.five[i] = results[k_r1Min + i];
    return 0;
}

void HistogramCells(TDecimal cells[3], bool write) {
    TAppInstance* app = SysCurrentApp();
    // This order is the meaning of cells[0] to cells[2], for reading and writing alike.
    const std::uint32_t offsets[3] = {k_s1HwidthOffset, k_s1HminOffset, k_s1HmaxOffset};
    for (int i = 0; i < 3; ++i) {
        if (write)
            Stat1VarSetCell(app, offsets[i], cells[i]);
        else
            Stat1VarCell(app, offsets[i], cells[i]);
    }
}

// ---- Two variables ----

int Prepare2(int& failing) { return Stat2VarEnsureResults(SysCurrentApp(), &failing); }

void Fit2(int n, TStat2VarPlotFit& out) {
    TAppInstance* app = SysCurrentApp();
    out.checked = (Stat2VarCheckedMask(app) >> n) & 1;
    out.mark = Stat2VarMark(app, n);
    out.indepText = SlotText(Stat2VarSlot(app, n, k_fitIndependent));
    out.depText = SlotText(Stat2VarSlot(app, n, k_fitDependent));
    // Handed over as a pointer to the app's own slot, unlike the texts, which are copied; it must
    // not be used after the app drops the slot.
    out.formula = Stat2VarSlot(app, n, k_fitFormula);
    out.formulaValid = (Stat2VarModelWord(app, n) & k_fitFormulaValid) != 0;
    const TStatFitData* f = Stat2VarFit(app, n);
    // As with the analyses, a fit without prepared data still reports its mark, texts and formula,
    // with no points.
    if (!f) return;
    out.dependentSingle = (f->flags & k_fitSingleY) != 0;
    for (std::uint32_t i = 0; i < f->count && f->x && f->y; ++i) {
        TDecimal x, y;
        f->Point(i, x, y);
        out.xs.push_back(x);
        out.ys.push_back(y);
    }
}

// The mark takes four bits of the model word.
constexpr std::uint16_t k_markMask = 0xF << k_fitMarkShift;

// The old mark is cleared before the new one is put in; without that, 5 followed by 2 would read
// as 7. The other bits of the word are kept. `mark` must fit in four bits, or it would spill into
// its neighbours.
void SetMark2(int n, int mark) {
    TAppInstance* app = SysCurrentApp();
    const std::uint16_t word = Stat2VarModelWord(app, n);
    Stat2VarSetModelWord(app, n,
                         static_cast<std::uint16_t>((word & ~k_markMask) | mark << k_fitMarkShift));
}

// The mark of fit n in the app's default image.
int DefaultMark2(int n) {
    TAppInstance* app = SysCurrentApp();
    const auto* d = app ? static_cast<const std::uint8_t*>(app->m_header.m_defaults) : nullptr;
    // Without an app or a default image, fit n gets mark n.
    if (!d) return n;
    // The fits lie 16 bytes apart and the word is stored low byte first, so fit 2 is read from
    // bytes 32 and 33 after k_s2FitsOffset.
    const std::uint32_t at = k_s2FitsOffset + 16u * static_cast<std::uint32_t>(n);
    const std::uint16_t word = static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
    return (word & k_markMask) >> k_fitMarkShift;
}

const char16_t* FitLabel(const TSoftKey*) {
    // The label is chosen from the option bit on each call, so it needs no state of its own.
    const bool on = Stat2VarOption(SysCurrentApp()) & k_stat2VarOptFit;
    return SysGetString(static_cast<TTextId>(on ? k_textFitOn : k_textFit));
}

bool FitAction(const TSoftKey*, int) {
    TAppInstance* app = SysCurrentApp();
    // The exclusive or flips the FIT bit alone. The option changes even when no graph is open;
    // only the redraw needs one.
    Stat2VarSetOption(app, Stat2VarOption(app) ^ k_stat2VarOptFit);
    if (Grapher* g = GraphCurrent()) {
        g->InvalidateViews();
        // The label follows the option on the view's bar, the one that carries FIT.
        if (g->no_caption_bar) Cmenu::SetBar(g->no_caption_bar);
    }
    return true;
}

const TSoftKey k_fitKey{FitLabel, k_textFit, {}, FitAction, nullptr};

// ---- Views ----

void EnterAutoscale(const TViewRecord*) { GraphOpenAutoscaleView(); }

TStatPlotViews Views(bool twoVar) {
    // StatPlotsFillViews writes entries 1, 4 and 6, so the table must reach at least that far.
    TViewRecord table[8];
    StatPlotsFillViews(table, twoVar);
    TStatPlotViews v;
    v.plot = table[k_statViewPlot];
    v.split = table[k_statViewSplitPlot];
    v.plotSetup = table[k_statViewPlotSetup];
    // Autoscale has no entry in the table and gets just an enter routine.
    v.autoscale.m_enter = EnterAutoscale;
    return v;
}

}  // namespace

void StatPlotsInstall() {
    // The sources are set before the views are registered, so a view's enter routine finds its
    // source in place. Both source structs are copied, which is why locals will do.
    GraphRegisterPlotGlue();
    TStat1VarPlotSource one;
    one.prepare = Prepare1;
    one.analysis = Analysis1;
    one.compute = Compute1;
    one.histogramCells = HistogramCells;
    StatPlotsSet1VarSource(one);
    TStat2VarPlotSource two;
    two.prepare = Prepare2;
    two.fit = Fit2;
    two.setMark = SetMark2;
    two.defaultMark = DefaultMark2;
    // Only the pointer is kept, so the key has to be an object that lives as long as the program.
    two.fitKey = &k_fitKey;
    StatPlotsSet2VarSource(two);
    StatRegisterPlotViews(k_stat1VarAppIndex, Views(false));
    StatRegisterPlotViews(k_stat2VarAppIndex, Views(true));
}
