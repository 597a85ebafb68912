// Test helpers of the numeric library's tests: decimals from plain text, the fixture form
// d.dddddddddddEe, closeness in units of the 12th digit, and reading fixture lines.
#pragma once

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_raw.h"

namespace numtest {

// "-12.5E-3" and the like; at most 15 significant digits, kept exactly.
inline TDecimal Dec(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::string digits;
    int pointPos = -1;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.');
         ++i) {
        if (text[i] == '.') {
            pointPos = static_cast<int>(digits.size());
        } else {
            digits += text[i];
        }
    }
    if (pointPos < 0) pointPos = static_cast<int>(digits.size());
    int exp10 = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) exp10 = std::stoi(text.substr(i + 1));
    size_t lead = digits.find_first_not_of('0');
    TDecimal out{};
    if (lead == std::string::npos) {
        DecSetZero(out, k_decFlagNormalized);
        return out;
    }
    uint64_t mant = 0;
    for (int k = 0; k < 15; ++k) {
        const size_t at = lead + static_cast<size_t>(k);
        const uint64_t d = at < digits.size() ? static_cast<uint64_t>(digits[at] - '0') : 0;
        mant |= d << (4 * (14 - k));
    }
    const int exponent = pointPos - static_cast<int>(lead) - 1 + exp10;
    DecSetValue(out, negative ? k_decKindNegative : k_decKindPositive, exponent, mant);
    return out;
}

// The fixture form of a rounded copy: d.dddddddddddEe, "NaN", "+Inf", "-Inf".
inline std::string Text(const TDecimal& x) {
    TDecimal v = x;
    DecNormalize(0, v);
    if (v.m_kind == k_decKindNaN) return "NaN";
    if (v.m_kind == k_decKindPosInf) return "+Inf";
    if (v.m_kind == k_decKindNegInf) return "-Inf";
    std::string s = v.m_kind < 0 ? "-" : "";
    for (int k = 0; k < 12; ++k) {
        s += static_cast<char>('0' + ((v.m_mant >> (4 * (14 - k))) & 0xF));
        if (k == 0) s += '.';
    }
    return s + "E" + std::to_string(v.m_exp);
}

// |actual - expected| <= units x one unit of the expected value's 12th digit.
inline bool Near(const TDecimal& actual, const TDecimal& expected, int units) {
    if (DecIsZero(expected)) return DecIsZero(actual) || actual.m_exp < -400;
    TDecimal diff{};
    DecSub(actual, expected, diff);
    TDecimal bound{};
    DecFromInt32(units, bound);
    bound.m_exp += expected.m_exp - 11;
    return DecMagnitudeLessEq(diff, bound);
}

// A polynomial with integer coefficients, highest degree first, at x (rounded).
inline TDecimal Poly(const TDecimal& x, const std::vector<int>& coefsHighFirst) {
    TNumRaw r;
    TDecimal acc = num::FromInt(0);
    for (int c : coefsHighFirst) acc = r.Add(r.Mul(acc, x), num::FromInt(c));
    return r.Round(acc);
}

// lo <= v <= hi.
inline bool Within(const TDecimal& v, const char* lo, const char* hi) {
    return DecLessEq(Dec(lo), v) && DecLessEq(v, Dec(hi));
}

inline std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, sep)) {
        const size_t b = item.find_first_not_of(' ');
        const size_t e = item.find_last_not_of(' ');
        if (b != std::string::npos) parts.push_back(item.substr(b, e - b + 1));
    }
    return parts;
}

inline std::vector<TDecimal> Decs(const std::string& text, char sep = ',') {
    std::vector<TDecimal> out;
    for (const auto& part : Split(text, sep)) out.push_back(Dec(part));
    return out;
}

// The lines of a fixture file that start with `tag ` (comments and other tags skipped),
// each split at " -> " into the arguments after the tag and the expected part.
struct TFixtureLine {
    std::string m_args;
    std::string m_expected;
};
inline std::vector<TFixtureLine> FixtureLines(const std::string& file, const std::string& tag) {
    std::vector<TFixtureLine> lines;
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(tag + " ", 0) != 0) continue;
        const size_t arrow = line.find(" -> ");
        if (arrow == std::string::npos) continue;
        lines.push_back({line.substr(tag.size() + 1, arrow - tag.size() - 1), line.substr(arrow + 4)});
    }
    return lines;
}

}  // namespace numtest
