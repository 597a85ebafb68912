// The program statements through the home road: typed text parsed, evaluated and shown, with
// the real variables of the system object.

#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

// Runs program statements as text entries and compares the text that comes back. One table
// evaluates its rows in order on a single system and checks results and error messages; the other
// only parses each entry and turns the object back into text. Each test gets a new data folder and
// a new system, so variables carry over between the rows of a table but not between tests.
class Statements : public ::testing::Test {
protected:
    // Must stay ahead of m_system: members are built in this order, so the data root is set before
    // the system starts, and the folder is removed only after the system is gone.
    TTempFolder m_folder;
    TStartedSystem m_system;
};

struct TCase {
    const char16_t* entry;
    const char* shown;
};

// Each row runs after the rows before it (variables carry over).
TEST_F(Statements, EdgeCasesInOrder) {
    const TCase cases[] = {
        {u"IF 0 THEN 1 END", "0"},
        {u"IF 2 THEN 5 ELSE 6 END", "5"},
        {u"IF \"a\" THEN 5 END", "ER: Bad argument type"},
        {u"IFERR 1/0 THEN 7 END", "7"},
        {u"IFERR 1 THEN 7 END", "0"},
        {u"IFERR 1 THEN 7 ELSE 8 END", "8"},
        {u"IFERR 1/0 THEN 1/0 END", "ER: X/0"},
        {u"FOR I FROM 1 TO 3 DO I END", "3"},
        {u"I", "4"},
        {u"FOR I FROM 3 TO 1 DO A:=99; END", "0"},
        {u"A:=0", "0"},
        {u"FOR I FROM 3 DOWNTO 1 DO A:=A+1; END", "3"},
        {u"A", "3"},
        {u"I", "0"},
        {u"FOR I FROM 1 TO 5 DO A:=I; I:=10; END", "10"},
        {u"A", "1"},
        {u"FOR I FROM 0 TO 1 STEP 0.25 DO I END; I", "1.25"},
        {u"FOR I FROM \"x\" TO 1 DO I END", "ER: Bad argument type"},
        {u"FOR 2 FROM 1 TO 3 DO 1 END", "ER: Syntax Error"},
        // BREAK leaves one loop, BREAK 2 two; CONTINUE goes to the test.
        {u"A:=0; B:=0; WHILE A<3 DO A:=A+1; WHILE 1 DO B:=B+1; BREAK; END; END; B", "3"},
        {u"A:=0; B:=0; WHILE A<3 DO A:=A+1; WHILE 1 DO B:=B+1; BREAK 2; END; END; A*10+B", "11"},
        {u"A:=0; B:=0; WHILE A<5 DO A:=A+1; IF A>2 THEN CONTINUE; END; B:=B+1; END; B", "2"},
        {u"A:=0; B:=0; FOR I FROM 1 TO 3 DO FOR J FROM 1 TO 3 DO IF J==2 THEN CONTINUE 2; "
         u"END; B:=B+1; END; END; B",
         "3"},
        {u"A:=0; REPEAT A:=A+1; IF A==2 THEN CONTINUE; END; UNTIL A>=4 END; A", "4"},
        {u"A:=0; REPEAT A:=A+1; IF A==2 THEN BREAK; END; UNTIL A>=4 END; A", "2"},
        {u"WHILE 1 DO BREAK 64; END", "ER: Invalid input"},
        {u"WHILE 1 DO BREAK 0; END", "ER: Invalid input"},
        // Outside a program a stray BREAK is a plain interruption (see the program tests).
        {u"BREAK;", "Program Interrupted"},
        {u"KILL;", "Program Interrupted"},
        {u"IFERR KILL; THEN 5 END", "5"},
        {u"IFERR WHILE 1 DO KILL; END THEN 6 END", "6"},
        {u"A:=5", "5"},
        {u"L1:={1,2,3}", "{1,2,3}"},
        {u"5\u25BAL1(2)", "{1,5,3}"},
        {u"L1(2)", "5"},
        {u"7\u25BAB", "7"},
        {u"X^2+Y|{X=2,Y=3}", "7"},
        {u"X^2+Y|(X=2)", "4"},  // Y is the home variable, 0
        {u"X^2|X+1", "ER: Invalid input"},
        {u"EVAL(QUOTE(A+1))", "6"},
        {u"LOCAL a:=1, b; a+b+1", "2"},
        {u"WHILE \"no\" DO 1 END", "ER: Bad argument type"},
        {u"REPEAT 1 UNTIL \"no\" END", "ER: Bad argument type"},
        {u"RETURN 4;", "4"},
        {u"A:=0; WHILE 1 DO A:=A+1; IF A==3 THEN RETURN A*2; END; END", "6"},
    };
    for (const TCase& c : cases) {
        // Ascii turns characters outside ASCII into '?', so the store arrow shows as '?' in a
        // failure message.
        EXPECT_EQ(Enter(c.entry), c.shown) << Ascii(c.entry);
    }
}

// The text forms read back as the same statements.
TEST_F(Statements, TextForms) {
    // Nothing is evaluated here, so 1/0 and KILL are harmless. The shown text is normalised: a
    // closing semicolon is dropped, and the block forms end in a space after END.
    const TCase cases[] = {
        {u"IF A THEN 1 ELSE 2 END", "IF A THEN 1 ELSE 2 END "},
        {u"IFERR 1/0 THEN 7 END", "IFERR 1/0 THEN 7 END "},
        {u"WHILE A<3 DO A:=A+1; END", "WHILE A<3 DO A:=A+1 END "},
        {u"REPEAT A:=A+1 UNTIL A>3 END", "REPEAT A:=A+1 UNTIL A>3 END "},
        {u"FOR I FROM 1 TO 3 DO I END", "FOR I FROM 1 TO 3 DO I END "},
        {u"FOR I FROM 3 DOWNTO 1 STEP 2 DO I END", "FOR I FROM 3 DOWNTO 1 STEP 2 DO I END "},
        {u"BREAK 2;", "BREAK 2"},
        {u"CONTINUE;", "CONTINUE"},
        {u"RETURN A+1;", "RETURN A+1"},
        {u"LOCAL a:=1, b;", "LOCAL a:= 1, b"},
        {u"KILL;", "KILL"},
    };
    for (const TCase& c : cases) {
        TQVObj* parsed = ParseText(c.entry, nullptr, false, nullptr, nullptr);
        // Holds the object while its text is made; the release at the end of the pass matches this
        // reference.
        ObjAddRef(parsed);
        std::string text = Text(parsed);
        EXPECT_EQ(text, c.shown) << Ascii(c.entry);
        ObjRelease(parsed);
    }
}

}  // namespace
