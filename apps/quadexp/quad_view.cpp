// The Quadratic Explorer's window: keys, soft keys, the check flow and the paint.

#include "apps/quadexp/quad_view.h"

#include <algorithm>

#include "apps/explorer_common/explorer_flow.h"
#include "toolkit/menu.h"

namespace quadexapp {

namespace {

constexpr int k_w = k_expWindowWidth, k_h = k_expWindowHeight;

using TAccess =
    TExpAccess<TQuadData, k_appIndex, k_dataSize, QuadDecode, QuadEncode, QuadSetBar, k_paramA>;

// ---- Soft keys ----

const char16_t* LevelLabel(const TSoftKey*) {
    // The four level labels are consecutive texts, 571 for level 0 to 574 for level 3, so their
    // order must follow the level numbers.
    return ExpText(571 + std::uint32_t(QuadLoad().level));
}
const char16_t* HardLabel(const TSoftKey*) { return ExpText(QuadLoad().easy ? 94 : 95); }
const char16_t* EasyLabel(const TSoftKey*) { return ExpText(QuadLoad().easy ? 93 : 92); }

// The selection goes through a local because the window may be closed. The new question exists
// only in d until the caller saves it.
void Question(TQuadData& d) {
    int selected = k_paramA;
    QuadNewQuestion(d, selected);
    if (CExpWindow* w = ExpPlotWindow()) w->SelectedRef() = selected;
}

// The new level must be in d before Question runs, since the targets and the selected parameter
// depend on it. After level 3 the cycle returns to 0. A level change during a test replaces the
// question.
bool LevelAction(const TSoftKey*, int) {
    TQuadData d = QuadLoad();
    d.level = (d.level + 1) % 4;
    if (CExpWindow* w = ExpPlotWindow()) w->SelectedRef() = k_paramA;
    if (ExpTesting(d.test)) Question(d);
    QuadSave(d);
    ExpRefresh<TAccess>();
    return true;
}

// Step and mode are set in the same copy as the question and saved before the refresh, because
// QuadSetBar and Paint load the block anew and would otherwise show the old state.
bool TestAction(const TSoftKey*, int) {
    TQuadData d = QuadLoad();
    d.step = 2;
    d.viewMode = 0;
    Question(d);
    QuadSave(d);
    if (CExpWindow* w = ExpPlotWindow()) w->SetHelp(64);
    ExpRefresh<TAccess>();
    return true;
}

// Both difficulty keys share this body. Pressing the one already in force still draws a new
// question.
template <bool Easy>
bool DifficultyAction(const TSoftKey*, int) {
    TQuadData d = QuadLoad();
    d.easy = Easy ? 1 : 0;
    Question(d);
    QuadSave(d);
    ExpRefresh<TAccess>();
    return true;
}

void RightClosed(Cwindow*, int, uintptr_t) {
    ExpSetAnswered<TAccess>();
    ExpBlankKeys({3, 4});
    ExpRepaintPlot();
}

// The outcome of a requested check, shown at once.
void Judge() {
    // The data are written back before the verdict appears, since the callback and the repaint
    // work from the stored block and not from this copy.
    TQuadData d = QuadLoad();
    TExpVerdict verdict = ExpJudge(d, QuadMatches);
    QuadSave(d);
    ExpShowVerdict(verdict, true, RightClosed);
}

bool AnswerAction(const TSoftKey*, int) {
    TQuadData d = QuadLoad();
    ExpBlankKeys({3, 4});
    if (!ExpAnswered(d.test)) {
        // Only the stage bits are replaced; the rest of the test word survives. Copying the
        // targets into the user's parameters makes the equation line show the answer. A second
        // press skips this and merely repaints.
        d.test = (d.test & ~k_expStageMask) | k_expAnswered;
        d.a = d.targetA;
        d.h = d.targetH;
        d.v = d.targetV;
        QuadSave(d);
    }
    ExpRepaintPlot();
    return true;
}

bool EndAction(const TSoftKey*, int) {
    ExpRestart<TAccess>(62);
    return true;
}

const TSoftKey k_eqKey{
    ExpModeLabel<TAccess, 0, 83, 82>, 0, {}, ExpModeAction<TAccess, 0, 63>, nullptr};
const TSoftKey k_graphKey{
    ExpModeLabel<TAccess, 1, 85, 84>, 0, {}, ExpModeAction<TAccess, 1, 62>, nullptr};
const TSoftKey k_stepKey{ExpStepLabel<TAccess, 88>, 0, {}, ExpStepAction<TAccess>, nullptr};
// A key with a label function passes 0 as its text number; a key with a fixed label passes null
// and the number.
const TSoftKey k_levelKey{LevelLabel, 0, {}, LevelAction, nullptr};
const TSoftKey k_testKey{nullptr, 87, {}, TestAction, nullptr};
const TSoftKey k_hardKey{HardLabel, 0, {}, DifficultyAction<false>, nullptr};
const TSoftKey k_easyKey{EasyLabel, 0, {}, DifficultyAction<true>, nullptr};
const TSoftKey k_checkKey{nullptr, 346, {}, ExpCheckAction<TAccess, Judge>, nullptr};
const TSoftKey k_answerKey{nullptr, 344, {}, AnswerAction, nullptr};
const TSoftKey k_endKey{nullptr, 345, {}, EndAction, nullptr};

// ---- Paint ----

void DrawCurve(Cbitmap* w, TQuadParams p, int ox, int oy, bool dotted) {
    int lastRow = 0;
    for (int x = 0; x < k_w / 2; ++x) {
        // One pixel is one tenth, so u is x + h in tenths. With a 20 and u 10, 20·10·10 / 100 =
        // 20, a height of 2.0.
        std::int64_t u = x - ox + p.h;
        std::int64_t y = std::int64_t(p.a) * u * u / 100 + p.v;
        // The clamp comes before the narrowing to int. A far point stays far outside the window,
        // so the line towards it still leaves the edge steeply.
        int row = int(std::clamp<std::int64_t>(oy - y, -1000, 1000));
        // Column 0 has no predecessor and only supplies lastRow. The dotted curve skips odd
        // columns but still updates lastRow, so each dash joins two neighbouring columns.
        if (x > 0 && (!dotted || x % 2 == 0)) w->DrawLine(x - 1, lastRow, x, row, 7);
        lastRow = row;
    }
}

}  // namespace

// The cast also gives null when the open plot window is of another class.
CQuadExp* QuadWindow() { return dynamic_cast<CQuadExp*>(ExpPlotWindow()); }

TQuadData QuadLoad() { return TAccess::Load(); }

void QuadSave(const TQuadData& d) { TAccess::Save(d); }

void QuadSetBar() {
    TQuadData d = QuadLoad();
    if (!ExpTesting(d.test)) {
        ExpSetBar({&k_eqKey, &k_graphKey, &k_stepKey, &k_levelKey, &k_testKey, &k_blankKey});
        return;
    }
    ExpSetTestBar(ExpAnswered(d.test), &k_hardKey, &k_easyKey, &k_levelKey, &k_checkKey,
                  &k_answerKey, &k_endKey);
}

bool CQuadExp::OnKey(const TEvent& event) { return ExpWindowKey<TAccess>(this, event, QuadKey); }

void CQuadExp::Paint() {
    TQuadData d = QuadLoad();
    DrawRect(0, 0, k_w, k_h, 0, 0);
    // During a test p is the target's curve, except in a replay, which shows the user's own.
    TQuadParams p = replaying ? QuadUser(d) : QuadDrawn(d);
    int ox = k_w / 4 - 2, oy = k_h / 2 - 2;
    if (QuadLevelUses(d.level, k_paramH) && d.level != 0) {
        // The vertex lies h pixels left of the origin. For h = -50 it is 50 pixels to the right,
        // so the axis moves to the left edge to make room; a large positive h moves it to the
        // right edge.
        if (p.h < -40) ox = 2;
        if (p.h > 39) ox = k_w / 2 - 2;
    }
    if (QuadLevelUses(d.level, k_paramV) && d.level != 0) {
        // Rows grow downwards: a high vertex needs the X axis near the bottom, a low one near the
        // top.
        if (p.v >= 40) oy = k_h - 2;
        if (p.v < -40) oy = 2;
    }
    // The grid, axes and ticks of the left half.
    for (int x = ox % 10; x < k_w / 2; x += 10)
        for (int y = oy % 10; y < k_h; y += 10) SetPixel(x, y, 4);
    // The axes go over the grid dots. Dots and ticks start at the origin's remainder by 10 (ox 2
    // gives 2, 12, 22), which keeps them whole units away from the axes wherever the origin moves.
    DrawVLine(ox, 0, k_h - 1, 7);
    DrawHLine(0, k_w / 2 - 1, oy, 7);
    for (int x = ox % 10; x < k_w / 2; x += 10) DrawVLine(x, oy - 1, oy + 1, 7);
    for (int y = oy % 10; y < k_h; y += 10) DrawHLine(ox - 1, ox + 1, y, 7);
    // y = x² is the dotted reference and is drawn first, so the solid curve covers it where they
    // meet.
    DrawCurve(this, {10, 0, 0}, ox, oy, true);
    DrawCurve(this, p, ox, oy, false);

    // The right half: title, equation, hints, expanded form, discriminant and roots.
    const int x0 = k_w / 2 + 4;
    DrawRect(k_w / 2 + 1, 0, k_w / 2 - 1, 13, 7, 7);
    ExpDrawText(this, QuadTitle(d.level), x0, 1, true);
    bool testing = ExpTesting(d.test), answered = ExpAnswered(d.test);
    // An unanswered test shows the editable form even in GRAPH mode. Both branches print the
    // user's parameters and not p, which would give the target away.
    if ((d.viewMode == 0 || testing) && !answered) {
        int x = x0;
        for (const TExpPiece& piece : QuadEditablePieces(d, Selected()))
            x = ExpDrawText(this, piece.text, x, 16, piece.highlighted);
    } else {
        ExpDrawText(this, QuadCompact(QuadUser(d)), x0, 16);
    }
    // These lines are computed from p, which is the target in a test, so they appear only while
    // exploring.
    if (!testing) {
        if (d.viewMode == 1) {
            int x = ExpDrawKeyHint(this, x0, 29, u"\u2190\u2192", u"h");
            ExpDrawKeyHint(this, x + 8, 29, u"\u2191\u2193", u"v");
            x = ExpDrawKeyHint(this, x0, 42, u"+\u2212", u"a");
            ExpDrawKeyHint(this, x + 8, 42, u"(-)", u"-a");
        } else {
            int x = ExpDrawKeyHint(this, x0, 29, u"\u2190\u2192", u"select");
            ExpDrawKeyHint(this, x + 6, 29, u"(-)", u"-a");
            ExpDrawKeyHint(this, x0, 42, u"\u2191\u2193", u"change");
        }
        ExpDrawText(this, QuadExpanded(p), x0, k_h / 2);
        ExpDrawText(this, QuadDiscriminantLine(p), x0, k_h / 2 + 14);
        std::vector<std::u16string> roots = QuadRootLines(p);
        for (std::size_t i = 0; i < roots.size(); ++i)
            ExpDrawText(this, roots[i], x0, k_h / 2 + 28 + 14 * int(i));
    }
    DrawCheckOutcome(d.test);
}

void QuadOpenPlot(const TViewRecord*) {
    ExpOpenPlotWindow([](Cbitmap* parent) -> CExpWindow* { return new CQuadExp(parent); },
                      QuadSetBar);
}

void QuadLeavePlot(const TViewRecord*) { ExpClosePlotWindow(); }

}  // namespace quadexapp
