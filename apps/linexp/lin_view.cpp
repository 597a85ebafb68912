// The Linear Explorer's window: keys, soft keys, the check flow and the paint.

#include "apps/linexp/lin_view.h"

#include <algorithm>

#include "apps/explorer_common/explorer_flow.h"
#include "toolkit/menu.h"

namespace linexapp {

namespace {

constexpr int k_w = k_expWindowWidth, k_h = k_expWindowHeight;

using TAccess =
    TExpAccess<TLinData, k_appIndex, k_dataSize, LinDecode, LinEncode, LinSetBar, k_paramSlope>;

const char16_t* LevelLabel(const TSoftKey*) { return ExpText(LinLoad().level == 0 ? 571 : 572); }

// The level changes before LinNewQuestion runs, since the new targets depend on it. During a test
// the new question keeps the user's line; outside a test only the level changes. The selection
// returns to the slope because the intercept may have just left the equation.
bool LevelAction(const TSoftKey*, int) {
    TLinData d = LinLoad();
    d.level = d.level == 0 ? 1 : 0;
    if (CExpWindow* w = ExpPlotWindow()) w->SelectedRef() = k_paramSlope;
    if (ExpTesting(d.test)) {
        LinNewQuestion(d, false);
        d.viewMode = 0;
    }
    LinSave(d);
    ExpRefresh<TAccess>();
    return true;
}

// Starts a question from y = x in EQ mode. The block is saved before the refresh, which works from
// the stored data.
bool TestAction(const TSoftKey*, int) {
    TLinData d = LinLoad();
    LinNewQuestion(d, true);
    d.viewMode = 0;
    LinSave(d);
    if (CExpWindow* w = ExpPlotWindow()) {
        w->SetHelp(59);
        w->SelectedRef() = k_paramSlope;
    }
    ExpRefresh<TAccess>();
    return true;
}

// Judge hands this to ExpShowVerdict as its callback. It marks the question answered before the
// repaint, so Paint then shows the compact equation.
void RightClosed(Cwindow*, int, uintptr_t) {
    ExpSetAnswered<TAccess>();
    ExpBlankKeys({1, 3, 4});
    ExpRepaintPlot();
}

// The block is saved after judging and before the verdict appears, so that any change ExpJudge
// makes to it is stored by then.
void Judge() {
    TLinData d = LinLoad();
    TExpVerdict verdict = ExpJudge(d, LinMatches);
    LinSave(d);
    ExpShowVerdict(verdict, true, RightClosed);
}

// Copies the target into the user's line, so the equation on the right becomes the answer. Once
// the question is answered, a further press leaves the block as it is.
bool AnswerAction(const TSoftKey*, int) {
    TLinData d = LinLoad();
    ExpBlankKeys({3, 4});
    if (!ExpAnswered(d.test)) {
        // Only the stage bits are replaced; the other bits of the test word are kept.
        d.test = (d.test & ~k_expStageMask) | k_expAnswered;
        d.a = d.targetA;
        d.b = d.targetB;
        LinSave(d);
    }
    ExpRepaintPlot();
    return true;
}

bool EndAction(const TSoftKey*, int) {
    ExpRestart<TAccess>(57);
    return true;
}

const TSoftKey k_eqKey{
    ExpModeLabel<TAccess, 0, 83, 82>, 0, {}, ExpModeAction<TAccess, 0, 58>, nullptr};
const TSoftKey k_graphKey{
    ExpModeLabel<TAccess, 1, 85, 84>, 0, {}, ExpModeAction<TAccess, 1, 57>, nullptr};
const TSoftKey k_stepKey{ExpStepLabel<TAccess, 88>, 0, {}, ExpStepAction<TAccess>, nullptr};
const TSoftKey k_levelKey{LevelLabel, 0, {}, LevelAction, nullptr};
const TSoftKey k_testKey{nullptr, 87, {}, TestAction, nullptr};
const TSoftKey k_checkKey{nullptr, 346, {}, ExpCheckAction<TAccess, Judge>, nullptr};
const TSoftKey k_answerKey{nullptr, 344, {}, AnswerAction, nullptr};
const TSoftKey k_endKey{nullptr, 345, {}, EndAction, nullptr};

// One unit is 10 pixels and the data is in tenths, so b is already in pixels and only the slope
// needs the division. With a = 15 and b = -5, 20 pixels right of the origin gives 20·15/10 - 5 =
// 25 pixels up, or 2.5. Rows grow downwards, hence oy - y, and the clamp bounds the coordinates
// given to DrawLine.
void DrawUserLine(Cbitmap* w, TLine line, int ox, int oy) {
    auto row = [&](int x) {
        std::int64_t y = std::int64_t(x - ox) * line.a / 10 + line.b;
        return int(std::clamp<std::int64_t>(oy - y, -1000, 1000));
    };
    w->DrawLine(0, row(0), k_w / 2, row(k_w / 2), 7);
}

}  // namespace

CLinExp* LinWindow() { return dynamic_cast<CLinExp*>(ExpPlotWindow()); }

TLinData LinLoad() { return TAccess::Load(); }

void LinSave(const TLinData& d) { TAccess::Save(d); }

// Chooses the bar from the stored block, so a change of test state must be saved before this runs.
void LinSetBar() {
    TLinData d = LinLoad();
    if (!ExpTesting(d.test)) {
        ExpSetBar({&k_eqKey, &k_graphKey, &k_stepKey, &k_levelKey, &k_testKey, &k_blankKey});
        return;
    }
    ExpSetTestBar(ExpAnswered(d.test), &k_blankKey, &k_blankKey, &k_levelKey, &k_checkKey,
                  &k_answerKey, &k_endKey);
}

bool CLinExp::OnKey(const TEvent& event) { return ExpWindowKey<TAccess>(this, event, LinKey); }

// Paints back to front: cleared background, grid, axes, reference line, then the line itself, so
// later strokes cover earlier ones. The graph fills the left half with its origin in the middle of
// it; the texts fill the right.
void CLinExp::Paint() {
    TLinData d = LinLoad();
    DrawRect(0, 0, k_w, k_h, 0, 0);
    const int ox = k_w / 4, oy = k_h / 2;
    // Starting at the remainder of the origin keeps the dots a multiple of 10 pixels from it, so
    // they fall on whole units and line up with the axis ticks below.
    for (int x = ox % 10; x < k_w / 2; x += 10)
        for (int y = oy % 10; y < k_h; y += 10) SetPixel(x, y, 4);
    DrawVLine(ox, 0, k_h - 1, 7);
    DrawHLine(0, k_w / 2, oy, 7);
    for (int x = ox % 10; x <= k_w / 2; x += 10) DrawVLine(x, oy - 1, oy + 1, 7);
    for (int y = oy % 10; y < k_h; y += 10) DrawHLine(ox - 1, ox + 1, y, 7);
    // The reference line y = x, every second pixel.
    for (int x = 0; x <= k_w / 2; x += 2) SetPixel(x, oy - (x - ox), 7);
    // During a test this is normally the target, which the user must describe; while `replaying`
    // is set it is the user's own line.
    DrawUserLine(this, replaying ? LinUser(d) : LinDrawn(d), ox, oy);

    const int x0 = k_w / 2 + 2;
    DrawHLine(x0, k_w - 1, oy, 7);
    DrawRect(k_w / 2 + 1, 0, k_w / 2 - 1, 13, 7, 7);
    ExpDrawText(this, LinTitle(d.level), x0 + 2, 1, true);
    bool testing = ExpTesting(d.test), answered = ExpAnswered(d.test);
    // The form with the highlighted parameter stays up for a whole unanswered test, even if the
    // mode is GRAPH. After the answer the compact form takes over.
    if ((d.viewMode == 0 || testing) && !answered) {
        int x = x0;
        for (const TExpPiece& piece : LinEditablePieces(d, Selected()))
            x = ExpDrawText(this, piece.text, x, 16, piece.highlighted);
    } else {
        ExpDrawText(this, LinCompact(LinUser(d)), x0, 16);
    }
    // Hints and intercepts are left out during a test. The intercepts come from the user's line,
    // not from the target drawn on the left.
    if (!testing) {
        if (d.viewMode == 1) {
            int x = ExpDrawKeyHint(this, x0, 29, u"\u2190\u2192 +\u2212", u"a");
            if (d.level == 1) ExpDrawKeyHint(this, x + 8, 29, u"\u2191\u2193", u"b");
            ExpDrawKeyHint(this, x0, 42, u"(-)", u"-a");
        } else {
            int x = ExpDrawKeyHint(this, x0, 29, u"\u2190\u2192", u"select");
            ExpDrawKeyHint(this, x + 6, 29, u"(-)", u"-a");
            ExpDrawKeyHint(this, x0, 42, u"\u2191\u2193", u"change");
        }
        TLine line = LinUser(d);
        ExpDrawText(this, LinXIntercept(line), x0, oy + 16);
        ExpDrawText(this, LinYIntercept(line), x0, oy + 30);
    }
    DrawCheckOutcome(d.test);
}

// The lambda captures nothing; it only tells the shared code which window class to create.
void LinOpenPlot(const TViewRecord*) {
    ExpOpenPlotWindow([](Cbitmap* parent) -> CExpWindow* { return new CLinExp(parent); },
                      LinSetBar);
}

void LinLeavePlot(const TViewRecord*) { ExpClosePlotWindow(); }

}  // namespace linexapp
