// The graphing apps' Symbolic view: an equation list of ten rows, one line per part of an
// equation (label, definition, and a check mark on the first line), over the current
// instance's slots and checked mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "apps/graph_apps_common/graph_app_store.h"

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
