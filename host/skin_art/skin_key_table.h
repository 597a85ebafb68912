// The calculator's 51 keys as our own skins draw and list them: for each key code its
// texts (on the key, and the shift and alpha legends above it), the character that types
// it and the PC keys (Windows virtual-key numbers, as skin files list them) that press it.
#pragma once

#include <array>
#include <vector>

constexpr int k_skinKeyCount = 51;

enum class TSkinKeyGroup {
    Soft,
    App,
    Arrow,
    Function,
    Digit,
    Operator,
    Shift,
    Alpha,
    Cancel,
    Enter
};

struct TSkinArtKey {
    int code = 0;
    const char* label = "";        // UTF-8, drawn on the key
    const char* shiftLegend = "";  // UTF-8, above the key on the left
    const char* alphaLegend = "";  // UTF-8, above the key on the right
    char typed = 0;                // the typed character that presses the key, 0 for none
    std::vector<int> pcKeys;       // virtual-key numbers, at most ten
    TSkinKeyGroup group = TSkinKeyGroup::Function;
};

// Indexed by key code, 0-50.
const std::array<TSkinArtKey, k_skinKeyCount>& SkinArtKeys();
