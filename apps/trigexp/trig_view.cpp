// The Trig Explorer's window: keys, soft keys, the check flow and the paint.

#include "apps/trigexp/trig_view.h"

#include "apps/explorer_common/explorer_flow.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"

namespace trigex {

namespace {

// Runs the window around the saved block: a key or soft key loads it, changes the copy and saves
// it, and the labels, the bar and Paint load it again. A change must therefore be saved before the
// refresh or repaint, or it will not show. The selected parameter and the flag for showing the
// tries live in the window instead. TEST and LEV start a question through StartQuestion, Judge
// checks it, AnswerAction reveals it, and END returns to exploring with default data.
constexpr int k_w = k_expWindowWidth, k_h = k_expWindowHeight;

using TAccess =
    TExpAccess<TTrigData, k_appIndex, k_dataSize, TrigDecode, TrigEncode, TrigSetBar, k_paramA>;

const char16_t* ModeLabel(const TSoftKey*) { return ExpText(TrigLoad().viewMode == 1 ? 82 : 84); }
const char16_t* FunctionLabel(const TSoftKey*) { return ExpText(TrigLoad().function ? 458 : 457); }
const char16_t* UnitLabel(const TSoftKey*) { return ExpText(TrigLoad().unit ? 459 : 460); }
const char16_t* DragLabel(const TSoftKey*) { return ExpText(TrigLoad().drag ? 461 : 462); }
const char16_t* StepLabel(const TSoftKey*) {
    TTrigData d = TrigLoad();
    // Each unit has three ids in a row: step 2 gives 464 + 2 = 466 (π/4) in radians and 467 + 2 =
    // 469 (45°) in degrees.
    return ExpText((d.unit ? 467 : 464) + std::uint32_t(d.step));
}
const char16_t* LevelLabel(const TSoftKey*) {
    int level = TrigLoad().level;
    // Level 4 reads LEV 5 and has the first id, 570; levels 0 to 3 follow from 571.
    return ExpText(level == 4 ? 570 : 571 + std::uint32_t(level));
}

bool ModeAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    d.viewMode = d.viewMode ? 0 : 1;
    TrigSave(d);
    if (CExpWindow* w = ExpPlotWindow()) w->SetHelp(d.viewMode ? 68 : 67);
    ExpRefresh<TAccess>();
    return true;
}

// FUNC, DRAG and the unit: a switch of the block flipped.
template <std::uint8_t TTrigData::*Field>
bool FlipAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    d.*Field = d.*Field ? 0 : 1;
    TrigSave(d);
    // The unit also reaches outside the block: the app's own angle mode is switched between 0 and
    // 1 along with the flag. Flipping the function or the drag mode skips this.
    if (Field == &TTrigData::unit)
        SysSetAppAngleMode(SysGetAngleMode(SysCurrentAppModes()) == 0 ? 1 : 0);
    ExpRefresh<TAccess>();
    return true;
}

// Works on the caller's copy, so the caller has to save it. Assigning the whole state word also
// replaces the try count of the question before.
void StartQuestion(TTrigData& d) {
    d.test = k_expQuestion;
    d.moved = 1;
    d.A = 10;
    d.B = 10;
    d.C = 0;
    d.D = 0;
    // A is the one parameter used at every level; a selection left on C would have no term to
    // highlight at level 0.
    if (CExpWindow* w = ExpPlotWindow()) w->SelectedRef() = k_paramA;
    TrigNewQuestion(d);
}

bool TestAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    d.viewMode = 1;
    StartQuestion(d);
    TrigSave(d);
    if (CExpWindow* w = ExpPlotWindow()) w->SetHelp(69);
    ExpRefresh<TAccess>();
    return true;
}

bool LevelAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    if (!ExpTesting(d.test)) return true;
    d.level = (d.level + 1) % 5;
    StartQuestion(d);
    // Without this a level 0 question could keep B 20, which the user could not match because
    // TrigUser gives B 10 there.
    TrigForceTargets(d);
    TrigSave(d);
    ExpRefresh<TAccess>();
    return true;
}

void RightClosed(Cwindow*, int, uintptr_t) { ExpBlankKeys({3, 4}); }

void Judge() {
    TTrigData d = TrigLoad();
    if (d.test & 0xF) TrigForceUser(d);
    TExpVerdict verdict = ExpJudge(d, TrigMatches);
    TrigSave(d);
    ExpShowVerdict(verdict, false, RightClosed);
}

bool AnswerAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    ExpBlankKeys({3, 4});
    if (!ExpAnswered(d.test)) {
        // The targets become the user's values, so the equation shows the solution while the drawn
        // wave stays the same. A question that is already answered keeps its data.
        d.test = k_expAnswered;
        d.A = d.targetA;
        d.B = d.targetB;
        d.C = d.targetC;
        d.D = d.targetD;
        TrigSave(d);
    }
    ExpRepaintPlot();
    return true;
}

bool EndAction(const TSoftKey*, int) {
    ExpRestart<TAccess>();
    return true;
}

const TSoftKey k_modeKey{ModeLabel, 0, {}, ModeAction, nullptr};
const TSoftKey k_functionKey{FunctionLabel, 0, {}, FlipAction<&TTrigData::function>, nullptr};
const TSoftKey k_unitKey{UnitLabel, 0, {}, FlipAction<&TTrigData::unit>, nullptr};
const TSoftKey k_dragKey{DragLabel, 0, {}, FlipAction<&TTrigData::drag>, nullptr};
const TSoftKey k_stepKey{StepLabel, 0, {}, ExpStepAction<TAccess>, nullptr};
const TSoftKey k_levelKey{LevelLabel, 0, {}, LevelAction, nullptr};
const TSoftKey k_testKey{nullptr, 87, {}, TestAction, nullptr};
const TSoftKey k_checkKey{nullptr, 346, {}, ExpCheckAction<TAccess, Judge>, nullptr};
const TSoftKey k_answerKey{nullptr, 344, {}, AnswerAction, nullptr};
const TSoftKey k_endKey{nullptr, 345, {}, EndAction, nullptr};

void DrawWave(Cbitmap* w, TWave wave, bool cosine, bool dotted, int y0) {
    int lastRow = y0 - TrigCurveY(-1, wave, cosine);
    for (int x = 0; x < k_w; ++x) {
        int row = y0 - TrigCurveY(x, wave, cosine);
        if (!dotted || x % 4 == 0) w->DrawLine(x - 1, lastRow, x, row, 7);
        // Updated on every column, even where the dotted wave draws nothing; otherwise its next
        // dash would start at the height of an earlier column.
        lastRow = row;
    }
}

}  // namespace

CTrigExp* TrigWindow() { return dynamic_cast<CTrigExp*>(ExpPlotWindow()); }

TTrigData TrigLoad() { return TAccess::Load(); }

void TrigSave(const TTrigData& d) { TAccess::Save(d); }

void TrigSetBar() {
    TTrigData d = TrigLoad();
    if (d.test == 0)
        ExpSetBar({&k_modeKey, &k_functionKey, &k_unitKey,
                   d.viewMode == 0 ? &k_dragKey : &k_blankKey, &k_testKey, &k_stepKey});
    else
        ExpSetTestBar(d.test == k_expAnswered || ExpAnswered(d.test), &k_unitKey, &k_stepKey,
                      &k_levelKey, &k_checkKey, &k_answerKey, &k_endKey);
}

bool CTrigExp::OnKey(const TEvent& event) {
    int code = event.KeyCode();
    TTrigData d = TrigLoad();
    if (ExpAnswered(d.test)) return ExpDefaultKey(this, event, false);
    if (code == k_expKeyClear && d.test == 0) {
        ExpAskReset([] { ExpRestart<TAccess>(); });
        return true;
    }
    // A key that gets this far withdraws a requested check and hides the try count. This is saved
    // before the ignored keys return, so it holds for them too.
    d.test &= ~k_expCheckRequested;
    TrigSave(d);
    showTries = false;
    if (ExpIsIgnoredKey(code)) return true;
    if (code == k_expKeyCopy) {
        ExpCopyWindowText(this);
        return true;
    }
    if (TrigKey(d, SelectedRef(), code) == TTrigKey::handled) {
        // Puts a parameter the level does not use back to its neutral value in the block itself,
        // not just in what is drawn.
        if (d.test & 0xF) TrigForceUser(d);
        TrigSave(d);
        Repaint(true);
        return true;
    }
    Repaint(true);
    return ExpDefaultKey(this, event, false);
}

void CTrigExp::Paint() {
    TTrigData d = TrigLoad();
    // K is the length of π on the axis. Half a turn at B 10 takes 128 / 2.5 = 51.2 columns, so K
    // must stay close to that for the marks to meet the curve. y0 is the middle of the area below
    // the 16-row equation strip.
    const int K = k_w / 5, y0 = (k_h + 16) / 2;
    DrawRect(0, 0, k_w, k_h, 0, 0);
    TWave wave = TrigDrawn(d);
    DrawVLine(0, 16, k_h, 7);
    DrawHLine(0, k_w - 1, 16, 7);
    DrawHLine(0, k_w - 1, y0, 7);
    for (int x = 0; x <= k_w; x += K) DrawVLine(x, y0 - 2, y0 + 2, 7);
    // The ticks are 16 rows apart because TrigCurveY makes one unit 16 pixels high.
    for (int k = 0; y0 + 16 * k <= k_h; ++k) {
        DrawHLine(0, 2, y0 + 16 * k, 7);
        DrawHLine(0, 2, y0 - 16 * k, 7);
    }
    const char16_t* marks[4] = {u"+2", u"+1", u"-1", u"-2"};
    const int markRows[4] = {23, 39, 70, 86};
    for (int i = 0; i < 4; ++i) ExpDrawText(this, marks[i], 5, markRows[i]);
    DrawWave(this, {10, 10, 0, 0}, d.function == 0, true, y0);
    DrawWave(this, wave, d.function == 0, false, y0);

    // Cleared after the waves and before the equation, because a high curve can run into the
    // strip: A 3 with D 3 peaks 96 rows above the axis.
    DrawRect(0, 0, k_w, 16, 0, 0);
    static const char16_t* const k_radLabels[4] = {u"\u03C0", u"2\u03C0", u"3\u03C0", u"4\u03C0"};
    static const char16_t* const k_degLabels[4] = {u"180", u"360", u"540", u"720"};
    for (int i = 1; i <= 4; ++i) {
        std::u16string label = d.unit ? k_degLabels[i - 1] : k_radLabels[i - 1];
        // The curves pass through the labels' rows: clear under each label (below the axis
        // line, keeping its tick) so that no curve runs through its letters.
        int width = ExpTextWidth(label), left = i * K - width / 2;
        DrawRect(left - 1, y0 + 1, width + 2, GfxGetFont(1).lineHeight - 1, 0, 0);
        DrawVLine(i * K, y0 + 1, y0 + 2, 7);
        ExpDrawText(this, label, left, y0);
    }
    int x = 4;
    for (const TExpPiece& piece : TrigEquation(d, Selected()))
        x = ExpDrawText(this, piece.text, x, 0, piece.highlighted);
    if (showTries) DrawTries(d.test, k_w - k_w / 4 + 6, 0);
}

void TrigOpenPlot(const TViewRecord*) {
    ExpOpenPlotWindow([](Cbitmap* parent) -> CExpWindow* { return new CTrigExp(parent); },
                      TrigSetBar);
}

void TrigLeavePlot(const TViewRecord*) { ExpClosePlotWindow(); }

}  // namespace trigex
