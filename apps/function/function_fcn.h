// The Function app's Plot-view analysis: the FCN menu (the grapher's choose source 2), the
// intersection's second-equation box, and the routines that compute the slope and the signed
// area for the Plot tools and put the tools' results into the app's result variables.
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

// Registers the FCN menu, the solver result sink and the slope and area computers.
void FunctionRegisterFcn();
