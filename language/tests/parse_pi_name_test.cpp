// π alone is a name of one character, so π2 is π×2; but when something knows a longer name
// that starts with π (an app's variable π0), that name is read whole.

#include <gtest/gtest.h>

#include "language/eval_host.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"

namespace {

TQVObj* ReadPi0(const TCmdRecord*, TQVObj**, int) { return ObjStaticZero(); }

const TCmdRecord k_pi0{u"\u03C00", ReadPi0, nullptr, 0, 0, 0, {}, 0, nullptr, {}, {}};

// The host knows one name, π0, as an app variable.
const TCmdRecord* ResolvePi0(const TQVObj* identifier, bool, TEvalProgram*) {
    std::u16string name(ObjIdentName(identifier), size_t(ObjIdentNameLength(identifier)));
    return name == u"\u03C00" ? &k_pi0 : nullptr;
}

class PiNames : public ObjTest {
protected:
    void TearDown() override {
        EvalResetHost();
        ObjTest::TearDown();
    }
    static std::string Parsed(const char16_t* text) {
        Held o(ParseText(text, nullptr, false, nullptr, nullptr));
        return Shape(o.get());
    }
};

TEST_F(PiNames, ALongerNameIsReadWholeOnlyWhenKnown) {
    struct TCase {
        const char16_t* m_text;
        const char* m_alone;  // nothing knows π0
        const char* m_known;  // the host knows π0
    };
    const TCase cases[] = {
        {u"\u03C00", "*(\u03C0,0)", "'\u03C00'"},
        {u"\u03C02", "*(\u03C0,2)", "*(\u03C0,2)"},
        {u"\u03C00+1", "+(*(\u03C0,0),1)", "+('\u03C00',1)"},
        {u"2\u03C0", "*(2,\u03C0)", "*(2,\u03C0)"},
        {u"\u03C0", "\u03C0", "\u03C0"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Parsed(c.m_text), c.m_alone) << U8(c.m_text);
    TEvalHost host{};
    host.m_resolveName = ResolvePi0;
    EvalSetHost(host);
    for (const TCase& c : cases) EXPECT_EQ(Parsed(c.m_text), c.m_known) << U8(c.m_text);
}

}  // namespace
