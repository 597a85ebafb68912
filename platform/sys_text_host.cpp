// The installed host calls and the first-start language chooser built on them.

#include "platform/sys_text_host.h"

#include "platform/sys_texts.h"

namespace {

TSysTextHost s_host;

}  // namespace

void SysSetTextHost(const TSysTextHost& host) { s_host = host; }

int SysCurrentLanguage() {
    const int language = s_host.currentLanguage ? s_host.currentLanguage() : k_languageEnglish;
    return SysIsLanguage(language) ? language : k_languageEnglish;
}

void SysChooseLanguageAtFirstStart(void*) {
    if (s_host.clearDeferredAction) s_host.clearDeferredAction();
    if (s_host.setLanguage) s_host.setLanguage(k_languageEnglish);
    if (s_host.openLanguageChooser) {
        s_host.openLanguageChooser(k_textChooseDefaultLanguage,
                                   SysLanguageChooserIndex(k_languageEnglish));
    }
    if (s_host.setFallbackLanguage) s_host.setFallbackLanguage(k_languageEnglish);
}

void SysRequestFirstStartChooser() {
    if (s_host.setDeferredAction) s_host.setDeferredAction(SysChooseLanguageAtFirstStart, nullptr);
}
