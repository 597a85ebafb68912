// SolveGrapher: the Solve app's Plot view, the function grapher over the solve-for variable
// with the active equation's two sides (LHS and RHS) as its curves, or the expression itself
// when it has no "=".
#pragma once

#include <string>

#include "apps/graph_apps_common/function_grapher.h"
#include "graphing/caption.h"

struct TAppInstance;

class SolveGrapher : public FunctionGrapher {
public:
    explicit SolveGrapher(TAppInstance* app);

    // The active equation split at "=" into the set, over Xmin..Xmax.
    void LoadActive();
    int Sides() const { return equations.Count(); }

    const char16_t* GetIndepVarName() const override { return m_name.c_str(); }
    const char16_t* GetXAxisName() const override { return m_name.c_str(); }
    const char16_t* GetYAxisName() const override;
    void GetEquationLabel(char16_t* text, int size, int n, bool full) const override;
    const char16_t* GetAllEquationsLabel() const override;
    TEquationNumbering GetEquationNumbering() const override { return {2, 1, 1}; }
    int EquationIndexFromName(int item, int& part, int& number) const override;
    int GetPlotHelpId() const override { return 11; }
    // The name of a plotted side: "LHS" for the first of two curves, "RHS" for the second (the
    // framework's two-letter equation names cannot hold them).
    const char16_t* SideName(int n) const;
    BaseCaption* CreateCaption(const TGraphRect& placement) override;
    const std::u16string& EquationName() const { return m_equationName; }
    int Active() const { return m_active; }
    TAppInstance* App() const { return m_app; }

private:
    TAppInstance* m_app;
    std::u16string m_name;
    std::u16string m_equationName;  // "E" and the digit
    mutable std::u16string m_label;
    int m_active = -1;
};

// The trace caption pairs the solve-for value with the traced side's value; the definition
// caption is the active equation's text.
class SolveCaption : public Grapher::Caption {
public:
    using Caption::Caption;
    void DrawTraceCaption(TTextBuilder* text) override;
    void DrawEquationCaption(TTextBuilder* text) override;
};
