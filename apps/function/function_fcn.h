// The Function app's Plot-view analysis: the FCN menu (the grapher's choose source 2), the
// intersection's second-equation box, the slope tool with its caption, and the routines that
// put the tools' results into the app's result variables.
#pragma once

#include "graphing/caption.h"

struct TSoftKey;

// The FCN soft key of the Function app's Plot views.
extern const TSoftKey k_functionFcnKey;

// The items the FCN menu lists for the grapher: Root, Intersection… (two or more equations),
// Slope, Signed area…, Extremum; the text id of item i.
int FunctionFcnCount(const Grapher* grapher);
std::uint32_t FunctionFcnItemText(const Grapher* grapher, int item);
// Runs item i; false when nothing ran.
bool FunctionFcnRun(Grapher* grapher, int item);
// The intersection with the b-th other equation (b skips the traced one).
bool FunctionIntersectWithOther(Grapher* grapher, int b);

// The caption of the slope tool: the traced equation's derivative, cached by equation.
class SlopeCaption : public Grapher::BaseCaption {
public:
    SlopeCaption(const TGraphRect& placement, Grapher* grapher);
    void DrawContent(TTextBuilder* text) override;

private:
    int m_equation = -1;
    TObjRef m_derivative;
};
void FunctionSlopeStart(Grapher* grapher);
void FunctionSlopeEnd(Grapher* grapher);

// Registers the FCN menu, the solver result sink and the area computer.
void FunctionRegisterFcn();
