// Developer dump: the line format of object trees and the walk that reports objects no
// holder reaches.

#include <string>

#include "language/obj_new.h"
#include "language/obj_registry.h"
#include "obj_test_support.h"

namespace {

class ObjDump : public ObjTest {};

// Gives one char per text unit, with '?' for units of 128 and above, so the result is as long as
// the dump and its size can be compared with the counted length.
std::string Ascii(const TDumpText& t) {
    std::string s;
    for (size_t i = 0; i < t.m_length; ++i) s += char(t.m_text[i] < 128 ? t.m_text[i] : '?');
    return s;
}

std::string Hex(const void* p) {
    char buf[32];
    snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
    return buf;
}

TEST_F(ObjDump, TreeLines) {
    TQVObj* items[3] = {ObjNewRealFromInt(-15), ObjNewStringFromText(u"a\"b", -1, false),
                        ObjNewInt64(12)};
    Held list(ObjNewListFrom(items, 3));
    TDumpText out;
    ObjDebugDumpTree(list.get(), out, 0, nullptr);
    // Each object starts on a new line, indented by one space per level, and the closing brace
    // directly follows the last item. The quote inside the string comes out doubled, and the real
    // -15 as -1.5E1.
    std::string expected = std::string("\n") + Hex(list.get()) + " Lst f:1 e:1 3 {" +
                           "\n " + Hex(items[0]) + " Rea f:1 e:1 -1.5E1" +
                           "\n " + Hex(items[1]) + " Str f:1 e:1 \"a\"\"b\"" +
                           "\n " + Hex(items[2]) + " Int f:1 e:1 #12}";
    EXPECT_EQ(Ascii(out), expected);
    TDumpText none;
    ObjDebugDumpTree(nullptr, none, 0, nullptr);
    EXPECT_EQ(Ascii(none), "NULL\n");
    EXPECT_EQ(ObjDebugDumpCount(list.get()), expected.size());
}

// The walker lambda captures nothing and reads its root from here.
TQVObj* s_root = nullptr;

TEST_F(ObjDump, WalkAllFindsUnreachableObjects) {
    Held reachable(ObjNewList(1));
    ObjSetItemRelease(reachable.get(), 0, ObjNewRealFromInt(4));
    TQVObj* lost = ObjNewRealFromInt(9);  // nobody holds it
    s_root = reachable.get();
    ObjSetRootWalker([](TObjRootVisit visit, void* context) { visit(s_root, context); });
    TDumpText out;
    // Taken after lost was created, so the count includes it and it must be among the objects
    // reported.
    size_t before = ObjTrackCount();
    EXPECT_EQ(ObjDebugWalkAll(out), before - 2) << "all but the list and its item";
    EXPECT_NE(Ascii(out).find(Hex(lost) + " Rea"), std::string::npos);
    // Without this reset the walker would still point to a list that is released when the test
    // ends.
    ObjSetRootWalker(nullptr);
    ObjFreeIfUnused(lost);
}

}  // namespace
