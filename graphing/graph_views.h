// The view-record routines the graphing apps share for their Plot and Setup views: leaving a
// Plot view closes its grapher; the Plot view's state is the grapher's own walk; a Setup view's
// state is its form's pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TViewRecord;

// Symbolic Setup: the app's mode-override form (AAngle, AFormat, ADigits, AComplex) as the
// current view window.
void GraphOpenSymbSetup(const TViewRecord* view);
// The Symbolic view's state: the equation list's own (nothing beyond the identity when no list
// is open).
void GraphSaveSymbViewState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool GraphRestoreSymbViewState(const TViewRecord* view, std::size_t count,
                               const std::uint8_t* data);

void GraphLeavePlotView(const TViewRecord* next);
void GraphSavePlotViewState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool GraphRestorePlotViewState(const TViewRecord* view, std::size_t count,
                               const std::uint8_t* data);
// The focused form (Plot, Symbolic or Num Setup); nothing is saved beyond the view's identity
// when no form has the focus.
void GraphSaveSetupViewState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool GraphRestoreSetupViewState(const TViewRecord* view, std::size_t count,
                                const std::uint8_t* data);
