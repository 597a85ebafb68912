// The table of the split Plot Table layout: Grapher::NumView shows the current grapher's
// equations as columns, Grapher::Table binds it to its grapher with a private settings record
// and follows the trace. An app's grapher makes one in CreateTable:
//     Cwindow* CreateTable(const TGraphRect& p) override {
//         return (new FunctionTable(this, p))->view; }
// The grapher owns the table (deleted with it).
#pragma once

#include <string>

#include "graphing/grapher.h"
#include "graphing/num_view.h"

class Grapher::NumView : public ABCNumView {
public:
    NumView(const TRectSpec& placement, TNumSettings* settings, const char16_t* columnLetter,
            uint32_t flags, Grapher* grapher);
    bool IsGrapherView() const override { return true; }
    int GetColumnCount() override;
    std::u16string GetColumnHeader(int i) override;
    std::u16string GetColumnInfo(int i) override;
    TDecimal ComputeCell(int i, const TDecimal& value) override;
    bool OnKey(const TEvent& event) override;

    Grapher* grapher;
};

class Grapher::Table {
public:
    Table(Grapher* grapher, const TGraphRect& placement, uint32_t flags);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    // Deletes the view and frees the own values.
    virtual ~Table();
    // The value of the cursor row.
    virtual TDecimal GetCursorValue();
    // The first visible data column := the traced equation; repaint.
    virtual void SyncEquation();
    // Unless `keep` is set, centres the table on the trace value with the grapher's t step.
    virtual void GoToTraceValue(bool keep);
    virtual void Render(std::u16string* text);

    Grapher* grapher;
    TNumSettings settings;
    NumView* view = nullptr;
};

// Function and polar tables: one equation column beside the independent column.
class Grapher::FunctionTable : public Table {
public:
    FunctionTable(Grapher* grapher, const TGraphRect& placement);
    // The step is the width of one pixel of the main sketch, whatever the flag.
    void GoToTraceValue(bool keep) override;
};

class Grapher::PolarTable : public Table {
public:
    PolarTable(Grapher* grapher, const TGraphRect& placement);
};

// Parametric tables: the X and Y columns of the traced pair, no independent column.
class Grapher::ParametricTable : public Table {
public:
    ParametricTable(Grapher* grapher, const TGraphRect& placement);
};
