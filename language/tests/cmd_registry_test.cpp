// Rows whose routines live above the language: registered at start-up, error 48 until then.

#include "language/cmd_registry.h"

#include <gtest/gtest.h>

#include "language/eval.h"
#include "language/obj_new.h"
#include "language/tests/obj_test_support.h"

namespace {

TQVObj* FortyTwo(const TCmdRecord*, TQVObj**, int) { return ObjNewRealFromInt(42); }

// The first command row that waits for a registered routine.
const TCmdRecord* WaitingRow() {
    // Stops before the separator row, since the rows from there on have no routine to evaluate.
    for (int row = k_cmdFirstNamedEntryRow; row < k_cmdSeparatorRow; ++row) {
        if (k_cmdTable[row].m_evaluate == CmdRegisteredEvaluate) return &k_cmdTable[row];
    }
    return nullptr;
}

class Registry : public ObjTest {
protected:
    // Registrations are not tied to the fixture object, so they are cleared here to keep FortyTwo
    // out of the tests that follow.
    void TearDown() override {
        CmdClearRegisteredRoutines();
        ObjTest::TearDown();
    }
    // Folds the outcome into one number: the code for an error, -1 for a real and 0 for any other
    // value. The reference taken first keeps the call alive through the evaluation, and the
    // release at the end gives it up.
    int Code(TQVObj* call) {
        ObjAddRef(call);
        TQVObj* value = EvalObject(call);
        int code = ObjIsError(value) ? ObjErrorCode(value) : -int(ObjIsReal(value));
        ObjFreeIfUnused(value);
        ObjRelease(call);
        return code;
    }
};

TEST_F(Registry, RowsAnswerTheRegisteredRoutineOrError48) {
    const TCmdRecord* row = WaitingRow();
    ASSERT_NE(row, nullptr);
    TQVObj* args[16];
    for (auto& a : args) a = ObjStaticZero();
    // Builds a new call each time, because Code releases the one it is given.
    auto call = [&] { return ObjNewCall(row, args, row->m_minArgs); };
    EXPECT_EQ(Code(call()), k_errUndefinedNativeCall);
    EXPECT_TRUE(CmdRegisterRoutine(row->m_name, FortyTwo, nullptr));
    EXPECT_EQ(Code(call()), -1) << "the registered routine answers a real";
    CmdClearRegisteredRoutines();
    EXPECT_EQ(Code(call()), k_errUndefinedNativeCall);
    EXPECT_FALSE(CmdRegisterRoutine(u"+", FortyTwo, nullptr)) << "a row of the language's own";
    EXPECT_FALSE(CmdRegisterRoutine(u"no such row", FortyTwo, nullptr));
}

}  // namespace
