// What the texts and the first-start language chooser need from the system
// object and the settings, as a narrow table of calls that the system object
// installs when it is built. Until then the language is English and the other
// calls do nothing, which is what the tests of this layer rely on.
#pragma once

#include "platform/sys_text_ids.h"

// A deferred action: run by the event pump before each repaint while stored.
using TSysDeferredAction = void (*)(void* argument);

struct TSysTextHost {
    // The settings' language word (read at every lookup, so a switch needs
    // no reload).
    int (*currentLanguage)() = nullptr;
    // Stores a language in the settings.
    void (*setLanguage)(int language) = nullptr;
    // Stores or clears the system object's deferred action.
    void (*setDeferredAction)(TSysDeferredAction action, void* argument) = nullptr;
    void (*clearDeferredAction)() = nullptr;
    // The system object's fallback-language word: the language that the
    // chooser's cancel handling keeps.
    void (*setFallbackLanguage)(int language) = nullptr;
    // Opens the language chooser full-screen on the desktop with the Home
    // Modes form's item and choice callbacks, the given title and the given
    // chooser position selected.
    void (*openLanguageChooser)(TTextId title, int selectedPosition) = nullptr;
};

// Installs the host's calls (copied); members left null keep their default.
void SysSetTextHost(const TSysTextHost& host);
// The chooser's opener as the home screen registers it at start-up (it lives above the
// system object that installs the host, and survives a new host): used when the host's
// openLanguageChooser is null; null removes it.
void SysSetLanguageChooserOpener(void (*open)(TTextId title, int selectedPosition));

// The language of lookups whose id does not fix one: the settings' language,
// English when it is not 1-7 or no host is installed.
int SysCurrentLanguage();

// The deferred action of the first start (set by HalReadLanguageFile when the
// "language" file is missing): clears the deferred action, sets the settings'
// language to English, opens the chooser titled "Choose Default Language" with
// English selected, and makes English the fallback language.
void SysChooseLanguageAtFirstStart(void* argument);

// Stores SysChooseLanguageAtFirstStart as the deferred action.
void SysRequestFirstStartChooser();
