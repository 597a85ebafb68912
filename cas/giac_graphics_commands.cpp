// The calculator's graphics commands called from CAS programs (and its message box, key test
// and app commands): each runs the calculator's own command of the same name (the same
// drawing, the same graphics objects G1-G9, the same dialogs), with giac's arguments written
// as calculator text: G0-G9 by name, numbers exactly, lists and strings.

#include <array>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "cas/cas_vars.h"
#include "cas/giac_internal.h"
#include "decimal/dec_intparts.h"
#include "decimal/wstr_utf8.h"

namespace casg {

namespace {

const char* const k_graphicsCommands[] = {
    "PIXON", "PIXON_P", "PIXOFF", "PIXOFF_P", "GETPIX", "GETPIX_P", "LINE", "LINE_P",
    "RECT", "RECT_P", "INVERT", "INVERT_P", "BLIT", "BLIT_P", "DIMGROB", "DIMGROB_P",
    "SUBGROB", "SUBGROB_P", "ARC", "ARC_P", "GROBW", "GROBW_P", "GROBH", "GROBH_P",
    "TEXTOUT", "TEXTOUT_P", "FREEZE",
    // The dialog, key and app commands run the calculator's own the same way.
    "MSGBOX", "ISKEYDOWN", "STARTAPP", "STARTVIEW",
};

giac::gen ErrorValue(const char* message) {
    giac::gen g = giac::string2gen(gettext(message), false);
    g.subtype = -1;
    return g;
}

bool IsGraphicName(const giac::gen& g) {
    if (g.type != giac::_IDNT) return false;
    const char* name = g._IDNTptr->id_name;
    return name[0] == 'G' && name[1] >= '0' && name[1] <= '9' && name[2] == 0;
}

bool NumberText(const giac::gen& g, std::string& out) {
    TCasFloat f;
    if (!GenToFloat(g, f) || CasFloatIsNaN(f)) return false;
    TDecimal d;
    CasFloatToDecimal(f, d);
    out += DecimalText(d, false);
    return true;
}

// One argument as calculator text; false when it has no calculator form.
bool ArgumentText(const giac::gen& item, const giac::context* ctx, std::string& out) {
    if (IsGraphicName(item)) {
        out += item._IDNTptr->id_name;
        return true;
    }
    const giac::gen value = giac::eval(item, 1, ctx);
    if (value.type == giac::_STRNG) {
        out += '"';
        for (char c : *value._STRNGptr) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += '"';
        return true;
    }
    if (value.type == giac::_VECT) {
        out += '{';
        for (size_t i = 0; i < value._VECTptr->size(); ++i) {
            if (i) out += ',';
            if (!NumberText((*value._VECTptr)[i], out)) return false;
        }
        out += '}';
        return true;
    }
    return NumberText(value, out);
}

// GETPIX answers -1 for a point outside the object and 0 for a slot never dimensioned (left
// empty), where the calculator's own command reads white (and makes the slot). Anything else
// (a pixel inside, arguments the command refuses) is the calculator command's to answer.
bool GetpixOutside(const char* name, std::vector<giac::gen>& items, const giac::context* ctx,
                   int& answer) {
    size_t at = 0;
    int index = 0;
    if (!items.empty() && IsGraphicName(items[0])) index = items[at++]._IDNTptr->id_name[1] - '0';
    if (items.size() - at != 2) return false;
    TDecimal point[2];
    for (int i = 0; i < 2; ++i) {
        // Kept evaluated, so that the command's own reading does not evaluate them again.
        items[at + i] = giac::eval(items[at + i], 1, ctx);
        TCasFloat f;
        if (!GenToFloat(items[at + i], f) || CasFloatIsNaN(f)) return false;
        CasFloatToDecimal(f, point[i]);
    }
    const bool pixels = std::strcmp(name, "GETPIX_P") == 0;
    const int state = CasGraphicPointState(index, pixels, point[0], point[1]);
    if (state != 0 && state != -1) return false;
    answer = state;
    return true;
}

giac::gen RunCalculatorCommand(const char* name, const giac::gen& argument, const giac::context* ctx) {
    std::vector<giac::gen> items;
    if (argument.type == giac::_VECT && argument.subtype == giac::_SEQ__VECT) {
        for (const giac::gen& item : *argument._VECTptr) items.push_back(item);
    } else {
        items.push_back(argument);
    }
    int outside = 0;
    if (std::strncmp(name, "GETPIX", 6) == 0 && GetpixOutside(name, items, ctx, outside))
        return giac::gen(outside);
    std::string text = std::string(name) + "(";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) text += ',';
        if (!ArgumentText(items[i], ctx, text)) return ErrorValue("Bad Argument Value");
    }
    text += ')';
    std::u16string calc;
    WStrFromUtf8(text, calc);
    TDecimal result;
    if (!CasRunCalcCommand(calc, result)) return ErrorValue("Bad Argument Value");
    if (!DecIsInteger(result) || result.m_exp >= 9) return GenFromDecimal(result);
    int n = DecToInt32(result);
    // The calculator reads a pixel as its colour number (0 black .. 3 white); CAS programs
    // read its darkness (3 black .. 0 white), so that a pixel set with colour c reads 3 - c.
    if (std::strncmp(name, "GETPIX", 6) == 0 && n >= 0 && n <= 3) n = 3 - n;
    return giac::gen(n);
}

// One routine per name: giac calls a command with its argument and context only.
template <int N>
giac::gen Graphics(const giac::gen& argument, const giac::context* ctx) {
    return RunCalculatorCommand(k_graphicsCommands[N], argument, ctx);
}

template <int... N>
constexpr std::array<giac::gen_op_context, sizeof...(N)> Routines(std::integer_sequence<int, N...>) {
    return {Graphics<N>...};
}

constexpr int k_count = static_cast<int>(std::size(k_graphicsCommands));

}  // namespace

void InstallGraphicsCommands() {
    static const auto routines = Routines(std::make_integer_sequence<int, k_count>());
    for (int i = 0; i < k_count; ++i) {
        if (ReplaceCommand(k_graphicsCommands[i], routines[i])) continue;
        // Not a giac command yet: entered in giac's lexer (kept to the end of the process,
        // since giac keeps pointers to both records), arguments passed unevaluated.
        auto* command = new giac::unary_function_eval(0, OnCalculatorThread(routines[i]),
                                                      k_graphicsCommands[i]);
        static std::vector<giac::unary_function_ptr>* entries = [] {
            auto* v = new std::vector<giac::unary_function_ptr>;
            v->reserve(k_count);
            return v;
        }();
        entries->emplace_back(command, 1, 1);
    }
}

}  // namespace casg
