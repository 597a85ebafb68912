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
// The two rooms are requested before a number is written, so that the block grows once instead of
// during the small appends. They don't limit the length, since Append checks for itself.
constexpr size_t k_numberRoom = 40;
constexpr size_t k_complexRoom = 100;

// The extra flags are combined with the builder's for this one value, and the builder's own flags
// stay as they are. A null text from the formatter counts as failure.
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

// Quotes inside the text are doubled, so a"b is written as "a""b". The room asked for covers the
// worst case, every character being a quote, plus the two outer quotes. The loop runs by length,
// so a zero character doesn't end the string.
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

bool IsUnitMagnitude(const TDecimal& x) {
    TDecimal magnitude{};
    DecAbs(x, magnitude);
    return DecEqual(magnitude, DecConstTable[k_decConstOne]);
}

// Rectangular form: the real part unless zero, then the imaginary part with i; polar form:
// modulus and angle (the angle left out when zero).
bool FormatComplexValue(const TDecComplex& z, uint8_t objFlags, TObjTextBuilder* b) {
    if (!b->Ensure(k_complexRoom)) return false;
    uint32_t extra = k_decFmtParentheses | ((objFlags & k_objFlagDms) ? k_decFmtDms : 0);
    if (DecIsZero(z.m_re) && DecIsZero(z.m_im)) return b->Append(u'0');
    if (objFlags & k_objFlagPolar) {
        // The builder's DMS flag forces mode 1, degrees, whatever angle mode the host reports. The
        // object's own DMS flag affects only how the angle is written.
        int mode = (b->m_flags & k_decFmtDms) ? 1 : EvalHost().m_angleMode();
        TDecComplex polar{};
        if (!DecStatusOk(DecComplexToPolar(z, polar, mode))) return false;
        DecNormalize(0, polar.m_re);
        DecNormalize(0, polar.m_im);
        // The DMS flag is taken off for the modulus, which is a length and not an angle.
        if (!FormatDecimal(polar.m_re, extra & ~k_decFmtDms, b)) return false;
        if (DecIsZero(polar.m_im)) return true;
        return b->Append(k_objPolarSign) && FormatDecimal(polar.m_im, extra, b);
    }
    // This decides whether a plus sign is needed later: with a zero real part the text begins with
    // the imaginary part, giving 2*i rather than +2*i.
    bool realWritten = !DecIsZero(z.m_re);
    if (realWritten && !FormatDecimal(z.m_re, extra, b)) return false;
    if (DecIsZero(z.m_im)) return true;
    bool negative = z.m_im.m_kind < 0;
    // A coefficient of 1 or -1 is left out, so 3+1i is written 3+i and -1i is written -i. The sign
    // has to be appended by hand because no number is formatted here.
    if (IsUnitMagnitude(z.m_im)) {
        if (negative && !b->Append(u'-')) return false;
        if (!negative && realWritten && !b->Append(u'+')) return false;
        return b->Append(k_imaginaryUnit);
    }
    // A negative coefficient brings its own minus sign from the number formatter, so a sign is
    // added only for a positive one that follows a real part.
    if (!negative && realWritten && !b->Append(u'+')) return false;
    return FormatDecimal(z.m_im, extra, b) && b->Append(u'*') && b->Append(k_imaginaryUnit);
}

// A vector is written as a single row without the outer brackets, [1,2], while a matrix with one
// row keeps them, [[1,2]]. The cells are written directly and don't pass through the queue.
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

// A list of reals alone (what MAKELIST, SEQ and the statistics columns give) is written
// at once: queueing two pieces an item costs more than formatting the items.
bool FormatRealList(const TQVObj* o, TObjTextBuilder* b) {
    // The caller must have checked the list with AllReals, because the items are passed to
    // FormatReal without a test for null or type.
    const char16_t separator = CmdListSeparator() == u';' ? u';' : u',';
    if (!b->Append(u'{')) return false;
    for (int i = 0; i < ObjItemCount(o); ++i) {
        if (i > 0 && !b->Append(separator)) return false;
        if (!FormatReal(ObjItems(o)[i], b)) return false;
    }
    return b->Append(u'}');
}

// An empty list counts as all reals and is written as {}. A null item makes the answer false,
// which sends the list through the queue, where null is handled.
bool AllReals(const TQVObj* o) {
    for (int i = 0; i < ObjItemCount(o); ++i) {
        const TQVObj* item = ObjItems(o)[i];
        if (!item || item->m_type != k_objReal) return false;
    }
    return true;
}

// Containers and calls queue their pieces; the loop in ObjFormat writes them.
void QueueItems(const TQVObj* o, const char16_t* separator, TObjTextBuilder* b) {
    for (int i = 0; i < ObjItemCount(o); ++i) {
        // The separator depends on position alone, so a null item writes nothing but keeps its
        // place: 1, null, 2 becomes 1,,2.
        if (i > 0) b->Put(separator);
        b->Put(ObjItems(o)[i]);
    }
}

bool FormatIdentifier(const TQVObj* id, TObjTextBuilder* b) {
    if (ObjIdentPrefixLength(id) > 0) {
        if (!b->Append(ObjIdentPrefix(id), ObjIdentPrefixLength(id))) return false;
        // The mark between prefix and name is the same character as the decimal point: a comma
        // when lists are separated by semicolons, otherwise a point.
        if (!b->Append(CmdListSeparator() == u';' ? u',' : u'.')) return false;
    }
    return b->Append(ObjIdentName(id), ObjIdentNameLength(id));
}

// A call by name writes its auxiliary object as an object, so that whatever it holds is
// printed by its own kind. A row's own form reads exactly the arguments the row takes; a
// call with another count (only a malformed stored one) takes the plain form instead.
bool FormatCall(const TQVObj* call, TObjTextBuilder* b) {
    const TCmdRecord* record = ObjCallRecord(call);
    int count = ObjCallArgCount(call);
    if (record && record->m_toText && count >= record->m_minArgs && count <= record->m_maxArgs) {
        return record->m_toText(call, b);
    }
    if (record) {
        b->Put(record->m_name);
    } else {
        b->Put(ObjCallAux(call));
    }
    // A call without arguments is written as the bare name, with no empty parentheses.
    if (count == 0) return true;
    b->Put(u'(');
    for (int i = 0; i < count; ++i) {
        if (i > 0) b->Put(CmdListSeparator());
        b->Put(ObjCallArgs(call)[i]);
    }
    b->Put(u')');
    return true;
}

void QueueUnit(const TQVObj* u, TObjTextBuilder* b) {
    b->Put(ObjUnitValue(u));
    b->Put(u'_');
    // Units without a stored name are written by the units' own factor formatter.
    if (ObjUnitNameLength(u) == 0) {
        // The writer is queued with the unit object instead of being run now, because the value
        // and the underscore are still waiting in the queue and have to come out first.
        b->Put(u, ObjAppendUnitText);
    } else {
        b->Put(ObjUnitName(u), ObjUnitNameLength(u));
    }
}

void QueueUserFunction(const TQVObj* f, TObjTextBuilder* b) {
    // This space separates the definition from whatever precedes it. At the start of the text, or
    // after another blank, Append drops it.
    b->Put(u" ");
    if (f->m_flags & 0x02) b->Put(u"EXPORT ");
    if (const char16_t* title = ObjExtraText(f)) {
        b->Put(u"VIEWS \"");
        b->Put(title);
        b->Put(u"\" ");
    }
    b->Put(ObjUfnName(f));
    int n = ObjUfnParamCount(f);
    if (n > 0) {
        b->Put(u'(');
        const char16_t* p = ObjUfnName(f);
        for (int i = 0; i < n; ++i) {
            // The parameter names follow the function's name in one block, each ended by a zero.
            // From F, A and B stored in a row, the first step skips F and its zero and lands on A,
            // the next on B.
            p += WStrLen(p) + 1;
            if (i > 0) b->Put(CmdListSeparator());
            b->Put(p);
        }
        b->Put(u')');
    }
    b->Put(u" BEGIN ");
    b->Put(ObjUfnBody(f));
    b->Put(u" END;");
}

// One object: leaves are written at once, containers and calls queue their pieces.
bool FormatObject(const TQVObj* obj, TObjTextBuilder* b) {
    // A null object writes nothing and counts as success, so gaps in containers don't stop the
    // output.
    if (!obj) return true;
    if (!b->Ensure(k_textObjectRoom)) return false;
    switch (obj->m_type) {
        case k_objReal:
            return FormatReal(obj, b);
        case k_objInteger: {
            char16_t digits[k_WStrInt64MaxUnits];
            return b->Append(u'#') && b->Append(WStrFromInt64(ObjIntegerValue(obj), digits));
        }
        case k_objString:
            return FormatString(obj, b);
        case k_objComplex:
            return FormatComplexValue(*ObjComplex(obj), obj->m_flags, b);
        case k_objMatrix:
            return FormatMatrix(obj, b);
        case k_objError:
            return ObjFormatErrorMessage(ObjErrorCode(obj), b);
        case k_objList:
            // Both branches must give the same text for a list of reals; the direct one only
            // avoids the queue.
            if (AllReals(obj)) return FormatRealList(obj, b);
            b->Put(u'{');
            QueueItems(obj, CmdListSeparator() == u';' ? u";" : u",", b);
            b->Put(u'}');
            return true;
        case k_objIdentifier:
            return FormatIdentifier(obj, b);
        case k_objCall:
            return FormatCall(obj, b);
        case k_objUnit:
            QueueUnit(obj, b);
            return true;
        case k_objProgram:
            QueueItems(obj, u"; ", b);
            return true;
        case k_objUserFunction:
            QueueUserFunction(obj, b);
            return true;
        default:
            return b->Append(u"UnknownType");
    }
}

// Writes one piece. The pieces an object's form queued go onto the work stack in reverse,
// so that they come off in the order queued, before anything that was pending already.
bool WritePiece(const TObjTextPiece& piece, TObjTextBuilder* b) {
    switch (piece.m_kind) {
        case TObjTextPiece::Kind::Char:
            return b->Append(piece.m_char);
        case TObjTextPiece::Kind::Text: {
            const auto* text = static_cast<const char16_t*>(piece.m_pointer);
            // Text queued without a length is measured when it is written and goes through the
            // Append that drops a doubled space. Text with a length is copied unchanged.
            return piece.m_length == k_textToZero ? b->Append(text)
                                                  : b->Append(text, piece.m_length);
        }
        // Hooks and writers deliver their output by appending. Pieces are moved from the queue to
        // the work stack only in the object case below.
        case TObjTextPiece::Kind::Hook:
            return piece.m_hook(b);
        case TObjTextPiece::Kind::Writer:
            return piece.m_writer(static_cast<const TQVObj*>(piece.m_pointer), b);
        case TObjTextPiece::Kind::Object:
        default: {
            // The mark separates the pieces this object queues from those already there, so only
            // its own are moved. For {1,"a"} the closing brace is pushed first and the opening
            // brace last, which makes the opening brace the next piece taken.
            size_t mark = b->m_queued.size();
            bool ok = FormatObject(static_cast<const TQVObj*>(piece.m_pointer), b);
            for (size_t i = b->m_queued.size(); i-- > mark;) b->m_work.push_back(b->m_queued[i]);
            b->m_queued.resize(mark);
            return ok;
        }
    }
}

}  // namespace

// Names the shape that FormatComplexValue gives the same number, so the two must change together:
// 3+2*i is a Sum, 2*i a Product, and i, a real number or the polar form a Term.
TComplexTextForm ObjComplexTextForm(const TDecComplex& z, uint8_t objFlags) {
    if ((objFlags & k_objFlagPolar) || DecIsZero(z.m_im)) return TComplexTextForm::Term;
    if (!DecIsZero(z.m_re)) return TComplexTextForm::Sum;
    return IsUnitMagnitude(z.m_im) ? TComplexTextForm::Term : TComplexTextForm::Product;
}

// After Release the pointer is null and nothing is freed here, so the text then belongs to the
// caller.
TObjTextBuilder::~TObjTextBuilder() { std::free(m_start); }

// Makes room for n more units, or returns false and leaves the text as it was. An empty builder
// asked for 40 gets a capacity of 1064, plus one unit for the closing zero. Growing to more than
// double keeps repeated small appends cheap. A builder that may not grow fails without setting
// m_outOfMemory.
bool TObjTextBuilder::Ensure(size_t n) {
    if (m_start && m_available > n) return true;
    if (!m_growable) return false;
    size_t used = Length();
    size_t capacity = (m_available + used) * 2 + 1024 + n;
    auto* block = static_cast<char16_t*>(std::realloc(m_start, (capacity + 1) * sizeof(char16_t)));
    if (!block) {
        m_outOfMemory = true;
        return false;
    }
    m_start = block;
    // realloc may have moved the block, so the end is worked out again from the length taken
    // beforehand. Pointers into the old text are no longer valid.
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

// The source must not lie inside this builder's own text, because Ensure may move the block before
// the copy.
bool TObjTextBuilder::Append(const char16_t* text, size_t n) {
    if (!Ensure(n)) return false;
    std::memcpy(m_end, text, n * sizeof(char16_t));
    m_end += n;
    *m_end = 0;
    m_available -= n;
    return true;
}

bool TObjTextBuilder::Append(const char16_t* text) {
    // One leading space is dropped at the start of the text or after a blank or control character.
    // This lets keywords carry their own spaces: " BEGIN " followed directly by " END;" leaves one
    // space between them, not two.
    if (text[0] == u' ' && (Length() == 0 || Last() <= 0x20)) ++text;
    return Append(text, WStrLen(text));
}

// Going through the overload above means that nothing is added when the text is empty or already
// ends in a blank.
bool TObjTextBuilder::AppendSpace() { return Append(u" "); }

// The Put methods queue a piece and write nothing yet. Only the pointer is stored, so the object
// or text behind it must stay alive and unchanged until ObjFormat has written it.
void TObjTextBuilder::Put(const TQVObj* obj) {
    TObjTextPiece piece;
    piece.m_kind = TObjTextPiece::Kind::Object;
    piece.m_pointer = obj;
    m_queued.push_back(piece);
}

void TObjTextBuilder::Put(char16_t c) {
    TObjTextPiece piece;
    piece.m_kind = TObjTextPiece::Kind::Char;
    piece.m_char = c;
    m_queued.push_back(piece);
}

void TObjTextBuilder::Put(const char16_t* text) { Put(text, k_textToZero); }

void TObjTextBuilder::Put(const char16_t* text, size_t n) {
    TObjTextPiece piece;
    piece.m_kind = TObjTextPiece::Kind::Text;
    piece.m_pointer = text;
    piece.m_length = n;
    m_queued.push_back(piece);
}

void TObjTextBuilder::Put(TObjTextHook hook) {
    TObjTextPiece piece;
    piece.m_kind = TObjTextPiece::Kind::Hook;
    piece.m_hook = hook;
    m_queued.push_back(piece);
}

void TObjTextBuilder::Put(const TQVObj* obj, TObjTextWriter writer) {
    TObjTextPiece piece;
    piece.m_kind = TObjTextPiece::Kind::Writer;
    piece.m_pointer = obj;
    piece.m_writer = writer;
    m_queued.push_back(piece);
}

char16_t* TObjTextBuilder::Release() {
    // Asking for no room still allocates a block when there is none, so an empty result is an
    // empty string, and null is left to mean failure.
    if (!Ensure(0)) return nullptr;
    char16_t* text = m_start;
    m_start = m_end = nullptr;
    m_available = 0;
    return text;
}

void ObjFormatSettingsInit(uint32_t* chars, uint32_t* layout, uint32_t* flags) {
    const TEvalHost& host = EvalHost();
    // The decimal point follows the list separator: where lists use a semicolon the point is a
    // comma, so that a number's comma can't be taken for a separator.
    char16_t point = CmdListSeparator() == u';' ? u',' : u'.';
    *chars = DecFormatChars(point, 0, u'E', u' ');
    // The digit count sits in the upper 16 bits of the layout. Format 0 has 12 there whatever the
    // host's digits setting is, while another format with 2 digits gives 0x00021010.
    int format = host.m_numberFormat();
    *layout = format == 0 ? 0x000C1010u : 0x1010u + 65536u * uint32_t(host.m_digits());
    *flags = uint32_t(format) + k_decFmtNoLeadingZero;
}

// An argument of -1 selects the current setting. The parameters are 64 bits wide so that -1 stays
// distinct from every 32-bit value. The caller frees the result with ObjFreeText.
char16_t* ObjToText(const TQVObj* obj, int64_t chars, int64_t layout, int64_t flags,
                    size_t* length) {
    TObjTextBuilder b;
    uint32_t c, l, f;
    ObjFormatSettingsInit(&c, &l, &f);
    b.m_chars = chars == -1 ? c : uint32_t(chars);
    b.m_layout = layout == -1 ? l : uint32_t(layout);
    b.m_flags = flags == -1 ? f : uint32_t(flags);
    // The return value isn't used: if a piece fails, the text written up to that point is still
    // returned. Running out of memory is tracked separately and gives null.
    ObjFormat(obj, &b);
    if (b.m_outOfMemory) return nullptr;
    size_t n = b.Length();
    char16_t* text = b.Release();
    if (text && length) *length = n;
    return text;
}

// The text comes from realloc in the builder, so it has to be released with free and not with
// delete.
void ObjFreeText(char16_t* text) { std::free(text); }

// All three settings are passed explicitly, so the number format, digits and decimal point the
// user has chosen don't affect the stored numbers.
char16_t* ObjToStoredText(const TQVObj* obj, size_t* length) {
    // Standard format with all twelve digits; a display format such as Fixed 2 would round
    // the constants of a stored expression for good.
    return ObjToText(obj, DecFormatChars(u'.', 0, u'E', u' '), 0x000C1010u, k_decFmtNoLeadingZero,
                     length);
}

bool ObjFormatErrorMessage(int code, TObjTextBuilder* b) {
    // A null text from the host leads to the plain form, so code 24 is written as Error 24.
    if (const char16_t* text = EvalHost().m_uiText(k_evalErrorTextBase + uint32_t(code))) {
        return b->Append(text);
    }
    char16_t digits[k_WStrInt64MaxUnits];
    return b->Append(u"Error ") && b->Append(WStrFromInt64(code, digits));
}

bool ObjFormat(const TQVObj* obj, TObjTextBuilder* b) {
    // A writer may call ObjFormat again on the same builder while outer pieces are still waiting.
    // Each call works the stack down only to the height it found, so the inner text is complete
    // before the outer pieces continue. Nested containers wait on this stack instead of using C++
    // recursion.
    size_t base = b->m_work.size();
    TObjTextPiece first;
    first.m_kind = TObjTextPiece::Kind::Object;
    first.m_pointer = obj;
    b->m_work.push_back(first);
    bool ok = true;
    while (ok && b->m_work.size() > base) {
        // The piece is copied out before the pop, because WritePiece may push more pieces and
        // thereby move the stack's storage.
        TObjTextPiece piece = b->m_work.back();
        b->m_work.pop_back();
        ok = WritePiece(piece, b);
    }
    // After a failure this discards the pieces this call left unwritten and keeps those of an
    // outer call. After success the stack is already at this height.
    b->m_work.resize(base);
    return ok;
}
