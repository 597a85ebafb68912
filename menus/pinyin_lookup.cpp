// The syllable lookup of the character palette's input table.

#include "menus/pinyin_table.h"

int PinyinFindRow(const char16_t* letters) {
    if (!letters || !*letters) return -1;
    for (int row = 0; row < k_pinyinRowCount; ++row) {
        const char16_t* s = k_pinyinTable[row].m_syllable;
        const char16_t* t = letters;
        while (*s && *s == *t) ++s, ++t;
        if (!*s && !*t) return row;
    }
    return -1;
}
