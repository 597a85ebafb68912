// The pieces the Linear, Quadratic and Trig Explorers share: little-endian block fields, the
// quiz's test-state word (one layout for all three), random draws on the calculator's seed,
// number texts, key hints, the plumbing of their single window view, the "Reset
// Parameters?" question and the Modes variables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "decimal/dec_types.h"

class Cbitmap;
class Cwindow;
struct TCmdRecord;
struct TAppVarGroup;
struct TAppInstance;
struct TQVObj;

// ---- Block fields: explicit little-endian reads and writes ----

std::int32_t ExpGetI32(const std::uint8_t* block, int offset);
void ExpPutI32(std::uint8_t* block, int offset, std::int32_t value);
// The block of the defaults, encoded once.
template <class TData, std::uint32_t Size, void (*Encode)(const TData&, std::uint8_t*)>
const std::uint8_t* ExpDefaultImage() {
    static std::uint8_t image[Size];
    static const bool made = (Encode(TData{}, image), true);
    (void)made;
    return image;
}
// value limited to lo ... hi.
std::int32_t ExpClamp(std::int32_t value, std::int32_t lo, std::int32_t hi);

// ---- The test-state word ----
// Low two bits: 0 exploring, 1 a question is shown, 3 it is answered. Bit 4 (mask 0x10): a
// check was requested since the last key. Bits 8 and up: the number of tries.
inline constexpr std::uint32_t k_expQuestion = 1;
inline constexpr std::uint32_t k_expAnswered = 3;
inline constexpr std::uint32_t k_expStageMask = 3;
inline constexpr std::uint32_t k_expCheckRequested = 0x10;
inline constexpr std::uint32_t k_expTryUnit = 0x100;

inline bool ExpTesting(std::uint32_t state) { return (state & k_expStageMask) != 0; }
inline bool ExpAnswered(std::uint32_t state) { return (state & k_expStageMask) == k_expAnswered; }
inline std::uint32_t ExpTries(std::uint32_t state) { return state >> 8; }

// CHECK: unless the question is answered, a check is already requested or nothing moved
// since the last check, one more try is counted and the check is requested. True when it
// counted.
bool ExpRequestCheck(std::uint32_t& state, std::uint8_t moved);

// A uniform index 0 ... n - 1 from the calculator's random generator and seed.
int ExpRandomIndex(int n);

// ---- Parameter steps ----

// A magnitude's next (`up`) or previous value along the ascending `magnitudes`, its sign kept
// (0 counts as positive); past either end it stays at that end.
std::int32_t ExpStepMagnitude(std::int32_t value, bool up, const std::int32_t* magnitudes,
                              int count);
// The shift step of the STEP choice in tenths: 10, 20 or 5 while exploring, 1 while testing.
std::int32_t ExpShiftStep(std::uint32_t test, std::int32_t step);
// value + by when it stays within lo ... hi (true), else unchanged (false).
bool ExpStepWithin(std::int32_t& value, std::int32_t by, std::int32_t lo, std::int32_t hi);
// The next (or previous) of `count` parameters, cyclically, that `uses` says the level uses.
int ExpNextParam(int level, int selected, bool forward, int count,
                 bool (*uses)(int level, int param));

// ---- Texts ----

// A piece of an equation as the window draws it; the selected parameter's is highlighted.
struct TExpPiece {
    std::u16string text;
    bool highlighted;
};

// A number in tenths: the integer part, then the decimal mark and the tenths digit when it
// is not 0, "-" in front when negative (15 "1.5", 5 "0.5", -25 "-2.5", 50 "5").
std::u16string ExpTenthsText(std::int32_t tenths);
// The same with "+" in front when not negative.
std::u16string ExpSignedTenths(std::int32_t tenths);
// A decimal through the decimal formatter with the settings' decimal mark and the given
// digits word, its minus sign written "-". Coefficients use 0xE0707, roots 0x1E0F0F.
std::u16string ExpFormat(const TDecimal& value, std::uint32_t digitsWord);
inline constexpr std::uint32_t k_expCoefficientDigits = 0xE0707;
inline constexpr std::uint32_t k_expRootDigits = 0x1E0F0F;
// n / 10^places as a decimal (exact).
TDecimal ExpScaled(std::int64_t n, int places);

// Draws a text at (x, y) in the small font; `highlight` puts it on a dark background. The
// x after the text.
int ExpDrawText(Cbitmap* window, const std::u16string& text, int x, int y, bool highlight = false);
int ExpTextWidth(const std::u16string& text);

// One key hint: the keys' symbols in a small key cap, then what they do.
int ExpDrawKeyHint(Cbitmap* window, int x, int y, const std::u16string& keys,
                   const std::u16string& what);

// ---- Keys ----
enum : int {
    k_expKeyUp = 9,
    k_expKeyRight = 10,
    k_expKeyLeft = 14,
    k_expKeyDown = 15,
    k_expKeyMinus = 40,
    k_expKeyPlus = 45,
    k_expKeyNegate = 49,
    k_expKeyClear = 71,
    k_expKeyCopy = 79,
};
// A key of a mode that steps a parameter directly: `code` steps `param` up or down.
struct TExpKeyStep {
    int code;
    int param;
    bool up;
};
// The step the table gives the key, made through `step`; false when the key is not there.
template <class TData, std::size_t N>
bool ExpDirectKey(TData& d, int code, const TExpKeyStep (&keys)[N],
                  void (*step)(TData&, int param, bool up)) {
    for (const TExpKeyStep& k : keys) {
        if (k.code != code) continue;
        step(d, k.param, k.up);
        d.moved = 1;
        return true;
    }
    return false;
}
// A key of the equation mode: right and left select the next or previous of `count`
// parameters the level uses, up and down step the selected one; false for any other key.
template <class TData>
bool ExpEquationKey(TData& d, int& selected, int code, int count,
                    bool (*uses)(int level, int param), void (*step)(TData&, int param, bool up)) {
    if (code == k_expKeyRight || code == k_expKeyLeft)
        selected = ExpNextParam(d.level, selected, code == k_expKeyRight, count, uses);
    else if (code == k_expKeyUp || code == k_expKeyDown)
        step(d, selected, code == k_expKeyUp);
    else
        return false;
    d.moved = 1;
    return true;
}
// Keys 13, 16, 17, 67 and 68: consumed without effect by the explorers.
bool ExpIsIgnoredKey(int code);
// Key 79: the window's copy text to the calculator clipboard.
void ExpCopyWindowText(Cwindow* window);
// The end of every explorer key routine: the window's own soft keys and help; a view key
// passes on (false); any other key signals an error when `beep` and is consumed.
bool ExpDefaultKey(Cwindow* window, const struct TEvent& event, bool beep);

// ---- The one view ----

// The parent of the explorer windows (the desktop); null when the calculator runs without a
// screen, where the views open no window.
Cbitmap* ExpWindowParent();
// Hides the command line, stops the cursor blink and gives the window the focus.
void ExpShowWindow(Cwindow* window);
// Repaints the window now.
void ExpRepaint(Cwindow* window);
// Asks "Reset Parameters?"; the callback runs with OK.
void ExpAskReset(void (*onOk)());
// After `ms` milliseconds `done` runs once (a later call replaces a pending one).
void ExpAfter(std::uint32_t ms, void (*done)());

// ---- App records ----

// The Modes variables AAngle, AFormat, ADigits and AComplex (Vars menu category "Modes").
const TAppVarGroup* ExpModesGroup();

// Reads `count` real arguments into `out`; false when one is not a real.
bool ExpRealArgs(TQVObj** args, int argCount, int count, TDecimal* out);

// The current app when it is an instance of `appIndex`, else null.
TAppInstance* ExpCurrentAppOf(int appIndex);

// The leave routine of the app Modes view: the form (and a chooser or message over it) goes.
void ExpLeaveModesForm(const struct TViewRecord* next);
