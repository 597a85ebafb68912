// What the Parametric and Polar apps share beyond the Function app's pieces: a curve app's
// records built from its facts (index, layout, letters, range variables, grapher maker, view
// titles and help topics), so each app is a table of its differences.
#pragma once

#include <cstdint>
#include <vector>

#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/graph_apps_common/graph_numeric_view.h"
#include "language/cmd_table.h"
#include "system/sys_apps.h"

class Grapher;

struct TGraphCurveAppFacts {
    int appIndex = 0;
    const TGraphAppLayout* layout = nullptr;
    // The independent range's three variables (minimum, maximum, step: the step must be
    // positive) and their default texts.
    const char16_t* rangeNames[3] = {};
    const char* rangeDefaults[3] = {};
    const char16_t* labels[2] = {};             // Symbolic labels per part
    const char16_t* const* varNames = nullptr;  // slot variables, slot order
    std::uint32_t rangeOffset = 0;
    int setupKind = 1;  // 1 T, 2 θ
    int helps[6] = {};  // Symbolic, Plot, Numeric, Symbolic Setup, Plot Setup, Num Setup
    int viewCount = 12;
    std::uint32_t numTypeOffset = 0;
    TGraphNumericSpec numeric;
    // Makes the grapher with its equations loaded for the instance.
    Grapher* (*makeGrapher)(TAppInstance* app) = nullptr;
};

// A curve app's block: the slots, the independent range's three cells at `rangeOffset` and the
// numeric view's settings record at `numOffset`.
TGraphAppLayout GraphCurveLayout(int appIndex, std::uint32_t blockSize, int slotCount,
                                 int partsPerEquation, std::uint32_t rangeOffset,
                                 std::uint32_t numOffset);

// Registers the app (the facts must live as long as the program): its records, its default
// block, the checks of its variables, and "PLOT→" offering the range's minimum and step.
void GraphInstallCurveApp(const TGraphCurveAppFacts* facts);
// The grapher's independent range (minimum, maximum, step) from the instance's three cells at
// `offset` of its data block.
void GraphLoadCurveRange(Grapher& g, TAppInstance* app, std::uint32_t offset);
