// A home road for the command tests: a small stand-in for the system's variables (A-Z and θ,
// M0-M9) registered with the language, and one-line entry evaluation to text.
#pragma once

#include <string>

#include "language/cmd_variables.h"
#include "language/eval_home.h"
#include "language/eval_host.h"
#include "language/num_matrix.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"
#include "language/to_text.h"

namespace cmdtest {

inline TQVObj* s_reals[27];
inline TQVObj* s_matrices[10];

inline void Put(TQVObj** slot, TQVObj* value) {
    ObjAddRef(value);
    ObjRelease(*slot);
    *slot = value;
}

inline int Param(const TCmdRecord* record) { return int(record->m_parameter.m_value); }

inline TQVObj* GetReal(const TCmdRecord* record, TQVObj**, int) { return s_reals[Param(record)]; }
inline TQVObj* StoreReal(const TCmdRecord* record, TQVObj* value, TQVObj**, int) {
    if (!ObjIsReal(value)) return ObjErrorObject(k_errBadArgumentType);
    Put(&s_reals[Param(record)], value);
    return value;
}
inline TQVObj* GetMatrix(const TCmdRecord* record, TQVObj** args, int count) {
    return CmdIndexMatrix(s_matrices[Param(record)], args, count);
}
inline TQVObj* StoreMatrix(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count) {
    return CmdStoreMatrixElement(&s_matrices[Param(record)], value, args, count);
}

}  // namespace cmdtest

// Every test starts with A-Z at 0 and M0-M9 as 1 x 1 zero matrices, and gives every
// variable's object back at its end (the leak check counts them).
class CmdHomeTest : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        for (TQVObj*& r : cmdtest::s_reals) r = ObjStaticZero();
        for (TQVObj*& m : cmdtest::s_matrices) {
            m = ObjFinishMatrix(NumNewMatrix(k_matMatrix, 1, 1, 1, false));
            ObjAddRef(m);
        }
        TCmdVariableHost host{};
        host.m_getHomeVar = cmdtest::GetReal;
        host.m_storeHomeVar = cmdtest::StoreReal;
        host.m_getMatrixVar = cmdtest::GetMatrix;
        host.m_storeMatrixVar = cmdtest::StoreMatrix;
        CmdSetVariableHost(host);
    }
    void TearDown() override {
        for (TQVObj*& r : cmdtest::s_reals) ObjRelease(r);
        for (TQVObj*& m : cmdtest::s_matrices) ObjRelease(m);
        CmdSetVariableHost(TCmdVariableHost{});
        ObjTest::TearDown();
    }

    // The entry's result as the home screen writes it.
    static std::string Home(const std::string& text) {
        std::u16string t = U16(text);
        char16_t* line = EvalHomeEntry(t.c_str());
        std::string s = U8(line);
        ObjFreeText(line);
        return s;
    }
    // Stores the value of an entry into Mn.
    static void SetMatrix(int n, const std::string& text) {
        std::u16string t = U16(text);
        TQVObj* v = ParseAndEvaluate(t.c_str());
        ASSERT_TRUE(ObjIsMatrix(v)) << text;
        cmdtest::Put(&cmdtest::s_matrices[n], v);
    }
    static TQVObj* Matrix(int n) { return cmdtest::s_matrices[n]; }
    // A result as the home screen writes it; a result nobody holds is freed.
    static std::string Text(TQVObj* result) {
        ObjAddRef(result);
        char16_t* line = ObjToText(result);
        std::string text = U8(line);
        ObjFreeText(line);
        ObjRelease(result);
        return text;
    }
};

struct TCmdCase {
    const char* m_in;
    const char* m_out;
};

#define CMD_CHECK_TABLE(table)                                                               \
    for (const TCmdCase& c : table) EXPECT_EQ(Home(c.m_in), c.m_out) << c.m_in
