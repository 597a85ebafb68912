// Numbers fitted into a box with the real fonts once the system object is installed.

#include "language/obj_access.h"
#include "system/sys_settings_format.h"
#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

std::string Fit(const TDecimal& value, uint32_t width) {
    char16_t buffer[64];
    return Ascii(SysFormatNumber(value, buffer, 64, width | 1u << 8));
}

TEST(NumberFit, NarrowBoxesGetFewerDigitsWithTheRealFont) {
    TTempFolder folder;
    TDecimal pi;
    TQVObj* value = ParseAndEvaluate(u"3.14159265359");
    ASSERT_TRUE(ObjGetReal(value, &pi));
    ObjFreeIfUnused(value);
    std::string wide, narrow;
    {
        TStartedSystem sys;
        wide = Fit(pi, 200);
        narrow = Fit(pi, 30);
    }
    EXPECT_EQ(wide, "3.14159265359");
    EXPECT_LT(narrow.size(), wide.size());
    EXPECT_EQ(narrow.substr(0, 3), "3.1");
}

}  // namespace
