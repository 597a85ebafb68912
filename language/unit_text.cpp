// The text of a factor list: (m/s²), (Kg*m²/s²), (1/s^3), cm, m^3; U+E004 (the inverse
// sign) stands for the power -1.

#include <vector>

#include "language/to_text.h"
#include "language/unit_core.h"

namespace {

constexpr char16_t k_inverseSign = u'\uE004';
constexpr char16_t k_squared = u'\u00B2';

// Writes into a buffer with a capacity that counts the terminating zero; every write checks
// it, and a write that does not fit fails the whole text. Without a buffer it only counts.
struct TUnitWriter {
    char16_t* m_out;
    size_t m_capacity;
    size_t m_length = 0;
    bool m_ok = true;

    void Put(char16_t c) {
        if (m_out) {
            if (m_length + 1 >= m_capacity) {
                m_ok = false;
                return;
            }
            m_out[m_length] = c;
        }
        ++m_length;
    }
    void Put(const char16_t* s) {
        while (*s && m_ok) Put(*s++);
    }
};

void WritePower(TUnitWriter& w, int power) {
    if (power == 1) return;
    if (power == 2 || power == -2) return w.Put(k_squared);
    if (power == -1) return w.Put(k_inverseSign);
    w.Put(u'^');
    int a = power < 0 ? -power : power;
    char16_t digits[4] = {};
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a);
    while (n) w.Put(digits[--n]);
}

void WriteFactors(TUnitWriter& w, const uint8_t* factors, int bytes) {
    int count = bytes / 3;
    bool enclose = count > 1 || (count == 1 && int8_t(factors[2]) < 0);
    if (enclose) w.Put(u'(');
    if (count > 0 && int8_t(factors[2]) <= -2) w.Put(u"1/");
    for (int i = 0; i < count && w.m_ok; ++i) {
        const uint8_t* f = factors + 3 * i;
        int power = int8_t(f[2]);
        if (i > 0) w.Put(power <= -2 ? u'/' : u'*');
        if (f[0] < k_unitPrefixCount) w.Put(k_unitPrefixes[f[0]].m_letter);
        w.Put(f[1] < k_unitCount ? k_unitTable[f[1]].m_name : u"?");
        WritePower(w, power);
    }
    if (enclose) w.Put(u')');
}

}  // namespace

char16_t* ObjFormatUnit(const uint8_t* factors, int bytes, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return nullptr;
    TUnitWriter w{out, capacity};
    WriteFactors(w, factors, bytes);
    if (!w.m_ok) {
        out[w.m_length < capacity ? w.m_length : capacity - 1] = 0;
        return nullptr;
    }
    out[w.m_length] = 0;
    return out + w.m_length;
}

size_t ObjUnitTextLength(const uint8_t* factors, int bytes) {
    TUnitWriter w{nullptr, 0};
    WriteFactors(w, factors, bytes);
    return w.m_length;
}

bool ObjAppendUnitText(const TQVObj* unit, TObjTextBuilder* builder) {
    const uint8_t* factors = ObjUnitFactors(unit);
    int bytes = ObjUnitFactorBytes(unit);
    std::vector<char16_t> text(ObjUnitTextLength(factors, bytes) + 1);
    if (!ObjFormatUnit(factors, bytes, text.data(), text.size())) return false;
    return builder->Append(text.data(), text.size() - 1);
}
