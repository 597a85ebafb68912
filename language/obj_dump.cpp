// The developer dump: object trees as indented text, and the walk that finds objects no
// holder reaches any more.

#include <cstdlib>
#include <vector>

#include "language/cmd_table.h"
#include "language/obj_access.h"
#include "language/obj_registry.h"
#include "language/obj_support.h"

namespace {

// Null until ObjSetRootWalker installs a walker. ObjDebugWalkAll then has no roots to start from
// and counts each registered object as unreached.
TObjRootWalker s_rootWalker = nullptr;
TObjErrorTextHook s_errorText = nullptr;

// Indexed directly by m_type, so the order must follow the type numbers. DumpLine checks the range
// before it looks a name up.
constexpr const char* k_typeNames[k_objTypeCount] = {"Rea", "Int", "Str", "Cmp", "Mat",
                                                      "Err", "Lst", "Idn", "Fun", "Uni",
                                                      "Prg", "Ufn", "LsP", "EvO"};

// Digits come out lowest first and are written back in reverse. 64 bits give at most 16 of them,
// and the do loop makes zero print as "0".
void AppendHex(TDumpText& out, uint64_t v) {
    char buf[17];
    int n = 0;
    do {
        buf[n++] = "0123456789abcdef"[v & 15];
        v >>= 4;
    } while (v);
    while (n) out.Append(char16_t(buf[--n]));
}

void AppendInt(TDumpText& out, int64_t v) {
    char buf[24];
    int n = 0;
    // Negating in unsigned arithmetic keeps the smallest int64 defined: its magnitude, 2^63, does
    // not fit in int64_t.
    uint64_t m = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
    do {
        buf[n++] = char('0' + m % 10);
        m /= 10;
    } while (m);
    if (v < 0) out.Append(u'-');
    while (n) out.Append(char16_t(buf[--n]));
}

void AppendText(TDumpText& out, const char16_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i) out.Append(s[i]);
}

// A plain scientific text of a decimal (d.dddEx) straight from its digits; the dump must
// not depend on the display settings.
void AppendDecimal(TDumpText& out, const TDecimal& d) {
    if (d.m_kind == k_decKindNaN) return out.Append("NaN");
    if (d.m_kind == k_decKindPosInf) return out.Append("Inf");
    if (d.m_kind == k_decKindNegInf) return out.Append("-Inf");
    if (d.m_kind == k_decKindNegative) out.Append(u'-');
    // Digits sit one per nibble, the leading one in nibble 14 and the last one shown in nibble 3.
    // Trailing zeros are skipped but nibble 14 is always kept: digits 1, 2, 5 followed by zeros
    // with exponent 2 stop at nibble 12 and give "1.25E2", while a lone 5 with exponent 0 gives
    // "5E0" without a point.
    int last = 3;
    while (last < 14 && ((d.m_mant >> (4 * last)) & 15) == 0) ++last;
    for (int nibble = 14; nibble >= last; --nibble) {
        out.Append(char16_t(u'0' + ((d.m_mant >> (4 * nibble)) & 15)));
        if (nibble == 14 && last < 14) out.Append(u'.');
    }
    out.Append(u'E');
    AppendInt(out, d.m_exp);
}

void AppendCell(TDumpText& out, const TQVObj* m, int32_t r, int32_t c) {
    TDecComplex z = m->GetCellComplex(r, c);
    AppendDecimal(out, z.m_re);
    // The plus sign is written whatever the sign of the imaginary part, so 1 and -2 give
    // "1E0+-2E0i".
    if (m->IsComplexMatrix()) {
        out.Append(u'+');
        AppendDecimal(out, z.m_im);
        out.Append(u'i');
    }
}

void AppendMatrix(TDumpText& out, const TQVObj* m) {
    char16_t sep = CmdListSeparator();
    // A vector gets a single pair of brackets around all its cells; any other matrix gets an inner
    // pair for each row as well.
    bool vector = m->DimensionKind() == k_matVector;
    out.Append(u'[');
    for (int32_t r = 0; r < m->Rows(); ++r) {
        if (r) out.Append(sep);
        if (!vector) out.Append(u'[');
        for (int32_t c = 0; c < m->Columns(); ++c) {
            if (c) out.Append(sep);
            AppendCell(out, m, r, c);
        }
        if (!vector) out.Append(u']');
    }
    out.Append(u']');
}

void AppendIdentifier(TDumpText& out, const TQVObj* id) {
    if (ObjIdentPrefixLength(id)) {
        AppendText(out, ObjIdentPrefix(id), ObjIdentPrefixLength(id));
        out.Append(u'.');
    }
    AppendText(out, ObjIdentName(id), ObjIdentNameLength(id));
}

void AppendUnit(TDumpText& out, const TQVObj* u) {
    const uint8_t* f = ObjUnitFactors(u);
    // Factors are groups of three bytes, and an incomplete group at the end is not read. The third
    // byte is signed: 1, 2, 0xFF is written as " 1/2^-1".
    for (int i = 0; i + 3 <= ObjUnitFactorBytes(u); i += 3) {
        out.Append(u' ');
        AppendInt(out, f[i]);
        out.Append(u'/');
        AppendInt(out, f[i + 1]);
        out.Append(u'^');
        AppendInt(out, int8_t(f[i + 2]));
    }
    out.Append(u'=');
    if (ObjUnitNameLength(u)) AppendText(out, ObjUnitName(u), ObjUnitNameLength(u));
}

// Pending work of the dump: an object to write at a depth, or a closing bracket. The walk
// keeps it on a heap stack, so a tree of any depth is dumped without recursion.
struct TDumpStep {
    // May be null, which is written as NULL; a closing step is therefore told apart by m_close and
    // not by a missing object.
    const TQVObj* m_obj;
    int m_depth;
    char16_t m_close;  // non-zero: append this character instead of an object
};
using TDumpSteps = std::vector<TDumpStep>;

// Queues children so that they come off the stack first to last, before the closing one.
void QueueChildren(TQVObj* const* items, int n, int depth, char16_t close, TDumpSteps& steps) {
    // Pushed first so that it comes off last. For items a and b the stack holds close, b, a from
    // the bottom up, and whatever a queues lands above b, so a's whole subtree is written before
    // b.
    if (close) steps.push_back({nullptr, 0, close});
    for (int i = n; i-- > 0;) steps.push_back({items[i], depth, 0});
}

// Writes what an object shows on its own line and queues its children one level deeper.
void DumpBody(const TQVObj* o, TDumpText& out, int depth, TDumpSteps& steps) {
    switch (o->m_type) {
        case k_objReal: return AppendDecimal(out, *ObjReal(o));
        case k_objInteger:
            out.Append(u'#');
            return AppendInt(out, ObjIntegerValue(o));
        case k_objString:
            out.Append(u'"');
            for (size_t i = 0; i < ObjStringLength(o); ++i) {
                char16_t c = ObjStringText(o)[i];
                out.Append(c);
                // A quote inside the string is doubled, so that it can be told from the closing
                // one.
                if (c == u'"') out.Append(c);
            }
            return out.Append(u'"');
        case k_objComplex:
            AppendDecimal(out, ObjComplex(o)->m_re);
            out.Append(u' ');
            return AppendDecimal(out, ObjComplex(o)->m_im);
        case k_objMatrix: return AppendMatrix(out, o);
        case k_objError:
            // Without a hook the bare code is shown, for example "Error 24".
            if (s_errorText) return out.Append(s_errorText(ObjErrorCode(o)));
            out.Append("Error ");
            return AppendInt(out, ObjErrorCode(o));
        case k_objList:
            AppendInt(out, ObjItemCount(o));
            out.Append(" {");
            return QueueChildren(ObjItems(o), ObjItemCount(o), depth + 1, u'}', steps);
        case k_objIdentifier: return AppendIdentifier(out, o);
        case k_objCall: {
            const TCmdRecord* r = ObjCallRecord(o);
            if (r && r->m_name) out.Append(r->m_name);
            // The auxiliary object is written inline, and only when it is an identifier; it is not
            // queued as a child.
            if (ObjIsIdentifier(ObjCallAux(o))) {
                out.Append(" I:");
                AppendIdentifier(out, ObjCallAux(o));
            }
            out.Append(" Par:");
            AppendInt(out, ObjCallArgCount(o));
            out.Append(u'(');
            return QueueChildren(ObjCallArgs(o), ObjCallArgCount(o), depth + 1, u')', steps);
        }
        case k_objUnit:
            AppendUnit(out, o);
            return steps.push_back({ObjUnitValue(o), depth + 1, 0});
        case k_objProgram:
            out.Append("nb instr:");
            AppendInt(out, ObjItemCount(o));
            out.Append(u'{');
            return QueueChildren(ObjItems(o), ObjItemCount(o), depth + 1, u'}', steps);
        case k_objUserFunction: {
            AppendInt(out, ObjUfnParamCount(o));
            // Runs to the parameter count inclusive because entry 0 is the function's own name.
            // Parameter i is the string after the first i strings, hence ObjSkipStrings with i -
            // 1.
            for (int i = 0; i <= ObjUfnParamCount(o); ++i) {
                out.Append(u' ');
                out.Append(i == 0 ? ObjUfnName(o) : ObjSkipStrings(o, i - 1));
            }
            return steps.push_back({ObjUfnBody(o), depth + 1, 0});
        }
        case k_objEvalCarrier: return;
        default: return out.Append("UnknownType");
    }
}

void DumpLine(const TQVObj* o, TDumpText& out, int depth, TObjDumpMark mark, TDumpSteps& steps) {
    if (!o) {
        out.Append("NULL\n");
        return;
    }
    // A true result means the object was met before: neither its line nor its children are written
    // again. With ObjTrackMark this prints a shared heap object once, while static objects, which
    // it never marks, appear at each occurrence.
    if (mark && mark(o)) return;
    out.Append(u'\n');
    // The limit is tested here too, so a very deep object does not keep looping over indentation
    // that would be dropped.
    for (int i = 0; i < depth && out.m_length < out.m_limit; ++i) out.Append(u' ');
    AppendHex(out, reinterpret_cast<uintptr_t>(o));
    out.Append(u' ');
    out.Append(o->m_type < k_objTypeCount ? k_typeNames[o->m_type] : "???");
    out.Append(" f:");
    AppendHex(out, o->m_flags);
    out.Append(" e:");
    // Taken from the wide count in the prefix, since the header's count byte stops at 255. Static
    // objects show 0.
    AppendHex(out, ObjRefCount(o));
    out.Append(u' ');
    DumpBody(o, out, depth, steps);
}

struct TWalkState {
    TDumpText* m_out;
    size_t m_unreachable;
};

// Serves both as the callback given to the root walker and for the leftovers in ObjDebugWalkAll.
// Its context must be a TWalkState.
void DumpRoot(const TQVObj* root, void* context) {
    ObjDebugDumpTree(root, *static_cast<TWalkState*>(context)->m_out, 0, ObjTrackMark);
}

}  // namespace

TDumpText::~TDumpText() { std::free(m_text); }

void TDumpText::Append(char16_t c) {
    if (m_length >= m_limit) return;
    // Keeps room for the character and the terminating zero, so the text is terminated after each
    // append. The capacity starts at 256 and doubles.
    if (m_length + 1 >= m_capacity) {
        size_t grown = m_capacity ? 2 * m_capacity : 256;
        void* block = std::realloc(m_text, grown * sizeof(char16_t));
        // A failed realloc leaves the old block valid and owned, so only this character is lost.
        if (!block) return;
        m_text = static_cast<char16_t*>(block);
        m_capacity = grown;
    }
    m_text[m_length++] = c;
    m_text[m_length] = 0;
}

void TDumpText::Append(const char16_t* s) {
    while (s && *s) Append(*s++);
}

void TDumpText::Append(const char* ascii) {
    while (ascii && *ascii) Append(char16_t(*ascii++));
}

void ObjSetErrorTextHook(TObjErrorTextHook hook) { s_errorText = hook; }
void ObjSetRootWalker(TObjRootWalker walker) { s_rootWalker = walker; }

// The walk ends early once the text is full: nothing more would be kept.
void ObjDebugDumpTree(const TQVObj* o, TDumpText& out, int depth, TObjDumpMark mark) {
    TDumpSteps steps{{o, depth, 0}};
    while (!steps.empty() && out.m_length < out.m_limit) {
        // Copied before the pop, because DumpLine pushes onto the same vector and may move its
        // storage.
        TDumpStep step = steps.back();
        steps.pop_back();
        if (step.m_close) {
            out.Append(step.m_close);
        } else {
            DumpLine(step.m_obj, out, step.m_depth, mark, steps);
        }
    }
}

// Returns the length of the dump in characters, capped at 20000, not a number of objects. Without
// a mark function, shared objects are written and counted at each occurrence.
size_t ObjDebugDumpCount(const TQVObj* o) {
    TDumpText text;
    text.m_limit = 20000;
    ObjDebugDumpTree(o, text, 0, nullptr);
    return text.m_length;
}

// Marks are set as the dump reaches objects, so one it did not get to before the text was full
// counts as unreached.
size_t ObjDebugWalkAll(TDumpText& out) {
    ObjTrackClearMarks();
    TWalkState state{&out, 0};
    if (s_rootWalker) s_rootWalker(DumpRoot, &state);
    // Must run before the second pass, which marks the leftovers as it writes them.
    ObjTrackForEach([](TQVObj*, bool marked, void* c) {
        if (!marked) ++static_cast<TWalkState*>(c)->m_unreachable;
    }, &state);
    // Objects already written under a root are marked and print nothing, so this appends just the
    // rest, each with its children not yet written.
    ObjTrackForEach([](TQVObj* o, bool, void* c) { DumpRoot(o, c); }, &state);
    return state.m_unreachable;
}
