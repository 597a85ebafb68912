// Cmenu: the soft-key bar on the bottom 16 rows. It shows the current
// TMenuBar, keeps a stack of earlier bars for pop-ups, and turns presses of
// the six soft keys into the key's action or its label typed as text.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/window.h"

class Cmenu;
struct TSoftKey;

struct TSoftKey {
    const char16_t* (*labelFn)(const TSoftKey* key) = nullptr;
    uint32_t labelId = 0;
    char16_t label[10] = {};
    bool (*action)(const TSoftKey* key, int code) = nullptr;
    bool (*paint)(const TSoftKey* key, Cmenu* menu, int x, int y, int w, int h) = nullptr;
};

struct TMenuBar {
    static constexpr uint32_t k_modeBar = 0x80;
    static constexpr uint32_t k_noIndicator = 0x100;
    const TSoftKey* keys[6] = {};
    uint32_t flags = 0;  // bit i: key i unpainted
    void (*onPop)(Cmenu* menu) = nullptr;
};

// The bar's placement: the bottom 16 rows of the desktop.
extern const TRectSpec k_menuRect;
extern const TSoftKey k_blankKey;
extern const TSoftKey k_storeKey;
extern const TMenuBar k_emptyBar;

class Cmenu : public Cwindow {
public:
    explicit Cmenu(Cbitmap* parent);
    explicit Cmenu(const TRectSpec& spec = k_menuRect);

    void SetMenu(const TMenuBar* bar, bool push);
    void PushCurrent();
    void PopMenu(bool restore);
    static void SetBar(const TMenuBar* bar);
    static void PushBar(const TMenuBar* bar);
    const char16_t* KeyLabel(int i) const;
    bool PressKey(int code);
    bool HandleKey(const TEvent& event);
    void Paint() override;
    static bool PaintTabKey(const TSoftKey* key, Cmenu* menu, int x, int y, int w, int h);

    TMenuBar& Current() { return m_current; }
    int StackCount() const { return static_cast<int>(m_stack.size()); }

private:
    void FollowIndicator(bool honourNoIndicator);
    void PaintLabel(const char16_t* label, int x, int level = 0);

    std::vector<TMenuBar> m_stack;
    TMenuBar m_current;
};

// The soft key's label text (callback, message, inline).
const char16_t* SoftKeyLabel(const TSoftKey* key);
// The index 0-5 of a soft-key code in any layer, or -1.
int SoftKeyIndex(int code);
