// The lookup of user-interface texts by id, with its fallback between
// languages, and the order in which languages are offered to the user.
#pragma once

#include "platform/sys_text_ids.h"

// The text of an id; never null: the empty text when no table has one, so
// that every caller can draw, copy or compare what it gets. Texts are data:
// never pass one to a printf-style routine as its format, several of them
// hold '%'. The pointer stays valid until the downloaded tables are replaced
// or freed.
//
// Language: the id's top byte, else the current language. Downloaded tables,
// while loaded, are asked first (the language's row, else the first row with
// a text); a text they lack comes from the built-in tables: the language's
// own table when its text is non-empty, else the first table in language
// order (English first) that has one.
const char16_t* SysGetString(TTextId id);

// Position 0-6 of a language in the chooser order German, English, Spanish,
// French, Italian, Dutch, Chinese; 0 for a number that is not a language.
int SysLanguageChooserIndex(int language);
// The language at a chooser position 0-6; English for any other position.
int SysLanguageAtChooserIndex(int position);
// The id of the language's own name ("Deutsch", "中文", ...); 0 for a
// number that is not a language.
TTextId SysLanguageNameTextId(int language);
