// The Trig Explorer's window: keys, soft keys, the check flow and the paint.

#include "apps/trigexp/trig_view.h"

#include <algorithm>

#include "apps/explorer_common/explorer_common.h"
#include "platform/sys_texts.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace trigex {

namespace {

constexpr int k_w = 256, k_h = 111;
constexpr std::uint32_t k_textTry = 349, k_textRight = 539, k_textWrong = 540;

CTrigExp* s_window = nullptr;

const char16_t* Text(std::uint32_t id) {
    const char16_t* t = SysGetString(id);
    return t ? t : u"";
}

const char16_t* ModeLabel(const TSoftKey*) { return Text(TrigLoad().viewMode == 1 ? 82 : 84); }
const char16_t* FunctionLabel(const TSoftKey*) { return Text(TrigLoad().function ? 458 : 457); }
const char16_t* UnitLabel(const TSoftKey*) { return Text(TrigLoad().unit ? 459 : 460); }
const char16_t* DragLabel(const TSoftKey*) { return Text(TrigLoad().drag ? 461 : 462); }
const char16_t* StepLabel(const TSoftKey*) {
    TTrigData d = TrigLoad();
    return Text((d.unit ? 467 : 464) + std::uint32_t(d.step));
}
const char16_t* LevelLabel(const TSoftKey*) {
    int level = TrigLoad().level;
    return Text(level == 4 ? 570 : 571 + std::uint32_t(level));
}

void Refresh() {
    TrigSetBar();
    if (s_window) ExpRepaint(s_window);
}

bool ModeAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    d.viewMode = d.viewMode ? 0 : 1;
    TrigSave(d);
    if (s_window) s_window->SetHelp(d.viewMode ? 68 : 67);
    Refresh();
    return true;
}

bool FunctionAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    d.function = d.function ? 0 : 1;
    TrigSave(d);
    Refresh();
    return true;
}

bool UnitAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    d.unit = d.unit ? 0 : 1;
    TrigSave(d);
    SysSetAppAngleMode(SysGetAngleMode(SysCurrentAppModes()) == 0 ? 1 : 0);
    Refresh();
    return true;
}

bool DragAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    d.drag = d.drag ? 0 : 1;
    TrigSave(d);
    Refresh();
    return true;
}

bool StepAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    d.step = (d.step + 1) % 3;
    TrigSave(d);
    Refresh();
    return true;
}

void StartQuestion(TTrigData& d) {
    d.test = k_expQuestion;
    d.moved = 1;
    d.A = 10;
    d.B = 10;
    d.C = 0;
    d.D = 0;
    if (s_window) s_window->SelectedRef() = k_paramA;
    TrigNewQuestion(d);
}

bool TestAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    d.viewMode = 1;
    StartQuestion(d);
    TrigSave(d);
    if (s_window) s_window->SetHelp(69);
    Refresh();
    return true;
}

bool LevelAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    if (!ExpTesting(d.test)) return true;
    d.level = (d.level + 1) % 5;
    StartQuestion(d);
    TrigForceTargets(d);
    TrigSave(d);
    Refresh();
    return true;
}

void BlankCheckAndAnswer() {
    if (Cmenu* menu = ToolkitLinks().menu) {
        TMenuBar bar = menu->Current();
        bar.keys[3] = &k_blankKey;
        bar.keys[4] = &k_blankKey;
        menu->SetMenu(&bar, false);
    }
}

void RightClosed(Cwindow*, int, uintptr_t) { BlankCheckAndAnswer(); }

void Judge() {
    TTrigData d = TrigLoad();
    if (d.test & 0xF) TrigForceUser(d);
    if ((d.test & k_expCheckRequested) && TrigMatches(d))
        d.test = (d.test & ~k_expStageMask) | k_expAnswered;
    if (!d.checkPending) {
        TrigSave(d);
        return;
    }
    d.checkPending = 0;
    bool right = ExpAnswered(d.test);
    if (!right) d.moved = 0;
    TrigSave(d);
    if (s_window) {
        s_window->showTries = true;
        ExpRepaint(s_window);
    }
    if (right)
        SysShowMessage(k_textRight, nullptr, RightClosed, false);
    else
        SysShowMessage(k_textWrong, nullptr, nullptr, false);
}

bool CheckAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    d.checkPending = 1;
    ExpRequestCheck(d.test, d.moved);
    TrigSave(d);
    Judge();
    return true;
}

bool AnswerAction(const TSoftKey*, int) {
    TTrigData d = TrigLoad();
    BlankCheckAndAnswer();
    if (!ExpAnswered(d.test)) {
        d.test = k_expAnswered;
        d.A = d.targetA;
        d.B = d.targetB;
        d.C = d.targetC;
        d.D = d.targetD;
        TrigSave(d);
    }
    if (s_window) ExpRepaint(s_window);
    return true;
}

bool EndAction(const TSoftKey*, int) {
    TrigSave(TTrigData{});
    if (s_window) s_window->SelectedRef() = k_paramA;
    Refresh();
    return true;
}

const TSoftKey k_modeKey{ModeLabel, 0, {}, ModeAction, nullptr};
const TSoftKey k_functionKey{FunctionLabel, 0, {}, FunctionAction, nullptr};
const TSoftKey k_unitKey{UnitLabel, 0, {}, UnitAction, nullptr};
const TSoftKey k_dragKey{DragLabel, 0, {}, DragAction, nullptr};
const TSoftKey k_stepKey{StepLabel, 0, {}, StepAction, nullptr};
const TSoftKey k_levelKey{LevelLabel, 0, {}, LevelAction, nullptr};
const TSoftKey k_testKey{nullptr, 87, {}, TestAction, nullptr};
const TSoftKey k_checkKey{nullptr, 346, {}, CheckAction, nullptr};
const TSoftKey k_answerKey{nullptr, 344, {}, AnswerAction, nullptr};
const TSoftKey k_endKey{nullptr, 345, {}, EndAction, nullptr};

void ResetOk() {
    TrigSave(TTrigData{});
    if (s_window) s_window->SelectedRef() = k_paramA;
    Refresh();
}

void DrawWave(Cbitmap* w, TWave wave, bool cosine, bool dotted, int y0) {
    int lastRow = y0 - TrigCurveY(-1, wave, cosine);
    for (int x = 0; x < k_w; ++x) {
        int row = y0 - TrigCurveY(x, wave, cosine);
        if (!dotted || x % 4 == 0) w->DrawLine(x - 1, lastRow, x, row, 7);
        lastRow = row;
    }
}

}  // namespace

CTrigExp* TrigWindow() { return s_window; }

TTrigData TrigLoad() {
    TAppInstance* app = ExpCurrentAppOf(k_appIndex);
    const std::uint8_t* block = app ? SysAppGetData(app) : nullptr;
    if (!block || app->m_dataSize < k_dataSize) return TTrigData{};
    return TrigDecode(block);
}

void TrigSave(const TTrigData& d) {
    TAppInstance* app = ExpCurrentAppOf(k_appIndex);
    if (!app || TrigLoad() == d) return;
    std::uint8_t* block = SysAppGetDataForWrite(app);
    if (block && app->m_dataSize >= k_dataSize) TrigEncode(d, block);
}

void TrigSetBar() {
    Cmenu* menu = ToolkitLinks().menu;
    if (!menu) return;
    TTrigData d = TrigLoad();
    TMenuBar bar;
    if (d.test == 0) {
        const TSoftKey* keys[6] = {&k_modeKey, &k_functionKey,
                                   &k_unitKey, d.viewMode == 0 ? &k_dragKey : &k_blankKey,
                                   &k_testKey, &k_stepKey};
        std::copy(keys, keys + 6, bar.keys);
    } else if (d.test == k_expAnswered || ExpAnswered(d.test)) {
        const TSoftKey* keys[6] = {&k_unitKey,  &k_stepKey,  &k_levelKey,
                                   &k_blankKey, &k_blankKey, &k_endKey};
        std::copy(keys, keys + 6, bar.keys);
    } else {
        const TSoftKey* keys[6] = {&k_unitKey,  &k_stepKey,   &k_levelKey,
                                   &k_checkKey, &k_answerKey, &k_endKey};
        std::copy(keys, keys + 6, bar.keys);
    }
    menu->SetMenu(&bar, false);
}

CTrigExp::CTrigExp(Cbitmap* parent) : Cwindow(parent, 0, 0, k_w, k_h) {}

CTrigExp::~CTrigExp() {
    if (s_window == this) s_window = nullptr;
}

bool CTrigExp::OnKey(const TEvent& event) {
    int code = event.KeyCode();
    TTrigData d = TrigLoad();
    if (ExpAnswered(d.test)) return ExpDefaultKey(this, event, false);
    if (code == k_expKeyClear && d.test == 0) {
        ExpAskReset(ResetOk);
        return true;
    }
    d.test &= ~k_expCheckRequested;
    TrigSave(d);
    showTries = false;
    if (ExpIsIgnoredKey(code)) return true;
    if (code == k_expKeyCopy) {
        ExpCopyWindowText(this);
        return true;
    }
    if (TrigKey(d, m_selected, code) == TTrigKey::handled) {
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
    const int K = k_w / 5, y0 = (k_h + 16) / 2;
    DrawRect(0, 0, k_w, k_h, 0, 0);
    TWave wave = TrigDrawn(d);
    DrawVLine(0, 16, k_h, 7);
    DrawHLine(0, k_w - 1, 16, 7);
    DrawHLine(0, k_w - 1, y0, 7);
    for (int x = 0; x <= k_w; x += K) DrawVLine(x, y0 - 2, y0 + 2, 7);
    for (int k = 0; y0 + 16 * k <= k_h; ++k) {
        DrawHLine(0, 2, y0 + 16 * k, 7);
        DrawHLine(0, 2, y0 - 16 * k, 7);
    }
    const char16_t* marks[4] = {u"+2", u"+1", u"-1", u"-2"};
    const int markRows[4] = {23, 39, 70, 86};
    for (int i = 0; i < 4; ++i) ExpDrawText(this, marks[i], 5, markRows[i]);
    DrawWave(this, {10, 10, 0, 0}, d.function == 0, true, y0);
    DrawWave(this, wave, d.function == 0, false, y0);

    DrawRect(0, 0, k_w, 16, 0, 0);
    static const char16_t* const k_radLabels[4] = {u"\u03C0", u"2\u03C0", u"3\u03C0", u"4\u03C0"};
    static const char16_t* const k_degLabels[4] = {u"180", u"360", u"540", u"720"};
    for (int i = 1; i <= 4; ++i) {
        std::u16string label = d.unit ? k_degLabels[i - 1] : k_radLabels[i - 1];
        ExpDrawText(this, label, i * K - ExpTextWidth(label) / 2, y0);
    }
    int x = 4;
    for (const TPiece& piece : TrigEquation(d, m_selected))
        x = ExpDrawText(this, piece.text, x, 0, piece.highlighted);
    if (showTries) {
        std::u16string tries = std::u16string(Text(k_textTry));
        for (char c : std::to_string(ExpTries(d.test))) tries += char16_t(c);
        ExpDrawText(this, tries, k_w - k_w / 4 + 6, 0);
    }
}

void TrigOpenPlot(const TViewRecord*) {
    Cbitmap* parent = ExpWindowParent();
    if (!parent) return;
    delete s_window;
    s_window = new CTrigExp(parent);
    s_window->SetHelp(66);
    ExpShowWindow(s_window);
    TrigSetBar();
}

void TrigLeavePlot(const TViewRecord*) {
    if (CTrigExp* w = s_window) {
        s_window = nullptr;
        w->DestroyAndDelete();
    }
}

}  // namespace trigex
