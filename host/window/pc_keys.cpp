// The table from the window toolkit's keys to virtual-key numbers. Symbols that need Shift
// on a US keyboard map to the key that carries them, as the virtual-key numbers name keys,
// not characters.

#include "host/window/pc_keys.h"

#include <unordered_map>

namespace {

// Windows virtual-key numbers. Letters and digits are missing because their numbers equal their
// ASCII codes. k_vkNumpad0 and k_vkF1 are the starts of runs from which the other keypad digits
// and function keys are computed.
enum : int {
    k_vkBack = 8, k_vkTab = 9, k_vkClear = 12, k_vkReturn = 13, k_vkShift = 16, k_vkControl = 17,
    k_vkMenu = 18, k_vkPause = 19, k_vkCapital = 20, k_vkEscape = 27, k_vkSpace = 32,
    k_vkPrior = 33, k_vkNext = 34, k_vkEnd = 35, k_vkHome = 36, k_vkLeft = 37, k_vkUp = 38,
    k_vkRight = 39, k_vkDown = 40, k_vkSnapshot = 44, k_vkInsert = 45, k_vkDelete = 46,
    k_vkHelp = 47, k_vkLWin = 91, k_vkApps = 93, k_vkNumpad0 = 96, k_vkMultiply = 106,
    k_vkAdd = 107, k_vkSubtract = 109, k_vkDecimal = 110, k_vkDivide = 111, k_vkF1 = 112,
    k_vkNumLock = 144, k_vkScroll = 145, k_vkOemSemicolon = 186, k_vkOemPlus = 187,
    k_vkOemComma = 188, k_vkOemMinus = 189, k_vkOemPeriod = 190, k_vkOemSlash = 191,
    k_vkOemTilde = 192, k_vkOemOpen = 219, k_vkOemBackslash = 220, k_vkOemClose = 221,
    k_vkOemQuote = 222,
};

// Several toolkit keys may share one number: Return and Enter both give 13, and Tab and Backtab
// both give 9, since Shift+Tab arrives as Backtab. Shifted symbols arrive as keys of their own, so
// Shift+1 comes as Key_Exclam and must lead back to '1' (49). The assignment is that of a US
// keyboard even when another layout is in use.
const std::unordered_map<int, int>& MainTable() {
    static const std::unordered_map<int, int> table = {
        {Qt::Key_Backspace, k_vkBack}, {Qt::Key_Tab, k_vkTab}, {Qt::Key_Backtab, k_vkTab},
        {Qt::Key_Clear, k_vkClear}, {Qt::Key_Return, k_vkReturn}, {Qt::Key_Enter, k_vkReturn},
        {Qt::Key_Shift, k_vkShift}, {Qt::Key_Control, k_vkControl}, {Qt::Key_Alt, k_vkMenu},
        {Qt::Key_AltGr, k_vkMenu}, {Qt::Key_Pause, k_vkPause}, {Qt::Key_CapsLock, k_vkCapital},
        {Qt::Key_Escape, k_vkEscape}, {Qt::Key_Space, k_vkSpace}, {Qt::Key_PageUp, k_vkPrior},
        {Qt::Key_PageDown, k_vkNext}, {Qt::Key_End, k_vkEnd}, {Qt::Key_Home, k_vkHome},
        {Qt::Key_Left, k_vkLeft}, {Qt::Key_Up, k_vkUp}, {Qt::Key_Right, k_vkRight},
        {Qt::Key_Down, k_vkDown}, {Qt::Key_Print, k_vkSnapshot}, {Qt::Key_Insert, k_vkInsert},
        {Qt::Key_Delete, k_vkDelete}, {Qt::Key_Help, k_vkHelp}, {Qt::Key_Meta, k_vkLWin},
        {Qt::Key_Super_L, k_vkLWin}, {Qt::Key_Menu, k_vkApps}, {Qt::Key_NumLock, k_vkNumLock},
        {Qt::Key_ScrollLock, k_vkScroll},
        // Punctuation keys, and the shifted symbols they carry on a US keyboard.
        {Qt::Key_Semicolon, k_vkOemSemicolon}, {Qt::Key_Colon, k_vkOemSemicolon},
        {Qt::Key_Equal, k_vkOemPlus}, {Qt::Key_Plus, k_vkOemPlus},
        {Qt::Key_Comma, k_vkOemComma}, {Qt::Key_Less, k_vkOemComma},
        {Qt::Key_Minus, k_vkOemMinus}, {Qt::Key_Underscore, k_vkOemMinus},
        {Qt::Key_Period, k_vkOemPeriod}, {Qt::Key_Greater, k_vkOemPeriod},
        {Qt::Key_Slash, k_vkOemSlash}, {Qt::Key_Question, k_vkOemSlash},
        {Qt::Key_QuoteLeft, k_vkOemTilde}, {Qt::Key_AsciiTilde, k_vkOemTilde},
        {Qt::Key_BracketLeft, k_vkOemOpen}, {Qt::Key_BraceLeft, k_vkOemOpen},
        {Qt::Key_Backslash, k_vkOemBackslash}, {Qt::Key_Bar, k_vkOemBackslash},
        {Qt::Key_BracketRight, k_vkOemClose}, {Qt::Key_BraceRight, k_vkOemClose},
        {Qt::Key_Apostrophe, k_vkOemQuote}, {Qt::Key_QuoteDbl, k_vkOemQuote},
        {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'}, {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
    };
    return table;
}

// Keys of the numeric keypad (the toolkit marks them with the keypad modifier).
const std::unordered_map<int, int>& KeypadTable() {
    // Only keys with a rule of their own on the keypad are listed; digits are computed by the
    // caller and the rest is left to MainTable. Period and Comma both mean the decimal key,
    // because the keypad's separator depends on the layout.
    static const std::unordered_map<int, int> table = {
        {Qt::Key_Asterisk, k_vkMultiply}, {Qt::Key_Plus, k_vkAdd}, {Qt::Key_Minus, k_vkSubtract},
        {Qt::Key_Period, k_vkDecimal}, {Qt::Key_Comma, k_vkDecimal}, {Qt::Key_Slash, k_vkDivide},
        {Qt::Key_Enter, k_vkReturn}, {Qt::Key_Return, k_vkReturn},
    };
    return table;
}

}  // namespace

// The keypad has to be tried first, since the same toolkit key can mean two things: Key_Asterisk
// is 106 on the keypad but '8' (56) on the main block, where it is Shift+8. The ranges are
// computed next, and MainTable answers for what remains.
int HostQtKeyToVk(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        // Keypad 7 gives 96 + 7 = 103, whereas the 7 of the main block gives 55.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return k_vkNumpad0 + (qtKey - Qt::Key_0);
        // A miss is not an error: keypad Home, which is what 7 sends with Num Lock off, goes on to
        // MainTable and gives 36.
        auto it = KeypadTable().find(qtKey);
        if (it != KeypadTable().end()) return it->second;
        // Without Num Lock the keypad sends the cursor keys, which fall through.
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;  // '0'-'9' as ASCII
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // 'A'-'Z' as ASCII
    // F5 gives 112 + 4 = 116. The last one, F24, gives 135 and so stays below Num Lock at 144.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return k_vkF1 + (qtKey - Qt::Key_F1);
    auto it = MainTable().find(qtKey);
    // -1 cannot be confused with a real key, as the numbers returned above are all positive.
    return it == MainTable().end() ? -1 : it->second;
}
