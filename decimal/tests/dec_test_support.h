// Test helpers: decimal records from short literal texts and back, independent of the library's
// own parser and formatter so that they can check the core.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "decimal/dec_types.h"

namespace dec_test {

// "[-]digits[.digits][E[-]exp]", "NaN", "+Inf", "-Inf" to an aligned record of up to 15 digits
// (more digits are cut off); the record's bytes 0 and 2 are 0.
inline TDecimal Dec(const std::string& text) {
    TDecimal x{};
    if (text == "NaN") return x;
    if (text == "+Inf" || text == "-Inf") {
        DecSetInf(x, text[0] == '-');
        return x;
    }
    size_t i = 0;
    const bool negative = text[i] == '-';
    if (negative || text[i] == '+') ++i;
    uint64_t mant = 0;
    int digits = 0;       // significant digits taken
    int pointExp = -1;    // exponent of the leading significant digit
    bool seenPoint = false;
    int intDigits = 0;    // digits before the point, leading zeros included
    int leadingFracZeros = 0;
    for (; i < text.size() && text[i] != 'E' && text[i] != 'e'; ++i) {
        const char c = text[i];
        if (c == '.') {
            seenPoint = true;
            continue;
        }
        const int d = c - '0';
        if (digits == 0 && d == 0) {
            if (seenPoint) ++leadingFracZeros; else ++intDigits;
            continue;
        }
        if (digits == 0) pointExp = seenPoint ? -leadingFracZeros - 1 : 0;
        if (!seenPoint && digits > 0) ++pointExp;
        if (digits < 15) mant |= static_cast<uint64_t>(d) << (4 * (14 - digits));
        ++digits;
    }
    int exp = 0;
    if (i < text.size()) exp = std::atoi(text.c_str() + i + 1);
    if (mant == 0) {
        DecSetZero(x, 1);
        return x;
    }
    DecSetValue(x, negative ? -1 : 1, pointExp + exp, mant);
    return x;
}

// The value as "[-]d.<n-1 digits>E<exp>", "0", "NaN", "+Inf", "-Inf", showing `digits` digits
// (12 for rounded values, 15 to see the guard digits), plus " flags=F" when asked.
inline std::string Text(const TDecimal& x, int digits = 12) {
    if (x.m_kind == 0) return "NaN";
    if (x.m_kind == 2) return "+Inf";
    if (x.m_kind == -2) return "-Inf";
    if (x.m_mant == 0) return x.m_kind == 1 && x.m_exp == 0 ? "0" : "bad-zero";
    std::string s = x.m_kind < 0 ? "-" : "";
    if (x.m_mant >> 60) s += "carry" + std::to_string(x.m_mant >> 60) + ":";
    for (int n = 0; n < digits; ++n) {
        s += static_cast<char>('0' + ((x.m_mant >> (4 * (14 - n))) & 0xF));
        if (n == 0) s += '.';
    }
    if (digits == 12 && (x.m_mant & 0xFFF)) s += "[guard]";
    return s + "E" + std::to_string(x.m_exp);
}

// 15-digit form, for raw results.
inline std::string RawText(const TDecimal& x) { return Text(x, 15); }

// Calls check(words) for every case line of fixture file `name` (comments and blank lines
// skipped); returns the number of cases, or -1 when the file is missing.
template <typename Check>
int ForEachFixtureCase(const std::string& name, Check check) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/" + name);
    if (!in) return -1;
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        check(line, words);
        ++cases;
    }
    return cases;
}

}  // namespace dec_test
