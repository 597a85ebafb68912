// Installer names and versions: the installer's path split into folder, base name and
// extension, the version part of a listed name, the four numeric fields compared in order,
// and the plain file name a download may be saved under.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// "/pub/dir/Name.exe" -> folder "/pub/dir/", base "Name", extension ".exe" (dot included;
// empty when the name has none).
struct TUpdRemotePath {
    std::string folder;
    std::string base;
    std::string extension;
};
TUpdRemotePath UpdSplitRemotePath(const std::string& path);

// The version text from its first decimal digit on (empty when it has none).
std::string UpdOwnVersion(const std::string& text);

// Four fields, each the leading run of digits; the field and the one character after it are
// then removed. Missing fields are 0; a field too large for 64 bits stays at the largest value.
using TUpdVersion = std::array<uint64_t, 4>;
TUpdVersion UpdSplitVersion(const std::string& text);
bool UpdIsNewer(const TUpdVersion& candidate, const TUpdVersion& own);

// The version part of a listed name: what follows the base name and one separator before the
// extension. Empty when the name is not "<base>?<something><extension>".
std::string UpdVersionPart(const std::string& name, const TUpdRemotePath& remote);

// The first listed name whose version is newer than the own version text; none when there is
// no such name.
std::optional<std::string> UpdFirstNewer(const std::vector<std::string>& listing,
                                         const TUpdRemotePath& remote,
                                         const std::string& ownVersion);

// The name a server-supplied file is saved under: its last path component, refused (empty)
// when that is empty, "." or "..", or holds a control character.
std::string UpdPlainFileName(const std::string& name);

// The version code a web page could be given: the product id as four digits followed by the
// own version, each of "0123456789." replaced through the program's own alphabet, framed by
// the tens and units digits of the 16-bit sum of the substituted text's code units.
std::string UpdVersionCode(uint32_t productId, const std::string& ownVersion);
