// The decprobe operations of the decimal core: the rounded arithmetic and the
// number-text parser.
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_text.h"
#include "probe_ops.h"

namespace {

bool Add(std::span<const std::string_view> operands, std::string& answer) {
    return ProbeBinary(operands, answer, DecAdd);
}
bool Sub(std::span<const std::string_view> operands, std::string& answer) {
    return ProbeBinary(operands, answer, DecSub);
}
bool Mul(std::span<const std::string_view> operands, std::string& answer) {
    return ProbeBinary(operands, answer, DecMul);
}
bool Div(std::span<const std::string_view> operands, std::string& answer) {
    return ProbeBinary(operands, answer, DecDiv);
}
bool Sqrt(std::span<const std::string_view> operands, std::string& answer) {
    return ProbeUnary(operands, answer, DecSqrt);
}

// The parser's own answer: the value it reads, rounded to 12 digits, with the
// parse status (19-22) when it fails, else the rounding status.
bool Parse(std::span<const std::string_view> operands, std::string& answer) {
    if (operands.size() != 1) return false;
    const std::string text(operands[0]);
    if (text.find('\0') != std::string::npos) return false;
    TDecimal x;
    DecSetZero(x);
    TDecStatus status = DecParse(text.c_str(), x, nullptr, true, '.', 0);
    const TDecStatus rounding = DecNormalize(0, x);
    if (status == 0) status = rounding;
    answer = ProbeAnswer(x, status);
    return true;
}

constexpr ProbeOp k_coreOps[] = {
    {"add", Add}, {"sub", Sub}, {"mul", Mul}, {"div", Div}, {"sqrt", Sqrt}, {"parse", Parse},
};

}  // namespace

std::span<const ProbeOp> ProbeCoreOps() { return k_coreOps; }
