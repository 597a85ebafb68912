// Key names of qvkeys.

#include "tools/qvkeys/key_names.h"

#include <cctype>

namespace {

// Turns a word for a calculator key into its code and prints the accepted names as help text. One
// constant table serves both, so an entry added there is accepted and listed alike. A word of one
// or two digits is taken as a code before names are tried; other words are uppercased and compared
// in table order. Code 18 has no name and is reached only as a number.
struct KeyName {
    const char* name;
    int code;
};

// Digits are D0-D9, so that a bare number always means a key code.
constexpr KeyName k_names[] = {
    {"F1", 0},      {"F2", 1},     {"F3", 2},     {"F4", 3},     {"F5", 4},
    {"F6", 5},      {"SYMB", 6},   {"PLOT", 7},   {"NUM", 8},    {"UP", 9},
    {"RIGHT", 10},  {"HOME", 11},  {"APPS", 12},  {"VIEW", 13},  {"LEFT", 14},
    {"DOWN", 15},   {"VARS", 16},  {"MATH", 17},  {"XTTN", 19},  {"DEL", 20},
    {"SIN", 21},    {"COS", 22},   {"TAN", 23},   {"LN", 24},    {"LOG", 25},
    {"SQUARE", 26}, {"POWER", 27}, {"LPAREN", 28}, {"RPAREN", 29}, {"DIVIDE", 30},
    {"COMMA", 31},  {"D7", 32},    {"D8", 33},    {"D9", 34},    {"TIMES", 35},
    {"ALPHA", 36},  {"D4", 37},    {"D5", 38},    {"D6", 39},    {"MINUS", 40},
    {"SHIFT", 41},  {"D1", 42},    {"D2", 43},    {"D3", 44},    {"PLUS", 45},
    {"ON", 46},     {"D0", 47},    {"DOT", 48},   {"NEG", 49},   {"ENTER", 50},
};

std::string Upper(const std::string& s) {
    std::string out = s;
    // The cast keeps negative chars, as in UTF-8 text, out of std::toupper, where they are
    // undefined.
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

int QvKeyCode(const std::string& word) {
    if (word.empty()) return -1;
    // Two digits at most keep std::stoi in range: "07" gives 7, "51" gives -1, and "007" is tried
    // as a name and gives -1.
    bool digits = word.size() <= 2;
    for (char c : word) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits) {
        int code = std::stoi(word);
        return code <= 50 ? code : -1;
    }
    std::string upper = Upper(word);
    for (const KeyName& k : k_names) {
        if (upper == k.name) return k.code;
    }
    return -1;
}

std::string QvKeyNameList() {
    std::string out;
    for (const KeyName& k : k_names) out += std::string("  ") + k.name + " " + std::to_string(k.code) + "\n";
    return out;
}
