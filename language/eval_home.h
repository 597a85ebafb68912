// One entry of the home command line: parse the text, evaluate it, and write the result (or
// the error's message) as one line of text in the home display settings.
#pragma once

// A new text (freed with ObjFreeText); null only when no memory was left.
char16_t* EvalHomeEntry(const char16_t* text);
