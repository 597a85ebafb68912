// giac's message texts in the calculator's language: the message table, its halving search
// and the language column the calculator's language setting selects.
#pragma once

#include <cstdint>

// A row's texts as offsets into k_casMessageText, k_casNoText for a column without one: the
// table holds no pointers, so it needs no relocation when the program loads and stays in
// read-only memory shared with the file. CasMessageText turns an offset into the text.
struct TCasMessageRow {
    std::uint32_t m_key;      // the text as giac writes it
    std::uint32_t m_english;  // a replacement for English, or k_casNoText
    std::uint32_t m_french;
    std::uint32_t m_chinese;  // kept with the table; no setting selects it
};

inline constexpr std::uint32_t k_casNoText = 0xFFFFFFFFu;

// Every text of the table, each ending in its zero.
extern const char k_casMessageText[];
extern const TCasMessageRow k_casMessageTable[];
extern const int k_casMessageCount;

// The text at an offset of the table, or null for k_casNoText.
inline const char* CasMessageText(std::uint32_t offset) {
    return offset == k_casNoText ? nullptr : k_casMessageText + offset;
}

// 1 (the French column) for the language settings 2, 3 and 4 (Chinese, French, German), else
// 0 (the English column).
int CasLanguageIndex(int languageSetting);
// The language setting the translation uses (the bridge sets it from the settings).
void CasSetMessageLanguage(int languageSetting);
// The row's text in the column of the current language when the row exists and has one,
// else the message itself. Nothing is allocated.
const char* CasTranslateMessage(const char* message);
// The row of a key by halving search, or null.
const TCasMessageRow* CasFindMessage(const char* key);
// Whether giac's own calls of gettext reach CasTranslateMessage (the start-up self-test).
bool CasMessagesInterposed();
