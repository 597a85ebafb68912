// giac's own interpreter as a speed yardstick: a program text parsed once in a private giac
// context of giac's plain mode (none of the calculator's hooks, fence or mode), evaluated on
// demand. Nothing converts between calculator objects and giac values here.
#pragma once

#include <string>

class CGiacReferenceRun {
public:
    CGiacReferenceRun();
    ~CGiacReferenceRun();
    CGiacReferenceRun(const CGiacReferenceRun&) = delete;
    CGiacReferenceRun& operator=(const CGiacReferenceRun&) = delete;

    // Parses and evaluates a text once (definitions of functions); false with giac's
    // message when it failed.
    bool Define(const char* text, std::string* error);
    // Parses the text that Run evaluates; false with giac's message when it failed.
    bool Prepare(const char* text, std::string* error);
    // Evaluates the prepared text once and keeps its value; false when giac threw.
    bool Run();
    // The value of the last Run as giac prints it.
    std::string ResultText() const;

private:
    struct TImpl;
    TImpl* m_impl;
};
