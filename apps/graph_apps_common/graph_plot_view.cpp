// Opening a graphing app's Plot view.
#include "apps/graph_apps_common/graph_plot_view.h"

#include <map>
#include <memory>

#include "apps/graph_apps_common/graph_numeric_view.h"
#include "graphing/grapher.h"
#include "graphing/plot_soft_keys.h"
#include "graphing/zoom_menu.h"
#include "system/sys_app_records.h"
#include "toolkit/menu.h"

namespace {

// Chooses the soft-key bar and layout for a graphing app's plot, and makes the lasting header and
// view records that the system holds. The bars and headers are built on first request and kept in
// static maps behind unique_ptr, so the addresses given out stay valid as the maps grow.
// GraphStartPlotView turns a view number into a layout, picks the bar by whether the grapher has
// equations, and starts the plot.
struct TStandardBars {
    TMenuBar bars[6];
    TGraphPlotBars set;
};

}  // namespace

const TGraphPlotBars& GraphStandardPlotBars(const TSoftKey* fourth) {
    static std::map<const TSoftKey*, std::unique_ptr<TStandardBars>> made;
    // The reference is to the map's own entry: null on the first request for this fourth key,
    // filled below, and returned as it is from then on.
    std::unique_ptr<TStandardBars>& b = made[fourth];
    if (b) return b->set;
    b = std::make_unique<TStandardBars>();
    const TSoftKey* f = fourth ? fourth : &k_blankKey;
    const TSoftKey* z = &k_graphZoomKey;
    const TSoftKey* _ = &k_blankKey;
    b->bars[0] =
        TMenuBar{{z, &k_graphTraceKey, &k_graphGoToKey, f, &k_graphDefnKey, &k_graphMenuKey}};
    b->bars[1] =
        TMenuBar{{z, &k_graphTraceKey, &k_graphPushPlotKey, f, &k_graphDefnKey, &k_graphMenuKey}};
    b->bars[2] = TMenuBar{{z, &k_graphTableBigKey, _, f, &k_graphDefnKey, _}};
    b->bars[3] = TMenuBar{{z, _, &k_graphGoToKey, _, _, &k_graphMenuKey}};
    b->bars[4] = TMenuBar{{z, _, &k_graphPushPlotKey, _, _, &k_graphMenuKey}};
    b->bars[5] = TMenuBar{{z, &k_graphTableBigKey, _, _, _, _}};
    // Bars 0 to 2 are for plots with equations and 3 to 5 for those without, in the same layout
    // order, so layout 2 takes bar 2 or bar 5.
    for (int i = 0; i < 3; ++i) {
        b->set.with[i] = &b->bars[i];
        b->set.without[i] = &b->bars[3 + i];
    }
    return b->set;
}

// Every view number other than 6 and 7 gets 0, the full plot. The result also indexes the bar
// arrays, so it must stay within 0 to 2.
std::uint32_t GraphLayoutOfView(int viewNumber) {
    return viewNumber == 6   ? Grapher::k_layoutDetail
           : viewNumber == 7 ? Grapher::k_layoutTable
                             : 0u;
}

void GraphStartPlotView(Grapher* g, int viewNumber, const TGraphPlotBars& bars) {
    const std::uint32_t layout = GraphLayoutOfView(viewNumber);
    // The equations must already be loaded into the grapher, since their count decides here. View
    // 7 with none takes the table bar without TRACE, fourth key and DEFN.
    const TMenuBar* bar = g->equations.Count() > 0 ? bars.with[layout] : bars.without[layout];
    g->caption_bar = &k_graphCaptionBar;
    g->no_caption_bar = bar;
    // A null entry leaves the bar on screen as it is, though the grapher still records it.
    if (bar) Cmenu::SetBar(bar);
    g->StartPlot(layout);
}

const TAppHeader* GraphAppHeader(const TAppRecordSpec& spec, void (*release)(TAppInstance*)) {
    struct TRecords {
        TAppDescriptor descriptor;
        TAppHeader header;
    };
    static std::map<int, std::unique_ptr<TRecords>> made;
    std::unique_ptr<TRecords>& r = made[spec.appIndex];
    if (!r) r = std::make_unique<TRecords>();
    // An app installed again (a curve app rebuilds its records) gets its records renewed in
    // place: the header's address stays the one registered.
    r->descriptor = SysMakeAppDescriptor(spec);
    // Set after the assignment above, which replaces the whole descriptor and would wipe an
    // earlier value. The header then takes the descriptor's address, which is stable because both
    // sit in one heap record.
    r->descriptor.m_releaseData = release;
    r->header = SysMakeAppHeader(spec, &r->descriptor);
    return &r->header;
}

TViewRecord GraphAppView(int appIndex, int n, void (*enter)(const TViewRecord*),
                         void (*leave)(const TViewRecord*), std::uint32_t title, std::uint32_t help,
                         void (*save)(const TViewRecord*, std::vector<std::uint8_t>&),
                         bool (*restore)(const TViewRecord*, std::size_t, const std::uint8_t*)) {
    TViewRecord v = SysAppViewRecord(appIndex, n, enter, leave, title, help);
    // Both may be null, as for the Views menu entries, which leave them at their defaults.
    v.m_saveState = save;
    v.m_restoreState = restore;
    return v;
}

void GraphEnterAutoscaleView(const TViewRecord*) { GraphOpenAutoscaleView(); }
void GraphEnterDecimalView(const TViewRecord*) { GraphOpenDecimalView(); }
void GraphEnterIntegerView(const TViewRecord*) { GraphOpenIntegerView(); }
void GraphEnterTrigView(const TViewRecord*) { GraphOpenTrigView(); }
