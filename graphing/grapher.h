// Grapher: the controller of one Plot view. It owns the view's windows (main sketch, divider,
// detail sketch, table, caption, curtain), decides which key routines are active and keeps the
// trace state with the system object. The graphing apps derive their graphers from it and
// override its virtual routines.
#pragma once

#include <cstdint>
#include <string>

#include "decimal/dec_types.h"
#include "graphing/equation_set.h"
#include "graphing/plot_range.h"

class ABCPlotter;
class Cwindow;
class Cbitmap;
struct TMenuBar;
struct TSerialStream;
struct TKeyEvent;

// The plot state that outlives a grapher (kept in the system object).
struct TGraphPlotState;

// The equation-name grid of the autoscaler: name rows, names per row, items per equation.
struct TEquationNumbering {
    int nameRows = 1;
    int namesPerRow = 10;
    int itemsPerEquation = 1;
};

// Placement in desktop coordinates.
struct TGraphRect {
    int x, y, w, h;
};

class Grapher {
public:
    class Sketch;
    class FunctionSketch;
    class PopaSketch;
    class PolarSketch;
    class ParametricSketch;
    class BaseCaption;
    class Caption;
    class ParametricCaption;
    class PlottingCaption;
    class BillboardCaption;
    class SolnCaption;
    class RootCaption;
    class WaypointCaption;
    class NoWaypointCaption;
    class Curtain;
    class MsgCurtain;
    class MsgCurtain_StartPlot;
    class MsgCurtain_PlotSetup;
    class Autoscaler;
    class CaptionSwap;
    class NumView;
    class Table;
    class FunctionTable;
    class PolarTable;
    class ParametricTable;

    // One key mode: what drives the Plot view's keys and cursor. Any operation may be null.
    struct KeyEventRecord {
        int code = 0;
        int baseCode = 0;
        int step = 0;
        uint64_t mask = 0;
    };
    struct KeyMode {
        Cbitmap* (*cursorImage)(Sketch* sketch) = nullptr;
        bool (*onKey)(Sketch* sketch, const KeyEventRecord& key) = nullptr;
        void (*onCursorMoved)(Sketch* sketch, int x, int y) = nullptr;
        void (*afterPlot)(Sketch* sketch) = nullptr;
        // Called with a null sketch, only reads the tool's fields and breaks the stream on a
        // value it would refuse; it starts nothing.
        void (*state)(Sketch* sketch, TSerialStream& stream) = nullptr;
    };
    enum : int {
        k_modeFree = 0,
        k_modeTracing = 1,
        k_modeTracingTable = 2,
        k_modeDefaultCount = 3
    };

    // Layout bits of StartPlot's flags.
    enum : uint32_t {
        k_layoutMask = 0x3,
        k_layoutDetail = 1,
        k_layoutTable = 2,
        k_skipOpenPlot = 4
    };
    // Cursor flag bits.
    enum : uint8_t { k_cursorBlink = 0x1, k_cursorCrosshair = 0x2 };

    static constexpr TGraphRect k_captionRect{0, 111, 214, 16};

    Grapher();
    Grapher(const Grapher&) = delete;
    Grapher& operator=(const Grapher&) = delete;
    virtual ~Grapher();

    // ---- The seam the apps override ----
    virtual const char16_t* GetIndepVarName() const = 0;
    virtual void StoreTraceValue();
    virtual const char16_t* GetXAxisName() const;
    virtual const char16_t* GetYAxisName() const;
    virtual Sketch* CreateSketch(const TGraphRect& placement) = 0;
    virtual Cwindow* CreateTable(const TGraphRect& placement);
    virtual BaseCaption* CreateCaption(const TGraphRect& placement);
    virtual int GetCurrentEquation() const;
    virtual bool StepCurrentEquation(int delta);
    virtual bool OpenPlot(uint32_t flags);
    virtual int CheckPlotSettings(uint32_t flags);
    virtual uint32_t GetPlotOptions() const;
    virtual int InitModeList();
    virtual void GetEquationLabel(char16_t* text, int size, int n, bool full) const;
    virtual const char16_t* GetAllEquationsLabel() const;
    virtual bool AutoscalesXRange() const;
    virtual void AutoscaleBounds(TPlotRange& range);
    virtual void AutoscaleEquation(int n, Autoscaler& autoscaler);
    virtual TEquationNumbering GetEquationNumbering() const;
    virtual int EquationIndexFromName(int item, int& part, int& number) const;
    virtual uint16_t GetEquationName(int n) const;
    virtual TDecimal GetTraceValue() const;
    virtual bool SetTraceValue(const TDecimal& value);
    virtual void SaveCursorAsTrace();
    virtual TDecimal EvaluateEquation(int n, const TDecimal& value);
    virtual void SaveState(TSerialStream& stream);
    virtual int GetPlotHelpId() const = 0;
    virtual void AppendTraceText(std::u16string& text) const;

    // ---- Plotting one item with the method of the option word (bits 6-7) ----
    void PlotFunctionEquation(ABCPlotter& plotter, int n);
    void PlotPolarEquation(ABCPlotter& plotter, int n);
    void PlotParametricEquation(ABCPlotter& plotter, int n);

    // ---- Opening the view ----
    void ResetEquations(int capacity);
    void StartPlot(uint32_t flags);
    void ShowStartCurtain(uint32_t flags, int message, uint32_t detail);
    void CreateViews(uint32_t flags);
    void ResetTraceState();

    // ---- Cursor and trace ----
    void SetCursorXY(const TDecimal& x, const TDecimal& y);
    void SetCursorRounded(const TDecimal& x, const TDecimal& y);
    void SetTracing(bool on, bool showCaption);
    void ToggleTracing();
    void ToggleCrosshair();
    bool IsTracing() const;
    const KeyMode* CurrentMode() const;
    int CurrentModeIndex() const;
    void RestartCursorTimer();
    static uint32_t CursorTick(int id, uintptr_t user);
    uint32_t RasterForCursor() const;

    // ---- Views and repaint ----
    void RecreateCaption();
    void ShowCaption();
    void ShowDefinition();
    void HideCaption();
    void HideCaptionTemporarily();
    void EndTemporaryHiding();
    void InvalidateViews();
    // The split Plot Table follows the traced equation and the trace value.
    void TableFollowTrace();
    void RefreshAll();
    void ClearPlot();
    bool HandleCommonKey(int code);

    // ---- Choose boxes and forms by number ----
    // Source n = 1..6 (1 Zoom, 2 FCN, 4 the autoscale equation choice, 5 the key-13 menu, 6 the
    // second equation of the signed area): 4 is the grapher's own; the others come from the
    // glue that registers them (GraphRegisterChooseSource).
    virtual const struct TChooseSource* ChooseSource(int n);
    // Refreshes the views, runs the source's enable test (a refusal beeps) and opens it.
    bool OpenChoose(int n);
    // Form n = 7..9 through the routine the glue registers (GraphRegisterFormOpener).
    bool OpenForm(int n);
    // The source number of the focused choose box, or the form number of the focused form.
    int OpenChooseOrForm() const;

    // ---- Range changes ----
    bool ApplyRange(const TPlotRange& range, uint32_t flags);
    void ZoomBy(uint32_t code);
    void UndoZoom();
    bool UndoZoomAvailable() const;

    // ---- Autoscale ----
    void AutoscaleStart();
    void AutoscaleChosen(int answer, int item);
    void AutoscaleApply(uint32_t mask);
    int Autoscale(uint32_t mask, TPlotRange& range);

    // The label of the k-th equation other than the traced one, or "X-Axis" past the end.
    void LabelOfOther(int k, char16_t* text, int size) const;

    // ---- Texts, leaving, state ----
    void DescribeState(std::u16string& text) const;
    void CopyStateText() const;
    void Close();
    void GoToValue(const TDecimal* value);
    void EquationItemLabel(int item, char16_t* text, int size) const;
    void SaveViewState(TSerialStream& stream);
    void RestoreViewState(TSerialStream& stream);
    // Reads a saved view state (after its identity) without taking any of it: true when every
    // value passes the checks the restore makes and the bytes end where the layout ends, so
    // that RestoreViewState can take it whole.
    bool ViewStateOk(const uint8_t* data, std::size_t count) const;

    // ---- The app's data block: range cells, zoom factors, ticks and the option word ----
    static uint8_t* AppData();
    static TDecimal AppCell(int i);
    static uint32_t OptionWord();
    static void StoreAppRange(const TPlotRange& range);
    static TPlotRange AppRange();

    // ---- Fields (the sketches, captions and tools read and write them) ----
    TEquationSet equations;
    TDecimal t_min{}, t_max{}, t_step{};
    TDecimal cursor_x{}, cursor_y{};
    const TMenuBar* no_caption_bar = nullptr;
    const TMenuBar* caption_bar = nullptr;  // the view's bar while the caption shows
    MsgCurtain* curtain = nullptr;
    Curtain* autoscaleCurtain = nullptr;
    int cursorTimer = 0;
    uint8_t cursorFlags = 0;
    uint8_t phaseStep = 0, phase = 0;
    const KeyMode* modeOverride = nullptr;
    Sketch* mainSketch = nullptr;
    Cwindow* divider = nullptr;
    Sketch* detailSketch = nullptr;
    Cwindow* table = nullptr;
    // The split Plot Table's binding (its view is `table`); owned by the grapher.
    Table* tableBinding = nullptr;
    BaseCaption* caption = nullptr;
    uint32_t keptFlags = 0;  // StartPlot's flags while the autoscale runs first
    // The Zoom menu's extra items (InitModeList); the tools keep their state beside it.
    struct ZoomItems {
        uint16_t count = 0;
        const uint32_t* codes = nullptr;
    } zoomItems;

    // The three default key modes (free, tracing, tracing with a table); tools add theirs.
    static const KeyMode k_modes[k_modeDefaultCount];
    // The tracing modes' cursor image: the undefined-point image while the traced point is
    // undefined, else none (the sketch's own image).
    static Cbitmap* UndefinedTraceImage(Sketch* sketch);

private:
    void PlaceCursorAfterSetUp(uint32_t flags);
    void WalkViewState(TSerialStream& stream);
};

// The saved indexes of the tools' key modes (after the three default modes) and the lookup the
// view state uses: a restore starts the tool of the saved index again.
enum : int {
    k_graphModeSlope = 3,
    k_graphModeArea = 4,
    k_graphModeBoxZoom = 5,
    k_graphModeSolverResult = 6,
    k_graphModeCount = 7
};
const Grapher::KeyMode* GraphToolModeAt(int index);
int GraphModeIndexForState(const Grapher& grapher);
struct TPlotWindow;
// A sketch's saved window is taken only as a range whose four values are valid decimals
// and whose span has a resolution.
bool GraphSavedWindowOk(const TPlotWindow& window);
// A saved cursor, trace or tool value is a coordinate: a valid decimal, never infinite (an
// unset one is the empty value).
bool GraphTraceValueOk(const TDecimal& value);

// The current grapher (null when no Plot view is open).
Grapher* GraphCurrent();

// The face of the soft key that shows the crosshair state: a white line along its top, black
// below, a bullet in its upper part while the lines are on, and a white crosshair in the middle.
struct TSoftKey;
class Cmenu;
bool GraphPaintCrosshairKey(const TSoftKey* key, Cmenu* menu, int x, int y, int w, int h);

// App variables of the plot option word: the bit field as an integer object, and the Cursor
// (bits 4-5) and Method (bits 6-7) variables' setter for 0..2.
struct TQVObj;
TQVObj* GraphOptionBitsVar(int shift, uint32_t mask);
// Sets the field from an integer 0..2: error 24 for a value that is not an integer, 18 for one
// above 2; null on success.
TQVObj* GraphSetOptionBitsVar(int shift, uint32_t mask, TQVObj* value);

// A choose source of the Plot view (n = 1..6): its enable test (null: always), and the routine
// that runs before it opens.
struct TGraphChooseEntry {
    const struct TChooseSource* source = nullptr;
    bool (*enabled)(Grapher* grapher) = nullptr;
    void (*prepare)(Grapher* grapher) = nullptr;
};
void GraphRegisterChooseSource(int n, const TGraphChooseEntry& entry);
// Opens form n = 7..9 over the Plot view (the window it made, or null); recognises a form.
struct TGraphFormOps {
    Cwindow* (*open)(Grapher* grapher, int n) = nullptr;
    int (*formNumber)(Cwindow* window) = nullptr;  // 0: not a form of the Plot view
};
void GraphRegisterFormOps(const TGraphFormOps& ops);
