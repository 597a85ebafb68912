// The Linear Explorer's window: keys, soft keys, the check flow and the paint.

#include "apps/linexp/lin_view.h"

#include <algorithm>

#include "apps/explorer_common/explorer_common.h"
#include "platform/sys_texts.h"
#include "system/sys_apps.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace linexapp {

namespace {

constexpr int k_w = 256, k_h = 111;
constexpr std::uint32_t k_textTry = 349, k_textIncorrect = 347, k_textRight = 539;

CLinExp* s_window = nullptr;

const char16_t* Text(std::uint32_t id) {
    const char16_t* t = SysGetString(id);
    return t ? t : u"";
}

const char16_t* EqLabel(const TSoftKey*) { return Text(LinLoad().viewMode == 0 ? 83 : 82); }
const char16_t* GraphLabel(const TSoftKey*) { return Text(LinLoad().viewMode == 1 ? 85 : 84); }
const char16_t* StepLabel(const TSoftKey*) { return Text(88 + std::uint32_t(LinLoad().step)); }
const char16_t* LevelLabel(const TSoftKey*) { return Text(LinLoad().level == 0 ? 571 : 572); }

void Refresh() {
    LinSetBar();
    if (s_window) ExpRepaint(s_window);
}

bool SelectMode(std::uint8_t mode, int help) {
    TLinData d = LinLoad();
    d.viewMode = mode;
    LinSave(d);
    if (s_window) s_window->SetHelp(help);
    Refresh();
    return true;
}
bool EqAction(const TSoftKey*, int) { return SelectMode(0, 58); }
bool GraphAction(const TSoftKey*, int) { return SelectMode(1, 57); }

bool StepAction(const TSoftKey*, int) {
    TLinData d = LinLoad();
    d.step = (d.step + 1) % 3;
    LinSave(d);
    Refresh();
    return true;
}

bool LevelAction(const TSoftKey*, int) {
    TLinData d = LinLoad();
    d.level = d.level == 0 ? 1 : 0;
    if (s_window) s_window->SelectedRef() = k_paramSlope;
    if (ExpTesting(d.test)) {
        LinNewQuestion(d, false);
        d.viewMode = 0;
    }
    LinSave(d);
    Refresh();
    return true;
}

bool TestAction(const TSoftKey*, int) {
    TLinData d = LinLoad();
    LinNewQuestion(d, true);
    d.viewMode = 0;
    LinSave(d);
    if (s_window) {
        s_window->SetHelp(59);
        s_window->SelectedRef() = k_paramSlope;
    }
    Refresh();
    return true;
}

void BlankKeys(std::initializer_list<int> keys) {
    if (Cmenu* menu = ToolkitLinks().menu) {
        TMenuBar bar = menu->Current();
        for (int k : keys) bar.keys[k] = &k_blankKey;
        menu->SetMenu(&bar, false);
    }
}

void RightClosed(Cwindow*, int, uintptr_t) {
    TLinData d = LinLoad();
    d.test = (d.test & ~k_expStageMask) | k_expAnswered;
    LinSave(d);
    BlankKeys({1, 3, 4});
    if (s_window) ExpRepaint(s_window);
}

void EndReplay() {
    if (!s_window) return;
    s_window->replaying = false;
    ExpRepaint(s_window);
}

void Judge() {
    TLinData d = LinLoad();
    if ((d.test & k_expCheckRequested) && LinMatches(d))
        d.test = (d.test & ~k_expStageMask) | k_expAnswered;
    if (!d.checkPending) {
        LinSave(d);
        return;
    }
    d.checkPending = 0;
    bool right = ExpAnswered(d.test);
    if (!right) d.moved = 0;
    LinSave(d);
    if (s_window) {
        s_window->showTries = true;
        s_window->wrong = !right;
        s_window->replaying = !right;
        ExpRepaint(s_window);
    }
    if (right)
        SysShowMessage(k_textRight, nullptr, RightClosed, false);
    else
        ExpAfter(500, EndReplay);
}

bool CheckAction(const TSoftKey*, int) {
    TLinData d = LinLoad();
    d.checkPending = 1;
    ExpRequestCheck(d.test, d.moved);
    LinSave(d);
    Judge();
    return true;
}

bool AnswerAction(const TSoftKey*, int) {
    TLinData d = LinLoad();
    BlankKeys({3, 4});
    if (!ExpAnswered(d.test)) {
        d.test = (d.test & ~k_expStageMask) | k_expAnswered;
        d.a = d.targetA;
        d.b = d.targetB;
        LinSave(d);
    }
    if (s_window) ExpRepaint(s_window);
    return true;
}

bool EndAction(const TSoftKey*, int) {
    LinSave(TLinData{});
    if (s_window) {
        s_window->SelectedRef() = k_paramSlope;
        s_window->SetHelp(57);
    }
    Refresh();
    return true;
}

const TSoftKey k_eqKey{EqLabel, 0, {}, EqAction, nullptr};
const TSoftKey k_graphKey{GraphLabel, 0, {}, GraphAction, nullptr};
const TSoftKey k_stepKey{StepLabel, 0, {}, StepAction, nullptr};
const TSoftKey k_levelKey{LevelLabel, 0, {}, LevelAction, nullptr};
const TSoftKey k_testKey{nullptr, 87, {}, TestAction, nullptr};
const TSoftKey k_checkKey{nullptr, 346, {}, CheckAction, nullptr};
const TSoftKey k_answerKey{nullptr, 344, {}, AnswerAction, nullptr};
const TSoftKey k_endKey{nullptr, 345, {}, EndAction, nullptr};

void ResetOk() {
    LinSave(TLinData{});
    if (s_window) s_window->SelectedRef() = k_paramSlope;
    Refresh();
}

void DrawUserLine(Cbitmap* w, TLine line, int ox, int oy) {
    auto row = [&](int x) {
        std::int64_t y = std::int64_t(x - ox) * line.a / 10 + line.b;
        return int(std::clamp<std::int64_t>(oy - y, -1000, 1000));
    };
    w->DrawLine(0, row(0), k_w / 2, row(k_w / 2), 7);
}

}  // namespace

CLinExp* LinWindow() { return s_window; }

TLinData LinLoad() {
    TAppInstance* app = ExpCurrentAppOf(k_appIndex);
    const std::uint8_t* block = app ? SysAppGetData(app) : nullptr;
    if (!block || app->m_dataSize < k_dataSize) return TLinData{};
    return LinDecode(block);
}

void LinSave(const TLinData& d) {
    TAppInstance* app = ExpCurrentAppOf(k_appIndex);
    if (!app || LinLoad() == d) return;
    std::uint8_t* block = SysAppGetDataForWrite(app);
    if (block && app->m_dataSize >= k_dataSize) LinEncode(d, block);
}

void LinSetBar() {
    Cmenu* menu = ToolkitLinks().menu;
    if (!menu) return;
    TLinData d = LinLoad();
    TMenuBar bar;
    if (!ExpTesting(d.test)) {
        const TSoftKey* keys[6] = {&k_eqKey,    &k_graphKey, &k_stepKey,
                                   &k_levelKey, &k_testKey,  &k_blankKey};
        std::copy(keys, keys + 6, bar.keys);
    } else {
        bool answered = ExpAnswered(d.test);
        const TSoftKey* keys[6] = {&k_blankKey,
                                   &k_blankKey,
                                   &k_levelKey,
                                   answered ? &k_blankKey : &k_checkKey,
                                   answered ? &k_blankKey : &k_answerKey,
                                   &k_endKey};
        std::copy(keys, keys + 6, bar.keys);
    }
    menu->SetMenu(&bar, false);
}

CLinExp::CLinExp(Cbitmap* parent) : Cwindow(parent, 0, 0, k_w, k_h) {}

CLinExp::~CLinExp() {
    if (s_window == this) s_window = nullptr;
}

bool CLinExp::OnKey(const TEvent& event) {
    int code = event.KeyCode();
    TLinData d = LinLoad();
    if (ExpAnswered(d.test)) return ExpDefaultKey(this, event, true);
    d.test &= ~k_expCheckRequested;
    LinSave(d);
    showTries = wrong = replaying = false;
    if (code == k_expKeyClear && !ExpTesting(d.test)) {
        ExpAskReset(ResetOk);
        return true;
    }
    if (code == k_expKeyCopy) {
        ExpCopyWindowText(this);
        return true;
    }
    if (ExpIsIgnoredKey(code)) return true;
    if (LinKey(d, m_selected, code)) {
        LinSave(d);
        Repaint(true);
        return true;
    }
    Repaint(true);
    return ExpDefaultKey(this, event, true);
}

void CLinExp::Paint() {
    TLinData d = LinLoad();
    DrawRect(0, 0, k_w, k_h, 0, 0);
    const int ox = k_w / 4, oy = k_h / 2;
    for (int x = ox % 10; x < k_w / 2; x += 10)
        for (int y = oy % 10; y < k_h; y += 10) SetPixel(x, y, 4);
    DrawVLine(ox, 0, k_h - 1, 7);
    DrawHLine(0, k_w / 2, oy, 7);
    for (int x = ox % 10; x <= k_w / 2; x += 10) DrawVLine(x, oy - 1, oy + 1, 7);
    for (int y = oy % 10; y < k_h; y += 10) DrawHLine(ox - 1, ox + 1, y, 7);
    // The reference line y = x, every second pixel.
    for (int x = 0; x <= k_w / 2; x += 2) SetPixel(x, oy - (x - ox), 7);
    DrawUserLine(this, replaying ? LinUser(d) : LinDrawn(d), ox, oy);

    const int x0 = k_w / 2 + 2;
    DrawHLine(x0, k_w - 1, oy, 7);
    DrawRect(k_w / 2 + 1, 0, k_w / 2 - 1, 13, 7, 7);
    ExpDrawText(this, LinTitle(d.level), x0 + 2, 1, true);
    bool testing = ExpTesting(d.test), answered = ExpAnswered(d.test);
    if ((d.viewMode == 0 || testing) && !answered) {
        int x = x0;
        for (const TPiece& piece : LinEditablePieces(d, m_selected))
            x = ExpDrawText(this, piece.text, x, 16, piece.highlighted);
    } else {
        ExpDrawText(this, LinCompact(LinUser(d)), x0, 16);
    }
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
    if (showTries) {
        std::u16string tries = std::u16string(Text(k_textTry));
        for (char c : std::to_string(ExpTries(d.test))) tries += char16_t(c);
        ExpDrawText(this, tries, 180, k_h - k_h / 3);
        if (wrong) ExpDrawText(this, Text(k_textIncorrect), 180, k_h - k_h / 3 + 16);
    }
}

void LinOpenPlot(const TViewRecord*) {
    Cbitmap* parent = ExpWindowParent();
    if (!parent) return;
    delete s_window;
    s_window = new CLinExp(parent);
    ExpShowWindow(s_window);
    LinSetBar();
}

void LinLeavePlot(const TViewRecord*) {
    if (CLinExp* w = s_window) {
        s_window = nullptr;
        w->DestroyAndDelete();
    }
}

}  // namespace linexapp
