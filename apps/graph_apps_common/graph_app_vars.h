// The graphing apps' app variables: the equation variables (F1, X1, R1 ...) over the
// instance's slots, the option-word switches, and the groups every graphing app lists (Plot,
// Numeric), built from the offsets of its data block.
#pragma once

#include <cstdint>
#include <vector>

#include "language/cmd_table.h"
#include "system/sys_apps.h"

// An equation variable: the parameter's low byte is the slot, the next byte the equation whose
// check bit an emptied slot clears. Without arguments the stored expression; with one, the
// expression evaluated with the app's independent variable bound to it.
TQVObj* GraphAppGetExpr(const TCmdRecord* record, TQVObj** args, int count);
// A string is parsed (an empty one clears the slot and its check); any other object is stored
// as the definition when its kind is one an equation may be.
TQVObj* GraphAppSetExpr(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);

// Lets the evaluator's rewriting walk replace calls of the equation variables (F1(X), E1 ...)
// by their definitions.
void GraphRegisterAppFunctions();

// The parameter word of an equation variable.
constexpr std::intptr_t GraphExprParam(int slot, int equation) { return slot | equation << 8; }

// The variables of a graphing app (the records live as long as the program).
struct TGraphVarOffsets {
    std::uint32_t numOffset;  // NumStart; NumStep and NumZoom follow
    std::uint32_t numTypeOffset;
};
// Plot group: `leading` (the app's own range variables) first, then Xmin .. Yzoom.
std::vector<TCmdRecord> GraphPlotVarRecords(const std::vector<TCmdRecord>& leading);
std::vector<TCmdRecord> GraphNumericVarRecords(const TGraphVarOffsets& offsets);
// A real variable at a byte offset of the block; `checked` routes the store through the app's
// registered check.
TCmdRecord GraphRealVar(const char16_t* name, std::uint32_t offset, bool checked = false);

// Registers the checks of Xtick, Ytick, NumStep (positive), Xzoom, Yzoom, NumZoom (greater
// than 1) and of the named step variables (positive) for an app.
void GraphRegisterVarChecks(int appIndex, const std::vector<const char16_t*>& positiveSteps);
