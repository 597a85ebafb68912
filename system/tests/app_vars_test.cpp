// The generic app variable routines on the fixture app's data block: values in, stored
// words and error codes out.

#include <cstring>

#include "decimal/wstr_utf8.h"
#include "language/cmd_table.h"
#include "language/eval.h"
#include "language/obj_new.h"
#include "system/sys_app_resolve.h"
#include "system/sys_app_vars.h"
#include "system/tests/app_fixture.h"
#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;
using namespace app_fixture;

namespace {

// m_function is initialized from the app list, so it has to stay below m_system, which builds that
// list when it starts.
class AppVars : public ::testing::Test {
protected:
    TTempFolder m_folder;
    TRegistered m_app;
    TStartedSystem m_system;
    TAppInstance* m_function = SysAppList()[0];

    // A pooled-style copy of an app record: the owner in the kind word.
    TCmdRecord Record(const char16_t* name, uint32_t p) const {
        TCmdRecord r{};
        r.m_name = name;
        r.m_parameter = CmdWordValue(intptr_t(p));
        r.m_flags = k_cmdPooled;
        r.m_kind = CmdWordPointer(m_function);
        return r;
    }
    // The text of a routine's result, the result freed when nobody holds it.
    static std::string Show(TQVObj* result) {
        char16_t* text = ObjToText(result);
        // The text is copied before it and the result are freed, so the returned string depends on
        // neither.
        std::string s = WStrToUtf8(text);
        ObjFreeText(text);
        ObjFreeIfUnused(result);
        return s;
    }
    std::string Set(TCmdStore store, const TCmdRecord& r, const char16_t* valueText) {
        TQVObj* value = ParseAndEvaluate(valueText);
        // The reference keeps the value alive through Show. A store may hand back the very value
        // it was given, and Show would then free it before the release below.
        ObjAddRef(value);
        std::string s = Show(store(&r, value, nullptr, 0));
        ObjRelease(value);
        return s;
    }
    std::string Get(TCmdEvaluate get, const TCmdRecord& r) { return Show(get(&r, nullptr, 0)); }
    // A slot is an index of 4-byte words, so slot 4 starts at byte 16 of the data block.
    uint32_t Word(uint32_t slot) {
        uint32_t w;
        std::memcpy(&w, SysAppGetData(m_function) + 4 * slot, 4);
        return w;
    }
};

std::string Err(int code) { return Text(ObjErrorObject(code)); }

TEST_F(AppVars, RealsAndTheirChecks) {
    TCmdRecord xmin = Record(u"Xmin", 0), xmax = Record(u"Xmax", 4);
    // Results show a true minus sign, U+2212, while entries are typed with a plain "-".
    EXPECT_EQ(Get(SysAppVarGetReal, xmin), "\u221210");
    EXPECT_EQ(Get(SysAppVarGetReal, xmax), "10");
    // Cleared so that the two low bits checked below can only have been set by the store.
    m_function->m_flags = 0;
    EXPECT_EQ(Set(SysAppVarSetReal, xmin, u"-2.5"), "\u22122.5");
    EXPECT_EQ(Get(SysAppVarGetReal, xmin), "\u22122.5");
    EXPECT_EQ(m_function->m_flags & 3u, 3u);
    EXPECT_EQ(Set(SysAppVarSetReal, xmin, u"\"text\""), Err(47));
    // The check is registered by app index and variable name. It sees decimals only: a list is
    // refused with error 47 before it, while -1 gets as far as the check and gives 18.
    SysRegisterAppVarCheck(0, u"Xmax", [](TAppInstance*, const TDecimal& d) { return DecToInt32(d) > 0; });
    EXPECT_EQ(Set(SysAppVarSetChecked, xmax, u"-1"), Err(18));
    EXPECT_EQ(Set(SysAppVarSetChecked, xmax, u"{1}"), Err(47));
    EXPECT_EQ(Set(SysAppVarSetChecked, xmax, u"7"), "7");
    EXPECT_EQ(Get(SysAppVarGetReal, xmax), "7");
    // Replaced by a check that accepts any value, since the registration is not tied to this
    // fixture's instance.
    SysRegisterAppVarCheck(0, u"Xmax", [](TAppInstance*, const TDecimal&) { return true; });
}

TEST_F(AppVars, BooleansFlagsAndIntegers) {
    TCmdRecord boolean = Record(u"B", 8);
    // Any nonzero number is stored as 1. Text is refused with error 24 here, not 47 as for a real.
    EXPECT_EQ(Set(SysAppVarSetBool, boolean, u"5"), "1");
    EXPECT_EQ(Get(SysAppVarGetReal, boolean), "1");
    EXPECT_EQ(Set(SysAppVarSetBool, boolean, u"0"), "0");
    EXPECT_EQ(Set(SysAppVarSetBool, boolean, u"\"x\""), Err(24));

    // Bit 0 of the flag word is set in the defaults, bit 3 clear: reads 0 while equal.
    TCmdRecord bit0 = Record(u"F0", k_flagSlot | 0 << 8), bit3 = Record(u"F3", k_flagSlot | 3 << 8);
    EXPECT_EQ(Get(SysAppVarGetFlag, bit0), "0");
    EXPECT_EQ(Get(SysAppVarGetFlag, bit3), "0");
    EXPECT_EQ(Set(SysAppVarSetFlag, bit0, u"1"), "1");
    EXPECT_EQ(Set(SysAppVarSetFlag, bit3, u"2"), "2");
    // A nonzero store moves a bit away from its default: bit 0 goes from 1 to 0 and bit 3 from 0
    // to 1, so 0x1 becomes 0x8. Storing 0 sets bit 0 back to 1, which gives the 0x9 below.
    EXPECT_EQ(Word(k_flagSlot), 0x8u);
    EXPECT_EQ(Get(SysAppVarGetFlag, bit0), "1");
    EXPECT_EQ(Get(SysAppVarGetFlag, bit3), "1");
    EXPECT_EQ(Set(SysAppVarSetFlag, bit0, u"0"), "0");
    EXPECT_EQ(Word(k_flagSlot), 0x9u);
    EXPECT_EQ(Set(SysAppVarSetFlag, bit0, u"\"x\""), Err(24));

    // The bits above the slot hold the largest value allowed, here 5. Zero there means no such
    // limit, so 1000 and -3 pass, but the value must still fit in 32 bits, which 1E12 does not.
    TCmdRecord limited = Record(u"N", k_intSlot | 5 << 8), open = Record(u"M", k_intSlot);
    struct TCase {
        const TCmdRecord* record;
        const char16_t* value;
        bool accepted;
    } cases[] = {
        {&limited, u"5", true},   {&limited, u"6", false},  {&limited, u"2.5", false},
        {&limited, u"\"5\"", false}, {&open, u"1000", true}, {&open, u"-3", true},
        {&open, u"1E12", false},
    };
    for (const TCase& c : cases) {
        std::string got = Set(SysAppVarSetInt, *c.record, c.value);
        EXPECT_EQ(got != Err(24), c.accepted) << Ascii(c.value) << " -> " << got;
    }
    // -3 is the last accepted value of the table. The refused 1E12 after it left the word alone.
    EXPECT_EQ(int32_t(Word(k_intSlot)), -3);
}

TEST_F(AppVars, ConstantsObjectsAndModes) {
    // For a constant, p is the value itself, so there is no data to store into and setting it
    // gives error 24.
    EXPECT_EQ(Get(SysAppVarGetConst, Record(u"Automatic", 0)), "0");
    EXPECT_EQ(Get(SysAppVarGetConst, Record(u"BuildYourOwn", 1)), "1");
    EXPECT_EQ(Set(SysAppVarSetConst, Record(u"Automatic", 0), u"1"), Err(24));
    EXPECT_EQ(Get(SysAppVarGetObject, Record(u"L", k_objectSlot)), Err(24));

    // Here p picks one of the mode words in the app's header, not a slot in its data block.
    TCmdRecord angle = Record(u"AAngle", 0), format = Record(u"AFormat", 1),
               digits = Record(u"ADigits", 2), complex = Record(u"AComplex", 3);
    struct TCase {
        const TCmdRecord* record;
        const char16_t* value;
        bool accepted;
    } cases[] = {
        {&format, u"4", true},  {&format, u"5", false}, {&digits, u"11", true},
        {&digits, u"12", false}, {&angle, u"-1", false}, {&angle, u"2", true},
        {&angle, u"3", false},  {&complex, u"2", true}, {&complex, u"1.5", false},
    };
    for (const TCase& c : cases) {
        std::string got = Set(SysAppVarSetMode, *c.record, c.value);
        EXPECT_EQ(got != Err(24), c.accepted) << Ascii(c.record->m_name) << " " << Ascii(c.value);
    }
    const TAppModeWords& modes = m_function->m_header.m_modes;
    // The last accepted value of each mode: the refused ones after it changed nothing.
    EXPECT_EQ(modes.m_format, 4);
    EXPECT_EQ(modes.m_digits, 11);
    EXPECT_EQ(modes.m_angle, 2);
    EXPECT_EQ(modes.m_complex, 2);
    EXPECT_EQ(m_function->m_flags & k_appDataChanged, k_appDataChanged);
    // The app's Fixed format is in force for the current app at once.
    EXPECT_EQ(Get(SysAppVarGetMode, digits), "11.00000000000");
    // The current app's override is in force at once: degrees.
    EXPECT_EQ(SysGetAngleMode(SysCurrentAppModes()), 1);
}

TEST_F(AppVars, ExpressionsAndTheirCheckMarks) {
    // F2: slot 20, expression 1 (p >> 30), check mark bit 1 (bits 24-27).
    const uint32_t p = k_exprSlot | 1u << 24 | 1u << 30;
    // Expression 1 lies four words past the slot: with slot 20 that is word 24, byte 96.
    EXPECT_EQ(SysAppExprOffset(p), 4 * (k_exprSlot + 2 + 2));
    TCmdRecord f2 = Record(u"F2", p);
    EXPECT_EQ(Get(SysAppVarGetExpr, f2), Err(63));
    // All marks are set beforehand, so that a mark cleared by mistake would show.
    std::memset(SysAppGetDataForWrite(m_function) + 4 * k_exprSlot, 0xFF, 4);
    EXPECT_EQ(Set(SysAppVarSetExpr, f2, u"\"2*X+1\""), "2*X+1");
    EXPECT_EQ(Get(SysAppVarGetExpr, f2), "2*X+1");
    EXPECT_EQ(Word(k_exprSlot), 0xFFFFFFFFu);
    EXPECT_EQ(Set(SysAppVarSetExpr, f2, u"\"\""), "\"\"");
    EXPECT_EQ(Get(SysAppVarGetExpr, f2), Err(63));
    // Only mark bit 1 went, 0xFFFFFFFF less 2, together with the expression. Storing the
    // expression earlier left the marks untouched.
    EXPECT_EQ(Word(k_exprSlot), 0xFFFFFFFDu);
    EXPECT_EQ(Set(SysAppVarSetExpr, f2, u"\"2*/\""), "ER: Syntax Error");
}

TEST_F(AppVars, AnExpressionCalledWithAValueIsEvaluatedThere) {
    auto entry = [](const char16_t* text) {
        TQVObj* value = SysHomeEnter(text);
        std::string s = Show(value);
        // The entry comes back with a reference held for the caller, so Show cannot free it and
        // this release has to follow.
        ObjRelease(value);
        return s;
    };
    EXPECT_EQ(entry(u"F2(3)"), Err(63));
    TCmdRecord f2 = Record(u"F2", k_exprSlot | 1u << 24 | 1u << 30);
    ASSERT_EQ(Set(SysAppVarSetExpr, f2, u"\"2*X+1\""), "2*X+1");
    EXPECT_EQ(entry(u"F2(3)"), "7");
    // The inner call gives 2*1+1 = 3, the outer 2*3+1 = 7. The argument must be bound anew for
    // each call.
    EXPECT_EQ(entry(u"F2(F2(1))"), "7");
    EXPECT_EQ(entry(u"F2"), "2*X+1");
    // The home variable X is left as it was.
    EXPECT_EQ(entry(u"X"), "0");
}

TEST_F(AppVars, HomeEntriesReachTheCurrentAppsVariables) {
    auto entry = [](const char16_t* text) {
        TQVObj* value = SysHomeEnter(text);
        std::string s = Show(value);
        ObjRelease(value);
        return s;
    };
    // A store as the store operator makes it: the name resolved, then its store routine.
    auto store = [](const char16_t* name, const char16_t* valueText) {
        TQVObj* id = ObjNewIdentifier(name, int(std::u16string_view(name).size()));
        ObjAddRef(id);
        const TCmdRecord* record = nullptr;
        std::string s = "unresolved";
        // "unresolved" stays as the answer both when the name is not found and when its record has
        // no store routine.
        if (EvalResolveName(nullptr, id, &record, true) && record->m_store) {
            TQVObj* value = ParseAndEvaluate(valueText);
            ObjAddRef(value);
            s = Show(record->m_store(record, value, nullptr, 0));
            ObjRelease(value);
        }
        // Released only after the store, which is called through the record.
        CmdReleaseRecord(record);
        ObjRelease(id);
        return s;
    };
    EXPECT_EQ(entry(u"Xmin"), "\u221210");
    EXPECT_EQ(store(u"Xmin", u"3"), "3");
    EXPECT_EQ(entry(u"Xmin+1"), "4");
    // 5 is above the largest angle mode, 2. The refusal comes from the variable's own store
    // routine, so the name did resolve.
    EXPECT_EQ(store(u"AAngle", u"5"), Err(24));
    EXPECT_EQ(store(u"AAngle", u"2"), "2");
    EXPECT_EQ(store(u"Ymin", u"2"), "unresolved");
    EXPECT_EQ(m_function->m_header.m_modes.m_angle, 2);
    // Through the name of the app, from another app.
    SysStartAppByIndex(1);
    // Another app is current now, so the value 3 must come from the Function app named in the
    // entry.
    EXPECT_EQ(entry(u"Function.Xmin"), "3");
    // A built-in app's own names may not be declared by a program.
    EXPECT_TRUE(SysAppReservesName(u"Xmin", false));
    EXPECT_FALSE(SysAppReservesName(u"Xmin", true));
    EXPECT_FALSE(SysAppReservesName(u"Ymin", false));
}

TEST_F(AppVars, AShortDataBlockIsNeverReadPast) {
    // Slot 200 is byte 800, far beyond the 128-byte data block.
    TCmdRecord far = Record(u"Far", 200);
    EXPECT_EQ(Get(SysAppVarGetReal, far), Err(24));
    EXPECT_EQ(Set(SysAppVarSetReal, far, u"1"), Err(24));
    // Slot 32 is byte 128, the first one past the block: the nearest slot that must be refused.
    EXPECT_EQ(Set(SysAppVarSetInt, Record(u"Far", 32), u"1"), Err(24));
}

}  // namespace
