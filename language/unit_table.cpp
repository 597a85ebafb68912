// The unit and prefix tables. Factors are written as decimal text and turned into decimal
// records at compile time; up to fifteen digits are kept (the angle factors use the three
// guard digits).

#include "language/unit_table.h"

#include <array>
#include <utility>

#include "language/obj_support.h"

namespace {

// A positive decimal text ("9.46052840488E15") as a decimal record; 0 gives the zero record.
consteval TDecimal F(const char* text) {
    // mant holds one decimal digit per four bits, the first significant digit in bits 56 to 59:
    // 2.54 puts 2 at bit 56, 5 at bit 52 and 4 at bit 48. digits counts significant digits and
    // leading the zeros before them.
    uint64_t mant = 0;
    int digits = 0, pointAt = -1, leading = 0;
    bool seenNonZero = false;
    int i = 0;
    for (; text[i] && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            // Counts all digits written before the point, leading zeros included; the zeros are
            // taken off again when the exponent is worked out.
            pointAt = digits + leading;
            continue;
        }
        int d = text[i] - '0';
        if (!seenNonZero && d == 0) {
            // A leading zero takes no place in mant, but it must be counted because it shifts the
            // exponent, as in 0.05.
            ++leading;
            continue;
        }
        seenNonZero = true;
        // Digits after the fifteenth are cut off, not rounded, yet still counted below, so that a
        // long integer keeps its right exponent.
        if (digits < 15) mant |= uint64_t(d) << (4 * (14 - digits));
        ++digits;
    }
    // Returned before the exponent is read, so a zero has the same record whatever follows its E.
    if (!seenNonZero) return TDecimal{0, 0, 0, 1, 0, 0};
    int exp = 0;
    if (text[i] == 'E') {
        ++i;
        // Only a minus sign is recognised. Write E5 and not E+5, since any other character here is
        // taken as a digit.
        bool negative = text[i] == '-';
        if (negative) ++i;
        for (; text[i]; ++i) exp = exp * 10 + (text[i] - '0');
        if (negative) exp = -exp;
    }
    // The number of digits before the point, counted from the first significant one; it is zero or
    // negative for a fraction below 0.1 or 1. For 0.05, pointAt is 1 and leading is 2, which gives
    // -1 and an exponent of -2. For 12.5 it is 2, and the exponent is 1.
    int integerDigits = (pointAt < 0 ? digits + leading : pointAt) - leading;
    return TDecimal{0, 0, 0, 1, exp + integerDigits - 1, mant};
}

// Rows marked D have the factor 0, so their size must not be taken from the table.
constexpr uint8_t D = k_unitNotParsed;  // display form
constexpr uint8_t S = k_unitSI;         // SI unit
// Kg alone carries both flags: the parser passes over it, while the SI routines still need a mass
// unit of factor 1.
constexpr uint8_t SD = k_unitSI | k_unitNotParsed;

// Vectors: m, s, kg, K, A, cd, rad, amount of substance.
#define V(m, s, kg, k, a, cd, rad, n) \
    { m, s, kg, k, a, cd, rad, n }
// An array member cannot be initialised from another array, so the shared vectors are macros that
// expand to braced lists. V is expanded where a row uses them, so it has to stay defined until the
// table ends.
#define LENGTH V(1, 0, 0, 0, 0, 0, 0, 0)
#define AREA V(2, 0, 0, 0, 0, 0, 0, 0)
#define VOLUME V(3, 0, 0, 0, 0, 0, 0, 0)
#define TIME V(0, 1, 0, 0, 0, 0, 0, 0)
#define SPEED V(1, -1, 0, 0, 0, 0, 0, 0)
#define MASS V(0, 0, 1, 0, 0, 0, 0, 0)
#define ACCEL V(1, -2, 0, 0, 0, 0, 0, 0)
#define FORCE V(1, -2, 1, 0, 0, 0, 0, 0)
// Force times length: the metre power goes from 1 to 2 and the rest stays. POWER then divides by a
// second, which takes the second's power from -2 to -3.
#define ENERGY V(2, -2, 1, 0, 0, 0, 0, 0)
#define POWER V(2, -3, 1, 0, 0, 0, 0, 0)
#define PRESSURE V(-1, -2, 1, 0, 0, 0, 0, 0)
#define TEMP V(0, 0, 0, 1, 0, 0, 0, 0)
// Angle has a position of its own, so an angle unit is distinct from a plain number and
// UnitAngleInRadians can recognise one by its vector.
#define ANGLE V(0, 0, 0, 0, 0, 0, 1, 0)

// The unit's description text: one text per unit, except that mho and S (141 and 142) share
// theirs.
constexpr uint32_t Help(int index) { return index <= 141 ? 1410 + index : 1409 + index; }

// One hand-written row per unit. The position of a row is the unit index kept in factor lists and
// named by constants such as k_unitRadian, so inserting or moving a row changes what existing
// indexes mean. A surplus row does not compile, but a missing one does: the array is then filled
// up with zeroed rows, whose name is null.
struct TRow {
    const char16_t* m_name;
    uint8_t m_flags;
    uint8_t m_group;
    // Same order as the bytes of a TUnitDim, which UnitRecordDim relies on.
    int8_t m_dim[k_unitDimPositions];
    // A scale only. The degree Celsius has 1 and the degree Fahrenheit 5.55555555556E-1, so the
    // offset between the zero points is not held here.
    TDecimal m_factor;
};

// clang-format off
constexpr TRow k_rows[k_unitCount + 1] = {
    // 0 length (0-19)
    {u"m", S, 0, LENGTH, F("1")},
    {u"cm", D, 0, LENGTH, F("0")},
    {u"mm", D, 0, LENGTH, F("0")},
    {u"Km", D, 0, LENGTH, F("0")},
    {u"au", 0, 0, LENGTH, F("1.495979E11")},
    {u"lyr", 0, 0, LENGTH, F("9.46052840488E15")},
    {u"pc", 0, 0, LENGTH, F("3.08567818585E16")},
    {u"Angstrom", 0, 0, LENGTH, F("1E-10")},
    {u"fermi", 0, 0, LENGTH, F("1E-15")},
    {u"yd", 0, 0, LENGTH, F("9.144E-1")},
    {u"ft", 0, 0, LENGTH, F("3.048E-1")},
    {u"in", 0, 0, LENGTH, F("2.54E-2")},
    {u"mile", 0, 0, LENGTH, F("1.609344E3")},
    {u"fath", 0, 0, LENGTH, F("1.82880365761")},
    {u"ftUS", 0, 0, LENGTH, F("3.04800609601E-1")},  // 1200/3937 m
    {u"miUS", 0, 0, LENGTH, F("1.60934721869E3")},
    {u"rod", 0, 0, LENGTH, F("5.02921005842")},
    {u"chain", 0, 0, LENGTH, F("2.01168402337E1")},
    {u"nmi", 0, 0, LENGTH, F("1.852E3")},
    {u"mil", 0, 0, LENGTH, F("2.54E-5")},
    // 1 area (20-31)
    {u"(m\u00B2)", D, 1, AREA, F("0")},
    {u"(Km\u00B2)", D, 1, AREA, F("0")},
    {u"(cm\u00B2)", D, 1, AREA, F("0")},
    {u"(yd\u00B2)", D, 1, AREA, F("0")},
    {u"(ft\u00B2)", D, 1, AREA, F("0")},
    {u"(in\u00B2)", D, 1, AREA, F("0")},
    {u"(mile\u00B2)", D, 1, AREA, F("0")},
    {u"ha", 0, 1, AREA, F("1E4")},
    {u"a", 0, 1, AREA, F("1E2")},
    {u"acre", 0, 1, AREA, F("4.04687260987E3")},
    {u"b", 0, 1, AREA, F("1E-28")},
    {u"(miUS\u00B2)", D, 1, AREA, F("0")},
    // 2 volume (32-54)
    {u"(m^3)", D, 2, VOLUME, F("0")},
    {u"(cm^3)", D, 2, VOLUME, F("0")},
    {u"l", 0, 2, VOLUME, F("1E-3")},
    {u"ml", D, 2, VOLUME, F("0")},
    {u"(yd^3)", D, 2, VOLUME, F("0")},
    {u"(ft^3)", D, 2, VOLUME, F("0")},
    {u"(in^3)", D, 2, VOLUME, F("0")},
    {u"ozfl", 0, 2, VOLUME, F("2.95735295625E-5")},
    {u"ozUK", 0, 2, VOLUME, F("2.8413075E-5")},
    {u"qt", 0, 2, VOLUME, F("9.46352946E-4")},  // 231 in^3 / 4
    {u"liqpt", 0, 2, VOLUME, F("4.73176473E-4")},
    {u"ptUK", 0, 2, VOLUME, F("5.682615E-4")},
    {u"galUS", 0, 2, VOLUME, F("3.785411784E-3")},
    {u"galUK", 0, 2, VOLUME, F("4.54609E-3")},
    {u"tbsp", 0, 2, VOLUME, F("1.47867647813E-5")},
    {u"tsp", 0, 2, VOLUME, F("4.92892159375E-6")},  // 231 in^3 / 768
    {u"bu", 0, 2, VOLUME, F("3.6368736E-2")},
    {u"pk", 0, 2, VOLUME, F("8.8097675E-3")},
    {u"bbl", 0, 2, VOLUME, F("1.58987294928E-1")},
    {u"st", 0, 2, VOLUME, F("1")},
    {u"buUS", 0, 2, VOLUME, F("3.523907E-2")},
    {u"cu", 0, 2, VOLUME, F("2.365882365E-4")},
    {u"fbm", 0, 2, VOLUME, F("2.359737216E-3")},
    // 3 time (55-60)
    {u"s", S, 3, TIME, F("1")},
    {u"min", 0, 3, TIME, F("6E1")},
    {u"h", 0, 3, TIME, F("3.6E3")},
    {u"d", 0, 3, TIME, F("8.64E4")},
    {u"yr", 0, 3, TIME, F("3.15569259747E7")},
    {u"Hz", 0, 3, V(0, -1, 0, 0, 0, 0, 0, 0), F("1")},
    // 4 speed (61-71)
    {u"(m/s)", D, 4, SPEED, F("0")},
    {u"(cm/s)", D, 4, SPEED, F("0")},
    {u"(ft/s)", D, 4, SPEED, F("0")},
    {u"kph", 0, 4, SPEED, F("2.77777777778E-1")},
    {u"(Km/h)", D, 4, SPEED, F("0")},
    {u"mph", 0, 4, SPEED, F("4.4704E-1")},
    {u"(mile/h)", D, 4, SPEED, F("0")},
    {u"knot", 0, 4, SPEED, F("5.14444444444E-1")},
    {u"(rad/s)", D, 4, SPEED, F("0")},
    {u"(tr/min)", D, 4, SPEED, F("0")},
    {u"(tr/s)", D, 4, SPEED, F("0")},
    // 5 mass (72-84)
    {u"Kg", SD, 5, MASS, F("1")},
    {u"g", 0, 5, MASS, F("1E-3")},
    {u"slug", 0, 5, MASS, F("1.45939029372E1")},
    {u"lb", 0, 5, MASS, F("4.5359237E-1")},
    {u"oz", 0, 5, MASS, F("2.8349523125E-2")},
    {u"tonUK", 0, 5, MASS, F("1.0160469088E3")},
    {u"tonUS", 0, 5, MASS, F("9.0718474E2")},
    {u"ozt", 0, 5, MASS, F("3.11034768E-2")},
    {u"grain", 0, 5, MASS, F("6.479891E-5")},
    {u"lbt", 0, 5, MASS, F("3.732417216E-1")},
    {u"u", 0, 5, MASS, F("1.660538921E-27")},
    {u"t", 0, 5, MASS, F("1E3")},
    {u"ct", 0, 5, MASS, F("2E-4")},
    // 6 acceleration (85-89)
    {u"(m/s\u00B2)", D, 6, ACCEL, F("0")},
    {u"(ft/s\u00B2)", D, 6, ACCEL, F("0")},
    {u"grav", 0, 6, ACCEL, F("9.80665")},
    {u"Gal", 0, 6, ACCEL, F("1E-2")},
    {u"(rad/s\u00B2)", D, 6, ACCEL, F("0")},
    // 7 force (90-96)
    {u"(Kg*m/s\u00B2)", D, 7, FORCE, F("0")},
    {u"N", S, 7, FORCE, F("1")},
    {u"dyn", 0, 7, FORCE, F("1E-5")},
    {u"lbf", 0, 7, FORCE, F("4.44822161526")},
    {u"kip", 0, 7, FORCE, F("4.44822161526E3")},
    {u"gf", 0, 7, FORCE, F("9.80665E-3")},
    {u"pdl", 0, 7, FORCE, F("1.38254954376E-1")},
    // 8 energy (97-114)
    {u"(Kg*m\u00B2/s\u00B2)", D, 8, ENERGY, F("0")},
    {u"J", S, 8, ENERGY, F("1")},
    {u"Wh", 0, 8, ENERGY, F("3.6E3")},
    {u"KWh", D, 8, ENERGY, F("0")},
    {u"(ft*lbf)", D, 8, ENERGY, F("0")},
    {u"Kcal", D, 8, ENERGY, F("0")},
    {u"cal", 0, 8, ENERGY, F("4.1868")},
    {u"eV", 0, 8, ENERGY, F("1.60217733E-19")},
    {u"MeV", D, 8, ENERGY, F("0")},
    {u"Btu", 0, 8, ENERGY, F("1.05505585262E3")},
    {u"erg", 0, 8, ENERGY, F("1E-7")},
    {u"therm", 0, 8, ENERGY, F("1.05506054376E8")},
    {u"toe", 0, 8, ENERGY, F("4.1868E10")},
    {u"tec", 0, 8, ENERGY, F("2.784E10")},
    {u"lep", 0, 8, ENERGY, F("3.578832E7")},
    {u"bblep", 0, 8, ENERGY, F("5.68988818682E9")},
    {u"boe", 0, 8, ENERGY, F("6.1178632E9")},
    {u"cf", 0, 8, ENERGY, F("1.08E6")},
    // 9 power (115-119)
    {u"(Kg*m\u00B2/s^3)", D, 9, POWER, F("0")},
    {u"W", S, 9, POWER, F("1")},
    {u"MW", D, 9, POWER, F("0")},
    {u"hp", 0, 9, POWER, F("7.45699871582E2")},
    {u"(ft*lbf/s)", D, 9, POWER, F("0")},
    // 10 pressure (120-128)
    {u"(Kg/m/s\u00B2)", D, 10, PRESSURE, F("0")},
    {u"Pa", S, 10, PRESSURE, F("1")},
    {u"bar", 0, 10, PRESSURE, F("1E5")},
    {u"atm", 0, 10, PRESSURE, F("1.01325E5")},
    {u"psi", 0, 10, PRESSURE, F("6.89475729317E3")},
    {u"torr", 0, 10, PRESSURE, F("1.33322368421E2")},
    {u"mmHg", 0, 10, PRESSURE, F("1.33322368421E2")},
    {u"inHg", 0, 10, PRESSURE, F("3.38638815789E3")},
    {u"inH2O", 0, 10, PRESSURE, F("2.4884E2")},
    // 11 temperature (129-132)
    {u"K", S, 11, TEMP, F("1")},
    {u"Rankine", 0, 11, TEMP, F("5.55555555556E-1")},
    {u"\u00B0C", 0, 11, TEMP, F("1")},
    {u"\u00B0F", 0, 11, TEMP, F("5.55555555556E-1")},
    // 12 electricity (133-144). The farad has time power +4, the henry current power -2 and
    // the weber keeps its own vector: the physical dimensions.
    {u"A", S, 12, V(0, 0, 0, 0, 1, 0, 0, 0), F("1")},
    {u"V", S, 12, V(2, -3, 1, 0, -1, 0, 0, 0), F("1")},
    {u"C", S, 12, V(0, 1, 0, 0, 1, 0, 0, 0), F("1")},
    {u"Ohm", S, 12, V(2, -3, 1, 0, -2, 0, 0, 0), F("1")},
    {u"F", S, 12, V(-2, 4, -1, 0, 2, 0, 0, 0), F("1")},
    {u"Fdy", S, 12, V(0, 1, 0, 0, 1, 0, 0, 0), F("9.6487E4")},
    {u"Wb", 0, 12, V(2, -2, 1, 0, -1, 0, 0, 0), F("1")},
    {u"H", S, 12, V(2, -2, 1, 0, -2, 0, 0, 0), F("1")},
    {u"mho", S, 12, V(-2, 3, -1, 0, 2, 0, 0, 0), F("1")},
    {u"S", S, 12, V(-2, 3, -1, 0, 2, 0, 0, 0), F("1")},
    {u"T", S, 12, V(0, -2, 1, 0, -1, 0, 0, 0), F("1")},
    {u"(A*h)", D, 12, V(0, 1, 0, 0, 1, 0, 0, 0), F("0")},
    // 13 light (145-146)
    {u"cd", S, 13, V(0, 0, 0, 0, 0, 1, 0, 0), F("1")},
    {u"flam", 0, 13, V(-2, 0, 0, 0, 0, 1, 0, 0), F("3.42625909964")},
    // 14 angle (147-153)
    {u"rad", S, 14, ANGLE, F("1")},
    {u"deg", 0, 14, ANGLE, F("1.74532925199432E-2")},
    {u"grad", 0, 14, ANGLE, F("1.5707963267949E-2")},
    {u"gon", 0, 14, ANGLE, F("1.5707963267949E-2")},
    {u"arcmin", 0, 14, ANGLE, F("2.90888208666E-4")},
    {u"arcs", 0, 14, ANGLE, F("4.8481368111E-6")},
    {u"tr", 0, 14, ANGLE, F("6.28318530717958")},
    // 15 viscosity (154-156)
    {u"(m\u00B2/s)", D, 15, V(2, -1, 0, 0, 0, 0, 0, 0), F("0")},
    {u"P", S, 15, V(-1, -1, 1, 0, 0, 0, 0, 0), F("1E-1")},
    {u"St", S, 15, V(2, -1, 0, 0, 0, 0, 0, 0), F("1E-4")},
    // 16 radiation (157-163)
    {u"Bq", 0, 16, V(0, -1, 0, 0, 0, 0, 0, 0), F("1")},
    {u"Ci", 0, 16, V(0, -1, 0, 0, 0, 0, 0, 0), F("3.7E10")},
    {u"Gy", S, 16, V(2, -2, 0, 0, 0, 0, 0, 0), F("1")},
    {u"rd", 0, 16, V(2, -2, 0, 0, 0, 0, 0, 0), F("1E-2")},
    {u"rem", 0, 16, V(2, -2, 0, 0, 0, 0, 0, 0), F("1E-2")},
    {u"Sv", 0, 16, V(2, -2, 0, 0, 0, 0, 0, 0), F("1")},
    {u"R", S, 16, V(0, 1, -1, 0, 1, 0, 0, 0), F("2.58E-4")},
    // 17 amount of substance (164): a dimension of its own in the eighth position, and the
    // base unit of it for mksa and the SI factorisation.
    {u"mol", S, 17, V(0, 0, 0, 0, 0, 0, 0, 1), F("1")},
    // terminator
    {u"", 0, k_unitEndGroup, V(0, 0, 0, 0, 0, 0, 0, 0), F("0")},
};
// clang-format on

#undef V
#undef LENGTH
#undef AREA
#undef VOLUME
#undef TIME
#undef SPEED
#undef MASS
#undef ACCEL
#undef FORCE
#undef ENERGY
#undef POWER
#undef PRESSURE
#undef TEMP
#undef ANGLE

// Expands the index sequence into one record per row, terminator included, and adds the help id
// that TRow lacks. The vector is listed element by element because an array cannot be copied
// inside a braced list.
template <size_t... I>
constexpr std::array<TUnitRecord, sizeof...(I)> Records(std::index_sequence<I...>) {
    // The terminator gets help id 0. Help gives 1551 for both 141 and 142, and 1573 for the last
    // unit, 164; the prefix ids continue from 1574, so a further unit text would run into them.
    return {TUnitRecord{
        k_rows[I].m_name,
        k_rows[I].m_flags,
        k_rows[I].m_group,
        {k_rows[I].m_dim[0], k_rows[I].m_dim[1], k_rows[I].m_dim[2], k_rows[I].m_dim[3],
         k_rows[I].m_dim[4], k_rows[I].m_dim[5], k_rows[I].m_dim[6], k_rows[I].m_dim[7]},
        k_rows[I].m_factor,
        I < k_unitCount ? Help(int(I)) : 0}...};
}

// Built from the same rows as Records, so an index found in the names is also the index of the
// full record.
template <size_t... I>
constexpr std::array<TUnitNameEntry, sizeof...(I)> Names(std::index_sequence<I...>) {
    return {TUnitNameEntry{k_rows[I].m_name, k_rows[I].m_flags}...};
}

// Static storage, so the pointer UnitParserTable hands out stays valid for the whole run.
constexpr auto k_names = Names(std::make_index_sequence<k_unitCount + 1>());

}  // namespace

// A const object at namespace scope is local to its file unless declared extern. The initialiser
// is a constant expression, so the table is filled before any dynamic initialisation and other
// files' static objects can read it.
extern const std::array<TUnitRecord, k_unitCount + 1> k_unitTable =
    Records(std::make_index_sequence<k_unitCount + 1>());

// Kilo, hecto and deka are written K, H and D; the help texts follow the unit descriptions.
extern const std::array<TUnitPrefix, k_unitPrefixCount> k_unitPrefixes = {{
    {u'Y', 24, 1574},  {u'Z', 21, 1575},      {u'E', 18, 1576},  {u'P', 15, 1577},
    {u'T', 12, 1578},  {u'G', 9, 1579},       {u'M', 6, 1580},   {u'K', 3, 1581},
    {u'H', 2, 1582},   {u'D', 1, 1583},       {u'd', -1, 1584},  {u'c', -2, 1585},
    {u'm', -3, 1586},  {u'\u00B5', -6, 1587}, {u'n', -9, 1588},  {u'p', -12, 1589},
    {u'f', -15, 1590}, {u'a', -18, 1591},     {u'z', -21, 1592}, {u'y', -24, 1593},
}};

// No length is returned: a reader has to stop at the empty name of the last entry.
const TUnitNameEntry* UnitParserTable() { return k_names.data(); }

// The index is not checked and must lie between 0 and k_unitCount; the terminator gives 0, the
// vector of a plain number.
TUnitDim UnitRecordDim(int index) {
    TUnitDim d = 0;
    for (int i = 0; i < k_unitDimPositions; ++i) {
        // The cast to uint8_t comes first because widening a negative power directly would set all
        // higher bytes as well. Speed, with powers 1 and -1, packs to 0xFF01.
        d |= TUnitDim(uint8_t(k_unitTable[index].m_dim[i])) << (8 * i);
    }
    return d;
}

// Added byte by byte because a carry in a plain 64-bit sum would spill into the next position.
// Speed 0xFF01 plus time 0x0100 would give 0x10001, a stray kilogram; here it gives 0x0001, a
// length.
TUnitDim ObjUnitDimAdd(TUnitDim a, TUnitDim b) {
    TUnitDim d = 0;
    for (int i = 0; i < k_unitDimPositions; ++i) {
        // The cut to a byte wraps without a report: 127 + 1 becomes -128.
        d |= TUnitDim(uint8_t(UnitDimPower(a, i) + UnitDimPower(b, i))) << (8 * i);
    }
    return d;
}

// Here the bytes are kept apart because of borrows: length 0x0001 minus time 0x0100 as whole words
// would set every higher position to -1, while byte by byte it is 0xFF01, a speed.
TUnitDim ObjUnitDimSub(TUnitDim a, TUnitDim b) {
    TUnitDim d = 0;
    for (int i = 0; i < k_unitDimPositions; ++i) {
        d |= TUnitDim(uint8_t(UnitDimPower(a, i) - UnitDimPower(b, i))) << (8 * i);
    }
    return d;
}

// Zero only for a vector without dimensions; force, with powers 1, -2 and 1, weighs 4.
int ObjUnitDimWeight(TUnitDim d) {
    int w = 0;
    for (int i = 0; i < k_unitDimPositions; ++i) {
        int p = UnitDimPower(d, i);
        // p is an int, so even -128 can be negated, and the sum is at most 8 × 128 = 1024.
        w += p < 0 ? -p : p;
    }
    return w;
}
