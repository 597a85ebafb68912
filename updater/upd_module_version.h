// The program's file version as text. An ELF program carries no version resource, so the
// version is compiled in: the calculator's build date and revision.
#pragma once

#include <array>
#include <string>

using TUpdFileVersion = std::array<unsigned, 4>;  // major, minor, build, revision
TUpdFileVersion UpdModuleVersion();
std::string UpdModuleVersionText(const TUpdFileVersion& version);
// The two ways the entry points hand the text out (see upd_exports.h).
int UpdModuleVersionW(const TUpdFileVersion& version, char16_t* buffer, int capacity);
int UpdModuleVersionA(const TUpdFileVersion& version, char* buffer, int capacity);
