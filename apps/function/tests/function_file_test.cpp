// The Function app's file: what the user set survives saving and starting again (definitions,
// checks, window, results, own table values and the open Plot view), and the block's byte
// layout is written field by field with no pointer in it.

#include "apps/function/function_install.h"
#include "apps/function/function_layout.h"
#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/graph_apps_common/tests/graph_app_fixture.h"

using namespace graph_app_test;

namespace {

class FunctionFile : public GraphAppScreen {
protected:
    static void SetUpTestSuite() { FunctionInstall(); }
    FunctionFile() { StartApp(u"Function"); }
    std::uint32_t Word(std::uint32_t offset) {
        std::uint32_t w;
        std::memcpy(&w, SysAppGetData(SysFindApp(u"Function")) + offset, 4);
        return w;
    }
};

TEST_F(FunctionFile, DefinitionsChecksWindowAndViewComeBackAfterARestart) {
    const char16_t* entries[] = {u"F1:=\"X^2-4\"", u"F2:=\"SIN(X)\"", u"F0:=\"3\"",
                                 u"CHECK(1)",      u"CHECK(0)",       u"Xmin:=-6",
                                 u"Ytick:=2",      u"Root:=1.5",      u"NumIndep:={1,2.5,-3}",
                                 u"NumStart:=7",   u"Labels:=1"};
    for (const char16_t* e : entries) Answer(e);
    Grapher* g = OpenView(1);
    ASSERT_TRUE(g && g->mainSketch);
    ASSERT_EQ(g->equations.Count(), 2);
    Restart();
    StartApp(u"Function");
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"F1", "X^2-4"},     {u"F2", "SIN(X)"},
        {u"F0", "3"},         {u"F3", "ER: No definition in Symbolic view"},
        {u"Xmin", "−6"},      {u"Ytick", "2"},
        {u"Root", "1.5"},     {u"NumIndep", "{1,2.5,−3}"},
        {u"NumStart", "7"},   {u"Labels", "1"},
        {u"ROOT(F1,1)", "2"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
    EXPECT_EQ(Word(132), (1u << 0) | (1u << 9));
    // The Plot view was open when the calculator stopped: it is open again, on F1 and F0.
    g = GraphCurrent();
    ASSERT_TRUE(g && g->mainSketch);
    EXPECT_EQ(g->equations.Count(), 2);
}

// The block as the file holds it: cells little-endian field by field, the option and mask
// words, the numeric settings' image, and never the own values' address.
TEST_F(FunctionFile, TheBlockIsWrittenFieldByFieldWithoutItsPointer) {
    Answer(u"F1:=\"X\"");
    Answer(u"CHECK(1)");
    Answer(u"NumIndep:={4,5}");
    Answer(u"Xmin:=-3");
    TAppInstance* app = SysFindApp(u"Function");
    const std::uint8_t* block = SysAppGetData(app);
    TNumSettings settings;
    std::memcpy(&settings, block + k_fnNumSettings, sizeof settings);
    ASSERT_NE(settings.ownValues, nullptr);
    ASSERT_EQ(settings.rowCount, 2);
    std::uint8_t image[408];
    GraphAppEncodeBlock(FunctionLayout(), block, image);
    // Xmin = -3: type, flags, count and kind bytes, then the exponent and the mantissa words.
    TDecimal xmin;
    std::memcpy(&xmin, block, sizeof xmin);
    EXPECT_EQ(image[3], static_cast<std::uint8_t>(k_decKindNegative));
    EXPECT_EQ(image[4] | image[5] << 8 | image[6] << 16 | image[7] << 24,
              static_cast<std::int32_t>(xmin.m_exp));
    const std::uint8_t option[4] = {0x4D, 0x01, 0, 0}, mask[4] = {1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(image + 128, option, 4), 0);
    EXPECT_EQ(std::memcmp(image + 132, mask, 4), 0);
    // The count word says two own values; the pointer's place is zero.
    EXPECT_EQ(image[396], 2);
    for (int i = 400; i < 408; ++i) EXPECT_EQ(image[i], 0) << i;

    // Read back: a pointer planted in the file is never taken, the own values stay empty
    // until their chunk comes, and checks of equations past the tenth are dropped.
    image[400] = 0xEF;
    image[407] = 0x7F;
    image[133] = 0xFF;
    std::uint8_t decoded[408];
    ASSERT_TRUE(GraphAppDecodeBlock(FunctionLayout(), image, 408, decoded));
    TNumSettings back;
    std::memcpy(&back, decoded + k_fnNumSettings, sizeof back);
    EXPECT_EQ(back.ownValues, nullptr);
    EXPECT_EQ(back.rowCount, 0);
    EXPECT_EQ(back.listMode, settings.listMode);
    std::uint32_t decodedMask;
    std::memcpy(&decodedMask, decoded + 132, 4);
    EXPECT_EQ(decodedMask, 0x301u);
    EXPECT_EQ(std::memcmp(decoded, block, 128), 0);
    EXPECT_FALSE(GraphAppDecodeBlock(FunctionLayout(), image, 407, decoded));
}

TEST_F(FunctionFile, ChunksOfAnotherLengthOrPastTheOwnValuesAreRefused) {
    TAppInstance* app = SysFindApp(u"Function");
    ASSERT_NE(SysAppGetData(app), nullptr);
    THalBytes none;
    EXPECT_FALSE(GraphAppLoadChunk(FunctionLayout(), 0, none, 407, app));
    EXPECT_FALSE(GraphAppLoadChunk(FunctionLayout(), 12, none, 0, app));
    // A text chunk: UTF-16 little-endian, zero-terminated; it is parsed when first used.
    THalBytes text(new std::uint8_t[6]{'X', 0, '*', 0, 0, 0});
    EXPECT_TRUE(GraphAppLoadChunk(FunctionLayout(), 2, text, 6, app));
    EXPECT_EQ(Answer(u"F2"), "ER: No definition in Symbolic view");  // "X*" does not parse
    THalBytes good(new std::uint8_t[4]{'X', 0, 0, 0});
    EXPECT_TRUE(GraphAppLoadChunk(FunctionLayout(), 2, good, 4, app));
    EXPECT_EQ(Answer(u"F2"), "X");
}

}  // namespace
