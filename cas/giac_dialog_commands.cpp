// CHOOSE, INPUT and EDITMAT called from CAS programs, put in place of giac's own: the
// arguments arrive unevaluated, the calculator's own dialog or editor runs (the event pump
// keeps the whole calculator live meanwhile), and the answer is stored into the program's
// variable with giac's store.

#include <string>
#include <vector>

#include "cas/cas_dialogs.h"
#include "cas/giac_internal.h"
#include "decimal/dec_intparts.h"
#include "decimal/wstr_utf8.h"

namespace casg {

namespace {

using giac::gen;

constexpr std::size_t k_chooseItemUnits = 21;
constexpr std::size_t k_chooseTitleUnits = 15;
constexpr std::size_t k_inputMaxArguments = 5;

gen ErrorValue(const char* message) {
    gen g = giac::string2gen(gettext(message), false);
    g.subtype = -1;
    return g;
}

bool IsErrorString(const gen& g) { return g.type == giac::_STRNG && g.subtype == -1; }

std::vector<gen> Items(const gen& argument) {
    if (argument.type == giac::_VECT) return std::vector<gen>(argument._VECTptr->begin(), argument._VECTptr->end());
    return {argument};
}

// app::name stands for name.
gen WithoutApp(const gen& g) {
    if (g.is_symb_of_sommet(giac::at_double_deux_points)) {
        const gen& f = g._SYMBptr->feuille;
        if (f.type == giac::_VECT && f._VECTptr->size() == 2) return f._VECTptr->back();
    }
    return g;
}

// A text argument: a string as it is; anything else evaluated once and, when still not a
// string, printed.
gen AsText(const gen& g, const giac::context* ctx) {
    if (g.type == giac::_STRNG) return g;
    gen value = giac::eval(g, 1, ctx);
    return value.type == giac::_STRNG ? value : giac::string2gen(value.print(giac::context0), false);
}

// Strings as they are, other values printed with giac's global settings; cut to n units
// without splitting a surrogate pair.
std::u16string Utf16(const gen& g, std::size_t n = std::u16string::npos) {
    std::u16string out;
    WStrFromUtf8(g.type == giac::_STRNG ? *g._STRNGptr : g.print(giac::context0), out);
    if (out.size() > n) {
        if (n > 0 && out[n - 1] >= 0xD800 && out[n - 1] <= 0xDBFF) --n;
        out.resize(n);
    }
    return out;
}

gen Choose(const gen& argument, const giac::context* ctx) {
    if (IsErrorString(argument)) return argument;
    if (argument.type != giac::_VECT || argument._VECTptr->size() < 3) return ErrorValue("Bad Argument Type");
    std::vector<gen> items = Items(argument);
    const gen variable = WithoutApp(items[0]);
    const gen title = AsText(items[1], ctx);
    if (variable.type != giac::_IDNT || title.type != giac::_STRNG) return ErrorValue("Bad Argument Type");
    std::vector<std::u16string> texts;
    for (std::size_t i = 2; i < items.size(); ++i) texts.push_back(Utf16(items[i], k_chooseItemUnits));
    // The box starts on the item the variable names, as the calculator's CHOOSE does.
    const gen current = giac::eval(variable, 1, ctx);
    const int initial = current.type == giac::_INT_ ? current.val : 1;
    const int chosen = CasRunChoose(initial, Utf16(title, k_chooseTitleUnits), texts);
    if (chosen < 0) return ErrorValue("Bad Argument Value");
    return giac::sto(gen(chosen), variable, ctx);
}

gen Input(const gen& argument, const giac::context* ctx) {
    if (IsErrorString(argument)) return argument;
    std::vector<gen> items = Items(argument);
    if (items.empty() || items.size() > k_inputMaxArguments) return ErrorValue("Bad Argument Type");
    const gen variable = WithoutApp(items[0]);
    if (variable.type != giac::_IDNT) return ErrorValue("Bad Argument Type");
    if (items.size() == k_inputMaxArguments) {
        // The reset value is stored first and is then the field's value.
        if (giac::is_undef(giac::sto(giac::eval(items[4], 1, ctx), variable, ctx))) return giac::undef;
        items.pop_back();
    }
    const std::u16string name = Utf16(variable);
    const std::u16string title = items.size() > 1 ? Utf16(AsText(items[1], ctx)) : CasInputTitle();
    const std::u16string label = items.size() > 2 ? Utf16(AsText(items[2], ctx)) : name;
    const std::u16string help = items.size() > 3 ? Utf16(AsText(items[3], ctx)) : CasInputHelp(name);
    TCasFloat current;
    TDecimal value{};
    DecFromInt32(0, value);
    if (GenToFloat(giac::eval(variable, 1, ctx), current) && !CasFloatIsNaN(current)) CasFloatToDecimal(current, value);
    const int accepted = CasRunInput(title, label, help, value);
    if (accepted < 0) return ErrorValue("Bad Argument Value");
    if (accepted == 1) giac::sto(GenFromDecimal(value), variable, ctx);
    return gen(accepted);
}

gen EditMat(const gen& argument, const giac::context* ctx) {
    if (IsErrorString(argument)) return argument;
    if (argument.type != giac::_IDNT) return ErrorValue("Bad Argument Value");
    const char* name = argument._IDNTptr->id_name;
    if (name[0] != 'M' || name[1] < '0' || name[1] > '9' || name[2] != 0) return ErrorValue("Bad Argument Value");
    if (!CasRunEditMatrix(name[1] - '0')) return ErrorValue("Bad Argument Value");
    return giac::eval(argument, 1, ctx);
}

}  // namespace

void InstallDialogCommands() {
    ReplaceCommand("CHOOSE", Choose);
    ReplaceCommand("INPUT", Input);
    ReplaceCommand("EDITMAT", EditMat);
}

}  // namespace casg
