// The test grapher: a small function-plotting app registered as app 0 through the ordinary app
// and view seams, whose Plot view (view 1) builds a TestGrapher over the equations a test sets,
// so that the framework runs as an app would drive it. Its data block is the graphing apps'
// common head (eight cells, the option word, the checked mask) and is saved as chunk 0; its
// Plot view saves and restores the grapher's view state.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "decimal/dec_text.h"
#include "graphing/autoscaler.h"
#include "graphing/equation_slot.h"
#include "graphing/graph_views.h"
#include "graphing/grapher.h"
#include "graphing/grapher_table.h"
#include "graphing/num_view.h"
#include "graphing/sketch.h"
#include "system/sys_apps.h"
#include "system/view_state_chunks.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace test_grapher {

inline constexpr std::uint32_t k_dataSize = 140;
inline constexpr int k_optionOffset = 128;

// The test's equations (texts, F1 first) and the layout the Plot view opens in.
struct TPlan {
    std::vector<std::u16string> equations;
    // The slots the equations are parsed into (the set borrows their texts).
    std::unique_ptr<TEquationSlot[]> slots;
    std::uint32_t layout = 0;
    int setupEnters = 0;  // how often Plot Setup (view 4) opened
    // 0 functions of X, 1 polar curves r(θ), 2 parametric pairs (X(T), Y(T)) over t0..t1.
    int kind = 0;
    const char* t0 = "0";
    const char* t1 = "6.28318530718";
    const char* step = "0.130899693899";
    // Makes the function sketches instead of the plain ones (null: FunctionSketch).
    Grapher::Sketch* (*makeSketch)(Grapher* grapher, const TGraphRect& placement) = nullptr;
    // The Numeric view's settings (view 2) and the flags its view is made with.
    TNumSettings num = GraphDefaultNumSettings();
    std::uint32_t numFlags = ABCNumView::k_zoomKeys;
};
inline TPlan& Plan() {
    static TPlan p;
    return p;
}

inline TDecimal Dec(const char* text) {
    TDecimal d{};
    std::u16string u(text, text + std::strlen(text));
    DecParseW(u.c_str(), d, nullptr, true, u'.', 0);
    return d;
}

// Xmin -12.7, Xmax 12.7, Ymin -5.5, Ymax 5.5, zoom factors 2, ticks 1, option word 1 (axes,
// adaptive, standard cursor).
inline std::uint8_t* DefaultImage() {
    static std::uint8_t image[k_dataSize] = {};
    static bool made = false;
    if (!made) {
        const char* cells[8] = {"-12.7", "12.7", "-5.5", "5.5", "2", "2", "1", "1"};
        for (int i = 0; i < 8; ++i) {
            TDecimal d = Dec(cells[i]);
            std::memcpy(image + 16 * i, &d, sizeof d);
        }
        std::uint32_t option = 1;
        std::memcpy(image + k_optionOffset, &option, 4);
        made = true;
    }
    return image;
}

// The function grapher the apps will derive: X, the function sketch, sampling Xmin..Xmax.
class TestGrapher : public Grapher {
public:
    const char16_t* GetIndepVarName() const override { return u"X"; }
    Sketch* CreateSketch(const TGraphRect& placement) override {
        if (Plan().makeSketch) return Plan().makeSketch(this, placement);
        return new FunctionSketch(placement, this, AppRange());
    }
    int GetPlotHelpId() const override { return 5; }
    Cwindow* CreateTable(const TGraphRect& placement) override {
        return (new FunctionTable(this, placement))->view;
    }
    bool AutoscalesXRange() const override { return false; }
    void SaveCursorAsTrace() override { SetTraceValue(cursor_x); }
    void AutoscaleEquation(int n, Autoscaler& autoscaler) override {
        TPlotRange r = AppRange();
        FunctionEvaluator e = equations.MakeFunctionEvaluator(n);
        GraphAutoscaleSample(autoscaler, r.xmin, r.xmax, e, GraphRangeStep(r.xmin, r.xmax, 254));
    }
    // How often an item was evaluated for the trace and the captions.
    int evaluations = 0;
    TDecimal EvaluateEquation(int n, const TDecimal& value) override {
        ++evaluations;
        return Grapher::EvaluateEquation(n, value);
    }
};

// r(θ) in the app's angle mode; θ over the plan's range and step.
class TestPolarGrapher : public TestGrapher {
public:
    const char16_t* GetIndepVarName() const override { return u"\u03B8"; }
    Sketch* CreateSketch(const TGraphRect& placement) override {
        return new PolarSketch(placement, this, AppRange());
    }
    Cwindow* CreateTable(const TGraphRect& placement) override {
        return (new PolarTable(this, placement))->view;
    }
    bool AutoscalesXRange() const override { return true; }
    void AutoscaleEquation(int n, Autoscaler& autoscaler) override {
        PolarEvaluator e = equations.MakePolarEvaluator(n);
        GraphAutoscaleSample(autoscaler, t_min, t_max, e, t_step);
    }
};

// Pairs (X(T), Y(T)): items 2k and 2k + 1, named X1, Y1, X2, Y2 ...
class TestParametricGrapher : public TestGrapher {
public:
    const char16_t* GetIndepVarName() const override { return u"T"; }
    Sketch* CreateSketch(const TGraphRect& placement) override {
        return new ParametricSketch(placement, this, AppRange());
    }
    BaseCaption* CreateCaption(const TGraphRect& placement) override {
        return new ParametricCaption(placement, this);
    }
    Cwindow* CreateTable(const TGraphRect& placement) override {
        return (new ParametricTable(this, placement))->view;
    }
    bool AutoscalesXRange() const override { return true; }
    TEquationNumbering GetEquationNumbering() const override { return {2, 10, 2}; }
    int EquationIndexFromName(int item, int& part, int& number) const override {
        Grapher::EquationIndexFromName(item, part, number);
        part = item & 1;
        return number;
    }
    void GetEquationLabel(char16_t* text, int size, int n, bool full) const override {
        std::u16string l;
        for (int i : {n & ~1, (n & ~1) + 1}) {
            char16_t part[40];
            Grapher::GetEquationLabel(part, 40, i, full);
            if (i != (n & ~1)) l += u", ";
            l += part;
        }
        TTextBuilder b;
        b.Init(text, size);
        b.Append(l.c_str());
    }
    void AutoscaleEquation(int n, Autoscaler& autoscaler) override {
        ParametricEvaluator e = equations.MakeParametricEvaluator(n);
        GraphAutoscaleSample(autoscaler, t_min, t_max, e, t_step);
    }
};

inline TestGrapher* Current() { return static_cast<TestGrapher*>(GraphCurrent()); }

inline void EnterPlot(const TViewRecord*) {
    TPlan& p = Plan();
    TestGrapher* g = p.kind == 1   ? new TestPolarGrapher
                     : p.kind == 2 ? new TestParametricGrapher
                                   : new TestGrapher;
    g->ResetEquations(p.kind == 2 ? 20 : 10);
    const int count = static_cast<int>(p.equations.size());
    p.slots = std::make_unique<TEquationSlot[]>(p.equations.size());
    for (int i = 0; i < count; ++i) p.slots[i].SetText(p.equations[i].c_str());
    const int digits = p.kind == 2 ? count / 2 : count;
    for (int i = 0; i < digits; ++i) {
        if (p.kind == 2)
            g->equations.AddPair(&p.slots[2 * i], u'X', u'Y', GraphEquationDigit(i));
        else
            g->equations.AddFromSlot(p.slots[i], p.kind == 1 ? u'R' : u'F', GraphEquationDigit(i));
    }
    TPlotRange r = Grapher::AppRange();
    g->t_min = p.kind ? Dec(p.t0) : r.xmin;
    g->t_max = p.kind ? Dec(p.t1) : r.xmax;
    if (p.kind) g->t_step = Dec(p.step);
    g->StartPlot(p.layout);
}

inline void LeavePlot(const TViewRecord*) {
    if (Grapher* g = GraphCurrent()) g->Close();
}

inline void WalkPlot(TSerialStream& s, void*) {
    if (Grapher* g = GraphCurrent()) s.IsReading() ? g->RestoreViewState(s) : g->SaveViewState(s);
}

inline void SavePlot(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    SysSaveWindowState(TViewIdentity{view->m_appIndex, view->m_viewNumber}, WalkPlot, nullptr, out);
}

// The Plot view's own restore: the state is judged whole before the grapher takes it.
inline bool RestorePlot(const TViewRecord* view, std::size_t count, const std::uint8_t* data) {
    return GraphRestorePlotViewState(view, count, data);
}

inline void EnterSetup(const TViewRecord*) { ++Plan().setupEnters; }

// The Numeric view: one column per equation of the plan (functions of X).
inline void EnterNum(const TViewRecord*) {
    TPlan& p = Plan();
    CNumView* v = GraphCreateNumView(&p.num, u"X", 0, p.numFlags);
    if (Cmenu* menu = ToolkitLinks().menu) menu->SetMenu(GraphNumViewBar(), false);
    v->ResetColumns(10);
    const int count = static_cast<int>(p.equations.size());
    p.slots = std::make_unique<TEquationSlot[]>(p.equations.size());
    for (int i = 0; i < count; ++i) {
        p.slots[i].SetText(p.equations[i].c_str());
        v->Equations().AddFromSlot(p.slots[i], u'F', GraphEquationDigit(i));
    }
}

inline const TViewRecord* Views() {
    static TViewRecord views[6];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 6; ++i) {
            views[i].m_appIndex = 0;
            views[i].m_viewNumber = i;
        }
        views[0].m_enter = [](const TViewRecord*) {};
        views[1].m_enter = EnterPlot;
        views[1].m_leave = LeavePlot;
        views[1].m_saveState = SavePlot;
        views[1].m_restoreState = RestorePlot;
        views[2].m_enter = EnterNum;
        views[2].m_leave = GraphLeaveNumView;
        views[2].m_saveState = GraphSaveNumViewState;
        views[2].m_restoreState = GraphRestoreNumViewState;
        views[4].m_enter = EnterSetup;
        made = true;
    }
    return views;
}

inline bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance*) {
    return index == 0 && count == k_dataSize;
}

inline int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index != 0) return k_chunkEnd;
    chunk.owned = THalBytes(new std::uint8_t[k_dataSize]);
    std::memcpy(chunk.owned.get(), app->m_data ? app->m_data.get() : DefaultImage(), k_dataSize);
    chunk.length = k_dataSize;
    return k_chunkWriteAndFree;
}

inline const TAppHeader* Header() {
    static TAppDescriptor d = [] {
        TAppDescriptor x;
        x.m_appIndex = 0;
        x.m_nameId = 203;
        x.m_helpId = 3;
        x.m_start = [](TAppInstance*) { return true; };
        x.m_loadChunk = LoadChunk;
        x.m_saveChunk = SaveChunk;
        x.m_viewCount = 6;
        x.m_views = Views();
        x.m_dataSize = k_dataSize;
        return x;
    }();
    static TAppHeader h = [] {
        TAppHeader x;
        x.m_appIndex = 0;
        x.m_dataVersion = 26;
        x.m_modes = TAppModeWords{0, 0, 4, 0};
        x.m_defaults = DefaultImage();
        x.m_descriptor = &d;
        return x;
    }();
    return &h;
}

// Registers the test app for the test's life.
class TRegistered {
public:
    TRegistered() {
        Plan() = TPlan{};
        SysRegisterApp(Header());
    }
    ~TRegistered() {
        SysUnregisterApp(0);
        GraphFreeOwnValues(Plan().num);
    }
};

}  // namespace test_grapher
