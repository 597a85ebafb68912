// Looking up the help topics' texts, titles and tree labels with the language fallback.

#include "menus/help_text.h"

#include <cstdlib>

#include "menus/help_topics.h"
#include "platform/sys_text_ids.h"
#include "system/sys_settings.h"

namespace {

// Resolves a topic number and a language to a string inside one shared block: each topic row holds
// an offset per language, and Pick chooses among them. The public functions check the topic number
// before indexing the table. HelpGetText hands out copies, which HelpSyntaxLine then searches,
// while titles and labels are returned as pointers into the constant strings.
bool Empty(const char16_t* s) { return !s || !*s; }

int Language(int language) {
    // The settings' value is checked again after the substitution and replaced by 1 if it is out
    // of range too, because Pick indexes its offsets with the result minus 1.
    if (language < 1 || language > k_helpLanguageCount)
        language = static_cast<int>(SysSettings().m_language);
    return language < 1 || language > k_helpLanguageCount ? 1 : language;
}

// Offset 0 is the empty string, so a topic's missing texts need no test of their own.
const char16_t* Pick(const uint32_t* offsets, int language, bool skipSpaced) {
    const char16_t* own = k_helpStrings + offsets[Language(language) - 1];
    // The requested language's own string wins even when it begins with a space; skipSpaced
    // applies only to the fallback loop below.
    if (!Empty(own)) return own;
    for (int i = 0; i < k_helpLanguageCount; ++i) {
        const char16_t* t = k_helpStrings + offsets[i];
        if (!Empty(t) && !(skipSpaced && t[0] == u' ')) return t;
    }
    return nullptr;
}

bool Valid(int topic) { return topic >= 0 && topic < k_helpTopicCount; }

}  // namespace

char16_t* HelpGetText(int topic, int language, int max, char16_t* out) {
    if (!Valid(topic)) return nullptr;
    const char16_t* text = Pick(k_helpTopics[topic].m_text, language, false);
    if (!text) return nullptr;
    int length = 0;
    while (text[length]) ++length;
    // The caller's max is ignored in this case: it becomes length + 1, so the copy below is never
    // cut.
    if (!out) {
        out = static_cast<char16_t*>(std::malloc(sizeof(char16_t) * (length + 1)));
        if (!out) return nullptr;
        max = length + 1;
    }
    if (max <= 0) return out;
    // One unit is kept for the terminator: a text of 300 units with max 201 copies 200 and ends at
    // out[200].
    int n = length < max - 1 ? length : max - 1;
    for (int i = 0; i < n; ++i) out[i] = text[i];
    out[n] = 0;
    return out;
}

const char16_t* HelpGetTitle(int topic) {
    if (!Valid(topic)) return u"";
    const char16_t* t = Pick(k_helpTopics[topic].m_title, 0, true);
    return t ? t : u"";
}

const char16_t* HelpGetTreeLabel(int topic) {
    if (!Valid(topic)) return u"";
    const char16_t* t = Pick(k_helpTopics[topic].m_label, 0, true);
    return t ? t : HelpGetTitle(topic);
}

const uint16_t* HelpChildren(int topic, int& count) {
    count = 0;
    if (!Valid(topic)) return nullptr;
    const THelpTopic& row = k_helpTopics[topic];
    count = row.m_childCount;
    return count ? k_helpChildren + row.m_firstChild : nullptr;
}

bool HelpSyntaxLine(int topic, char16_t* out, int max) {
    char16_t text[201];
    // Only the first 200 units of the text are searched, so a marker further on counts as absent.
    if (max <= 0 || !HelpGetText(topic, 0, 201, text)) return false;
    static constexpr char16_t k_marker[] = u"Syntax:";
    for (int i = 0; text[i]; ++i) {
        int k = 0;
        while (k_marker[k] && text[i + k] == k_marker[k]) ++k;
        if (k_marker[k]) continue;
        const char16_t* s = text + i + k;
        while (*s == u' ') ++s;
        // A control character such as a line break ends the line, as does the end of the text or a
        // full buffer.
        int n = 0;
        while (s[n] && s[n] >= 0x20 && n < max - 1) ++n;
        for (int j = 0; j < n; ++j) out[j] = s[j];
        out[n] = 0;
        return true;
    }
    return false;
}
