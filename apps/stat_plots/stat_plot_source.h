// What the statistics plots read of their apps: each app registers a source of routines that
// prepare its data and hand over its analyses or fits as plain values, so the plots depend on
// no app's data layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decimal/dec_types.h"

struct TEquationSlot;
struct TSoftKey;

// One analysis of the one-variable app, as prepared.
struct TStat1VarPlotAnalysis {
    bool checked = false;
    int type = 0;                  // plot type 0 .. 5
    std::vector<TDecimal> values;  // the points in data order
    std::vector<TDecimal> freqs;   // one per value; empty: each value counts 1
    bool freqSingle = true;        // the frequency side is one number (or absent)
    std::u16string dataText;
    std::u16string freqText;  // empty: no frequency expression
};

// Min, Q1, Med, Q3, Max of one analysis, as the app computes them.
struct TStat1VarPlotSummary {
    TDecimal five[5]{};
};

struct TStat1VarPlotSource {
    // Prepares every analysis: 0, or the error code with the failing analysis (-1: none known).
    int (*prepare)(int& failing) = nullptr;
    // Analysis n (0 .. 4) as prepared.
    void (*analysis)(int n, TStat1VarPlotAnalysis& out) = nullptr;
    // Computes analysis n into the app's results: 0 or the error code.
    int (*compute)(int n, TStat1VarPlotSummary& out) = nullptr;
    // Reads (write false) or stores (write true) Hwidth, Hmin and Hmax.
    void (*histogramCells)(TDecimal cells[3], bool write) = nullptr;
};

// One fit of the two-variable app, as prepared.
struct TStat2VarPlotFit {
    bool checked = false;
    int mark = 0;  // 0 .. 6
    bool dependentSingle = false;
    std::vector<TDecimal> xs, ys;  // the points
    std::u16string indepText, depText;
    // The fit formula slot; used for the curve while formulaValid.
    TEquationSlot* formula = nullptr;
    bool formulaValid = false;
};

struct TStat2VarPlotSource {
    // Prepares the fits and computes the results: 0, or the error code with the failing fit.
    int (*prepare)(int& failing) = nullptr;
    // Fit n (0 .. 4) as prepared.
    void (*fit)(int n, TStat2VarPlotFit& out) = nullptr;
    // The mark of fit n: stored, and the app's default.
    void (*setMark)(int n, int mark) = nullptr;
    int (*defaultMark)(int n) = nullptr;
    // The app's FIT soft key (null: a blank key in its place).
    const TSoftKey* fitKey = nullptr;
};

// Option bits of the two-variable app's option word that its plot reads.
inline constexpr uint32_t k_stat2VarOptFit = 1u << 17;
inline constexpr uint32_t k_stat2VarOptConnect = 1u << 18;

void StatPlotsSet1VarSource(const TStat1VarPlotSource& source);
void StatPlotsSet2VarSource(const TStat2VarPlotSource& source);
const TStat1VarPlotSource& StatPlots1VarSource();
const TStat2VarPlotSource& StatPlots2VarSource();
