// Reading operands and writing answers for the decprobe operations.
#include <cstdio>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_text.h"
#include "probe_ops.h"

bool ProbeReadDecimal(std::string_view text, TDecimal& value) {
    // A string_view need not end in a zero, and DecParse takes a C string, so the text is copied
    // first.
    const std::string zeroTerminated(text);
    // DecParse would stop at an embedded zero and take "1", a zero and "x" for the number 1, so
    // such text is refused.
    if (zeroTerminated.find('\0') != std::string::npos) return false;
    DecSetZero(value);
    if (DecParse(zeroTerminated.c_str(), value, nullptr, true, '.', 0) != 0) return false;
    DecNormalize(0, value);
    return true;
}

std::string ProbeFormatDecimal(const TDecimal& value) {
    switch (value.m_kind) {
        case k_decKindPosInf:
            return "+Inf";
        case k_decKindNegInf:
            return "-Inf";
        case k_decKindPositive:
        case k_decKindNegative:
        case k_decKindPositiveAlt:
            break;
        default:
            return "NaN";
    }
    // Rounding works on a copy because the caller's value is const.
    TDecimal v = value;
    DecNormalize(0, v);
    // Zero is caught before the sign is written, so a negative zero prints as "0".
    if (v.m_mant == 0) return "0";
    std::string text;
    if (v.m_kind == k_decKindNegative) text += '-';
    // The mantissa holds one decimal digit per nibble. Nibbles 14 down to 3 are the twelve digits
    // kept by rounding, with the point after the first, so 1.5 prints as 1.50000000000E0.
    for (int nibble = 14; nibble >= 3; --nibble) {
        text += static_cast<char>('0' + ((v.m_mant >> (4 * nibble)) & 0xF));
        if (nibble == 14) text += '.';
    }
    text += 'E';
    text += std::to_string(v.m_exp);
    return text;
}

std::string ProbeAnswer(const TDecimal& value, TDecStatus status) {
    return ProbeFormatDecimal(value) + ' ' + std::to_string(status);
}

bool ProbeUnary(std::span<const std::string_view> operands, std::string& answer,
                TDecStatus (*op)(const TDecimal&, TDecimal&)) {
    TDecimal x, result;
    // The count is tested first, since operands[0] does not exist in an empty span.
    if (operands.size() != 1 || !ProbeReadDecimal(operands[0], x)) return false;
    DecSetZero(result);
    const TDecStatus status = op(x, result);
    answer = ProbeAnswer(result, status);
    return true;
}

bool ProbeBinary(std::span<const std::string_view> operands, std::string& answer,
                 TDecStatus (*op)(const TDecimal&, const TDecimal&, TDecimal&)) {
    TDecimal a, b, result;
    if (operands.size() != 2 || !ProbeReadDecimal(operands[0], a) ||
        !ProbeReadDecimal(operands[1], b))
        return false;
    DecSetZero(result);
    const TDecStatus status = op(a, b, result);
    answer = ProbeAnswer(result, status);
    return true;
}
