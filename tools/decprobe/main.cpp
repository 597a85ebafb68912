// decprobe: reads "<operation> <operand>..." lines from standard input and
// answers each with one line, "<result> <status>" or "error", so that the
// decimal library can be checked from outside against a reference.
#include <cstring>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "probe_ops.h"

namespace {

// Every table of operations; a new operation file adds its table here.
std::span<const ProbeOp> (*const k_tables[])() = {
    ProbeCoreOps,
    ProbeFunctionOps,
    ProbeProbabilityOps,
    ProbeNumericsOps,
};

// Answers each input line with one output line. The loop in main passes a line to Answer, which
// splits it into words, finds the operation named by the first word in the tables and runs it on
// the others. The words are views into the line that main holds, so they are good only until the
// next line is read. A line that cannot be answered gives "error" and the loop goes on.
const ProbeOp* FindOp(std::string_view name) {
    for (auto table : k_tables) {
        for (const ProbeOp& op : table()) {
            if (name == op.name) return &op;
        }
    }
    return nullptr;
}

// Returns views, not copies, so the text behind `line` must outlive the result. A carriage return
// counts as a blank, which lets lines with Windows endings work: "add  1 2\r" gives the three
// words "add", "1" and "2".
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // After trailing blanks i equals start, and no empty word is stored.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string Answer(std::string_view line) {
    const std::vector<std::string_view> words = SplitWords(line);
    // A blank line is answered too, which keeps output lines in step with input lines.
    if (words.empty()) return "error";
    const ProbeOp* op = FindOp(words[0]);
    std::string answer;
    // The null test must come first, since the right side calls through op. The operation sees its
    // operands without its own name: for "add 1 2" it gets "1" and "2". Whatever it wrote to
    // `answer` before returning false is dropped.
    if (op == nullptr || !op->run(std::span<const std::string_view>(words).subspan(1), answer))
        return "error";
    return answer;
}

void PrintUsage(std::ostream& out) {
    out << "usage: decprobe [--help]\n"
           "\n"
           "Reads lines \"<operation> <operand>...\" from standard input, operands\n"
           "separated by spaces, and writes one line for each:\n"
           "  <result> <status>   the result as d.dddddddddddE<exp> (11 digits after\n"
           "                      the point, '-' when negative), 0, NaN, +Inf or -Inf,\n"
           "                      then the decimal status code (0 none, 1 inexact, ...)\n"
           "  error               when the line cannot be read (unknown operation,\n"
           "                      wrong operand count, an operand that is not a number)\n"
           "Operands are number texts with '.' as the point and an optional exponent\n"
           "(1.5, -2.25E-3, NaN, Inf, +Inf, -Inf), rounded to 12 digits as calculator\n"
           "literals are. Example: \"add 1 2\" answers \"3.00000000000E0 0\".\n"
           "\"parse <text>\" answers the value the parser reads from any text, with\n"
           "the parser's status (19-22) when it is not a number.\n"
           "Functions: the trigonometric ones (sin cos tan cot asin acos atan acot)\n"
           "take the angle mode first: rad, deg, grad or hms (\"sin deg 30\");\n"
           "\"pow x y\", \"nroot x n\"; complex operations take each complex operand\n"
           "as two numbers (real, imaginary) and answer both parts, then the status.\n"
           "Probability operands, in the routines' order (comb and perm take k first;\n"
           "normcdf answers the upper tail P(X > x); normal operands are the mean and\n"
           "the VARIANCE; S is 0 for payments at the end of each period, 1 at the start):\n"
           "  fact x | comb k n | perm k n | gamma x | lngamma x\n"
           "  normcdf mean variance x | normicdf mean variance p\n"
           "  binompdf n p k | binomcdf n p k | poisspdf mu k | poisscdf mu k\n"
           "  chi2cdf df x | chi2icdf df p | tcdf df t | ticdf df p\n"
           "  fcdf d1 d2 x | ficdf d1 d2 p\n"
           "  tvm-n I%YR PV PMT FV P/YR C/YR S | tvm-pv N I%YR PMT FV P/YR C/YR S\n"
           "  tvm-pmt N I%YR PV FV P/YR C/YR S | tvm-fv N I%YR PV PMT P/YR C/YR S\n"
           "  tvm-iyr N seed-I%YR PV PMT FV P/YR C/YR S [odd-period mode 0-2]\n"
           "Numerics: \"det 1,2;3,4\" and \"inv 1,2;3,4\" (rows by ';', cells by\n"
           "','; inv answers the cells row by row); \"root <f> <guess1> <guess2>\"\n"
           "answers root, other, status; \"integrate <f> <a> <b> [<tol>]\" answers\n"
           "the integral, the error estimate, status, for f one of square (x^2),\n"
           "cubic (x^3-2x-5), recip (1/x), sin, cosminusx (cos x - x), exp, sqrt;\n"
           "\"stat1 <x;x;...> [<freq;...>]\" answers sum, sum of squares, mean, s,\n"
           "s^2, sigma, sigma^2, sum of squared deviations, s/sqrt(n), n, status;\n"
           "\"quart <x;...>\" min, Q1, median, Q3, max, status; \"fit <type> <x;...>\n"
           "<y;...>\" with type 0-5 (linear, ln, exp, power, exponent, inverse: m b r\n"
           "r^2 and the two covariances), 6 logistic (L b c 0), 7-9 polynomials\n"
           "(c0 .. cd, R^2), 10 sine (a b c d, radians), then the status.\n"
           "\n"
           "Operations:";
    // The names come from the tables, so a new operation is listed here by itself, while the text
    // above has to be extended by hand.
    for (auto table : k_tables) {
        for (const ProbeOp& op : table()) out << ' ' << op.name;
    }
    out << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        // Only the first argument is compared. Help that was asked for goes to standard output;
        // after any other argument the same text goes to standard error.
        const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        PrintUsage(help ? std::cout : std::cerr);
        // Exit code 0 needs the help option alone: "--help x" still prints to standard output but
        // returns 2.
        return help && argc == 2 ? 0 : 2;
    }
    // Has to come before the first input or output. It lets cin keep a buffer of its own, which
    // the in_avail test below looks at.
    std::ios::sync_with_stdio(false);
    std::string line;
    // A last line without a newline is still read and answered.
    while (std::getline(std::cin, line)) {
        std::cout << Answer(line) << '\n';
        // Answer at once when a person types; batch the output of a pipe.
        if (std::cin.rdbuf()->in_avail() <= 0) std::cout.flush();
    }
    // Sends out answers still held back when the input ends. The exit code is 0 even if some lines
    // were answered with "error", so a caller has to read the answers themselves.
    std::cout.flush();
    return 0;
}
