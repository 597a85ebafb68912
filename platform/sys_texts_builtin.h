// The seven built-in text tables, one per language, each k_sysTextCount
// entries; an entry a translated table leaves null falls back to English.
#pragma once

#include "platform/sys_text_ids.h"

// Index 0 is the empty text, every other index a non-empty text, and the
// last entry the end marker "LASTSTRING" (sys_texts_english.cpp, generated).
extern const char16_t* const k_sysEnglishTexts[k_sysTextCount];
// The translated tables (generated at build time from platform/texts/*.tsv by
// tools/gen_translated_texts.py): index 0 empty, 1617 the end marker, every
// entry missing from or faulty in its file null.
extern const char16_t* const k_sysChineseTexts[k_sysTextCount];
extern const char16_t* const k_sysFrenchTexts[k_sysTextCount];
extern const char16_t* const k_sysGermanTexts[k_sysTextCount];
extern const char16_t* const k_sysSpanishTexts[k_sysTextCount];
extern const char16_t* const k_sysDutchTexts[k_sysTextCount];
extern const char16_t* const k_sysItalianTexts[k_sysTextCount];

// The raw entry of a built-in table: null for an entry the table leaves out,
// for a language outside 1-7 or an index past the table's end.
const char16_t* SysGetBuiltinString(int language, std::uint32_t index);
