// A statistics app for the plot tests: app 0 with the graphing head as its data block, Plot
// views from the statistics plots, and sources that hand over the analyses and fits a test
// sets, on the headless screen with a started system.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "apps/stat_plots/stat_plot_source.h"
#include "apps/stat_plots/stat_plot_views.h"
#include "decimal/num_value.h"
#include "graphing/caption.h"
#include "graphing/equation_slot.h"
#include "graphing/graph_app_data.h"
#include "graphing/grapher.h"
#include "graphing/plot_soft_keys.h"
#include "graphing/sketch.h"
#include "platform/sys_texts.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"

namespace stat_plot_test {

// Each key pressed and released on the screen, the queue run through the system's key
// routine; the auto-repeat ends when its timer next looks.
inline void PressKeys(THeadlessScreen& screen, std::initializer_list<int> codes) {
    // The keys are handled one at a time, each with all its consequences, so a later key meets the
    // state the earlier one left.
    for (int code : codes) {
        screen.PostKey(code);
        // The limit of 100 rounds keeps a queue that goes on refilling itself from hanging the
        // test.
        for (int guard = 0; guard < 100 && !screen.Queue().IsEmpty(); ++guard)
            screen.Queue().Run(SysOnKey);
        screen.RunUntilIdle();
        screen.Advance(600);
    }
}

// The number is read from text, so a value such as 0.3 is an exact decimal and does not pass
// through binary floating point.
inline TDecimal D(const char* s) { return num::Lit(s); }
inline std::vector<TDecimal> Ds(std::initializer_list<const char*> list) {
    std::vector<TDecimal> out;
    for (const char* s : list) out.push_back(D(s));
    return out;
}

// What the sources hand over.
struct TData {
    // Error 0 means that preparation succeeds; the index counts from 0, and -1 names no analysis.
    int prepareError = 0, prepareFailing = -1;
    TStat1VarPlotAnalysis analyses[5];
    TStat1VarPlotSummary summaries[5];
    int computeError[5] = {};
    // The default gives four bins of width 1 from 0 to 4.
    TDecimal cells[3] = {num::Lit("1"), num::Lit("0"), num::Lit("4")};  // Hwidth, Hmin, Hmax
    TStat2VarPlotFit fits[5];
    // The formulas are kept beside the fits because a fit only points to its formula; Fit sets
    // that pointer when it hands the fit over.
    TEquationSlot formulas[5];
    bool twoVar = false;
};
// One static set, because the sources are plain functions without an object of their own. The
// fixture clears it for each test.
inline TData& Data() {
    static TData d;
    return d;
}

inline int Prepare(int& failing) {
    failing = Data().prepareFailing;
    return Data().prepareError;
}
inline void Analysis(int n, TStat1VarPlotAnalysis& out) { out = Data().analyses[n]; }
// The summary is handed over even when an error is returned, so the caller has to look at the
// code.
inline int Compute(int n, TStat1VarPlotSummary& out) {
    out = Data().summaries[n];
    return Data().computeError[n];
}
// One function for both directions: with write false the stored cells are copied out, with write
// true the caller's three values replace them, which is how autoscale's new Hmin and Hmax reach
// the tests.
inline void Cells(TDecimal cells[3], bool write) {
    for (int i = 0; i < 3; ++i)
        (write ? Data().cells[i] : cells[i]) = write ? cells[i] : Data().cells[i];
}
inline void Fit(int n, TStat2VarPlotFit& out) {
    out = Data().fits[n];
    // The pointer stays good after Data() = TData{}, since that assigns into the same static
    // object, but the formula behind it is then cleared.
    out.formula = &Data().formulas[n];
}
inline void SetMark(int n, int mark) { Data().fits[n].mark = mark; }
inline int DefaultMark(int n) { return n; }

inline constexpr std::uint32_t k_dataSize = k_graphHeadSize;

// X -1.4 .. 24, Y -1 .. 10, zoom 2, ticks 1, axes only.
inline std::uint8_t* DefaultImage() {
    static std::uint8_t image[k_dataSize] = {};
    TGraphAppHead h;
    const char* cells[8] = {"-1.4", "24", "-1", "10", "2", "2", "1", "1"};
    for (int i = 0; i < 8; ++i) h.cells[i] = num::Lit(cells[i]);
    h.option = 0x1;
    h.checkedMask = 1;
    // The static buffer is encoded anew with the same values at each call, so the pointer returned
    // stays valid.
    GraphEncodeHead(h, image);
    return image;
}

inline const TViewRecord* Views() {
    // The table is static because the descriptor keeps a pointer to it, and it is rebuilt at each
    // call because its contents depend on twoVar.
    static TViewRecord views[8];
    for (int i = 0; i < 8; ++i) {
        views[i] = TViewRecord{};
        views[i].m_appIndex = 0;
        views[i].m_viewNumber = i;
    }
    views[0].m_enter = [](const TViewRecord*) {};
    views[2].m_enter = [](const TViewRecord*) {};
    // This has to follow the loop, which resets all eight records and would wipe the plot entries
    // again.
    StatPlotsFillViews(views, Data().twoVar);
    return views;
}

// Accepts a single chunk of the exact size and does not look at its bytes.
inline bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance*) {
    return index == 0 && count == k_dataSize;
}
// The block is saved as chunk 0 and any later index ends the list. An app without data of its own
// saves the default image; the buffer goes over to the caller, which is told to free it.
inline int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index != 0) return k_chunkEnd;
    chunk.owned = THalBytes(new std::uint8_t[k_dataSize]);
    std::memcpy(chunk.owned.get(), app->m_data ? app->m_data.get() : DefaultImage(), k_dataSize);
    chunk.length = k_dataSize;
    return k_chunkWriteAndFree;
}

inline const TAppHeader* Header() {
    static TAppDescriptor d;
    static TAppHeader h;
    d = TAppDescriptor{};
    d.m_appIndex = 0;
    d.m_nameId = 358;
    d.m_helpId = 14;
    d.m_start = [](TAppInstance*) { return true; };
    d.m_loadChunk = LoadChunk;
    d.m_saveChunk = SaveChunk;
    d.m_viewCount = 8;
    // Views() reads Data().twoVar, so that flag must be set before the header is asked for.
    d.m_views = Views();
    d.m_dataSize = k_dataSize;
    h = TAppHeader{};
    h.m_appIndex = 0;
    h.m_dataVersion = 41;
    h.m_modes = TAppModeWords{0, 0, 4, 0};
    h.m_defaults = DefaultImage();
    h.m_descriptor = &d;
    return &h;
}

inline std::string Ascii(const std::u16string& s) {
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? char(c) : c == 0x2026 ? '~' : c == 0x2212 ? '-' : c == 0x2009 ? ' ' : '?';
    return out;
}

class TStatPlotTest : public ::testing::Test {
protected:
    // The order matters: the data with twoVar first, as the view table depends on it, then the
    // sources and the app, and the system last, so that it finds the app registered.
    explicit TStatPlotTest(bool twoVar = false) {
        Data() = TData{};
        Data().twoVar = twoVar;
        TStat1VarPlotSource one;
        one.prepare = Prepare;
        one.analysis = Analysis;
        one.compute = Compute;
        one.histogramCells = Cells;
        StatPlotsSet1VarSource(one);
        TStat2VarPlotSource two;
        two.prepare = Prepare;
        two.fit = Fit;
        two.setMark = SetMark;
        two.defaultMark = DefaultMark;
        StatPlotsSet2VarSource(two);
        SysRegisterApp(Header());
        m_system = std::make_unique<sysobj_test::TStartedSystem>(
            &m_screen.Menu(), &m_screen.CommandLine(), &m_screen.Terminal());
        GraphRegisterPlotGlue();
        // Beeps are counted here rather than flashed on the screen.
        m_beep = ToolkitLinks().beep;
        s_beeps = 0;
        // The lambda captures nothing, so the counter has to be static; it is set to 0 for each
        // test.
        ToolkitLinks().beep = [] { ++s_beeps; };
        for (std::uint32_t id = 587; id < 660; ++id)
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
        for (std::uint32_t id : {5u, 191u, 192u, 194u, 196u, 198u, 690u, 830u, 831u, 832u, 833u,
                                 834u, 835u, 836u, 1050u, 1085u, 1258u, 1259u})
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
    }
    ~TStatPlotTest() override {
        if (SysObject()) SysShowHomeView();
        ToolkitLinks().beep = m_beep;
        // The system is ended by hand here, while its app is still registered; left to the members
        // it would go only after SysUnregisterApp.
        m_system.reset();
        SysUnregisterApp(0);
    }

    // Analysis n: checked, of the type, over the values (and frequencies).
    void SetAnalysis(int n, int type, std::vector<TDecimal> values,
                     std::vector<TDecimal> freqs = {}, const char16_t* dataText = u"D1",
                     const char16_t* freqText = u"") {
        TStat1VarPlotAnalysis& a = Data().analyses[n];
        a.checked = true;
        a.type = type;
        a.values = std::move(values);
        a.freqs = std::move(freqs);
        // Without a list of frequencies the analysis is marked as having a single one.
        a.freqSingle = a.freqs.empty();
        a.dataText = dataText;
        a.freqText = freqText;
    }
    // The range lives in the encoded head of the current app's data block, so one cell is changed
    // by decoding, replacing and encoding the whole head. It needs a started system with a current
    // app.
    void SetCell(int i, const char* value) {
        TGraphAppHead h;
        TAppInstance* app = SysCurrentApp();
        GraphDecodeHead(SysAppGetData(app), k_dataSize, h);
        h.cells[i] = D(value);
        GraphEncodeHead(h, SysAppGetDataForWrite(app));
    }
    void SetRange(const char* x0, const char* x1, const char* y0, const char* y1) {
        SetCell(0, x0);
        SetCell(1, x1);
        SetCell(2, y0);
        SetCell(3, y1);
    }
    // The whole word is replaced, so a test passes 0x1 along with the flags it wants if the
    // default bit is to stay.
    void SetOptionWord(std::uint32_t w) {
        TGraphAppHead h;
        TAppInstance* app = SysCurrentApp();
        GraphDecodeHead(SysAppGetData(app), k_dataSize, h);
        h.option = w;
        GraphEncodeHead(h, SysAppGetDataForWrite(app));
    }

    // Returns the grapher once the queue is empty, also when an error box lies over it.
    Grapher* Open(int view = 1) {
        EXPECT_TRUE(SysOpenAppView(view, nullptr));
        m_screen.RunUntilIdle();
        return GraphCurrent();
    }
    void Keys(std::initializer_list<int> codes) { PressKeys(m_screen, codes); }
    std::string CaptionText() {
        Grapher* g = GraphCurrent();
        return g && g->caption ? Ascii(g->caption->ContentText()) : std::string();
    }
    // Empty when the focus is on something other than a message box, so a missing message fails
    // the comparison instead of crashing.
    std::string MessageText() {
        auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus());
        return box ? Ascii(box->Text()) : std::string();
    }
    void ExpectGolden(const std::string& name) {
        int diff = 0;
        EXPECT_TRUE(m_screen.MatchesGolden(QV_TEST_DATA_DIR, name, &diff)) << name << ": " << diff;
    }

    int Beeps() const { return s_beeps; }

    decltype(TToolkitLinks::beep) m_beep = nullptr;
    static inline int s_beeps = 0;
    sysobj_test::TTempFolder m_folder;
    THeadlessScreen m_screen;
    std::unique_ptr<sysobj_test::TStartedSystem> m_system;
};

}  // namespace stat_plot_test
