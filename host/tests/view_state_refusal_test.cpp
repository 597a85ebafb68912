// A saved view state is taken whole or not at all. With every layer installed, for views of
// several kinds (a Plot view tracing with a tool, a Numeric view, form views, the statistics
// data editor, a catalog, Home Modes) the view's state is saved, damaged in one value, and
// handed back as start-up hands it: the view then shows exactly what a fresh entry shows, the
// user is told which view's state was refused, and its bytes are kept aside. The undamaged
// state still comes back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphing/grapher.h"
#include "graphing/slope_tool.h"
#include "host/tests/all_layers_fixture.h"
#include "system/sys_damaged_files.h"
#include "system/view_state_chunks.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

enum : int { k_up = 9, k_right = 10, k_down = 15, k_enter = 50 };
enum : int {
    k_functionApp = 0,
    k_solveApp = 1,
    k_stat1VarApp = 2,
    k_inferenceApp = 4,
    k_financeApp = 8
};

std::vector<std::u16string>& Messages() {
    static std::vector<std::u16string> messages;
    return messages;
}

void Word(Bytes& b, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(std::uint32_t(value) >> (8 * i));
}

// One damage: what it does to the saved bytes.
struct TDamage {
    const char* name;
    std::function<void(Bytes&)> apply;
};

TDamage Put(const char* name, std::size_t at, std::vector<std::uint8_t> bytes) {
    return {name,
            [at, bytes](Bytes& b) { std::copy(bytes.begin(), bytes.end(), b.begin() + long(at)); }};
}
TDamage PutWord(const char* name, std::size_t at, std::int32_t value) {
    return {name, [at, value](Bytes& b) { Word(b, at, value); }};
}
TDamage Cut(const char* name, std::size_t size) {
    return {name, [size](Bytes& b) { b.resize(size); }};
}
TDamage Extra() {
    return {"a byte past the layout", [](Bytes& b) { b.push_back(0); }};
}
// A decimal's BCD digits made hexadecimal.
TDamage BadDigits(const char* name, std::size_t decimalAt) {
    return Put(name, decimalAt + 8, std::vector<std::uint8_t>(8, 0xFF));
}
// A decimal's kind byte: 2 +infinity, 7 no kind at all.
TDamage Kind(const char* name, std::size_t decimalAt, std::uint8_t kind) {
    return Put(name, decimalAt + 3, {kind});
}

// The Plot view's chunk: identity, shape, cursor X and Y, crosshair, traced index, trace
// flag, trace value, then one window and cursor per sketch and the mode byte.
constexpr std::size_t k_plotX = 9, k_plotY = 25, k_plotCrosshair = 41, k_plotIndex = 42,
                      k_plotTrace = 47, k_plotFirstSketch = 63;
// The numeric-view chunk: the kind byte, then the view's record from byte 12: cursor row,
// column, row offset, the settings' Start, Step, Zoom, ..., list mode and visible columns.
constexpr std::size_t k_numKind = 8, k_numRow = 12, k_numStart = 28, k_numStep = 44,
                      k_numListMode = 108, k_numVisible = 120, k_numPages = 128, k_numField = 132,
                      k_numTextLength = 144;
// A form's chunk after the identity: the current page, then per page the checked word, the
// focus group and index and the choices.
constexpr std::size_t k_formPage = 8, k_formGroup = 16, k_formIndex = 20, k_formChoice0 = 24;
// The statistics editor's snapshot: the selection (column, row, first row, first column),
// the two kind bytes and the big-font byte.
constexpr std::size_t k_snapColumn = 32, k_snapFirstColumn = 44, k_snapForm = 77,
                      k_snapNumeric = 78, k_snapBigFont = 204;

struct TCase {
    const char* name;
    int app;                        // an app index, or -1 for a system view
    int view;                       // the view number
    std::function<void()> prepare;  // brings the open view to the state to save
    std::function<std::vector<TDamage>(const Bytes&)> damages;
    bool stateShows = true;               // the saved state differs from what a fresh entry shows
    const char16_t* shownName = nullptr;  // a system view's name in the message
};

class ViewStateRefusal : public host_test::AllLayers {
protected:
    static const TViewRecord* Record(const TCase& c) {
        if (c.app < 0) return SysSystemView(c.view);
        return &SysCurrentApp()->m_header.m_descriptor->m_views[c.view];
    }

    static void Enter(const TCase& c) {
        Open(-1);
        SysSetView(Record(c));
        Settle();
    }

    static TAppInstance* App(int index) {
        for (TAppInstance* app : BuiltInApps())
            if (app->m_header.m_appIndex == index) return app;
        return nullptr;
    }

    static void Keys(std::initializer_list<int> keys) {
        for (int k : keys) {
            s_screen->Press(k);
            Settle();
        }
    }

    // What start-up does with a saved state, from the Home view.
    static TShot Restored(const Bytes& chunk) {
        Open(-1);
        SysObject()->m_savedViewState = chunk;
        SysRestoreSavedView();
        Settle();
        return Shot();
    }

    static int KeptFiles() {
        const std::filesystem::path dir = s_folder->Folder() / "damaged";
        int n = 0;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
            n += entry.path().filename().string().rfind("calc.settings.viewstate", 0) == 0;
        return n;
    }

    void SetUp() override {
        Messages().clear();
        SysSetDamagedFileHook([](const std::u16string& m) { Messages().push_back(m); });
    }
    void TearDown() override { SysSetDamagedFileHook(nullptr); }

    void Run(const TCase& c) {
        SCOPED_TRACE(c.name);
        if (c.app >= 0) {
            TAppInstance* app = App(c.app);
            ASSERT_NE(app, nullptr);
            MakeCurrent(app);
        }
        Enter(c);
        c.prepare();
        Bytes good;
        SysSaveCurrentViewState(good);
        ASSERT_GT(good.size(), k_viewIdentityBytes);
        const std::u16string name = c.app >= 0 ? SysAppDisplayName(SysCurrentApp()) : c.shownName;
        for (const TDamage& d : c.damages(good)) {
            SCOPED_TRACE(d.name);
            Enter(c);
            const TShot fresh = Shot();
            Bytes bad = good;
            d.apply(bad);
            const std::size_t told = Messages().size();
            const int kept = KeptFiles();
            const TShot shot = Restored(bad);
            EXPECT_EQ(SysObject()->m_currentView, Record(c));
            EXPECT_EQ(shot.levels, fresh.levels);
            EXPECT_EQ(shot.texts, fresh.texts);
            EXPECT_EQ(Messages().size(), told + 1);
            if (Messages().size() == told + 1)
                EXPECT_EQ(Messages().back().rfind(name + u": damaged file", 0), 0u)
                    << WStrToUtf8(Messages().back());
            EXPECT_EQ(KeptFiles(), kept + 1);
        }
        // The undamaged state is taken, silently.
        Enter(c);
        const TShot fresh = Shot();
        const std::size_t told = Messages().size();
        const TShot shot = Restored(good);
        EXPECT_EQ(Messages().size(), told);
        if (c.stateShows) EXPECT_NE(shot.levels, fresh.levels);
        Bytes again;
        SysSaveCurrentViewState(again);
        EXPECT_EQ(again, good);
        Open(-1);
    }
};

std::vector<TDamage> PlotDamages(const Bytes& good) {
    const int sketches = ((good[8] >> 1) & 1) + ((good[8] >> 2) & 1);
    const std::size_t mode = k_plotFirstSketch + 152 * std::size_t(sketches);
    return {
        BadDigits("cursor X with hexadecimal digits", k_plotX),
        Kind("cursor Y infinite", k_plotY, 2),
        Kind("trace value of no kind", k_plotTrace, 7),
        Put("crosshair byte 2", k_plotCrosshair, {2}),
        PutWord("traced index beyond the equations", k_plotIndex, 9),
        BadDigits("the sketch's Xmin with hexadecimal digits", k_plotFirstSketch + 32),
        Put("a tool mode beyond the table", mode, {7}),
        Cut("cut inside the trace value", k_plotTrace + 6),
        Extra(),
    };
}

std::vector<TDamage> NumDamages(const Bytes&) {
    return {
        Kind("Start infinite", k_numStart, 2),
        BadDigits("Step with hexadecimal digits", k_numStep),
        PutWord("list mode 2", k_numListMode, 2),
        PutWord("9 visible columns", k_numVisible, 9),
        PutWord("cursor row -1", k_numRow, -1),
        Put("kind byte 2", k_numKind, {2}),
        Cut("cut inside Step", k_numStep + 5),
        Extra(),
    };
}

std::vector<TDamage> FinanceDamages(const Bytes&) {
    return {
        PutWord("a negative field", k_numField, -1),
        PutWord("a field group beyond the three", k_numField, 0x500),
        Put("kind byte 3", k_numKind, {3}),
        PutWord("99 pages to page down", k_numPages, 99),
        PutWord("a text longer than the chunk", k_numTextLength, 99),
        Cut("cut inside the field", k_numField + 2),
        Extra(),
    };
}

std::vector<TDamage> FormDamages(const Bytes& good) {
    return {
        PutWord("page 99", k_formPage, 99),
        PutWord("page 0", k_formPage, 0),
        PutWord("focus group 5", k_formGroup, 5),
        PutWord("focus index 99", k_formIndex, 99),
        PutWord("a choice beyond its list", k_formChoice0, 99),
        PutWord("a negative choice", k_formChoice0, -2),
        Cut("cut inside the last text", good.size() - 1),
        Extra(),
    };
}

std::vector<TDamage> SnapshotDamages(const Bytes&) {
    return {
        PutWord("a column beyond the grid", k_snapColumn, 50),
        PutWord("a first column beyond the grid", k_snapFirstColumn, 9),
        Put("both kinds at once", k_snapForm, {1, 1}),
        Put("big-font byte 2", k_snapBigFont, {2}),
        Cut("cut inside the selection", k_snapColumn + 2),
        Extra(),
    };
}

std::vector<TDamage> ChooserDamages(const Bytes&) {
    return {
        PutWord("an item beyond the list", 8, 99),
        PutWord("a negative item", 8, -1),
        Cut("cut inside the item", 10),
        Extra(),
    };
}

TEST_F(ViewStateRefusal, ADamagedStateLeavesTheViewFreshAndIsTold) {
    const TCase cases[] = {
        {"Function Plot view tracing with the slope tool", k_functionApp, 1,
         [] {
             // F1(X)=X×X, typed in the Symbolic view, then the trace moved along it.
             Open(0);
             s_screen->Type(u"X*X");
             Keys({k_enter});
             Open(1);
             Keys({k_right, k_right, k_right});
             if (Grapher* g = GraphCurrent()) GraphSlopeStart(g);
             Settle();
         },
         PlotDamages},
        // Nothing traced (index -1) behind the message that no equation is checked.
        {"Solve Plot view with no equation checked", k_solveApp, 1, [] {},
         [](const Bytes&) { return std::vector<TDamage>{Extra()}; }, false},
        {"Function Numeric view", k_functionApp, 2,
         [] {
             Keys({k_down, k_down, k_down});
         },
         NumDamages},
        {"Finance form", k_financeApp, 2,
         [] {
             Keys({k_down, k_down});
         },
         FinanceDamages},
        {"Inference Symbolic form", k_inferenceApp, 0, [] { Keys({k_down}); }, FormDamages},
        {"Statistics 1Var data editor", k_stat1VarApp, 2,
         [] {
             Keys({k_right, k_down, k_down});
         },
         SnapshotDamages},
        {"List catalog", -1, k_viewListCatalog,
         [] {
             Keys({k_down, k_down, k_down});
         },
         ChooserDamages, false, u"List Catalog"},
        {"Home Modes", -1, k_viewHomeModes,
         [] {
             Keys({k_down, k_down});
         },
         FormDamages, true, u"Home Modes"},
    };
    for (const TCase& c : cases) Run(c);
}

}  // namespace
