// The program check's name classification and its report file.

#include "cas/cas_program_check.h"

#include <string>

#include "cas/cas_vars.h"
#include "decimal/wstr_utf8.h"
#include "platform/hal_files.h"

namespace {

// The known-name test on UTF-8 names; 0 for a name that is not valid UTF-8.
int KnownName(const char* app, const char* name) {
    std::u16string n, a;
    if (!name || !WStrFromUtf8(name, n)) return 0;
    if (app && !WStrFromUtf8(app, a)) return 0;
    return CasFindCalcName(app ? a.c_str() : nullptr, n.c_str());
}

}  // namespace

int CasCalcVarKind(const char* name) {
    if (!name || !*name) return 0;
    const std::string s(name);
    if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z') return 3;
    if (s == "\xCE\xB8") return 3;  // θ
    if (s.size() == 2 && (s[0] == 'L' || s[0] == 'M' || s[0] == 'Z') && s[1] >= '0' && s[1] <= '9') return 3;
    return KnownName(nullptr, name);
}

int CasCalcNameKind(const char* app, const char* name) {
    return app ? KnownName(app, name) : CasCalcVarKind(name);
}

bool CasWriteCheckReport(const char* text, unsigned long length) {
    THalFile file;
    if (!HalOpenFile(TDataFileType::Plain, k_casCheckReportName, file, true)) return false;
    const auto n = static_cast<std::uint32_t>(length);
    if (HalWriteBytes(n, text, file) != n) {
        HalCloseFile(file);
        return false;
    }
    return HalCloseFile(file);
}
