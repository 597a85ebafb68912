// The halving search of the CAS message table, and the gettext that giac calls: libgiac
// calls gettext through its symbol table, so this definition in the program takes the place
// of the C library's for every message giac writes.

#include "cas/entry/cas_messages.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<int> s_language{1};
std::atomic<bool> s_reached{false};

}  // namespace

int CasLanguageIndex(int languageSetting) {
    return languageSetting >= 2 && languageSetting <= 4 ? 1 : 0;
}

void CasSetMessageLanguage(int languageSetting) { s_language.store(languageSetting); }

const TCasMessageRow* CasFindMessage(const char* key) {
    int low = 0, high = k_casMessageCount;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const int order = std::strcmp(CasMessageText(k_casMessageTable[mid].m_key), key);
        if (order == 0) return &k_casMessageTable[mid];
        if (order < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return nullptr;
}

const char* CasTranslateMessage(const char* message) {
    if (!message) return message;
    const TCasMessageRow* row = CasFindMessage(message);
    if (!row) return message;
    const char* text =
        CasMessageText(CasLanguageIndex(s_language.load()) == 1 ? row->m_french : row->m_english);
    return text ? text : message;
}

bool CasMessagesInterposed() { return s_reached.load(); }

extern "C" char* gettext(const char* message) {
    s_reached.store(true);
    return const_cast<char*>(CasTranslateMessage(message));
}
