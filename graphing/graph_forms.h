// The forms over a Plot view (Zoom Factors, form 7; Go To, form 8) and the check boxes and
// choices of page 2 of every graphing app's Plot Setup form.
#pragma once

#include <cstdint>

class Cdialog;
struct TFormTemplate;

// Registers forms 7 and 8 with the grapher.
void GraphRegisterForms();

// The open form of the Plot view (null when none).
Cdialog* GraphOpenedForm();

// Page 2 of the Plot Setup form: AXES, LABELS, GRID DOTS, GRID LINES, Cursor and Method, bound
// to the plot option word. An app links it after its own first page.
const TFormTemplate* GraphPlotSetupPage2();
// The page's field routine: the choice routine first, then the check boxes.
bool GraphPlotSetupField(Cdialog* form, int event, uintptr_t value, int field);
bool GraphPlotSetupFlagField(Cdialog* form, int event, uintptr_t value, int field);
bool GraphPlotSetupChoiceField(Cdialog* form, int event, uintptr_t value, int field);
