// The parser's binding of names to the locals and parameters of their own text: which calls
// by name it binds (block counted outward from the innermost in scope, place in the block),
// which it leaves to the search by name, and that the binding never reaches the stored form.
// The expected bindings were worked by hand from the scopes of each text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "language/eval.h"
#include "language/eval_file_program.h"
#include "language/obj_serialize.h"
#include "language/parse.h"
#include "language/tests/cmd_home_support.h"

namespace {

void Unbind(TQVObj* o) {
    if (!o) return;
    if (ObjIsCall(o)) {
        ObjSetCallBinding(o, 0);
        for (int i = 0; i < ObjCallArgCount(o); ++i) Unbind(ObjCallArgs(o)[i]);
    } else if (ObjHasItems(o)) {
        for (int i = 0; i < ObjItemCount(o); ++i) Unbind(ObjItems(o)[i]);
    }
}

// "name:blocks.place" for each call by name in the tree's order, "name:-" when unbound.
void Collect(const TQVObj* o, std::string& out) {
    if (!o) return;
    if (ObjIsCall(o)) {
        if (!ObjCallRecord(o) && ObjIsIdentifier(ObjCallAux(o))) {
            const TQVObj* id = ObjCallAux(o);
            uint32_t b = ObjCallBinding(o);
            out += (out.empty() ? "" : " ") +
                   U8(std::u16string(ObjIdentName(id), ObjIdentNameLength(id))) + ":" +
                   (b ? std::to_string(int(b & 0xFF) - 1) + "." + std::to_string((b >> 8) & 0xFF)
                      : "-");
        }
        for (int i = 0; i < ObjCallArgCount(o); ++i) Collect(ObjCallArgs(o)[i], out);
    } else if (ObjHasItems(o)) {
        for (int i = 0; i < ObjItemCount(o); ++i) Collect(ObjItems(o)[i], out);
    } else if (ObjIsUserFunction(o)) {
        Collect(ObjUfnBody(o), out);
    }
}

std::string Bindings(const TQVObj* o) {
    std::string out;
    Collect(o, out);
    return out;
}

using Binding = CmdHomeTest;

TEST_F(Binding, TheParserBindsTheLocalsOfItsOwnText) {
    struct TCase {
        const char* m_text;
        bool m_file;
        const char* m_bindings;
    };
    const TCase cases[] = {
        {"LOCAL a:=1, b; b:=a", false, "b:0.1 a:0.0"},
        // A block opened inside a branch lies between the use and the outer declaration.
        {"LOCAL a; IF 1 THEN LOCAL b; a:=b; END", false, "a:1.0 b:0.0"},
        {"LOCAL a, b; IF 1 THEN LOCAL b; a+b END; b", false, "a:1.0 b:0.0 b:0.1"},
        // Before its LOCAL, and in its own initial value, a name is no local yet.
        {"FA(x) BEGIN LOCAL y; x:=1; LOCAL x; x+y; END;", true, "x:1.0 x:0.0 y:1.0"},
        {"LOCAL a:=2; LOCAL a:=a+1; a", false, "a:0.0 a:0.0"},
        // A loop variable, an element store and a call with arguments.
        {"LOCAL i, l:={1}; FOR i FROM 1 TO 2 DO l(i):=i; END", false, "i:0.0 l:0.1 i:0.0 i:0.0"},
        // Parameters form the function's outermost block; a LOCAL of the body is nearer.
        {"FB(x, y) BEGIN LOCAL s; s:=x+y; END;", true, "s:0.0 x:1.0 y:1.1"},
        {"FC() BEGIN LOCAL t:=1; t; END;", true, "t:0.0"},
        {"FD(x) BEGIN LOCAL x:=x+1; x; END;", true, "x:0.0 x:0.0"},
        // Each function sees only its own parameters.
        {"FE(x) BEGIN x; END; FF(y) BEGIN FE(y); END;", true, "x:0.0 FE:- y:0.0"},
    };
    for (const TCase& c : cases) {
        TQVObj* code = ParseText(U16(c.m_text).c_str(), nullptr, c.m_file, nullptr, nullptr);
        ASSERT_FALSE(ObjIsError(code)) << c.m_text;
        EXPECT_EQ(Bindings(code), c.m_bindings) << c.m_text;
        ObjFreeIfUnused(code);
    }
}

// The binding lives in memory only: a bound program is stored exactly as the same program
// without its bindings, and read back it runs, by name, to the same value.
TEST_F(Binding, TheStoredFormLeavesTheBindingOut) {
    const char* texts[] = {
        "LOCAL s:=0, i; FOR i FROM 1 TO 5 DO s:=s+i; END; s",
        "LOCAL a:=1; IF 1 THEN LOCAL b:=2; a:=a+b; END; a",
    };
    const char* values[] = {"15", "3"};
    const char* unbound[] = {"i:- s:- s:- i:- s:-", "a:- a:- b:- a:-"};
    for (int k = 0; k < 2; ++k) {
        TQVObj* code = ParseText(U16(texts[k]).c_str(), nullptr, false, nullptr, nullptr);
        ObjAddRef(code);
        EXPECT_NE(Bindings(code), unbound[k]) << texts[k];
        size_t size = 0;
        uint8_t* bytes = ObjSerializeToBuffer(code, &size);
        ASSERT_NE(bytes, nullptr);
        size_t remaining = size;
        const uint8_t* cursor = bytes;
        TQVObj* back = ObjReadFromStream(&remaining, &cursor);
        ASSERT_FALSE(ObjIsError(back)) << texts[k];
        ObjAddRef(back);
        EXPECT_EQ(Bindings(back), unbound[k]) << texts[k];
        for (TQVObj* o : {code, back}) {
            TQVObj* value = EvalObject(o);
            ObjAddRef(value);
            char16_t* text = ObjToText(value);
            EXPECT_EQ(U8(text), values[k]) << texts[k];
            ObjFreeText(text);
            ObjRelease(value);
        }
        Unbind(code);
        size_t plainSize = 0;
        uint8_t* plain = ObjSerializeToBuffer(code, &plainSize);
        ASSERT_EQ(plainSize, size) << texts[k];
        EXPECT_EQ(std::memcmp(plain, bytes, size), 0) << texts[k];
        std::free(plain);
        std::free(bytes);
        ObjRelease(back);
        ObjRelease(code);
    }
}

}  // namespace
