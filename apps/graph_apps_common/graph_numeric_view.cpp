// The graphing apps' Numeric view.
#include "apps/graph_apps_common/graph_numeric_view.h"

#include "apps/graph_apps_common/graph_app_store.h"
#include "graphing/grapher_table.h"
#include "graphing/num_view.h"
#include "language/cmd_table.h"
#include "language/obj_new.h"
#include "platform/sys_texts.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"
#include "toolkit/menu.h"

namespace {

// Fills a numeric table with the checked equations of the current app, and serves the NumIndep
// variable and the large-font key of the split table. Opening finds the settings in the app's
// block, creates the view, makes room for the columns, adds the equations and then repaints. The
// font key instead reaches its table through the current grapher's binding, and does nothing when
// no table is bound.
ABCNumView* TableView() {
    Grapher* g = GraphCurrent();
    return g && g->tableBinding ? g->tableBinding->view : nullptr;
}

bool TableBig(const TSoftKey*, int) {
    ABCNumView* v = TableView();
    if (!v) return false;
    v->ToggleBig();
    return true;
}

const char16_t* TableBigLabel(const TSoftKey*) {
    ABCNumView* v = TableView();
    const bool big = v && (v->viewFlags & ABCNumView::k_bigFont);
    return SysGetString(static_cast<TTextId>(big ? 257 : 256));
}

}  // namespace

const TSoftKey k_graphTableBigKey{TableBigLabel, 256, {}, TableBig, nullptr};

void GraphOpenNumericView(const TGraphNumericSpec& spec) {
    TAppInstance* app = SysCurrentApp();
    TNumSettings* settings = GraphAppNumSettings(app);
    if (!settings) return;
    CNumView* view =
        GraphCreateNumView(settings, spec.columnLetter, spec.titleId, ABCNumView::k_zoomKeys);
    if (!view) return;
    // Room is made before the equations are added, and both calls work from the same checked mask,
    // so the columns and the equations match in number.
    view->ResetColumns(GraphCheckedPartCount(app, spec));
    GraphAddCheckedEquations(view->Equations(), app, spec);
    Cmenu::SetBar(GraphNumViewBar());
    view->Repaint(true);
}

int GraphCheckedPartCount(TAppInstance* app, const TGraphNumericSpec& spec) {
    // Only the low 16 bits of the mask are counted. Three checked equations of two parts each give
    // 6 columns.
    return spec.partsPerEquation *
           GraphCountBits(static_cast<std::uint16_t>(GraphAppCheckedMask(app)));
}

void GraphAddCheckedEquations(TEquationSet& set, TAppInstance* app, const TGraphNumericSpec& spec) {
    const std::uint32_t mask = GraphAppCheckedMask(app);
    TEquationSlot* slots = GraphAppSide(app).slots;
    // Both letters travel in one word, the first in the low 16 bits: 'X' (0x58) and 'Y' (0x59)
    // make 0x00590058.
    if (spec.partsPerEquation == 2)
        set.AddCheckedPairs(mask, slots,
                            spec.letters[0] | static_cast<std::uint32_t>(spec.letters[1]) << 16);
    else
        set.AddChecked(mask, slots, spec.letters[0]);
}

TQVObj* GraphGetNumIndep(const TCmdRecord* record, TQVObj**, int) {
    return GraphOwnValuesVar(GraphAppNumSettings(SysAppRecordOwner(record)), nullptr);
}

TQVObj* GraphSetNumIndep(const TCmdRecord* record, TQVObj* value, TQVObj**, int) {
    TAppInstance* app = SysAppRecordOwner(record);
    TNumSettings* settings = GraphAppNumSettings(app);
    TQVObj* error = GraphOwnValuesVar(settings, value);
    // A refused list returns here, before the block is asked for as writable, so a failed store
    // does not count as a change.
    if (error) return error;
    SysAppGetDataForWrite(app);
    return value;
}
