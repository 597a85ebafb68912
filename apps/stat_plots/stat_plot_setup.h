// The statistics apps' Plot Setup forms: one variable (histogram width and range, the window
// and the ticks, then the framework's page of axes, grid and cursor) and two variables (the
// five fits' marks, the window and ticks, then axes, grid, CONNECT, cursor and method).
#pragma once

struct TViewRecord;
struct TFormTemplate;

void StatPlotsEnter1VarSetup(const TViewRecord* view);
void StatPlotsEnter2VarSetup(const TViewRecord* view);
void StatPlotsLeaveSetup(const TViewRecord* next);

// The first pages (the second follows each).
const TFormTemplate* Stat1VarSetupPage1();
const TFormTemplate* Stat2VarSetupPage1();
