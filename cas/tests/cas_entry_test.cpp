// Installing the bridge on demand: until a module installs it, every giac-computed row tries
// to load the module and, when it is missing, answers "undefined native call" (error 48)
// without harm; once the bridge installs, its routines replace the loaders.

#include "cas/entry/cas_entry.h"

#include "cas/tests/cas_fixture.h"
#include "language/obj.h"

namespace {

class CasOnDemand : public cas_test::TCasFixture {
protected:
    void InstallBridge() override { CasInstallOnDemand((m_root + "/no-such-module.so").c_str()); }
    // The error code of an entry's answer, or -1 when it is no error.
    int ErrorOf(const char16_t* entry) {
        TQVObj* value = SysHomeEnter(entry);
        const int code = ObjIsError(value) ? ObjErrorCode(value) : -1;
        ObjRelease(value);
        return code;
    }
};

TEST_F(CasOnDemand, WithoutTheModuleEveryCasRowAnswersUndefinedNativeCall) {
    const char16_t* entries[] = {u"irem(17,5)", u"isprime(7)", u"binomial_icdf(10,0.5,0.5)",
                                 u"RANK([[1,2],[3,4]])"};
    for (int round = 0; round < 2; ++round)  // the second round finds the failure remembered
        for (const char16_t* entry : entries)
            EXPECT_EQ(ErrorOf(entry), k_errUndefinedNativeCall) << cas_test::Plain(entry);
}

TEST_F(CasOnDemand, TheBridgesInstallReplacesTheLoaders) {
    CasInstall();
    EXPECT_TRUE(CasBridgeInstalled());
    EXPECT_EQ(ErrorOf(u"irem(17,5)"), -1);
    TQVObj* value = SysHomeEnter(u"irem(17,5)");
    EXPECT_EQ(cas_test::Text(value), "2");
    ObjRelease(value);
}

}  // namespace
