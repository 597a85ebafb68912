// Test fixture: installs a text host whose settings' language is the
// fixture's `s_language` (English at the start of each test), and shows
// looked-up texts as strings, "<null>" for no text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/sys_text_host.h"
#include "platform/sys_texts.h"

class LanguageSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_language = k_languageEnglish;
        TSysTextHost host;
        host.currentLanguage = [] { return s_language; };
        SysSetTextHost(host);
    }
    void TearDown() override { SysSetTextHost(TSysTextHost{}); }

public:
    static std::u16string Shown(const char16_t* text) { return text ? text : u"<null>"; }
    static std::u16string Text(TTextId id) { return Shown(SysGetString(id)); }

    static inline int s_language = k_languageEnglish;
};
