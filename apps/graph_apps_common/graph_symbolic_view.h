// The graphing apps' Symbolic view: an equation list of ten rows, one line per part of an
// equation (label, definition, and a check mark on the first line), over the current
// instance's slots and checked mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "apps/graph_apps_common/graph_app_store.h"
#include "editors/eq_list.h"

struct TViewRecord;

struct TGraphSymbolicSpec {
    const TGraphAppLayout* layout = nullptr;
    const char16_t* labels[2] = {};  // "F?(X)=", or "X?(T)=" and "Y?(T)="
    std::uint32_t titleId = 1277;
    int helpId = 4;
    std::uint32_t promptId = 380;
};

// Opens the list these facts describe (they must live as long as the program).
void GraphOpenSymbolicView(const TGraphSymbolicSpec* spec);
void GraphLeaveSymbolicView(const TViewRecord* next);
// Whether every part of equation n of the current instance has a text.
bool GraphEquationDefined(const TGraphAppLayout& layout, int n);
// The check toggle: a set bit is cleared, a clear one set only for a defined equation.
void GraphToggleCheck(const TGraphAppLayout& layout, int n);

// The pieces of an app's own equation list (Sequence, Solve): a label column, an expression
// column over the app's text, store and clear routines, a check column, and a source of ten
// rows titled "? Symbolic View" with the app's help topic and check toggle.
TEqColumn GraphLabelColumn(const char16_t* text, int x, int width);
TEqColumn GraphExpressionColumn(int x, int width, const char16_t* (*text)(CEQList*, int, int, int),
                                bool (*store)(CEQList*, int, int, TQVObj*),
                                void (*clear)(CEQList*, int, int));
TEqColumn GraphCheckColumn(int x, const char16_t* (*text)(CEQList*, int, int, int));
TEqListSource GraphEqListSource(int helpId, void (*toggle)(CEQList*, int, int));
// Opens an app's own list as the Symbolic view's (GraphLeaveSymbolicView closes it).
CEQList* GraphOpenEqList(const TEqListSource* source);
// The Symbolic view's open list (null when none).
CEQList* GraphSymbolicList();
