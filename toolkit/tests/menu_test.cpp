// The soft-key bar: presses, the bar stack and the mode indicator.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "toolkit/testing/headless_screen.h"

namespace {

const TSoftKey k_typing{nullptr, 0, u"sin(", nullptr, nullptr};
const TSoftKey k_empty{nullptr, 0, u"", nullptr, nullptr};
int g_actions = 0;
const TSoftKey k_acting{nullptr, 0, u"GO", [](const TSoftKey*, int) { return ++g_actions > 0; },
                        nullptr};
const TMenuBar k_bar = {{nullptr, &k_typing, &k_acting, &k_empty, nullptr, nullptr}, 0, nullptr};
const TMenuBar k_modeBar = {{&k_acting}, TMenuBar::k_modeBar, nullptr};
const TMenuBar k_quietModeBar = {
    {&k_acting}, TMenuBar::k_modeBar | TMenuBar::k_noIndicator, nullptr};

struct TextSink : Cwindow {
    using Cwindow::Cwindow;
    std::vector<std::u16string> texts;
    bool OnText(const TEvent& e) override {
        texts.emplace_back(e.Text());
        return true;
    }
};

bool IndicatorOn(THeadlessScreen& s) { return s.Desktop().Flags() & CDesktop::k_modeIndicator; }

TEST(SoftKeys, PressesInEveryLayer) {
    THeadlessScreen s;
    TextSink sink(&s.Desktop(), 0, 0, 10, 10);
    s.Desktop().SetFocus(&sink);
    s.Menu().SetMenu(&k_bar, false);
    g_actions = 0;
    s.Press(0);  // no key record: beep
    EXPECT_EQ(s.BeepCount(), 1);
    s.Press(1);  // no action: its label is typed
    EXPECT_EQ(sink.texts, std::vector<std::u16string>{u"sin("});
    s.Press(2 + 51);  // shifted plane, same key
    s.Press(2 + 153);
    EXPECT_EQ(g_actions, 2);
    s.Press(3);  // empty label, no action
    EXPECT_EQ(s.BeepCount(), 2);
    EXPECT_EQ(sink.texts.size(), 1u);
    s.Menu().Hide();
    EXPECT_FALSE(s.Menu().HandleKey(TEvent{k_eventKey, 2}));
}

TEST(SoftKeys, StackAndIndicator) {
    THeadlessScreen s;
    s.Menu().SetMenu(&k_bar, false);
    s.Menu().SetMenu(&k_quietModeBar, true);
    EXPECT_FALSE(IndicatorOn(s));
    s.Menu().SetMenu(&k_bar, true);
    s.Menu().PopMenu(true);  // the quiet mode bar is back: only 0x80 counts now
    EXPECT_TRUE(IndicatorOn(s));
    s.Menu().PopMenu(true);
    EXPECT_EQ(s.Menu().Current().keys[1], &k_typing);
    EXPECT_FALSE(IndicatorOn(s));
    s.Menu().SetMenu(&k_modeBar, false);
    EXPECT_TRUE(IndicatorOn(s));
    s.Menu().PopMenu(true);  // empty stack: the empty bar
    EXPECT_EQ(s.Menu().Current().keys[0], &k_blankKey);
    EXPECT_FALSE(IndicatorOn(s));
    EXPECT_EQ(s.Menu().StackCount(), 0);
}

TEST(SoftKeys, CancelLeavesAModeBar) {
    THeadlessScreen s;
    s.Menu().SetMenu(&k_bar, false);
    s.Menu().SetMenu(&k_modeBar, true);
    Cwindow w(&s.Desktop(), 0, 0, 10, 10);
    s.Desktop().SetFocus(&w);
    s.Press(46);
    EXPECT_EQ(s.Menu().Current().keys[1], &k_typing);
}

TEST(SoftKeys, UnpaintedKeysKeepTheirColumn) {
    THeadlessScreen s;
    TMenuBar bar = k_bar;
    bar.flags = 1u << 2;
    s.Menu().SetMenu(&bar, false);
    s.Desktop().Repaint(true);
    s.Menu().DrawRect(86, 0, 43, 16, 2, 2);  // something else drew there
    s.Menu().Paint();
    for (int x = 86; x < 129; ++x) EXPECT_EQ(s.Desktop().ReadPixel(x, 120) >> 1, 1) << x;
    EXPECT_EQ(s.Desktop().ReadPixel(85, 120), 0);  // separator of key 1
    EXPECT_EQ(s.Menu().KeyLabel(1), std::u16string(u"sin("));
}

// The pixels of key i's column and its separators, rows 111-126.
std::vector<int> KeyPixels(THeadlessScreen& s, int i) {
    std::vector<int> pixels;
    for (int x = std::max(43 * i - 1, 0); x <= std::min(43 * i + 42, 255); ++x)
        for (int y = 111; y < 127; ++y) pixels.push_back(s.Desktop().ReadPixel(x, y));
    return pixels;
}

std::vector<int> BarWith(const char16_t* label, int key) {
    THeadlessScreen s;
    TSoftKey soft{nullptr, 0, {}, nullptr, nullptr};
    std::u16string(label).copy(soft.label, 9);
    TMenuBar bar = {
        {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey}, 0, nullptr};
    bar.keys[key] = &soft;
    s.Menu().SetMenu(&bar, false);
    s.Desktop().Repaint(true);
    s.RunUntilIdle();
    return KeyPixels(s, key);
}

// Labels are never cut at the key's box: two labels that differ only past 40 pixels look
// different, on every key, and the key after a wide label does not paint over its end.
TEST(SoftKeys, WideLabelsAreDrawnWhole) {
    const char16_t* pairs[][2] = {
        {u"WIDTH2", u"WIDTH3"}, {u"VALUE", u"VALUE\u2022"}, {u"DELET", u"DELETE"},
        {u"RENAM", u"RENAME"},  {u"CHOOSE", u"CHOOSF"},
    };
    for (int key : {0, 2, 5}) {
        for (const auto& p : pairs) {
            EXPECT_NE(BarWith(p[0], key), BarWith(p[1], key))
                << "key " << key << ": " << std::string(p[1], p[1] + 5);
        }
    }
}

}  // namespace
