// The help documents of the Help menu: chosen by the shell language, looked for in the
// program folder (the English ones when the language has none of its own), opened through a
// hook (the desktop's default viewer unless a test sets one).
#pragma once

#include <functional>
#include <string>

// "Users_Guide_XX.pdf" (user's guide) or "Emulator_Help_XX.pdf" for the shell language.
std::string HostHelpFileName(bool usersGuide, int shellLanguageId);
// The full path of the document the Help command opens: the language's own file in the program
// folder, else the English one there; empty when neither is a regular file.
std::string HostHelpFilePath(bool usersGuide, int shellLanguageId);
// Opens the document from the program folder; false when it is missing or cannot be opened.
bool HostOpenHelp(bool usersGuide, int shellLanguageId);
// The opener: receives the full path; true when it could open it.
void HostSetHelpOpener(std::function<bool(const std::string& path)> opener);
