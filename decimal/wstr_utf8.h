// UTF-8 forms of the calculator's UTF-16 text, for file names on disk and the
// command-line tools. Decoding is strict: what does not decode is reported.
#pragma once

#include <string>
#include <string_view>

// Appends the UTF-8 form of `text`; a lone surrogate is written as U+FFFD.
void WStrAppendUtf8(std::string& out, std::u16string_view text);
std::string WStrToUtf8(std::u16string_view text);

// Decodes `text` into `out` (replaced). Overlong forms, encoded surrogates,
// values above U+10FFFF, stray continuation bytes and cut sequences each
// become U+FFFD, and the result is then false.
bool WStrFromUtf8(std::string_view text, std::u16string& out);
