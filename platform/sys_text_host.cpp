// The installed host calls and the first-start language chooser built on them.

#include "platform/sys_text_host.h"

#include "platform/sys_texts.h"

namespace {

TSysTextHost s_host;
void (*s_opener)(TTextId title, int selectedPosition) = nullptr;

}  // namespace

void SysSetTextHost(const TSysTextHost& host) { s_host = host; }

void SysSetLanguageChooserOpener(void (*open)(TTextId title, int selectedPosition)) {
    s_opener = open;
}

int SysCurrentLanguage() {
    // A null call and a number outside 1-7 both end as English.
    const int language = s_host.currentLanguage ? s_host.currentLanguage() : k_languageEnglish;
    return SysIsLanguage(language) ? language : k_languageEnglish;
}

void SysChooseLanguageAtFirstStart(void*) {
    // Cleared before the chooser opens, since a stored action runs again before each repaint.
    if (s_host.clearDeferredAction) s_host.clearDeferredAction();
    if (s_host.setLanguage) s_host.setLanguage(k_languageEnglish);
    auto open = s_host.openLanguageChooser ? s_host.openLanguageChooser : s_opener;
    // English is language 1 and also chooser position 1, because German takes position 0.
    if (open) open(k_textChooseDefaultLanguage, SysLanguageChooserIndex(k_languageEnglish));
    if (s_host.setFallbackLanguage) s_host.setFallbackLanguage(k_languageEnglish);
}

void SysRequestFirstStartChooser() {
    // Only stores the action, so the chooser opens later from the event pump; without a host call
    // the request is dropped.
    if (s_host.setDeferredAction) s_host.setDeferredAction(SysChooseLanguageAtFirstStart, nullptr);
}
