// The Quadratic Explorer's window: keys, soft keys, the check flow and the paint.

#include "apps/quadexp/quad_view.h"

#include <algorithm>

#include "apps/explorer_common/explorer_common.h"
#include "platform/sys_texts.h"
#include "system/sys_apps.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace quadexapp {

namespace {

constexpr int k_w = 256, k_h = 111;
constexpr std::uint32_t k_textTry = 349, k_textIncorrect = 347, k_textRight = 539;

CQuadExp* s_window = nullptr;

const char16_t* Text(std::uint32_t id) {
    const char16_t* t = SysGetString(id);
    return t ? t : u"";
}

// ---- Soft keys ----

const char16_t* EqLabel(const TSoftKey*) { return Text(QuadLoad().viewMode == 0 ? 83 : 82); }
const char16_t* GraphLabel(const TSoftKey*) { return Text(QuadLoad().viewMode == 1 ? 85 : 84); }
const char16_t* StepLabel(const TSoftKey*) { return Text(88 + std::uint32_t(QuadLoad().step)); }
const char16_t* LevelLabel(const TSoftKey*) { return Text(571 + std::uint32_t(QuadLoad().level)); }
const char16_t* HardLabel(const TSoftKey*) { return Text(QuadLoad().easy ? 94 : 95); }
const char16_t* EasyLabel(const TSoftKey*) { return Text(QuadLoad().easy ? 93 : 92); }

void Refresh() {
    QuadSetBar();
    if (s_window) ExpRepaint(s_window);
}

bool SelectMode(std::uint8_t mode, int help) {
    TQuadData d = QuadLoad();
    d.viewMode = mode;
    QuadSave(d);
    if (s_window) s_window->SetHelp(help);
    Refresh();
    return true;
}
bool EqAction(const TSoftKey*, int) { return SelectMode(0, 63); }
bool GraphAction(const TSoftKey*, int) { return SelectMode(1, 62); }

bool StepAction(const TSoftKey*, int) {
    TQuadData d = QuadLoad();
    d.step = (d.step + 1) % 3;
    QuadSave(d);
    Refresh();
    return true;
}

void Question(TQuadData& d) {
    int selected = k_paramA;
    QuadNewQuestion(d, selected);
    if (s_window) s_window->SelectedRef() = selected;
}

bool LevelAction(const TSoftKey*, int) {
    TQuadData d = QuadLoad();
    d.level = (d.level + 1) % 4;
    if (s_window) s_window->SelectedRef() = k_paramA;
    if (ExpTesting(d.test)) Question(d);
    QuadSave(d);
    Refresh();
    return true;
}

bool TestAction(const TSoftKey*, int) {
    TQuadData d = QuadLoad();
    d.step = 2;
    d.viewMode = 0;
    Question(d);
    QuadSave(d);
    if (s_window) s_window->SetHelp(64);
    Refresh();
    return true;
}

bool DifficultyAction(bool easy) {
    TQuadData d = QuadLoad();
    d.easy = easy ? 1 : 0;
    Question(d);
    QuadSave(d);
    Refresh();
    return true;
}
bool HardAction(const TSoftKey*, int) { return DifficultyAction(false); }
bool EasyAction(const TSoftKey*, int) { return DifficultyAction(true); }

void BlankCheckAndAnswer() {
    if (Cmenu* menu = ToolkitLinks().menu) {
        TMenuBar bar = menu->Current();
        bar.keys[3] = &k_blankKey;
        bar.keys[4] = &k_blankKey;
        menu->SetMenu(&bar, false);
    }
}

void RightClosed(Cwindow*, int, uintptr_t) {
    TQuadData d = QuadLoad();
    d.test = (d.test & ~k_expStageMask) | k_expAnswered;
    QuadSave(d);
    BlankCheckAndAnswer();
    if (s_window) ExpRepaint(s_window);
}

void EndReplay() {
    if (!s_window) return;
    s_window->replaying = false;
    ExpRepaint(s_window);
}

// The outcome of a requested check, shown at once.
void Judge() {
    TQuadData d = QuadLoad();
    if ((d.test & k_expCheckRequested) && QuadMatches(d))
        d.test = (d.test & ~k_expStageMask) | k_expAnswered;
    if (!d.checkPending) {
        QuadSave(d);
        return;
    }
    d.checkPending = 0;
    bool right = ExpAnswered(d.test);
    if (!right) d.moved = 0;
    QuadSave(d);
    if (s_window) {
        s_window->showTries = true;
        s_window->wrong = !right;
        s_window->replaying = !right;
        ExpRepaint(s_window);
    }
    if (right) {
        SysShowMessage(k_textRight, nullptr, RightClosed, false);
    } else {
        ExpAfter(500, EndReplay);
    }
}

bool CheckAction(const TSoftKey*, int) {
    TQuadData d = QuadLoad();
    d.checkPending = 1;
    ExpRequestCheck(d.test, d.moved);
    QuadSave(d);
    Judge();
    return true;
}

bool AnswerAction(const TSoftKey*, int) {
    TQuadData d = QuadLoad();
    BlankCheckAndAnswer();
    if (!ExpAnswered(d.test)) {
        d.test = (d.test & ~k_expStageMask) | k_expAnswered;
        d.a = d.targetA;
        d.h = d.targetH;
        d.v = d.targetV;
        QuadSave(d);
    }
    if (s_window) ExpRepaint(s_window);
    return true;
}

bool EndAction(const TSoftKey*, int) {
    QuadSave(TQuadData{});
    if (s_window) {
        s_window->SelectedRef() = k_paramA;
        s_window->SetHelp(62);
    }
    Refresh();
    return true;
}

const TSoftKey k_eqKey{EqLabel, 0, {}, EqAction, nullptr};
const TSoftKey k_graphKey{GraphLabel, 0, {}, GraphAction, nullptr};
const TSoftKey k_stepKey{StepLabel, 0, {}, StepAction, nullptr};
const TSoftKey k_levelKey{LevelLabel, 0, {}, LevelAction, nullptr};
const TSoftKey k_testKey{nullptr, 87, {}, TestAction, nullptr};
const TSoftKey k_hardKey{HardLabel, 0, {}, HardAction, nullptr};
const TSoftKey k_easyKey{EasyLabel, 0, {}, EasyAction, nullptr};
const TSoftKey k_checkKey{nullptr, 346, {}, CheckAction, nullptr};
const TSoftKey k_answerKey{nullptr, 344, {}, AnswerAction, nullptr};
const TSoftKey k_endKey{nullptr, 345, {}, EndAction, nullptr};

void ResetOk() {
    QuadSave(TQuadData{});
    if (s_window) s_window->SelectedRef() = k_paramA;
    Refresh();
}

// ---- Paint ----

void DrawCurve(Cbitmap* w, TQuadParams p, int ox, int oy, bool dotted) {
    int lastRow = 0;
    for (int x = 0; x < k_w / 2; ++x) {
        std::int64_t u = x - ox + p.h;
        std::int64_t y = std::int64_t(p.a) * u * u / 100 + p.v;
        int row = int(std::clamp<std::int64_t>(oy - y, -1000, 1000));
        if (x > 0 && (!dotted || x % 2 == 0)) w->DrawLine(x - 1, lastRow, x, row, 7);
        lastRow = row;
    }
}

}  // namespace

CQuadExp* QuadWindow() { return s_window; }

TQuadData QuadLoad() {
    TAppInstance* app = ExpCurrentAppOf(k_appIndex);
    const std::uint8_t* block = app ? SysAppGetData(app) : nullptr;
    if (!block || app->m_dataSize < k_dataSize) return TQuadData{};
    return QuadDecode(block);
}

void QuadSave(const TQuadData& d) {
    TAppInstance* app = ExpCurrentAppOf(k_appIndex);
    if (!app) return;
    TQuadData old = QuadLoad();
    if (old == d) return;
    std::uint8_t* block = SysAppGetDataForWrite(app);
    if (block && app->m_dataSize >= k_dataSize) QuadEncode(d, block);
}

void QuadSetBar() {
    Cmenu* menu = ToolkitLinks().menu;
    if (!menu) return;
    TQuadData d = QuadLoad();
    TMenuBar bar;
    if (!ExpTesting(d.test)) {
        const TSoftKey* keys[6] = {&k_eqKey,    &k_graphKey, &k_stepKey,
                                   &k_levelKey, &k_testKey,  &k_blankKey};
        std::copy(keys, keys + 6, bar.keys);
    } else {
        bool answered = ExpAnswered(d.test);
        const TSoftKey* keys[6] = {&k_hardKey,
                                   &k_easyKey,
                                   &k_levelKey,
                                   answered ? &k_blankKey : &k_checkKey,
                                   answered ? &k_blankKey : &k_answerKey,
                                   &k_endKey};
        std::copy(keys, keys + 6, bar.keys);
    }
    menu->SetMenu(&bar, false);
}

CQuadExp::CQuadExp(Cbitmap* parent) : Cwindow(parent, 0, 0, k_w, k_h) {}

CQuadExp::~CQuadExp() {
    if (s_window == this) s_window = nullptr;
}

bool CQuadExp::OnKey(const TEvent& event) {
    int code = event.KeyCode();
    TQuadData d = QuadLoad();
    if (ExpAnswered(d.test)) return ExpDefaultKey(this, event, true);
    d.test &= ~k_expCheckRequested;
    QuadSave(d);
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
    if (QuadKey(d, m_selected, code)) {
        QuadSave(d);
        Repaint(true);
        return true;
    }
    Repaint(true);
    return ExpDefaultKey(this, event, true);
}

void CQuadExp::Paint() {
    TQuadData d = QuadLoad();
    DrawRect(0, 0, k_w, k_h, 0, 0);
    TQuadParams p = replaying ? QuadUser(d) : QuadDrawn(d);
    int ox = k_w / 4 - 2, oy = k_h / 2 - 2;
    if (QuadLevelUses(d.level, k_paramH) && d.level != 0) {
        if (p.h < -40) ox = 2;
        if (p.h > 39) ox = k_w / 2 - 2;
    }
    if (QuadLevelUses(d.level, k_paramV) && d.level != 0) {
        if (p.v >= 40) oy = k_h - 2;
        if (p.v < -40) oy = 2;
    }
    // The grid, axes and ticks of the left half.
    for (int x = ox % 10; x < k_w / 2; x += 10)
        for (int y = oy % 10; y < k_h; y += 10) SetPixel(x, y, 4);
    DrawVLine(ox, 0, k_h - 1, 7);
    DrawHLine(0, k_w / 2 - 1, oy, 7);
    for (int x = ox % 10; x < k_w / 2; x += 10) DrawVLine(x, oy - 1, oy + 1, 7);
    for (int y = oy % 10; y < k_h; y += 10) DrawHLine(ox - 1, ox + 1, y, 7);
    DrawCurve(this, {10, 0, 0}, ox, oy, true);
    DrawCurve(this, p, ox, oy, false);

    // The right half: title, equation, hints, expanded form, discriminant and roots.
    const int x0 = k_w / 2 + 4;
    DrawRect(k_w / 2 + 1, 0, k_w / 2 - 1, 13, 7, 7);
    ExpDrawText(this, QuadTitle(d.level), x0, 1, true);
    bool testing = ExpTesting(d.test), answered = ExpAnswered(d.test);
    if ((d.viewMode == 0 || testing) && !answered) {
        int x = x0;
        for (const TPiece& piece : QuadEditablePieces(d, m_selected))
            x = ExpDrawText(this, piece.text, x, 16, piece.highlighted);
    } else {
        ExpDrawText(this, QuadCompact(QuadUser(d)), x0, 16);
    }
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
    if (showTries) {
        std::u16string tries = std::u16string(Text(k_textTry));
        for (char c : std::to_string(ExpTries(d.test))) tries += char16_t(c);
        ExpDrawText(this, tries, 180, k_h - k_h / 3);
        if (wrong) ExpDrawText(this, Text(k_textIncorrect), 180, k_h - k_h / 3 + 16);
    }
}

void QuadOpenPlot(const TViewRecord*) {
    Cbitmap* parent = ExpWindowParent();
    if (!parent) return;
    delete s_window;
    s_window = new CQuadExp(parent);
    ExpShowWindow(s_window);
    QuadSetBar();
}

void QuadLeavePlot(const TViewRecord*) {
    if (CQuadExp* w = s_window) {
        s_window = nullptr;
        w->DestroyAndDelete();
    }
}

}  // namespace quadexapp
