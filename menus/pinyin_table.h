// The character palette's syllable input table: 408 Latin-letter syllables (pinyin without
// tones, v for u-umlaut) in a fixed order, each with its candidate characters.
#pragma once

#include <cstdint>

struct TPinyinRow {
    const char16_t* m_syllable;
    const char16_t* m_candidates;  // in the order offered
    int m_count;
};

inline constexpr int k_pinyinRowCount = 408;
inline constexpr int k_pinyinMaxLetters = 8;

extern const TPinyinRow k_pinyinTable[k_pinyinRowCount];

// The row whose syllable equals `letters` exactly, -1 when none does.
int PinyinFindRow(const char16_t* letters);
