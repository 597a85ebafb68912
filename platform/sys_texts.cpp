// The built-in tables and the lookup over them and the downloaded tables.

#include "platform/sys_texts.h"

#include "platform/sys_text_host.h"
#include "platform/sys_texts_builtin.h"
#include "platform/sys_texts_downloaded.h"

namespace {

// In language-number order: entry 0 is language 1.
const TSysTextTable k_builtinTables[k_languageCount] = {
    {k_sysEnglishTextChars, k_sysEnglishTextOffsets},
    {k_sysChineseTextChars, k_sysChineseTextOffsets},
    {k_sysFrenchTextChars, k_sysFrenchTextOffsets},
    {k_sysGermanTextChars, k_sysGermanTextOffsets},
    {k_sysSpanishTextChars, k_sysSpanishTextOffsets},
    {k_sysDutchTextChars, k_sysDutchTextOffsets},
    {k_sysItalianTextChars, k_sysItalianTextOffsets},
};

constexpr int k_chooserOrder[k_languageCount] = {
    k_languageGerman,  k_languageEnglish, k_languageSpanish, k_languageFrench,
    k_languageItalian, k_languageDutch,   k_languageChinese,
};

constexpr TTextId k_languageNames[k_languageCount] = {
    k_textLanguageEnglish, k_textLanguageChinese, k_textLanguageFrench,  k_textLanguageGerman,
    k_textLanguageSpanish, k_textLanguageDutch,   k_textLanguageItalian,
};

bool IsNonEmpty(const char16_t* text) { return text != nullptr && text[0] != 0; }

}  // namespace

const char16_t* SysTableText(const TSysTextTable& table, std::uint32_t index) {
    const std::uint32_t offset = table.offsets[index];
    return offset == k_sysNoText ? nullptr : table.chars + offset;
}

const char16_t* SysGetBuiltinString(int language, std::uint32_t index) {
    if (!SysIsLanguage(language) || index >= k_sysTextCount) return nullptr;
    return SysTableText(k_builtinTables[language - 1], index);
}

const char16_t* SysGetString(TTextId id) {
    int language = SysTextLanguageOf(id);
    if (language == 0) language = SysCurrentLanguage();
    const std::uint32_t index = SysTextIndexOf(id);
    if (SysHasDownloadedStrings()) {
        // A language outside 1-7 names no row; the downloaded lookup then
        // falls back to the first row with a text.
        const std::uint32_t row =
            SysIsLanguage(language) ? static_cast<std::uint32_t>(language - 1) : UINT32_MAX;
        // A peer's table may lack any text (even be all empty): what it lacks
        // is the built-in text, never a missing one.
        if (const char16_t* text = SysGetDownloadedString(index, row)) return text;
    }
    const char16_t* own = SysGetBuiltinString(language, index);
    if (IsNonEmpty(own)) return own;
    for (int fallback = 1; fallback <= k_languageCount; ++fallback) {
        const char16_t* text = SysGetBuiltinString(fallback, index);
        if (IsNonEmpty(text)) return text;
    }
    return u"";
}

int SysLanguageChooserIndex(int language) {
    for (int position = 0; position < k_languageCount; ++position) {
        if (k_chooserOrder[position] == language) return position;
    }
    return 0;
}

int SysLanguageAtChooserIndex(int position) {
    if (position < 0 || position >= k_languageCount) return k_languageEnglish;
    return k_chooserOrder[position];
}

TTextId SysLanguageNameTextId(int language) {
    return SysIsLanguage(language) ? k_languageNames[language - 1] : k_textNone;
}
