// Installing the bridge on demand: until a module installs it, every giac-computed row tries
// to load the module and, when it is missing, answers "undefined native call" (error 48)
// without harm; once the bridge installs, its routines replace the loaders.

#include "cas/entry/cas_entry.h"

#include <filesystem>
#include <string>

#include "cas/tests/cas_fixture.h"
#include "language/obj.h"

namespace {

class CasOnDemand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "cas-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        HalSetUserDataRoot(m_root);
        m_system = new CSystem(nullptr, nullptr, nullptr);
        SysInstall(m_system);
        CasInstallOnDemand((m_root + "/no-such-module.so").c_str());
        SysStartUp();
    }
    void TearDown() override {
        delete m_system;
        HalSetUserDataRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // The error code of an entry's answer, or -1 when it is no error.
    int ErrorOf(const char16_t* entry) {
        TQVObj* value = SysHomeEnter(entry);
        const int code = ObjIsError(value) ? ObjErrorCode(value) : -1;
        ObjRelease(value);
        return code;
    }

    std::string m_root;
    CSystem* m_system = nullptr;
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
