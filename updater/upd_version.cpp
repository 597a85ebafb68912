/*
 * Finds an installer newer than the running program in a server listing. UpdFirstNewer drives the
 * search: each listed entry is cut to a plain file name, matched against the base name and
 * extension from UpdSplitRemotePath, and its version part is parsed into four numbers for
 * comparison with the own version. An empty string from a helper means "no usable result", and the
 * search passes over such entries. The functions share no state.
 */
#include "updater/upd_version.h"

#include <cstdio>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TUpdRemotePath UpdSplitRemotePath(const std::string& path) {
    TUpdRemotePath r;
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    r.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // Searching only the last component keeps a dot in a folder name from being taken for the
    // extension.
    size_t dot = name.find_last_of('.');
    r.base = dot == std::string::npos ? name : name.substr(0, dot);
    r.extension = dot == std::string::npos ? std::string() : name.substr(dot);
    return r;
}

std::string UpdOwnVersion(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsDigit(text[i])) return text.substr(i);
    }
    return {};
}

TUpdVersion UpdSplitVersion(const std::string& text) {
    TUpdVersion fields{};
    size_t at = 0;
    for (uint64_t& field : fields) {
        uint64_t value = 0;
        while (at < text.size() && IsDigit(text[at])) {
            uint64_t digit = uint64_t(text[at] - '0');
            // The bound is tested before multiplying, so the value cannot wrap; once at the
            // maximum it stays there for further digits.
            value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
            ++at;
        }
        field = value;
        // A non-digit where a field should start yields 0 and is skipped alone: "1.2-rc3" gives 1,
        // 2, 0, 0.
        if (at < text.size()) ++at;  // the separator after the field
    }
    return fields;
}

bool UpdIsNewer(const TUpdVersion& candidate, const TUpdVersion& own) {
    for (size_t i = 0; i < candidate.size(); ++i) {
        if (candidate[i] != own[i]) return candidate[i] > own[i];
    }
    return false;
}

std::string UpdVersionPart(const std::string& name, const TUpdRemotePath& remote) {
    const std::string& ext = remote.extension;
    // Keeps the subtraction below from wrapping and stops base and extension from matching
    // overlapping characters.
    if (name.size() < remote.base.size() + ext.size()) return {};
    if (name.compare(0, remote.base.size(), remote.base) != 0) return {};
    if (name.compare(name.size() - ext.size(), ext.size(), ext) != 0) return {};
    // The listed name without its extension, then past the base name and one separator; a
    // name no longer than the base name has no version part at all.
    std::string stem = name.substr(0, name.size() - ext.size());
    if (stem.size() <= remote.base.size() + 1) return {};
    return stem.substr(remote.base.size() + 1);
}

std::optional<std::string> UpdFirstNewer(const std::vector<std::string>& listing,
                                         const TUpdRemotePath& remote,
                                         const std::string& ownVersion) {
    const TUpdVersion own = UpdSplitVersion(ownVersion);
    for (const std::string& listed : listing) {
        // A refused name comes back empty, which then has no version part.
        std::string name = UpdPlainFileName(listed);
        std::string version = UpdVersionPart(name, remote);
        if (version.empty()) continue;
        if (UpdIsNewer(UpdSplitVersion(version), own)) return name;
    }
    return std::nullopt;
}

std::string UpdPlainFileName(const std::string& name) {
    size_t cut = name.find_last_of("/\\");
    std::string plain = cut == std::string::npos ? name : name.substr(cut + 1);
    if (plain.empty() || plain == "." || plain == "..") return {};
    // Unsigned, so bytes from 0x80 up are not negative and mistaken for control characters.
    for (unsigned char c : plain) {
        if (c < 0x20 || c == 0x7F) return {};
    }
    return plain;
}

std::string UpdVersionCode(uint32_t productId, const std::string& ownVersion) {
    static constexpr char k_from[] = "0123456789.";
    static constexpr char k_to[] = "QzR4mXe7TaK";  // the program's own substitution alphabet
    char id[16];
    // Four is a minimum width: 42 gives "0042", while 12345 keeps five digits.
    snprintf(id, sizeof id, "%04u", unsigned(productId & 0xFFFF));
    std::string text = std::string(id) + ownVersion;
    uint16_t sum = 0;
    for (char& c : text) {
        for (int i = 0; i < 11; ++i) {
            if (c == k_from[i]) {
                c = k_to[i];
                // Stops a substituted character being replaced again: '3' becomes '4', which the
                // next pass would turn into 'm'.
                break;
            }
        }
        sum = uint16_t(sum + uint8_t(c));
    }
    // A sum of 1234 puts '3' in front and '4' at the end.
    return std::to_string(sum / 10 % 10) + text + std::to_string(sum % 10);
}
