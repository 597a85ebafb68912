// The help topics' texts, titles and tree labels by language, and their tree.
#pragma once

#include <cstdint>

inline constexpr int k_helpTopicCount = 605;
inline constexpr int k_helpNoTopic = 604;  // "No help available"
inline constexpr int k_helpLanguageCount = 7;

// The text of a topic in a language 1-7 (0: the settings' language); an empty text falls
// back to the first non-empty one in language order. With `out` given at most max - 1
// units are copied and `out` returned; with `out` null a malloc'ed copy is returned (the
// caller frees it). Null when no language has a text.
char16_t* HelpGetText(int topic, int language, int max, char16_t* out);
// The title in the current language (at most 40 characters), else the first title in
// language order that is not empty and does not begin with a space.
const char16_t* HelpGetTitle(int topic);
// The tree label, falling back like the title, then to the title.
const char16_t* HelpGetTreeLabel(int topic);
// The topic's children in tree order (count through `count`).
const uint16_t* HelpChildren(int topic, int& count);
// The syntax line of a topic's text: what follows "Syntax:" up to the line's end (at most
// `max` - 1 units); false when the text has none.
bool HelpSyntaxLine(int topic, char16_t* out, int max);
