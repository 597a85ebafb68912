// Stored form: the committed byte corpus (built by hand from the format), sizes, random
// round trips, and a bounded deterministic mutation run of the reader under the sanitizers.

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/wstr_utf8.h"
#include "language/cmd_table.h"
#include "language/num_matrix.h"
#include "language/obj_new.h"
#include "language/obj_serialize.h"
#include "language/parse.h"
#include "language/tests/fuzz/use_read_object.h"
#include "obj_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Inherits the registry count check of ObjTest, so a reader that refuses an input but keeps
// children it had already built fails its test as surely as one that returns a wrong tree.
class StoredForm : public ObjTest {};

// Measures first, then writes into a buffer of exactly that size, which ties the two functions
// together in each test that calls it. Null is a legal argument and gives a marker of four bytes.
// No reference is taken or dropped, so the count byte written for the root is whatever the
// caller's holds make it: 0 for a fresh object, 1 for one in a Held.
Bytes Serialize(const TQVObj* o) {
    Bytes out(ObjSerializedSize(o));
    uint8_t* end = ObjSerializeTo(o, out.data());
    EXPECT_EQ(size_t(end - out.data()), out.size()) << "measured and written sizes agree";
    return out;
}

// Reads one object from the whole input; `rest` receives the bytes left over.
TQVObj* Read(const Bytes& in, size_t* rest = nullptr) {
    const uint8_t* cursor = in.data();
    size_t remaining = in.size();
    TQVObj* o = ObjReadFromStream(&remaining, &cursor);
    // The reader moves the cursor and lowers the remaining size together, so their sum must equal
    // the input size after success and refusal alike. The object returned has no holder yet; the
    // caller wraps it in Held or passes it to ObjFreeIfUnused.
    EXPECT_EQ(size_t(cursor - in.data()) + remaining, in.size());
    if (rest) *rest = remaining;
    return o;
}

// A file that cannot be opened yields an empty vector rather than a failure, so a caller that
// needs the bytes has to check for that itself. Binary mode keeps line-end bytes as they are.
Bytes LoadFile(const std::string& name) {
    std::ifstream f(std::string(QV_TEST_DATA_DIR) + "/reader/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// The word in expect is "none", "invalid" or "same"; with another word the input must still read
// as a heap object, but it need not write back to the same bytes.
struct CorpusCase {
    std::string name, expect;
};

// Pairs are split at white space, so a case name cannot contain a blank. A missing index gives an
// empty list, not an error.
std::vector<CorpusCase> Corpus() {
    std::ifstream index(std::string(QV_TEST_DATA_DIR) + "/reader/cases.txt");
    std::vector<CorpusCase> cases;
    CorpusCase c;
    while (index >> c.name >> c.expect) cases.push_back(c);
    return cases;
}

TEST_F(StoredForm, CorpusReadsAsIndexed) {
    std::vector<CorpusCase> cases = Corpus();
    // Without this bound a lost or truncated index would leave the loop with little or nothing to
    // do, and the test would still pass.
    ASSERT_GT(cases.size(), 40u);
    for (const CorpusCase& c : cases) {
        Bytes in = LoadFile(c.name + ".bin");
        ASSERT_FALSE(in.empty()) << c.name;
        size_t rest = 0;
        TQVObj* o = Read(in, &rest);
        // The marker for an absent object is valid input: it gives null and is consumed whole,
        // unlike a refusal, which leaves the input untouched.
        if (c.expect == "none") {
            EXPECT_EQ(o, nullptr) << c.name;
            EXPECT_EQ(rest, 0u);
        } else if (c.expect == "invalid") {
            // A refusal returns an error object that does not live on the heap, so this branch has
            // nothing to free.
            EXPECT_TRUE(ObjIsError(o) && ObjErrorCode(o) == k_errInvalidObject && !ObjIsHeap(o)) << c.name;
            EXPECT_EQ(rest, in.size()) << c.name << ": nothing consumed";
        } else {
            ASSERT_TRUE(o && ObjIsHeap(o)) << c.name;
            EXPECT_EQ(ObjRefCount(o), 0u);
            EXPECT_EQ(rest, 0u) << c.name;
            if (c.expect == "same") {
                EXPECT_EQ(Serialize(o), in) << c.name;
            }
            // Use runs on an object with no holder and has to leave it that way, since the next
            // call frees it only when nobody holds it.
            reader_use::Use(o);
            ObjFreeIfUnused(o);
        }
    }
}

TEST_F(StoredForm, ByteExamples) {
    // The real 1 is its 16 memory bytes (count 0: nobody holds it yet).
    TQVObj* one = ObjNewRealFromInt(1);
    EXPECT_EQ(Serialize(one), Bytes(reinterpret_cast<const uint8_t*>(one),
                                    reinterpret_cast<const uint8_t*>(one) + 16));
    EXPECT_EQ(Serialize(one), LoadFile("real_one.bin"));
    ObjFreeIfUnused(one);
    // Children are written with their count byte: one holder each.
    TQVObj* items[2] = {ObjNewRealFromInt(1), ObjNewRealFromInt(2)};
    // The list becomes the one holder of both reals, so freeing the unheld list gives all three
    // objects back.
    TQVObj* list = ObjNewListFrom(items, 2);
    EXPECT_EQ(Serialize(list), LoadFile("list_1_2.bin"));
    ObjFreeIfUnused(list);
    TQVObj* argument = ObjNewRealFromInt(1);
    TQVObj* sin = ObjNewCall(CmdFindByName(u"SIN"), &argument, 1);
    Bytes s = Serialize(sin);
    ObjFreeIfUnused(sin);
    // 16 bytes of call body, 8 for the name (S, I, N and a zero, two bytes each) and 16 for the
    // real argument.
    EXPECT_EQ(s.size(), 16u + 8 + 16);
    EXPECT_EQ(s, LoadFile("call_sin.bin"));
    TQVObj* back = Read(s);
    // Compares pointers: the call read back must refer to the very row of the command table, not
    // to a copy of it.
    EXPECT_EQ(ObjCallRecord(back), CmdFindByName(u"SIN"));
    // The reader marks every object heap-owned and unheld.
    EXPECT_EQ(back->m_flags & k_objFlagHeap, k_objFlagHeap);
    EXPECT_EQ(ObjRefCount(back), 0u);
    ObjFreeIfUnused(back);
}

TEST_F(StoredForm, Sizes) {
    EXPECT_EQ(ObjSerializedSize(nullptr), 4u);
    EXPECT_EQ(ObjSerializedSize(ObjErrorObject(55)), 4u);
    Held s(ObjNewStringFromText(u"a", -1, false));
    EXPECT_EQ(ObjSerializedSize(s.get()), 10u);
    EXPECT_EQ(Serialize(nullptr), Bytes(4, 0xFF));
    // The carrier is allocated with size 8 but its form is four bytes, so the size in memory does
    // not tell the size of the form for this type.
    TQVObj* carrier = ObjAlloc(8);
    carrier->m_type = k_objEvalCarrier;
    EXPECT_EQ(Serialize(carrier), (Bytes{5, 0, 1, 0}));
    ObjFreeIfUnused(carrier);
}

TEST_F(StoredForm, BufferHoldsExactlyTheForm) {
    Held s(ObjNewStringFromText(u"abc", -1, false));
    size_t size = 0;
    // The buffer passes to the caller and is released with std::free, so it must not be given to
    // delete. The size comes back through the second argument.
    uint8_t* buffer = ObjSerializeToBuffer(s.get(), &size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(Bytes(buffer, buffer + size), Serialize(s.get()));
    std::free(buffer);
}

TEST_F(StoredForm, NestingLimit) {
    // depth lists, each holding the next, around the real 1.
    auto nested = [](int depth) {
        Bytes in;
        for (int i = 0; i < depth; ++i) {
            // One list header with a single item. The third byte is the holder count: 0 for the
            // outermost list, which nobody holds, and 1 for each inner list, held by the one
            // around it.
            Bytes list = {6, 1, uint8_t(i ? 1 : 0), 0, 1, 0, 0, 0, 1, 0, 0, 0};
            in.insert(in.end(), list.begin(), list.end());
        }
        Bytes one = LoadFile("real_one.bin");
        // With depth 0 the real is itself the root and keeps count 0; otherwise the innermost list
        // holds it.
        one[2] = depth ? 1 : 0;
        in.insert(in.end(), one.begin(), one.end());
        return in;
    };
    // The real counts as a level too. For a limit of N, N - 1 lists and the real make N levels and
    // are read, while N lists make N + 1 and are refused.
    struct Case {
        int depth;
        bool ok;
    } cases[] = {{0, true}, {1, true}, {k_objReadMaxDepth - 1, true}, {k_objReadMaxDepth, false}};
    for (const Case& c : cases) {
        Bytes in = nested(c.depth);
        TQVObj* o = Read(in);
        EXPECT_EQ(!ObjIsError(o), c.ok) << c.depth;
        if (c.ok) {
            // The object read is still unheld here, so its root writes count 0, as nested() put
            // it. Taking a hold before this line would break the byte comparison.
            EXPECT_EQ(Serialize(o), in) << c.depth;
        }
        ObjFreeIfUnused(o);
    }
}

// ---- Deep trees --------------------------------------------------------------------------

// depth calls of the postfix square around the real 1, built without the parser.
TQVObj* SquareChain(int depth) {
    const TCmdRecord* square = CmdFindByName(u"\u00B2");
    TQVObj* o = ObjNewRealFromInt(1);
    // The call reads its argument through &o before the assignment replaces o, and then is the
    // only holder of the previous link. The finished chain has no holder, and depth 0 gives the
    // bare real.
    for (int i = 0; i < depth; ++i) o = ObjNewCall(square, &o, 1);
    return o;
}

// The writer and the measure walk any depth; what the reader accepts reads back equal, and a
// deeper form is refused whole.
TEST_F(StoredForm, DeepChainsWriteAndReadUpToTheLimit) {
    // One level: a call body of 16 bytes and the name "²" with its zero; then the real.
    constexpr size_t k_level = 16 + 4;
    // At 150000 levels the form is 20 * 150000 + 16 = 3000016 bytes. Code that used a stack frame
    // per level could run out of stack here, and that goes for the release of the chain at the end
    // of the round as well as for measuring and writing.
    const int depths[] = {150000, k_objReadMaxDepth, k_objReadMaxDepth - 1, 1};
    for (int depth : depths) {
        Held chain(SquareChain(depth));
        ASSERT_EQ(ObjSerializedSize(chain.get()), k_level * size_t(depth) + 16) << depth;
        Bytes form = Serialize(chain.get());
        // Looks at the outermost, middle and innermost call; for depth 1 all three are level 0.
        // The count byte is 1 even at level 0, because the chain is already in a Held when it is
        // written. The name is stored low byte first: B2 00, then the zero 00 00.
        for (size_t level : {size_t(0), size_t(depth / 2), size_t(depth - 1)}) {
            const uint8_t* at = form.data() + k_level * level;
            EXPECT_EQ(Bytes(at, at + k_level),
                      (Bytes{8, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                             0xB2, 0, 0, 0}))
                << depth << " level " << level;
        }
        Bytes one = LoadFile("real_one.bin");
        one[2] = 1;  // held by the innermost call
        EXPECT_EQ(Bytes(form.end() - 16, form.end()), one) << depth;
        size_t rest = 0;
        Held back(Read(form, &rest));
        bool accepted = depth < k_objReadMaxDepth;
        EXPECT_EQ(!ObjIsError(back.get()), accepted) << depth;
        if (accepted) {
            EXPECT_EQ(rest, 0u);
            // ObjDeepEqual calls itself for each level, so it runs only on depths the reader
            // accepts and never on the chain of 150000.
            EXPECT_TRUE(ObjDeepEqual(chain.get(), back.get())) << depth;
            // The forms match to the byte only because both roots are in a Held and so both write
            // count 1.
            EXPECT_EQ(Serialize(back.get()), form) << depth;
        } else {
            EXPECT_EQ(ObjErrorCode(back.get()), k_errInvalidObject);
            EXPECT_EQ(rest, form.size()) << "nothing consumed";
        }
    }
}

// Trees of random shape around one deep spine: every level is a list, a program, a call by
// row or by name, a unit or a user function, with leaves beside the spine.
TQVObj* DeepTree(std::mt19937& rng, int depth) {
    // The starting real is a level of its own: depth wrappers around it nest depth + 1 levels, the
    // same count as in NestingLimit.
    TQVObj* spine = ObjNewRealFromInt(int32_t(rng() % 100));
    const TCmdRecord* plus = CmdFindByName(u"+");
    for (int level = 0; level < depth; ++level) {
        TQVObj* leaf = ObjNewRealFromInt(int32_t(rng() % 100));
        TQVObj* wrapped = nullptr;
        // Cases 0 and 1 share a branch, so a list or program comes up in two of six draws, and
        // each of the other shapes in one.
        switch (rng() % 6) {
            case 0:
            case 1: {
                TQVObj* two[2] = {spine, leaf};
                // Puts the deep child first or last, so the reader has to come back to a remaining
                // sibling after the deep part in some trees and not in others.
                if (rng() % 2) std::swap(two[0], two[1]);
                wrapped = ObjNewListFrom(two, 2);
                // Lists and programs share one layout, which is why changing the type byte is
                // enough.
                if (rng() % 2) wrapped->m_type = k_objProgram;
                break;
            }
            case 2: {
                TQVObj* args[2] = {leaf, spine};
                wrapped = ObjNewCall(plus, args, 2);
                break;
            }
            case 3:
                wrapped = ObjNewNamedCall(ObjNewIdentifier(u"G", -1), &spine, 1);
                break;
            case 4: {
                static const uint8_t metre[3] = {0xFF, 3, 1};
                // A unit is not put directly inside another unit. The list used instead still adds
                // exactly one level, so the depth the test counts on stays right.
                wrapped = ObjIsUnit(spine) ? ObjNewListFrom(&spine, 1)
                                           : ObjNewUnit(u"m", -1, metre, 3, spine);
                break;
            }
            default: {
                TQVObj* ids[2] = {ObjNewIdentifier(u"F", -1), ObjNewIdentifier(u"X", -1)};
                // The 1 counts parameters only: ids[0] is the function's name and ids[1] its one
                // parameter.
                wrapped = ObjNewUserFunction(ids, 1, nullptr, spine);
                break;
            }
        }
        ObjFreeIfUnused(leaf);  // held by the wrapper, or unused
        spine = wrapped;
    }
    return spine;
}

TEST_F(StoredForm, DeepTreesOfRandomShapeRoundTrip) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        // The generator runs on from the first depth to the second, so the two trees differ in
        // shape as well as in depth. To repeat a failure at the second depth, the first tree must
        // be built too.
        for (int depth : {k_objReadMaxDepth - 1, k_objReadMaxDepth}) {
            Held tree(DeepTree(rng, depth));
            Bytes form = Serialize(tree.get());
            Held back(Read(form));
            if (depth < k_objReadMaxDepth) {
                ASSERT_FALSE(ObjIsError(back.get())) << "seed " << seed;
                EXPECT_TRUE(ObjDeepEqual(tree.get(), back.get())) << "seed " << seed;
                EXPECT_EQ(Serialize(back.get()), form) << "seed " << seed;
            } else {
                EXPECT_TRUE(ObjIsError(back.get()) && !ObjIsHeap(back.get())) << "seed " << seed;
            }
        }
    }
}

// ---- Random trees ------------------------------------------------------------------------

class TreeMaker {
public:
    explicit TreeMaker(uint32_t seed) : m_rng(seed) {}

    // Kinds 0 to 6 have no children, and below depth 3 only these are drawn, which ends the
    // recursion. The root is at depth 0, so containers can appear at depths 0 to 3 and depth 4
    // holds leaves alone.
    TQVObj* Make(int depth) {
        int kind = Pick(depth > 3 ? 7 : 13);
        switch (kind) {
            case 0: return ObjNewReal(RandomDecimal(), Pick(2) ? k_objFlagDms : 0);
            // 32 random bits shifted up by 8 and joined with 8 more give 0 to 2^40 - 1, so
            // negative inputs are not drawn here.
            case 1: return ObjNewInt64(int64_t(m_rng()) << 8 | m_rng() % 256);
            case 2: return ObjNewStringFromText(RandomText().c_str(), -1, false);
            case 3: return ObjNewComplex(TDecComplex{RandomDecimal(), RandomDecimal()}, Pick(2) ? k_objFlagPolar : 0);
            case 4: return RandomMatrix();
            // Errors are ordinary leaves of a tree, and one can even be the whole tree;
            // RandomTreesRoundTrip has to allow for that.
            case 5: return ObjErrorObject(Pick(66));
            case 6: return ObjNewIdentifier(RandomText().c_str(), -1);
            case 7: return Container(k_objList, depth);
            case 8: return Container(k_objProgram, depth);
            case 9: return RandomCall(depth);
            case 10: return RandomUnit(depth);
            case 11: return RandomUserFunction(depth);
            default: return ObjNewNamedCall(ObjNewIdentifier(u"G", -1), nullptr, 0);
        }
    }

private:
    // Gives 0 to n - 1. n must be positive, as zero would divide by zero.
    int Pick(int n) { return int(m_rng() % uint32_t(n)); }

    TDecimal RandomDecimal() {
        // Builds twelve decimal digits, one per nibble: a first digit of 1 to 9 at bit 56, then
        // eleven more down to bit 12. The first is never zero, so the number is normalized; 1
        // followed by zeros is 0x0100000000000000.
        uint64_t mant = uint64_t(1 + Pick(9)) << 56;
        for (int nibble = 13; nibble >= 3; --nibble) mant |= uint64_t(Pick(10)) << (4 * nibble);
        if (Pick(5) == 0) return DecMakeConst(1, 0, 0, 1);  // the one zero
        // The exponent runs from -499 to 499.
        return DecMakeConst(Pick(2) ? 1 : -1, Pick(999) - 499, mant, 1);
    }

    std::u16string RandomText() {
        std::u16string s;
        // Counts down from 0 to 5 and includes 0, so the text has one to six characters and is
        // never empty.
        for (int i = Pick(6); i >= 0; --i) s += char16_t(Pick(3) ? u'A' + Pick(26) : 0x3B8 + Pick(5));
        return s;
    }

    TQVObj* RandomMatrix() {
        bool complex = Pick(2);
        TQVObj* m = NumNewMatrix(Pick(2) ? k_matVector : k_matMatrix, 1 + Pick(3), 1 + Pick(4),
                                 k_matFillZero, complex);
        for (int r = 0; r < m->Rows(); ++r) {
            for (int c = 0; c < m->Columns(); ++c) {
                // The cell setter has to agree with the kind of cell chosen when the matrix was
                // created.
                if (complex) {
                    m->SetCellComplex(r, c, {RandomDecimal(), RandomDecimal()});
                } else {
                    m->SetMatrixCell(r, c, RandomDecimal());
                }
            }
        }
        return m;
    }

    TQVObj* Container(TQVObjType type, int depth) {
        // n can be 0, so empty lists and empty programs are covered too.
        int n = Pick(4);
        TQVObj* l = ObjNewList(n);
        for (int i = 0; i < n; ++i) ObjSetItemRelease(l, i, Make(depth + 1));
        l->m_type = type;
        return l;
    }

    TQVObj* RandomCall(int depth) {
        const TCmdRecord* r;
        // Draws again until the row has a name, which the stored form of a call needs, and takes
        // no more than three arguments at the least.
        do {
            r = &k_cmdTable[Pick(k_cmdTableRows)];
        } while (!r->m_name[0] || r->m_minArgs > 3);
        // Picks from the minimum up to the maximum, capped at 3. A row taking 1 to 5 arguments
        // gets 1 + Pick(3), that is 1 to 3; one with a minimum of 3 gets Pick(1), so exactly 3.
        int n = r->m_minArgs + Pick(std::min(r->m_maxArgs, uint8_t(3)) - r->m_minArgs + 1);
        std::vector<TQVObj*> args;
        for (int i = 0; i < n; ++i) args.push_back(Make(depth + 1));
        TQVObj* call = ObjNewCall(r, args.data(), n);
        for (TQVObj* a : args) ObjFreeIfUnused(a);  // held by the call now, or unused
        return call;
    }

    TQVObj* RandomUnit(int depth) {
        uint8_t factors[6] = {uint8_t(Pick(2) ? 0xFF : Pick(20)), uint8_t(Pick(165)), uint8_t(1 + Pick(3)),
                              0xFF, uint8_t(Pick(165)), 0xFE};
        TQVObj* value = Make(depth + 1);
        // A unit value is returned as it is instead of being wrapped in a second unit.
        if (ObjIsUnit(value)) return value;
        return ObjNewUnit(Pick(2) ? u"km" : u"", -1, factors, Pick(2) ? 3 : 6, value);
    }

    TQVObj* RandomUserFunction(int depth) {
        TQVObj* ids[3] = {ObjNewIdentifier(u"F", -1), ObjNewIdentifier(u"X", -1), ObjNewIdentifier(u"Y", -1)};
        TQVObj* body = Make(depth + 1);
        TQVObj* f = ObjNewUserFunction(ids, 2, Pick(2) ? u"extra" : nullptr, body);
        ObjFreeIfUnused(body);
        return f;
    }

    std::mt19937 m_rng;
};

TEST_F(StoredForm, RandomTreesRoundTrip) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        TreeMaker maker(seed);
        Held tree(maker.Make(0));
        Bytes form = Serialize(tree.get());
        // Starts at 1 so that the zero expected below can only come from Read.
        size_t rest = 1;
        Held back(Read(form, &rest));
        // A tree that is itself an error reads back as an error, so only an error in place of some
        // other tree counts as a refusal.
        ASSERT_FALSE(ObjIsError(back.get()) && !ObjIsError(tree.get())) << "seed " << seed;
        EXPECT_EQ(rest, 0u) << "seed " << seed;
        EXPECT_TRUE(ObjDeepEqual(tree.get(), back.get())) << "seed " << seed;
    }
}

// Whatever the calculator computes passes the reader's checks, so a saved answer or variable
// always loads back: every expression of the evaluator's reference fixture and a few of
// every kind of value.
TEST_F(StoredForm, ComputedValuesLoadBack) {
    // Several of these sit at the edge of the number range or compute a zero with a minus sign,
    // where a result in an unusual form would be most likely to fail the reader's checks.
    std::vector<std::string> texts = {
        "1E499*10", "-1E-499/10", "0*-1", "-0", "1-1", "√2", "ATAN(1)", "(1,2)*(3,4)",
        "[[1,2],[3,4]]^-1", "[[1,2],[3,4]]*(0,1)", "{1,2,3}/3", "{-1}*0", "5_m", "2_(m/s)*3",
        "\"abc\"", "#42", "1/3", "-1E-400*1E-99", "9.99999999999E499+1E488", "10°30′",
    };
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/eval_reference.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // Takes the text between the first and the last bar: "a|1+2|3" gives "1+2", and a bar
        // inside the expression is kept. With a single bar the length wraps round to the maximum
        // and the rest of the line is taken.
        texts.push_back(line.substr(line.find('|') + 1, line.rfind('|') - line.find('|') - 1));
    }
    // The texts listed above are far fewer than this, so the check fails if the fixture file was
    // not found.
    ASSERT_GT(texts.size(), 1000u);
    for (const std::string& t : texts) {
        std::u16string text;
        WStrFromUtf8(t, text);
        Held value(ParseAndEvaluate(text.c_str()));
        if (ObjIsError(value.get())) continue;
        Bytes form = Serialize(value.get());
        Held back(Read(form));
        EXPECT_FALSE(ObjIsError(back.get())) << t;
        EXPECT_TRUE(ObjDeepEqual(value.get(), back.get())) << t;
    }
}

// ---- Hostile input -----------------------------------------------------------------------

// Feeds the corpus and deterministic mutations of it (byte flips, insertions, deletions,
// truncations) to the reader: every result is an object, the marker or error 55, and
// every object it returns prints, computes as a user would, and writes and reads back.
TEST_F(StoredForm, MutatedInputNeverCrashesOrLeaks) {
    // A fixed seed makes each run produce the same rounds, so the round number in a failure
    // message is enough to find the input again.
    std::mt19937 rng(20261217);
    std::vector<Bytes> corpus;
    for (const CorpusCase& c : Corpus()) corpus.push_back(LoadFile(c.name + ".bin"));
    const uint8_t interesting[] = {0x00, 0x01, 0x02, 0x03, 0x05, 0x06, 0x08, 0x09, 0x0B, 0x0C,
                                   0x7F, 0x80, 0xA4, 0xE7, 0xFE, 0xFF};
    for (int round = 0; round < 20000; ++round) {
        Bytes in = corpus[rng() % corpus.size()];
        // Applies one to four changes. It stops once the input is empty, because the position is
        // taken modulo the size.
        for (int m = 1 + rng() % 4; m > 0 && !in.empty(); --m) {
            size_t at = rng() % in.size();
            switch (rng() % 5) {
                case 0: in[at] ^= uint8_t(1u << (rng() % 8)); break;
                case 1: in[at] = interesting[rng() % sizeof interesting]; break;
                case 2: in.insert(in.begin() + at, interesting[rng() % sizeof interesting]); break;
                case 3: in.erase(in.begin() + at); break;
                // Keeps the bytes before at, so a position of 0 empties the input.
                default: in.resize(at); break;
            }
        }
        TQVObj* o = Read(in);
        // Null and the error outside the heap leave nothing to use or free.
        if (!o || (ObjIsError(o) && !ObjIsHeap(o))) continue;
        reader_use::Use(o);
        // The object is checked against its own new form and not against the mutated bytes, which
        // may go on after the end of the object.
        Bytes again = Serialize(o);
        TQVObj* back = Read(again);
        EXPECT_TRUE(ObjDeepEqual(o, back)) << "round " << round;
        ObjFreeIfUnused(back);
        ObjFreeIfUnused(o);
    }
}

}  // namespace
