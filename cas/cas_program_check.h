// The program check's name classification: which names a CAS program may use without
// declaring them (the calculator's variables, apps and app variables), and where the
// developer command testfunc leaves its report.
#pragma once

// 3 for A-Z, θ, L0-L9, M0-M9 and Z0-Z9; otherwise the known-name test with no app name
// (2 for an app's name, 1 for a variable of the current or a built-in app), else 0. UTF-8.
int CasCalcVarKind(const char* name);
// With no app name as CasCalcVarKind; with one, the known-name test for that app.
int CasCalcNameKind(const char* app, const char* name);

// The data-folder file (plain, no extension) that receives testfunc's report.
inline constexpr const char16_t* k_casCheckReportName = u"testfunc.log";
// Writes the report in place of the old one; false when it could not be written.
bool CasWriteCheckReport(const char* text, unsigned long length);
