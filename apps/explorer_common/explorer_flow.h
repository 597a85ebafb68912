// What the explorers' Plot views do alike over each app's own data block: reading and
// writing it, the EQ/GRAPH and step soft keys, the check and its verdict, restarting, and the
// keys of the window. An app names its block through an access record:
//   struct A { using TData = ...; static TData Load(); static void Save(const TData&);
//              static void SetBar(); static constexpr int k_firstParam = ...; };
#pragma once

#include <cstdint>

#include "apps/explorer_common/explorer_common.h"
#include "apps/explorer_common/explorer_window.h"
#include "toolkit/event_queue.h"

struct TSoftKey;

// The data block of the current instance of `appIndex` when it holds `size` bytes, else null.
const std::uint8_t* ExpCurrentBlock(int appIndex, std::uint32_t size);
std::uint8_t* ExpCurrentBlockForWrite(int appIndex, std::uint32_t size);

// The current instance's data (the defaults without one).
template <class TData, TData (*Decode)(const std::uint8_t*)>
TData ExpLoadBlock(int appIndex, std::uint32_t size) {
    const std::uint8_t* block = ExpCurrentBlock(appIndex, size);
    return block ? Decode(block) : TData{};
}

// Written back only when it changed, so that an unchanged block stays unmarked.
template <class TData, TData (*Decode)(const std::uint8_t*),
          void (*Encode)(const TData&, std::uint8_t*)>
void ExpSaveBlock(int appIndex, std::uint32_t size, const TData& d) {
    if (!ExpCurrentAppOf(appIndex) || ExpLoadBlock<TData, Decode>(appIndex, size) == d) return;
    if (std::uint8_t* block = ExpCurrentBlockForWrite(appIndex, size)) Encode(d, block);
}

// The access record of an app's block of `Size` bytes through its codec, its bar routine and
// its first parameter.
template <class T, int AppIndex, std::uint32_t Size, T (*Decode)(const std::uint8_t*),
          void (*Encode)(const T&, std::uint8_t*), void (*Bar)(), int FirstParam>
struct TExpAccess {
    using TData = T;
    static TData Load() { return ExpLoadBlock<TData, Decode>(AppIndex, Size); }
    static void Save(const TData& d) { ExpSaveBlock<TData, Decode, Encode>(AppIndex, Size, d); }
    static void SetBar() { Bar(); }
    static constexpr int k_firstParam = FirstParam;
};

// The bar while testing: three keys of the app, then CHECK and ANSW (blank once answered) and
// END.
void ExpSetTestBar(bool answered, const TSoftKey* first, const TSoftKey* second,
                   const TSoftKey* third, const TSoftKey* check, const TSoftKey* answer,
                   const TSoftKey* end);

template <class A>
void ExpRefresh() {
    A::SetBar();
    ExpRepaintPlot();
}

// ---- Soft keys ----

// EQ and GRAPH: the label `on` while `mode` is the view mode, else `off`.
template <class A, std::uint8_t Mode, std::uint32_t On, std::uint32_t Off>
const char16_t* ExpModeLabel(const TSoftKey*) {
    return ExpText(A::Load().viewMode == Mode ? On : Off);
}
template <class A, std::uint8_t Mode, int Help>
bool ExpModeAction(const TSoftKey*, int) {
    typename A::TData d = A::Load();
    d.viewMode = Mode;
    A::Save(d);
    if (CExpWindow* w = ExpPlotWindow()) w->SetHelp(Help);
    ExpRefresh<A>();
    return true;
}

// STEP: three step sizes in turn.
template <class A, std::uint32_t FirstLabel>
const char16_t* ExpStepLabel(const TSoftKey*) {
    return ExpText(FirstLabel + std::uint32_t(A::Load().step));
}
template <class A>
bool ExpStepAction(const TSoftKey*, int) {
    typename A::TData d = A::Load();
    d.step = (d.step + 1) % 3;
    A::Save(d);
    ExpRefresh<A>();
    return true;
}

// ---- The check ----

enum class TExpVerdict { none, right, wrong };

// A requested check whose parameters match marks the question answered; a pending check is
// then taken, and a wrong one needs a move before it counts again.
template <class TData>
TExpVerdict ExpJudge(TData& d, bool (*matches)(const TData&)) {
    if ((d.test & k_expCheckRequested) && matches(d))
        d.test = (d.test & ~k_expStageMask) | k_expAnswered;
    if (!d.checkPending) return TExpVerdict::none;
    d.checkPending = 0;
    bool right = ExpAnswered(d.test);
    if (!right) d.moved = 0;
    return right ? TExpVerdict::right : TExpVerdict::wrong;
}

// Shows a verdict on the open window: the tries, then "Right!" (closed through
// `rightClosed`) or, when wrong, the user's curve replayed briefly (`replay`) or a "Wrong"
// message.
void ExpShowVerdict(TExpVerdict verdict, bool replay,
                    void (*rightClosed)(Cwindow*, int, uintptr_t));

// CHECK: one more try counted when it may, then judged at once.
template <class A, void (*Judge)()>
bool ExpCheckAction(const TSoftKey*, int) {
    typename A::TData d = A::Load();
    d.checkPending = 1;
    ExpRequestCheck(d.test, d.moved);
    A::Save(d);
    Judge();
    return true;
}

template <class A>
void ExpSetAnswered() {
    typename A::TData d = A::Load();
    d.test = (d.test & ~k_expStageMask) | k_expAnswered;
    A::Save(d);
}

// END and the reset: the defaults, the first parameter selected, and the help topic `help`
// (none: kept).
template <class A>
void ExpRestart(int help = -1) {
    A::Save(typename A::TData{});
    if (CExpWindow* w = ExpPlotWindow()) {
        w->SelectedRef() = A::k_firstParam;
        if (help >= 0) w->SetHelp(help);
    }
    ExpRefresh<A>();
}

// ---- Keys ----

// A key on the window while exploring or testing: the answered state takes none, CLEAR asks
// to reset while exploring, the copy key copies, the ignored keys are consumed, and `key`
// applies the rest to the data; any other key goes the default way with an error signal.
template <class A>
bool ExpWindowKey(CExpWindow* w, const TEvent& event,
                  bool (*key)(typename A::TData&, int& selected, int code)) {
    int code = event.KeyCode();
    typename A::TData d = A::Load();
    if (ExpAnswered(d.test)) return ExpDefaultKey(w, event, true);
    d.test &= ~k_expCheckRequested;
    A::Save(d);
    w->showTries = w->wrong = w->replaying = false;
    if (code == k_expKeyClear && !ExpTesting(d.test)) {
        ExpAskReset([] { ExpRestart<A>(); });
        return true;
    }
    if (code == k_expKeyCopy) {
        ExpCopyWindowText(w);
        return true;
    }
    if (ExpIsIgnoredKey(code)) return true;
    if (key(d, w->SelectedRef(), code)) {
        A::Save(d);
        w->Repaint(true);
        return true;
    }
    w->Repaint(true);
    return ExpDefaultKey(w, event, true);
}
