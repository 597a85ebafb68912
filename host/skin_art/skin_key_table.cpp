/*
 * Builds the table of calculator keys once, on first request, and hands the same read-only array
 * to every caller. Each row ties a key code to its drawn texts, its typed character, the PC keys
 * that press it and its group. The rows stand in key code order, so a code serves directly as the
 * index. PC keys are given as named virtual-key numbers, with runs such as the digits reached by
 * adding an offset to the first.
 */
#include "host/skin_art/skin_key_table.h"

namespace {

// Virtual-key numbers of the PC keys the skins list.
enum : int {
    k_vkBackspace = 8,
    k_vkEnter = 13,
    k_vkEscape = 27,
    k_vkLeft = 37,
    k_vkUp = 38,
    k_vkRight = 39,
    k_vkDown = 40,
    // A PC key number, not a calculator key code: 46 as a code is the ON key, which the PC's
    // Escape (27) presses.
    k_vkDelete = 46,
    // The pad digits run on from here without a gap, so digit 7 is 96 + 7 = 103.
    k_vkPad0 = 96,
    k_vkPadMultiply = 106,
    k_vkPadAdd = 107,
    k_vkPadSubtract = 109,
    k_vkPadDecimal = 110,
    k_vkPadDivide = 111,
    // F1 to F12 are consecutive, 112 to 123. The soft keys take the first six and the app keys the
    // rest, up to Views at 112 + 11 = 123.
    k_vkF1 = 112,
};

using G = TSkinKeyGroup;

// Digits and operators answer both to their typed character and to the number pad, whose
// keys cannot be confused with a shifted character of the main block. "+" has no typed
// character: the skin file never carries that sign.
std::array<TSkinArtKey, k_skinKeyCount> MakeKeys() {
    // A row's position must equal its code, since nothing sorts or checks them. A row left out of
    // the middle would shift all later keys by one, and the array would be filled up at its end
    // with a default key of code 0. The typed character is plain ASCII even where the label is
    // not: key 30 shows a division sign but is typed as '/'. Alpha letters run A to Z from code 16
    // to 44, skipping 20, 36 and 41, which carry none.
    std::array<TSkinArtKey, k_skinKeyCount> keys{{
        {0, "", "", "", 0, {k_vkF1}, G::Soft},
        {1, "", "", "", 0, {k_vkF1 + 1}, G::Soft},
        {2, "", "", "", 0, {k_vkF1 + 2}, G::Soft},
        {3, "", "", "", 0, {k_vkF1 + 3}, G::Soft},
        {4, "", "", "", 0, {k_vkF1 + 4}, G::Soft},
        {5, "", "", "", 0, {k_vkF1 + 5}, G::Soft},
        {6, "Symb", "Setup", "", 0, {k_vkF1 + 6}, G::App},
        {7, "Plot", "Setup", "", 0, {k_vkF1 + 7}, G::App},
        {8, "Num", "Setup", "", 0, {k_vkF1 + 8}, G::App},
        {9, "▲", "", "", 0, {k_vkUp}, G::Arrow},
        {10, "▶", "", "", 0, {k_vkRight}, G::Arrow},
        {11, "Home", "Modes", "", 0, {k_vkF1 + 9}, G::App},
        {12, "Apps", "Info", "", 0, {k_vkF1 + 10}, G::App},
        {13, "Views", "Help", "", 0, {k_vkF1 + 11}, G::App},
        {14, "◀", "", "", 0, {k_vkLeft}, G::Arrow},
        {15, "▼", "", "", 0, {k_vkDown}, G::Arrow},
        {16, "Vars", "Chars", "A", 0, {}, G::App},
        {17, "Math", "Tools", "B", 0, {}, G::App},
        {18, "a/b", "°′″", "C", 0, {}, G::App},
        {19, "x,t,θ,n", "EE", "D", 0, {}, G::App},
        {20, "Del", "Clear", "", 0, {k_vkBackspace, k_vkDelete}, G::App},
        {21, "SIN", "ASIN", "E", 0, {}, G::Function},
        {22, "COS", "ACOS", "F", 0, {}, G::Function},
        {23, "TAN", "ATAN", "G", 0, {}, G::Function},
        {24, "LN", "eˣ", "H", 0, {}, G::Function},
        {25, "LOG", "10ˣ", "I", 0, {}, G::Function},
        {26, "x²", "√", "J", 0, {}, G::Function},
        {27, "xʸ", "ʸ√x", "K", '^', {}, G::Function},
        {28, "(", "Copy", "L", '(', {}, G::Function},
        {29, ")", "Paste", "M", ')', {}, G::Function},
        {30, "÷", "x⁻¹", "N", '/', {k_vkPadDivide}, G::Operator},
        {31, ",", "Mem", "O", ',', {}, G::Function},
        {32, "7", "Lists", "P", '7', {k_vkPad0 + 7}, G::Digit},
        {33, "8", "{", "Q", '8', {k_vkPad0 + 8}, G::Digit},
        {34, "9", "}", "R", '9', {k_vkPad0 + 9}, G::Digit},
        {35, "×", "!", "S", '*', {k_vkPadMultiply}, G::Operator},
        {36, "Alpha", "", "", 0, {}, G::Alpha},
        {37, "4", "Mats", "T", '4', {k_vkPad0 + 4}, G::Digit},
        {38, "5", "[", "U", '5', {k_vkPad0 + 5}, G::Digit},
        {39, "6", "]", "V", '6', {k_vkPad0 + 6}, G::Digit},
        {40, "−", "∡", "W", '-', {k_vkPadSubtract}, G::Operator},
        {41, "Shift", "", "", 0, {}, G::Shift},
        {42, "1", "Progs", "X", '1', {k_vkPad0 + 1}, G::Digit},
        {43, "2", "i", "Y", '2', {k_vkPad0 + 2}, G::Digit},
        {44, "3", "π", "Z", '3', {k_vkPad0 + 3}, G::Digit},
        {45, "+", "Σ", "␣", 0, {k_vkPadAdd}, G::Operator},
        {46, "ON", "Off", "", 0, {k_vkEscape}, G::Cancel},
        {47, "0", "Notes", "\"", '0', {k_vkPad0}, G::Digit},
        {48, ".", "=", ":", '.', {k_vkPadDecimal}, G::Digit},
        {49, "(−)", "|x|", ";", 0, {}, G::Digit},
        {50, "Enter", "Ans", "", 0, {k_vkEnter}, G::Enter},
    }};
    return keys;
}

}  // namespace

const std::array<TSkinArtKey, k_skinKeyCount>& SkinArtKeys() {
    // Initialised on the first call, which C++ makes thread-safe for a local static; the reference
    // stays valid until the program's static objects are destroyed.
    static const std::array<TSkinArtKey, k_skinKeyCount> keys = MakeKeys();
    return keys;
}
