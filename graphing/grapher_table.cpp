// The split Plot Table: the grapher's numeric view and its binding to the trace.

#include "graphing/grapher_table.h"

#include <algorithm>

#include "graphing/sketch.h"
#include "system/key_handler.h"
#include "toolkit/window.h"

namespace {

TRectSpec Spec(const TGraphRect& r) { return TRectSpec{DesktopParent, r.x, r.y, r.w, r.h}; }

}  // namespace

// ---- Grapher::NumView ----

Grapher::NumView::NumView(const TRectSpec& placement, TNumSettings* settings_,
                          const char16_t* letter, uint32_t flags, Grapher* grapher_)
    : ABCNumView(placement, settings_, letter, 0, flags), grapher(grapher_) {}

// One column per equation; without a grapher the table is empty.
int Grapher::NumView::GetColumnCount() { return grapher ? grapher->equations.Count() : 0; }

std::u16string Grapher::NumView::GetColumnHeader(int i) {
    if (!grapher || i < 0 || i >= grapher->equations.Count()) return u"";
    return grapher->equations.Item(i).m_name;
}

std::u16string Grapher::NumView::GetColumnInfo(int i) {
    if (!grapher || i < 0 || i >= grapher->equations.Count()) return u"";
    const TEquationItem& item = grapher->equations.Item(i);
    std::u16string text = item.m_name;
    text += u'=';
    // An equation without text shows as its name and a bare equals sign.
    text += item.m_text ? item.m_text : u"";
    return text;
}

TDecimal Grapher::NumView::ComputeCell(int i, const TDecimal& value) {
    return grapher ? grapher->EvaluateEquation(i, value) : TDecimal{};
}

// The table never has the focus of its own: the sketch drives it through the trace.
bool Grapher::NumView::OnKey(const TEvent& event) { return ABCNumView::OnKey(event); }

// ---- Grapher::Table ----

Grapher::Table::Table(Grapher* grapher_, const TGraphRect& placement, uint32_t flags)
    : grapher(grapher_), settings(GraphDefaultNumSettings()) {
    // The view keeps a pointer to this object's settings, so they are set up before it. The
    // constructor registers only the binding; the grapher's table pointer is not set here.
    view = new NumView(Spec(placement), &settings, grapher->GetIndepVarName(), flags | 0x52000u,
                       grapher);
    grapher->tableBinding = this;
}

Grapher::Table::~Table() {
    // Each pointer is cleared only if it still refers to this table, so one that has already been
    // replaced stays intact.
    if (grapher && grapher->tableBinding == this) grapher->tableBinding = nullptr;
    if (grapher && grapher->table == view) grapher->table = nullptr;
    // The view goes before the values in the settings it points to.
    delete view;
    GraphFreeOwnValues(settings);
}

TDecimal Grapher::Table::GetCursorValue() { return view->RowValue(view->cursorRow); }

void Grapher::Table::SyncEquation() {
    const int count = grapher->equations.Count();
    const int visible = (view->viewFlags & ABCNumView::k_noIndependent) ? 2 : 1;
    // Picks the first column so that the visible ones stay within the set. With 5 equations, 2
    // visible and equation 4 current, the first is min(4, 3) = 3, showing 3 and 4. No current
    // equation or an empty set gives 0.
    int first = std::max(grapher->GetCurrentEquation(), 0);
    first = std::min(first, std::max(count - visible, 0));
    settings.firstColumn = first;
    view->currentColumn = (view->viewFlags & ABCNumView::k_noIndependent) ? 1 : 0;
    view->viewFlags |= ABCNumView::k_repaint;
    view->Repaint(true);
}

void Grapher::Table::GoToTraceValue(bool keep) {
    // With keep set, the rows stay where they are.
    if (keep) return;
    view->CenterOn(grapher->GetTraceValue(), grapher->t_step);
    view->Repaint(true);
}

void Grapher::Table::Render(std::u16string* text) { view->Render(text); }

Grapher::FunctionTable::FunctionTable(Grapher* g, const TGraphRect& placement)
    : Table(g, placement, ABCNumView::k_noBottomLine) {}

// Ignores the keep argument and spaces the rows one pixel column of the main sketch apart, so that
// table rows match trace steps. A sketch of w columns has w - 1 gaps between them, except in the
// wide span case.
void Grapher::FunctionTable::GoToTraceValue(bool) {
    Sketch* s = grapher->mainSketch;
    if (!s) return;
    const int w = s->Width();
    const TDecimal step = s->window.x.PixelWidth(s->IsWideSpan() ? w + 4 : w - 1);
    view->CenterOn(grapher->GetTraceValue(), step);
    view->Repaint(true);
}

Grapher::PolarTable::PolarTable(Grapher* g, const TGraphRect& placement)
    : Table(g, placement, ABCNumView::k_noBottomLine) {}

// Leaving out the independent column makes SyncEquation count two visible columns, room for the
// two consecutive items that a parametric equation uses.
Grapher::ParametricTable::ParametricTable(Grapher* g, const TGraphRect& placement)
    : Table(g, placement, ABCNumView::k_noIndependent) {}
