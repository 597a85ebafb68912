// Key layers: sequences of presses and the codes they produce, the state and
// annunciators they leave, and the text of the character keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hal_keys.h"
#include "system/key_layers.h"
#include "system/sys_settings.h"

namespace {

// A press: a physical key, with shift or alpha held down ("S" / "A" prefix
// in the table's notation).
struct TPress {
    int code;
    bool shiftHeld = false;
    bool alphaHeld = false;
};

struct TSequenceCase {
    const char* name;
    std::vector<TPress> presses;
    std::vector<int> codes;  // the codes that went on, consumed presses left out
    bool alphaOnAfter;
    bool alphaLockedAfter;
};

// Feeds the presses in order into the caller's state, which SysApplyKeyLayers changes in place;
// afterwards the state shows what is still on, pending or locked.
std::vector<int> Press(const std::vector<TPress>& presses, TKeyLayerState& state) {
    std::vector<int> codes;
    for (const TPress& p : presses) {
        TKeyLayerResult r = SysApplyKeyLayers(state, p.code, {p.shiftHeld, p.alphaHeld});
        if (!r.m_consumed) codes.push_back(r.m_code);
    }
    return codes;
}

constexpr int A = k_keyAlpha, S = k_keyShift;

// Shift adds 51 and alpha 102 to plain key codes: the decimal key goes from 48 to 99, key 11 to
// 62. ENTER keeps 50 after alpha yet uses the alpha up. Codes that are already layered, such as
// 117 and 220, pass unchanged. The terminal code 207 doesn't even use up a pending shift, so the
// 16 after it gives 16 + 51 = 67.
TEST(KeyLayers, SequencesGiveTheirCodes) {
    const TSequenceCase cases[] = {
        {"alpha then 16 is A, one key only", {{A}, {16}, {16}}, {118, 16}, false, false},
        {"shift alpha 16 is one lower-case a", {{S}, {A}, {16}, {16}}, {169, 16}, false, false},
        {"alpha alpha locks upper case", {{A}, {A}, {16}, {17}}, {118, 119}, true, true},
        {"lock then shift alpha locks lower case",
         {{A}, {A}, {S}, {A}, {16}, {16}},
         {169, 169},
         true,
         true},
        {"lower-case lock with shift held gives upper case",
         {{A}, {A}, {S}, {A}, {16, true}},
         {118},
         true,
         true},
        {"locked alpha leaves up alone", {{A}, {A}, {k_keyUp}}, {9}, true, true},
        {"locked alpha with shift pending shifts up", {{A}, {A}, {S}, {k_keyUp}}, {60}, true, true},
        {"one-shot alpha up is page up", {{A}, {k_keyUp}}, {111}, false, false},
        {"third alpha unlocks", {{A}, {A}, {A}, {16}}, {16}, false, false},
        {"shift ON is 97", {{S}, {k_keyOn}}, {97}, false, false},
        {"ENTER takes no alpha layer", {{A}, {k_keyEnter}}, {50}, false, false},
        {"shifted view key under locked alpha", {{A}, {A}, {S}, {11}}, {62}, true, true},
        {"shift applies before the decimal key's text",
         {{S}, {k_keyDecimalPoint}},
         {99},
         false,
         false},
        {"shift pressed twice cancels", {{S}, {S}, {16}}, {16}, false, false},
        {"shift held with alpha held", {{16, true, true}}, {169}, false, false},
        {"alpha held alone", {{16, false, true}}, {118}, false, false},
        {"layered codes pass unchanged", {{A}, {117}, {220}}, {117, 220}, false, false},
        {"the terminal code is left alone",
         {{S}, {k_keyShowTerminal}, {16}},
         {207, 67},
         false,
         false},
    };
    for (const TSequenceCase& c : cases) {
        TKeyLayerState state;
        EXPECT_EQ(Press(c.presses, state), c.codes) << c.name;
        EXPECT_EQ(state.m_alphaOn, c.alphaOnAfter) << c.name;
        EXPECT_EQ(state.m_alphaLocked, c.alphaLockedAfter) << c.name;
        // Holds for the whole table: a shift is spent by a following key or by alpha, or cancelled
        // by a second shift.
        EXPECT_FALSE(state.m_shiftPending) << c.name;
    }
}

// The lower-case sign stands alone under the lower-case lock. A shift pressed there swaps it for
// shift and upper-case alpha, because shift reverses the lock, just as a held shift does for 16 in
// the sequence table.
TEST(KeyLayers, AnnunciatorsFollowTheState) {
    struct TCase {
        std::vector<TPress> presses;
        std::uint32_t bits;
    } cases[] = {
        {{}, 0},
        {{{S}}, k_annunciatorShift},
        {{{A}}, k_annunciatorAlpha},
        {{{S}, {A}}, k_annunciatorShift | k_annunciatorLowerAlpha},  // one lower-case letter
        {{{A}, {A}, {S}, {A}}, k_annunciatorLowerAlpha},
        {{{A}, {A}, {S}, {A}, {S}}, k_annunciatorShift | k_annunciatorAlpha},
        {{{A}, {16}}, 0},
    };
    for (const TCase& c : cases) {
        TKeyLayerState state;
        Press(c.presses, state);
        EXPECT_EQ(SysKeyAnnunciators(state), c.bits) << c.presses.size();
    }
}

// Each call works on the state the one before left: alpha lights its sign, the first 16 spends the
// alpha and puts the sign out, and the second 16 finds nothing to change.
TEST(KeyLayers, RepaintIsAskedWhenTheIndicatorsChange) {
    TKeyLayerState state;
    EXPECT_TRUE(SysApplyKeyLayers(state, A, {}).m_annunciators);
    EXPECT_TRUE(SysApplyKeyLayers(state, 16, {}).m_annunciators);   // alpha goes off
    EXPECT_FALSE(SysApplyKeyLayers(state, 16, {}).m_annunciators);  // nothing was shown
}

// Gives a null result a visible name, since a string can't be built from a null pointer, and an
// empty text, as for code 255, must stay distinct from no text.
std::u16string Text(int code) {
    const char16_t* t = SysKeyToText(code);
    return t ? t : u"<null>";
}

// Layered letters are the key code plus 102 or 153: 16 gives 118 for "A" and 169 for "a". ON, 46,
// has no letter, so 148 and 199 give null, and so do codes out of range such as 0, 256 and -1.
TEST(KeyText, TableRows) {
    const struct {
        int code;
        const char16_t* text;
    } cases[] = {
        {21, u"SIN("},      {26, u"\u00B2"},  {49, u"\u2212"},
        {40, u"-"},         {47, u"0"},       {76, u"\u2081\u2080^"},
        {78, u" NTHROOT "}, {81, u"\uE004"},  {94, u"\uE003"},
        {101, u"Ans"},      {118, u"A"},      {119, u"B"},
        {121, u"D"},  // 19 + 102: key 20 is skipped
        {123, u"E"},        {137, u"S"},      {140, u"U"},
        {146, u"Z"},        {147, u" "},      {149, u"\""},
        {150, u":"},        {151, u";"},      {169, u"a"},
        {197, u"z"},        {198, u" "},      {202, u";"},
        {255, u""},         {0, u"<null>"},   {20, u"<null>"},
        {50, u"<null>"},    {148, u"<null>"}, {199, u"<null>"},
        {203, u"<null>"},   {256, u"<null>"}, {-1, u"<null>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.code), c.text) << c.code;
}

TEST(KeyText, DecimalKeysFollowTheDecimalMark) {
    // The settings are global, so they are copied here and put back at the end for the tests that
    // follow.
    TCalcSettings saved = SysSettings();
    SysSettings().m_decimalComma = 0;
    EXPECT_EQ(Text(k_keyDecimalPoint), u".");
    EXPECT_EQ(Text(k_keyDecimalComma), u",");
    SysSettings().m_decimalComma = 1;
    EXPECT_EQ(Text(k_keyDecimalPoint), u",");
    EXPECT_EQ(Text(k_keyDecimalComma), u";");
    EXPECT_EQ(Text(99), u"=");  // shifted decimal key
    SysSettings() = saved;
}

TEST(KeyText, TableHas105SortedEntries) {
    int letters = 0;
    for (int i = 0; i < k_keyTextTableCount; ++i) {
        if (i > 0) {
            // Strictly less, so a duplicate code fails as well as one out of order.
            EXPECT_LT(k_keyTextTable[i - 1].m_code, k_keyTextTable[i].m_code);
        }
        const char16_t c = k_keyTextTable[i].m_text[0];
        if (k_keyTextTable[i].m_text[1] == 0 &&
            ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) {
            ++letters;
        }
    }
    EXPECT_EQ(letters, 52);
    EXPECT_EQ(k_keyTextTable[k_keyTextTableCount - 1].m_code, 255);
}

}  // namespace

namespace {

// The held keys and SysKeyLayerState are both global, so each is cleared first. Held shift gives
// 16 + 51 = 67, held shift and alpha give 169, and HalInitKeys releases both, after which 16 stays
// 16.
TEST(KeyLayers, PreHandlerReadsTheKeysHeldDown) {
    HalInitKeys();
    SysKeyLayerState() = {};
    HalSetKeyDown(k_keyShift);
    EXPECT_EQ(SysPreprocessKeyCode(16).m_code, 67);
    HalSetKeyDown(k_keyAlpha);
    EXPECT_EQ(SysPreprocessKeyCode(16).m_code, 169);
    HalInitKeys();
    EXPECT_EQ(SysPreprocessKeyCode(16).m_code, 16);
    SysPreprocessKeyCode(k_keyAlpha);
    SysPreprocessKeyCode(k_keyAlpha);
    EXPECT_TRUE(SysKeyLayerState().m_alphaLocked);
    // Drops even a locked alpha, which otherwise lasts until the next alpha press.
    SysAlphaOff();
    EXPECT_EQ(SysPreprocessKeyCode(16).m_code, 16);
}

}  // namespace
