// giac's message texts in the calculator's language: the message table, its halving search
// and the language column the calculator's language setting selects.
#pragma once

struct TCasMessageRow {
    const char* m_key;      // the text as giac writes it
    const char* m_english;  // a replacement for English, or null
    const char* m_french;
    const char* m_chinese;  // kept with the table; no setting selects it
};

extern const TCasMessageRow k_casMessageTable[];
extern const int k_casMessageCount;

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
