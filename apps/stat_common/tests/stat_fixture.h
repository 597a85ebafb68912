// Shared by the statistics apps' tests: the home screen's fixture with an app started, Home
// entries answered as UTF-8 texts, numbers compared to about 11 significant digits, and the
// reference fixtures read as "name=value" fields.
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "apps/stat_common/stat_editor.h"
#include "decimal/wstr_utf8.h"
#include "home/tests/home_fixture.h"
#include "language/to_text.h"
#include "system/home_store.h"
#include "system/sys_apps.h"

namespace stat_test {

inline const std::string k_dataDir = QV_TEST_DATA_DIR;

enum : int { k_up = 9, k_right = 10, k_left = 14, k_down = 15, k_delete = 20, k_enter = 50 };
enum : int { k_cancel = 46, k_top = 60, k_bottom = 66, k_clear = 71, k_copy = 79 };

class StatScreen : public home_test::HomeScreen {
protected:
    TAppInstance* App(const char16_t* name) { return SysFindApp(name); }

    std::string Answer(const std::u16string& text) {
        TQVObj* value = SysHomeEnter(text.c_str());
        char16_t* t = ObjToText(value);
        std::string s = t ? WStrToUtf8(t) : std::string();
        ObjFreeText(t);
        ObjRelease(value);
        return s;
    }
    std::string Answer(const std::string& utf8) { return Answer(Utf16(utf8)); }

    static std::u16string Utf16(const std::string& s) {
        std::u16string out;
        for (std::size_t i = 0; i < s.size();) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            char32_t cp;
            int n;
            if (c < 0x80) {
                cp = c;
                n = 1;
            } else if ((c >> 5) == 6) {
                cp = c & 0x1F;
                n = 2;
            } else {
                cp = c & 0x0F;
                n = 3;
            }
            for (int k = 1; k < n; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            out.push_back(char16_t(cp));
            i += std::size_t(n);
        }
        return out;
    }

    // The answer as a number (the calculator writes "E" exponents and a leading "." as given).
    static bool Number(const std::string& text, double& out) {
        // The calculator writes negative numbers with U+2212.
        std::string t = text;
        for (std::size_t at; (at = t.find("\xE2\x88\x92")) != std::string::npos;)
            t.replace(at, 3, "-");
        char* end = nullptr;
        out = std::strtod(t.c_str(), &end);
        return end && *end == 0 && !t.empty();
    }

    // Within 11 significant digits of the reference.
    static ::testing::AssertionResult Near(const std::string& answer, double reference) {
        double v = 0;
        if (!Number(answer, v)) return ::testing::AssertionFailure() << "not a number: " << answer;
        const double tolerance = 5e-11 * std::max(1.0, std::fabs(reference));
        if (std::fabs(v - reference) <= tolerance) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << answer << " vs " << reference;
    }
};

// Lines of a fixture file split at " | ", comments and blank lines left out.
inline std::vector<std::vector<std::string>> ReadCases(const std::string& file) {
    std::ifstream in(k_dataDir + "/" + file);
    std::vector<std::vector<std::string>> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> parts;
        std::size_t start = 0, at;
        while ((at = line.find(" | ", start)) != std::string::npos) {
            parts.push_back(line.substr(start, at - start));
            start = at + 3;
        }
        parts.push_back(line.substr(start));
        cases.push_back(parts);
    }
    return cases;
}

// "name=value name=value" as a map.
inline std::map<std::string, double> Fields(const std::string& text) {
    std::map<std::string, double> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string field = text.substr(start, end - start);
        std::size_t eq = field.find('=');
        if (eq != std::string::npos)
            out[field.substr(0, eq)] = std::strtod(field.c_str() + eq + 1, nullptr);
        start = end + 1;
    }
    return out;
}

}  // namespace stat_test
