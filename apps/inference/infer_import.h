// IMPRT of the Inference Numeric view: the sample statistics of a data column of a Statistics
// 1Var or 2Var app instance, picked in a form and written into the data on OK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "decimal/dec_types.h"

struct TAppInstance;

// What the statistics apps answer about the columns of the current app (0-9: D1 … D0 or
// C1 … C0): the count of values, and the mean, sample standard deviation and count with the
// status of that computation (a one-value column: s undefined). The program's start-up wires
// the two statistics apps in; an app without services offers no columns.
struct TInferColumnServices {
    int (*count)(int column) = nullptr;
    TDecStatus (*stats)(int column, TDecimal& mean, TDecimal& s, TDecimal& n) = nullptr;
};
void InferSetColumnServices(bool oneVar, const TInferColumnServices& services);

// One app instance with non-empty columns.
struct TInferImportEntry {
    bool oneVar = false;
    int instance = 0;  // its place in the app list
    std::uint8_t columns[10] = {};
    int columnCount = 0;
};

// The candidates: every Statistics 1Var (app 2) and 2Var (app 3) instance with a non-empty
// column, in list order. Each is made current for its scan; the current app is restored.
std::vector<TInferImportEntry> InferBuildImportList();
// The mean, s and count of a column of an entry (its app current for the call). False when
// the column has no statistics; s alone may be undefined (NaN) for a one-value column.
bool InferImportColumnStats(const TInferImportEntry& entry, int column, TDecimal& mean, TDecimal& s,
                            TDecimal& n);

void InferImport();
// Closes the import form (OK: the chosen statistics go into the data).
void InferCloseImport(bool ok);
bool InferImportOpen();
class Cdialog;
Cdialog* InferImportForm();

// The open form's choice for a saved view state: a marker byte, the focused chooser, then per
// sample the app instance and the column (0-9). The restore picks them again when the list
// still offers them (else the first app or column) and shows their statistics.
inline constexpr std::size_t k_inferImportChoiceBytes = 6;
void InferImportSaveChoice(std::uint8_t out[k_inferImportChoiceBytes]);
void InferImportRestoreChoice(const std::uint8_t in[k_inferImportChoiceBytes]);
