// The calculator's commands that CAS programs call under the calculator's own names, put in
// place of giac's same-named commands: the setting commands HDigits, HFormat, HAngle,
// HComplex, HLanguage and the key command GETKEY.

#include <cmath>
#include <cstring>

#include "cas/cas_settings.h"
#include "cas/giac_internal.h"

namespace casg {

namespace {

// The message comes back as a value, not as an exception; subtype -1 is what tells it from an
// ordinary string, and the dialog commands' IsErrorString tests for exactly that mark.
giac::gen ErrorValue(const char* message) {
    giac::gen g = giac::string2gen(gettext(message), false);
    g.subtype = -1;
    return g;
}

bool IsEmptyArgument(const giac::gen& g) {
    return g.type == giac::_VECT && g._VECTptr->empty();
}

// Serves both directions: no argument reads the setting, one argument writes it. The written value
// is also the result, after rounding down, so HDigits(4.9) writes 4 and returns 4.
giac::gen Setting(TCasSetting setting, const giac::gen& argument, const giac::context* ctx) {
    // Must come before the vector test below, because an empty argument is itself a vector and
    // would be refused there.
    if (IsEmptyArgument(argument)) return giac::gen(CasSettingRead(setting));
    if (argument.type == giac::_VECT) return ErrorValue("Bad Argument Type");
    giac::gen value = giac::eval(argument, 1, ctx);
    // Rounds toward minus infinity, not toward zero: 2.7 becomes 2 and -0.5 becomes -1.
    if (value.type == giac::_DOUBLE_) value = giac::gen(static_cast<int>(std::floor(value._DOUBLE_val)));
    // A multiprecision real goes through a double first, then is floored in the same way.
    if (value.type == giac::_REAL)
        value = giac::gen(static_cast<int>(std::floor(value.evalf_double(1, ctx)._DOUBLE_val)));
    // Whatever is still not a small integer, such as a string or an unassigned name, stops here
    // before the setting is touched.
    if (value.type != giac::_INT_) return ErrorValue("Bad Argument Type");
    if (!CasSettingWrite(setting, value.val)) return ErrorValue("Bad Argument Value");
    return value;
}

giac::gen HDigits(const giac::gen& a, const giac::context* c) { return Setting(TCasSetting::k_digits, a, c); }
giac::gen HFormat(const giac::gen& a, const giac::context* c) { return Setting(TCasSetting::k_format, a, c); }
giac::gen HAngle(const giac::gen& a, const giac::context* c) { return Setting(TCasSetting::k_angle, a, c); }
giac::gen HComplex(const giac::gen& a, const giac::context* c) { return Setting(TCasSetting::k_complex, a, c); }
giac::gen HLanguage(const giac::gen& a, const giac::context* c) { return Setting(TCasSetting::k_language, a, c); }
giac::gen GetKey(const giac::gen&, const giac::context*) { return giac::gen(CasTakeQueuedKey()); }

struct THostCommand {
    const char* m_name;
    giac::gen_op_context m_routine;
};

const THostCommand k_hostCommands[] = {
    {"HDigits", HDigits}, {"HFormat", HFormat}, {"HAngle", HAngle}, {"HComplex", HComplex},
    {"HLanguage", HLanguage}, {"GETKEY", GetKey},
};

}  // namespace

void InstallHostCommands() {
    for (const THostCommand& command : k_hostCommands) ReplaceCommand(command.m_name, command.m_routine);
}

}  // namespace casg
