// A short fuzz run of the parser in the suite: random token soup and mutations of valid
// expressions must give an object or an error (never a crash under the sanitizers), and every
// object must print, evaluate and free completely.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "language/eval.h"
#include "language/obj_registry.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"
#include "language/to_text.h"

namespace {

// Feeds the parser random text of two sorts, pieces of this table glued together and valid
// expressions with a few characters changed, and passes each text to CheckText. That helper parses
// it, checks the position of an error, or else prints the tree, evaluates it unless it was read as
// a program file, and releases it. Both generators have constant seeds, so a run repeats the same
// texts.
const char* const k_tokens[] = {
    "1",
    "0.5",
    "2E",
    "E",
    "3E-4",
    ".",
    ",",
    ";",
    " ",
    "\n",
    "(",
    ")",
    "[",
    "]",
    "{",
    "}",
    "\"",
    "\"\"",
    "#",
    "#-",
    "+",
    "-",
    "*",
    "/",
    "^",
    "=",
    "==",
    ":=",
    "<",
    ">",
    "<=",
    "<>",
    "!",
    "\xC2\xB2",
    "\xE2\x88\x9A",
    "\xE2\x88\x92",
    "\xE2\x89\xA0",
    "\xE2\x96\xBA",
    "\xE2\x96\xBA*",
    "\xE2\x88\xA1",
    "\xEE\x80\x84",
    "\xEE\x80\x83",
    "\xE2\x82\x81\xE2\x82\x80^",
    "_",
    "_m",
    "A",
    "B",
    "X",
    "abc",
    "SIN",
    "MAX",
    "NOT",
    "AND",
    "OR",
    "XOR",
    "MOD",
    "NTHROOT",
    "IF",
    "THEN",
    "ELSE",
    "END",
    "FOR",
    "FROM",
    "TO",
    "DOWNTO",
    "STEP",
    "DO",
    "WHILE",
    "REPEAT",
    "UNTIL",
    "RETURN",
    "BREAK",
    "CONTINUE",
    "KILL",
    "LOCAL",
    "IFERR",
    "EXPORT",
    "BEGIN",
    "VIEW",
    "//",
    "\xCF\x80",
    "APP.X",
    "i",
    "e",
    "EVALLIST",
    "QUOTE",
    "\x01",
    "%",
    "`",
    "~",
};

// An ASSERT leaves only this helper, so the calling loop goes on to its next text.
void CheckText(const std::u16string& text, bool programFile) {
    const char16_t* at = nullptr;
    TQVObj* o = ParseText(text.c_str(), &at, programFile, nullptr, nullptr);
    ASSERT_NE(o, nullptr);
    if (ObjIsError(o)) {
        // The end itself is a valid position, since a text can fail by running out.
        ASSERT_TRUE(at >= text.c_str() && at <= text.c_str() + text.size()) << U8(text);
        ObjFreeIfUnused(o);
        return;
    }
    // This reference keeps the tree alive while it is printed and evaluated; the error branch took
    // none and so uses ObjFreeIfUnused.
    ObjAddRef(o);
    char16_t* printed = ObjToText(o);
    ASSERT_NE(printed, nullptr);
    ObjFreeText(printed);
    if (!programFile) {
        TQVObj* v = EvalObject(o);
        ObjAddRef(v);
        char16_t* shown = ObjToText(v);
        ObjFreeText(shown);
        ObjRelease(v);
    }
    ObjRelease(o);
}

class ParseFuzz : public ObjTest {};

TEST_F(ParseFuzz, RandomTokensNeverCrash) {
    std::mt19937 random(1217);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        // One to fourteen pieces follow each other with no separator, so neighbours can merge: 1
        // and 2E read as 12E.
        int count = 1 + int(random() % 14);
        for (int k = 0; k < count; ++k) text += k_tokens[random() % std::size(k_tokens)];
        CheckText(U16(text), n % 4 == 0);
    }
}

TEST_F(ParseFuzz, MutatedExpressionsNeverCrash) {
    // The ∡ literal is split because its hex escape would otherwise swallow the digits 30.
    const char* seeds[] = {
        "SIN(2*X+1)^2-{1,2,3}",
        "IF A<B THEN 1 ELSE 2 END",
        "[[1,2],[3,4]]*2",
        "FOR I FROM 1 TO 3 DO I END",
        "LOCAL a:=2, b; a+b",
        "\"a\"\"b\"+#12",
        "2\xE2\x88\xA1"
        "30+(1,2)",
        "-2!\xC2\xB2 MOD 3 AND NOT 4",
    };
    std::mt19937 random(4242);
    for (int n = 0; n < 20000; ++n) {
        std::u16string text = U16(seeds[n % std::size(seeds)]);
        int edits = 1 + int(random() % 4);
        // An emptied text stops the edits, as the modulo below would divide by zero.
        for (int k = 0; k < edits && !text.empty(); ++k) {
            size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text.erase(at, 1);
                    break;
                case 1:
                    text.insert(at, 1, char16_t(random() % 0x80));
                    break;
                default:
                    text[at] = char16_t(random() % 0x2300);
                    break;
            }
        }
        // CheckText hands over a bare pointer, so a zero unit would end the text early while its
        // size still counted the rest.
        for (char16_t& c : text) c = c ? c : u' ';
        CheckText(text, false);
    }
}

}  // namespace
