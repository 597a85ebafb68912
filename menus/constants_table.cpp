// The physical constants. The values are those the menu has always offered; the Compton
// wavelength is 2.4263102175E-12 m (the digits of the electron's Compton wavelength in
// metres).

#include "menus/constants_table.h"

#include "system/sys_settings.h"

// clang-format off
const TPhysConstant k_physConstants[k_physConstantCount] = {
    {986, u"NA", u"6.02214179E23", u"6,02214179E23", u"(1/mol)"},
    {987, u"k", u"1.3806504E-23", u"1,3806504E-23", u"(J/K)"},
    {988, u"Vm", u"22.41410", u"22,41410", u"(l/mol)"},
    {989, u"R", u"8.314472", u"8,314472", u"(J/(mol*K))"},
    {990, u"StdT", u"273.15", u"273,15", u"K"},
    {991, u"StdP", u"101.325", u"101,325", u"KPa"},
    {992, u"\u03C3", u"5.67040E-8", u"5,67040E-8", u"(W/(m^2*K^4))"},
    {993, u"c", u"299792458", u"299792458", u"(m/s)"},
    {994, u"\u03B5\u20800", u"8.85418781760E-12", u"8,85418781760E-12", u"(F/m)"},
    {995, u"\u03BC\u20800", u"1.25663706140E-6", u"1,25663706140E-6", u"(H/m)"},
    {996, u"g", u"9.80665", u"9,80665", u"(m/(s^2))"},
    {997, u"G", u"6.67428E-11", u"6,67428E-11", u"(m^3/(s^2*Kg))"},
    {998, u"h", u"6.6260755E-34", u"6,6260755E-34", u"(J*s)"},
    {999, u"hbar", u"1.054571628E-34", u"1,054571628E-34", u"(J*s)"},
    {1000, u"q", u"1.602176487E-19", u"1,602176487E-19", u"C"},
    {1001, u"me", u"9.10938215E-31", u"9,10938215E-31", u"Kg"},
    {1002, u"qme", u"1.758820150E11", u"1,758820150E11", u"(C/Kg)"},
    {1003, u"mp", u"1.672621637E-27", u"1,672621637E-27", u"Kg"},
    {1004, u"mpme", u"1836.15267247", u"1836,15267247", u""},
    {1005, u"\u03B1", u"7.2973525376E-3", u"7,2973525376E-3", u""},
    {1006, u"\u03C6", u"2.067833667E-15", u"2,067833667E-15", u"Wb"},
    {1007, u"F", u"96485.3399", u"96485,3399", u"(C/mol)"},
    {1008, u"R\u221E", u"10973731.5685", u"10973731,5685", u"(1/m)"},
    {1009, u"a\u20800", u"5.2917720859E-2", u"5,2917720859E-2", u"nm"},
    {1010, u"\u03BCB", u"9.27400915E-24", u"9,27400915E-24", u"(J/T)"},
    {1011, u"\u03BCN", u"5.05078324E-27", u"5,05078324E-27", u"(J/T)"},
    {1012, u"\u03BB\u20800", u"1.23984246739E3", u"1,23984246739E3", u"nm"},
    {1013, u"f\u20800", u"2.41798834016E14", u"2,41798834016E14", u"Hz"},
    {1014, u"\u03BBc", u"2.4263102175E-12", u"2,4263102175E-12", u"m"},
};
// clang-format on

const TPhysGroup k_physGroups[k_physGroupCount] = {{362, 0, 6}, {363, 6, 6}, {364, 12, 17}};

// Picks between two ready-made spellings instead of replacing the mark in one, so a changed value
// has to be edited in both columns of its table row. The first constant comes back as
// 6.02214179E23 or as 6,02214179E23, while the speed of light has no decimal mark and reads the
// same in both. The menu's entries, its footer and the inserted text all get their value here, so
// they agree on the mark.
const char16_t* PhysConstantValue(const TPhysConstant& c) {
    // Only the value 1 selects the comma; any other setting gives the point. The setting is read
    // anew on each call, so a change shows the next time a text is built, without rebuilding the
    // menu's item tree.
    return SysSettings().m_decimalComma == 1 ? c.m_valueComma : c.m_valueDot;
}
