// The names qvkeys accepts for the calculator's physical keys (0-50).
#pragma once

#include <string>

// The key code of a name or of a decimal code 0-50 (any letter case); -1 when neither.
int QvKeyCode(const std::string& word);
// One "NAME code" pair a line, for --help.
std::string QvKeyNameList();
