// The Solve app's grapher.
#include "apps/solve/solve_grapher.h"

#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/solve/solve_block.h"
#include "graphing/equation_set.h"
#include "graphing/plot_range.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "platform/sys_texts.h"
#include "system/sys_apps.h"
#include "toolkit/text_builder.h"

// Plots the active equation of the Solve app against its solve-for variable. The constructor reads
// the variable's name from the app's block once, and LoadActive then fills the equation set with
// two sides, one expression or nothing. The axis names, labels and captions go by the number of
// curves LoadActive left in the set, so it has to run before they say anything useful.
// SolveCaption gets its texts and values back from the grapher that created it.
SolveGrapher::SolveGrapher(TAppInstance* app) : m_app(app) {
    if (const std::uint8_t* block = SolveBlock(app, false)) m_name = SolveVarName(block);
}

void SolveGrapher::LoadActive() {
    const TPlotRange r = AppRange();
    t_min = r.xmin;
    t_max = r.xmax;
    t_step = TDecimal{};
    m_active = SolveActive(m_app);
    // A negative index means that no equation is active and must not reach the slot array.
    TQVObj* equation = m_active >= 0 ? GraphAppSide(m_app).slots[m_active].GetObject() : nullptr;
    // No variable to plot against: nothing is drawn.
    if (!equation || m_name.empty()) {
        ResetEquations(0);
        return;
    }
    const char16_t digit = GraphEquationDigit(m_active);
    m_equationName = std::u16string(u"E") + digit;
    TQVObj* left = nullptr;
    TQVObj* right = nullptr;
    // "X^2=4" gives the two curves X^2 and 4, both under the same E and digit; "Q+1" has no sides
    // and gives one curve.
    if (ObjSplitEquation(equation, &left, &right)) {
        ResetEquations(2);
        equations.Add(left, nullptr, u'E', digit);
        equations.Add(right, nullptr, u'E', digit);
    } else {
        ResetEquations(1);
        equations.Add(equation, nullptr, u'E', digit);
    }
}

const char16_t* SolveGrapher::GetYAxisName() const {
    if (equations.Count() == 0) return u"Y";
    // m_label is shared with GetAllEquationsLabel, so a returned pointer holds until either of the
    // two is called again.
    m_label = m_equationName;
    if (equations.Count() == 2) m_label += u" LHS, RHS";
    return m_label.c_str();
}

void SolveGrapher::GetEquationLabel(char16_t* text, int size, int n, bool) const {
    TTextBuilder b;
    b.Init(text, size);
    if (n < 0 || n >= equations.Count()) return;
    if (equations.Count() == 2) b.Append(SysGetString(static_cast<TTextId>(n == 0 ? 1312 : 1313)));
    b.Append(m_equationName.c_str());
}

const char16_t* SolveGrapher::GetAllEquationsLabel() const {
    m_label = std::u16string(SysGetString(static_cast<TTextId>(1314))) + m_equationName;
    return m_label.c_str();
}

// Both sides carry the active equation's number; the part is always the first.
int SolveGrapher::EquationIndexFromName(int, int& part, int& number) const {
    part = 0;
    // 10 lies just past the slots 0..9 and stands for no active equation.
    number = m_active >= 0 ? m_active : 10;
    return number;
}

const char16_t* SolveGrapher::SideName(int n) const {
    if (n < 0 || n >= equations.Count()) return u"";
    return SysGetString(static_cast<TTextId>(n == 0 ? 1310 : 1311));
}

Grapher::BaseCaption* SolveGrapher::CreateCaption(const TGraphRect& placement) {
    return new SolveCaption(placement, this);
}

void SolveCaption::DrawTraceCaption(TTextBuilder* text) {
    // The cast holds because CreateCaption passes its own SolveGrapher.
    auto* g = static_cast<SolveGrapher*>(grapher);
    const TDecimal t = g->GetTraceValue();
    const int n = g->GetCurrentEquation();
    const std::u16string side = g->EquationName() + u":";
    const std::u16string name = g->GetIndepVarName();
    const std::u16string first = name.empty() ? g->EquationName() : name + u": ";
    DrawSplitPair(text, first.c_str(), t, side.c_str(), g->EvaluateEquation(n, t));
}

void SolveCaption::DrawEquationCaption(TTextBuilder* text) {
    auto* g = static_cast<SolveGrapher*>(grapher);
    const int x = DrawText(text, 2, (g->EquationName() + u": ").c_str());
    // With no active equation, or a slot without text, just the name and colon are drawn.
    const char16_t* t =
        g->Active() >= 0 ? GraphAppSide(g->App()).slots[g->Active()].Text() : nullptr;
    DrawText(text, x, t ? t : u"");
}
