// The text builder and ObjFormat by object kind.

#include "language/to_text.h"

#include <cstdlib>
#include <cstring>

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "decimal/wstr.h"
#include "language/cmd_table.h"
#include "language/eval_host.h"
#include "language/obj_access.h"
#include "language/obj_support.h"
#include "language/unit_core.h"

namespace {

constexpr char16_t k_imaginaryUnit = u'\uE003';
constexpr size_t k_numberRoom = 40;
constexpr size_t k_complexRoom = 100;

bool FormatDecimal(const TDecimal& x, uint32_t extraFlags, TObjTextBuilder* b) {
    if (!b->Ensure(k_numberRoom)) return false;
    char16_t buffer[k_decFormatMaxUnits];
    const char16_t* text = DecFormatW(x, buffer, b->m_chars, b->m_layout, b->m_flags | extraFlags);
    return text && b->Append(text);
}

bool FormatReal(const TQVObj* o, TObjTextBuilder* b) {
    uint32_t dms = (o->m_flags & k_objFlagDms) ? k_decFmtDms : 0;
    return FormatDecimal(*ObjReal(o), dms, b);
}

bool FormatString(const TQVObj* o, TObjTextBuilder* b) {
    const char16_t* text = ObjStringText(o);
    int n = ObjStringLength(o);
    if (!b->Ensure(size_t(n) * 2 + 2) || !b->Append(u'"')) return false;
    for (int i = 0; i < n; ++i) {
        if (text[i] == u'"' && !b->Append(u'"')) return false;
        if (!b->Append(text[i])) return false;
    }
    return b->Append(u'"');
}

// Rectangular form: the real part unless zero, then the imaginary part with i; polar form:
// modulus and angle (the angle left out when zero).
bool FormatComplexValue(const TDecComplex& z, uint8_t objFlags, TObjTextBuilder* b) {
    if (!b->Ensure(k_complexRoom)) return false;
    uint32_t extra = k_decFmtParentheses | ((objFlags & k_objFlagDms) ? k_decFmtDms : 0);
    if (DecIsZero(z.m_re) && DecIsZero(z.m_im)) return b->Append(u'0');
    if (objFlags & k_objFlagPolar) {
        int mode = (b->m_flags & k_decFmtDms) ? 1 : EvalHost().m_angleMode();
        TDecComplex polar{};
        if (!DecStatusOk(DecComplexToPolar(z, polar, mode))) return false;
        DecNormalize(0, polar.m_re);
        DecNormalize(0, polar.m_im);
        if (!FormatDecimal(polar.m_re, extra & ~k_decFmtDms, b)) return false;
        if (DecIsZero(polar.m_im)) return true;
        return b->Append(k_objPolarSign) && FormatDecimal(polar.m_im, extra, b);
    }
    bool realWritten = !DecIsZero(z.m_re);
    if (realWritten && !FormatDecimal(z.m_re, extra, b)) return false;
    if (DecIsZero(z.m_im)) return true;
    bool negative = z.m_im.m_kind < 0;
    TDecimal magnitude{};
    DecAbs(z.m_im, magnitude);
    if (DecEqual(magnitude, DecConstTable[k_decConstOne])) {
        if (negative && !b->Append(u'-')) return false;
        if (!negative && realWritten && !b->Append(u'+')) return false;
        return b->Append(k_imaginaryUnit);
    }
    if (!negative && realWritten && !b->Append(u'+')) return false;
    return FormatDecimal(z.m_im, extra, b) && b->Append(u'*') && b->Append(k_imaginaryUnit);
}

bool FormatMatrix(const TQVObj* m, TObjTextBuilder* b) {
    char16_t separator = CmdListSeparator();
    bool isVector = m->DimensionKind() == k_matVector;
    int rows = isVector ? 1 : m->Rows();
    int columns = m->Columns();
    if (!isVector && !b->Append(u'[')) return false;
    for (int r = 0; r < rows; ++r) {
        if ((r > 0 && !b->Append(separator)) || !b->Append(u'[')) return false;
        for (int c = 0; c < columns; ++c) {
            if (c > 0 && !b->Append(separator)) return false;
            bool ok;
            if (m->IsComplexMatrix()) {
                ok = FormatComplexValue(m->GetCellComplex(r, c), m->m_flags, b);
            } else {
                TDecimal x{};
                m->GetMatrixCell(r, c, x);
                uint32_t dms = (m->m_flags & k_objFlagDms) ? k_decFmtDms : 0;
                ok = FormatDecimal(x, dms, b);
            }
            if (!ok) return false;
        }
        if (!b->Append(u']')) return false;
    }
    return isVector || b->Append(u']');
}

bool FormatItems(const TQVObj* o, const char16_t* separator, TObjTextBuilder* b) {
    for (int i = 0; i < ObjItemCount(o); ++i) {
        if (i > 0 && !b->Append(separator)) return false;
        if (!ObjFormat(ObjItems(o)[i], b)) return false;
    }
    return true;
}

bool FormatIdentifier(const TQVObj* id, TObjTextBuilder* b) {
    if (ObjIdentPrefixLength(id) > 0) {
        if (!b->Append(ObjIdentPrefix(id), ObjIdentPrefixLength(id))) return false;
        if (!b->Append(CmdListSeparator() == u';' ? u',' : u'.')) return false;
    }
    return b->Append(ObjIdentName(id), ObjIdentNameLength(id));
}

bool FormatCall(const TQVObj* call, TObjTextBuilder* b) {
    const TCmdRecord* record = ObjCallRecord(call);
    if (record && record->m_toText) return record->m_toText(call, b);
    bool named = record ? b->Append(record->m_name) : FormatIdentifier(ObjCallAux(call), b);
    if (!named) return false;
    int n = ObjCallArgCount(call);
    if (n == 0) return true;
    char16_t separator[2] = {CmdListSeparator(), 0};
    if (!b->Append(u'(')) return false;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && !b->Append(separator)) return false;
        if (!ObjFormat(ObjCallArgs(call)[i], b)) return false;
    }
    return b->Append(u')');
}

bool FormatUnit(const TQVObj* u, TObjTextBuilder* b) {
    if (!ObjFormat(ObjUnitValue(u), b) || !b->Append(u'_')) return false;
    // Units without a stored name are written by the units' own factor formatter.
    if (ObjUnitNameLength(u) == 0) return ObjAppendUnitText(u, b);
    return b->Append(ObjUnitName(u), ObjUnitNameLength(u));
}

bool FormatUserFunction(const TQVObj* f, TObjTextBuilder* b) {
    if (!b->Append(u" ")) return false;
    if ((f->m_flags & 0x02) && !b->Append(u"EXPORT ")) return false;
    if (const char16_t* title = ObjExtraText(f)) {
        if (!b->Append(u"VIEWS \"") || !b->Append(title) || !b->Append(u"\" ")) return false;
    }
    if (!b->Append(ObjUfnName(f))) return false;
    int n = ObjUfnParamCount(f);
    if (n > 0) {
        char16_t separator[2] = {CmdListSeparator(), 0};
        if (!b->Append(u'(')) return false;
        const char16_t* p = ObjUfnName(f);
        for (int i = 0; i < n; ++i) {
            p += WStrLen(p) + 1;
            if ((i > 0 && !b->Append(separator)) || !b->Append(p)) return false;
        }
        if (!b->Append(u')')) return false;
    }
    return b->Append(u" BEGIN ") && ObjFormat(ObjUfnBody(f), b) && b->Append(u" END;");
}

}  // namespace

TObjTextBuilder::~TObjTextBuilder() { std::free(m_start); }

bool TObjTextBuilder::Ensure(size_t n) {
    if (m_start && m_available > n) return true;
    if (!m_growable) return false;
    size_t used = Length();
    size_t capacity = (m_available + used) * 2 + 1024 + n;
    auto* block = static_cast<char16_t*>(std::realloc(m_start, (capacity + 1) * sizeof(char16_t)));
    if (!block) return false;
    m_start = block;
    m_end = block + used;
    *m_end = 0;
    m_available = capacity - used;
    return true;
}

bool TObjTextBuilder::Append(char16_t c) {
    if (!Ensure(1)) return false;
    *m_end++ = c;
    *m_end = 0;
    --m_available;
    return true;
}

bool TObjTextBuilder::Append(const char16_t* text, size_t n) {
    if (!Ensure(n)) return false;
    std::memcpy(m_end, text, n * sizeof(char16_t));
    m_end += n;
    *m_end = 0;
    m_available -= n;
    return true;
}

bool TObjTextBuilder::Append(const char16_t* text) {
    if (text[0] == u' ' && (Length() == 0 || Last() <= 0x20)) ++text;
    return Append(text, WStrLen(text));
}

bool TObjTextBuilder::AppendSpace() { return Append(u" "); }

char16_t* TObjTextBuilder::Release() {
    if (!Ensure(0)) return nullptr;
    char16_t* text = m_start;
    m_start = m_end = nullptr;
    m_available = 0;
    return text;
}

void ObjFormatSettingsInit(uint32_t* chars, uint32_t* layout, uint32_t* flags) {
    const TEvalHost& host = EvalHost();
    char16_t point = CmdListSeparator() == u';' ? u',' : u'.';
    *chars = DecFormatChars(point, 0, u'E', u' ');
    int format = host.m_numberFormat();
    *layout = format == 0 ? 0x000C1010u : 0x1010u + 65536u * uint32_t(host.m_digits());
    *flags = uint32_t(format) + k_decFmtNoLeadingZero;
}

char16_t* ObjToText(const TQVObj* obj, int64_t chars, int64_t layout, int64_t flags) {
    TObjTextBuilder b;
    uint32_t c, l, f;
    ObjFormatSettingsInit(&c, &l, &f);
    b.m_chars = chars == -1 ? c : uint32_t(chars);
    b.m_layout = layout == -1 ? l : uint32_t(layout);
    b.m_flags = flags == -1 ? f : uint32_t(flags);
    ObjFormat(obj, &b);
    return b.Release();
}

void ObjFreeText(char16_t* text) { std::free(text); }

bool ObjFormatErrorMessage(int code, TObjTextBuilder* b) {
    if (const char16_t* text = EvalHost().m_uiText(k_evalErrorTextBase + uint32_t(code))) {
        return b->Append(text);
    }
    char16_t digits[k_WStrInt64MaxUnits];
    return b->Append(u"Error ") && b->Append(WStrFromInt64(code, digits));
}

bool ObjFormat(const TQVObj* obj, TObjTextBuilder* b) {
    if (!obj) return true;
    if (!b->Ensure(k_textObjectRoom) || b->m_depth >= k_textMaxDepth) return false;
    ++b->m_depth;
    bool ok;
    switch (obj->m_type) {
        case k_objReal:
            ok = FormatReal(obj, b);
            break;
        case k_objInteger: {
            char16_t digits[k_WStrInt64MaxUnits];
            ok = b->Append(u'#') && b->Append(WStrFromInt64(ObjIntegerValue(obj), digits));
            break;
        }
        case k_objString:
            ok = FormatString(obj, b);
            break;
        case k_objComplex:
            ok = FormatComplexValue(*ObjComplex(obj), obj->m_flags, b);
            break;
        case k_objMatrix:
            ok = FormatMatrix(obj, b);
            break;
        case k_objError:
            ok = ObjFormatErrorMessage(ObjErrorCode(obj), b);
            break;
        case k_objList: {
            char16_t separator[2] = {CmdListSeparator(), 0};
            ok = b->Append(u'{') && FormatItems(obj, separator, b) && b->Append(u'}');
            break;
        }
        case k_objIdentifier:
            ok = FormatIdentifier(obj, b);
            break;
        case k_objCall:
            ok = FormatCall(obj, b);
            break;
        case k_objUnit:
            ok = FormatUnit(obj, b);
            break;
        case k_objProgram:
            ok = FormatItems(obj, u"; ", b);
            break;
        case k_objUserFunction:
            ok = FormatUserFunction(obj, b);
            break;
        default:
            ok = b->Append(u"UnknownType");
            break;
    }
    --b->m_depth;
    return ok;
}
