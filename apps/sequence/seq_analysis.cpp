// The reference analysis of a general term and the dependency analysis of all sequences.
#include "apps/sequence/seq_analysis.h"

#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_access.h"

namespace {

// ---- Reference analysis ----

// An index argument read as coefficient · N + constant. Anything that is no sum or difference
// of N and whole numbers is not analysable: that is a state of its own, never an offset, so
// that N+3 cannot pass for N-1.
struct TOffset {
    bool ok = false;
    std::int64_t coef = 0;
    std::int64_t constant = 0;
};
// Deeper index arguments than this are not analysed (the walk recurses on them).
constexpr int k_offsetDepth = 32;
constexpr std::int64_t k_offsetLimit = 65535;

const char16_t* CallName(const TQVObj* call) {
    if (const TCmdRecord* r = ObjCallRecord(call)) return r->m_name;
    const TQVObj* aux = ObjCallAux(call);
    return aux && ObjIsIdentifier(aux) ? ObjIdentName(aux) : nullptr;
}

bool IsNamed(const char16_t* name, const char16_t* want) {
    if (!name) return false;
    while (*want && *name == *want) ++name, ++want;
    return *name == 0 && *want == 0;
}

bool IsN(const TQVObj* obj) {
    if (ObjIsIdentifier(obj))
        return ObjIdentPrefixLength(obj) == 0 && IsNamed(ObjIdentName(obj), u"N");
    return ObjIsCall(obj) && ObjCallArgCount(obj) == 0 && IsNamed(CallName(obj), u"N");
}

TOffset OffsetOf(const TQVObj* arg, int depth) {
    TOffset r;
    if (depth > k_offsetDepth || !arg) return r;
    if (IsN(arg)) return TOffset{true, 1, 0};
    TDecimal d;
    if ((ObjIsReal(arg) || ObjIsType(arg, k_objInteger)) && ObjGetReal(arg, &d)) {
        std::int64_t v = 0;
        if (!ObjGetInt64(arg, &v, false) || v < -k_offsetLimit || v > k_offsetLimit) return r;
        return TOffset{true, 0, v};
    }
    if (!ObjIsCall(arg) || ObjCallArgCount(arg) != 2) return r;
    const int row = CmdRowIndex(ObjCallRecord(arg));
    const int sign = row == 7 ? 1 : row == 8 ? -1 : 0;
    if (!sign) return r;
    TOffset a = OffsetOf(ObjCallArgs(arg)[0], depth + 1);
    TOffset b = OffsetOf(ObjCallArgs(arg)[1], depth + 1);
    if (!a.ok || !b.ok) return r;
    return TOffset{true, a.coef + sign * b.coef, a.constant + sign * b.constant};
}

// The sequence index (0 for U1 ... 9 for U0) of a call of U1..U9, U0; -1 for other calls.
int SequenceOfCall(const TQVObj* call) {
    const char16_t* name = CallName(call);
    if (!name || (name[0] != u'U' && name[0] != u'u') || name[1] < u'0' || name[1] > u'9' ||
        name[2] != 0)
        return -1;
    return name[1] == u'0' ? 9 : name[1] - u'1';
}

// ---- Dependency analysis ----

// The working record of one sequence: bits 0-1 the order found so far, bit 2 the general
// term is usable, bits 3-4 the budget it was entered with while it is on the search path.
enum : std::uint8_t { k_wCounter = 0x03, k_wValid = 0x04, k_wPathShift = 3, k_wPath = 0x18 };

struct TWork {
    TSeqReferences refs[k_seqCount];
    std::uint8_t state[k_seqCount] = {};

    int Counter(int a) const { return state[a] & k_wCounter; }
    int Path(int a) const { return (state[a] & k_wPath) >> k_wPathShift; }
    void Mark(int a, int budget) {
        state[a] = std::uint8_t((state[a] & ~k_wPath) | (budget << k_wPathShift));
    }
    void Unmark(int a) { state[a] &= std::uint8_t(~k_wPath); }

    // Searches the references of a with a budget of earlier terms. A sequence met again on
    // its own path whose order is smaller than the offsets travelled needs one more initial
    // term: it is returned. -1: nothing needs more; -2: a reads an unusable sequence (a is
    // made unusable). The depth is bounded by the ten sequences and the budget of 3.
    int Search(int a, int budget) {
        if (budget <= 0) return a;
        const int v = Path(a);
        if (v != 0 || Counter(a) >= budget) return v != 0 && Counter(a) < v - budget ? a : -1;
        Mark(a, budget);
        for (int i = 0; i < k_seqCount; ++i) {
            const std::uint8_t ref = refs[a].bytes[i];
            if (!(ref & 1)) continue;
            if (!(state[i] & k_wValid)) {
                Unmark(a);
                state[a] &= std::uint8_t(~(k_wValid | k_wPath));
                return -2;
            }
            const int offset = (ref >> 1) & 3;
            int r;
            if (offset >= 1) {
                r = Search(i, budget - 1);
                if (r == -1 && offset == 2) r = Search(i, budget - 2);
            } else {
                r = Search(i, budget);
            }
            if (r != -1) {
                Unmark(a);
                return r;
            }
        }
        Unmark(a);
        return -1;
    }

    // A sequence that reads an unusable one, directly or through others, is unusable.
    void SpreadUnusable() {
        for (bool changed = true; changed;) {
            changed = false;
            for (int a = 0; a < k_seqCount; ++a) {
                if (!(state[a] & k_wValid)) continue;
                for (int i = 0; i < k_seqCount; ++i) {
                    if ((refs[a].bytes[i] & 1) && !(state[i] & k_wValid)) {
                        state[a] &= std::uint8_t(~k_wValid);
                        changed = true;
                        break;
                    }
                }
            }
        }
    }

    // Sequences that read each other at the same index (U1(N) from U1(N), or U1(N) from U2(N)
    // and U2(N) from U1(N)) can never be computed: whatever lies on such a cycle is unusable.
    void DropSameIndexCycles() {
        bool reach[k_seqCount][k_seqCount] = {};
        for (int a = 0; a < k_seqCount; ++a)
            for (int i = 0; i < k_seqCount; ++i)
                reach[a][i] = (refs[a].bytes[i] & 1) && ((refs[a].bytes[i] >> 1) & 3) == 0 &&
                              (state[a] & k_wValid) && (state[i] & k_wValid);
        for (int k = 0; k < k_seqCount; ++k)
            for (int a = 0; a < k_seqCount; ++a)
                for (int b = 0; b < k_seqCount; ++b)
                    if (reach[a][k] && reach[k][b]) reach[a][b] = true;
        for (int a = 0; a < k_seqCount; ++a)
            if (reach[a][a]) state[a] &= std::uint8_t(~k_wValid);
    }
};

// More rounds than this cannot happen (each raises one order, at most 2 per sequence).
constexpr int k_maxRounds = 4 * k_seqCount;

}  // namespace

bool SeqReferenceAnalysis(const TQVObj* general, TSeqReferences& refs) {
    std::vector<const TQVObj*> todo{general};
    while (!todo.empty()) {
        const TQVObj* obj = todo.back();
        todo.pop_back();
        if (!obj) continue;
        if (ObjIsError(obj)) return false;
        if (ObjHasItems(obj) || ObjIsUnit(obj)) {
            TObjChildSlots c = ObjChildSlots(obj);
            todo.insert(todo.end(), c.m_first, c.m_first + c.m_count);
            continue;
        }
        if (!ObjIsCall(obj)) continue;
        const int seq = SequenceOfCall(obj);
        if (seq < 0) {
            TQVObj* const* args = ObjCallArgs(obj);
            todo.insert(todo.end(), args, args + ObjCallArgCount(obj));
            continue;
        }
        if (ObjCallArgCount(obj) != 1) return false;
        TOffset off = OffsetOf(ObjCallArgs(obj)[0], 0);
        if (!off.ok || off.coef != 1 || off.constant > 0 || off.constant < -2) return false;
        const int back = int(-off.constant);
        std::uint8_t& ref = refs.bytes[seq];
        const int largest = std::max(back, (ref & 1) ? (ref >> 1) & 3 : 0);
        ref = std::uint8_t(1 | (largest << 1));
    }
    return true;
}

void SeqDependencyAnalysis(const TSeqDefinition defs[k_seqCount], std::uint8_t states[k_seqCount]) {
    TWork w;
    for (int n = 0; n < k_seqCount; ++n) {
        if (defs[n].general && SeqReferenceAnalysis(defs[n].general, w.refs[n]))
            w.state[n] = k_wValid;
    }
    for (int n = 0; n < k_seqCount; ++n) {
        for (int round = 0; round < k_maxRounds && (w.state[n] & k_wValid); ++round) {
            const int b = w.Search(n, 3);
            if (b < 0) break;
            if (w.Counter(b) == 2) {
                w.state[b] &= std::uint8_t(~k_wValid);
                w.state[n] &= std::uint8_t(~k_wValid);
                break;
            }
            ++w.state[b];
        }
    }
    w.SpreadUnusable();
    w.DropSameIndexCycles();
    w.SpreadUnusable();
    for (int n = 0; n < k_seqCount; ++n) {
        if (!(w.state[n] & k_wValid)) {
            states[n] = k_seqStateDefault;
            continue;
        }
        const int k = w.Counter(n);
        bool usable = !(k >= 1 && !defs[n].hasFirst) && !(k == 2 && !defs[n].hasSecond);
        states[n] =
            std::uint8_t(k_seqAnalysed | (k << k_seqOrderShift) | (usable ? k_seqUsable : 0));
    }
}
