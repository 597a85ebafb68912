// The Finance app's data block: its defaults, the stored chunk (the table's pointer slot
// always zero, another size refused) and a save and reload through the app file.

#include <cstring>

#include "apps/finance/tests/fin_fixture.h"
#include "platform/le_bytes.h"

using namespace fin_test;

namespace {

TEST(FinanceData, DefaultsFollowTheLayout) {
    const std::uint8_t* d = FinDefaults();
    struct TCase {
        std::uint32_t offset;
        const char* value;
    };
    const TCase cases[] = {
        {k_finN, "0"},
        {k_finIYR, "0"},
        {k_finPV, "0"},
        {k_finPMT, "0"},
        {k_finFV, "0"},
        {k_finPYR, "12"},
        {k_finCYR, "12"},
        {k_finBEG, "1"},
        {k_finSpareA, "12"},
        {k_finDigits, "2"},
        {k_finSpareB, "0"},
        {k_finGroup, "12"},
        {k_finLastPrincipal, "0"},
        {k_finLastInterest, "0"},
    };
    for (const TCase& c : cases)
        EXPECT_TRUE(num::Eq(FinGet(d, c.offset), num::Lit(c.value))) << c.offset;
    // Payments at the end of each period: the solvers' timing flag is clear.
    EXPECT_EQ(FinTiming(d), 0);
    const TNumSettings table = FinTableSettings(d);
    EXPECT_TRUE(num::Eq(table.start, num::k_one));
    EXPECT_TRUE(num::Eq(table.step, num::k_one));
    EXPECT_EQ(table.visibleColumns, 3);
    EXPECT_EQ(table.listMode, 0);
}

// The table's record keeps the file's zeros in its pointer slot and spare word, whatever the
// block held there; every other byte goes out as it is.
TEST(FinanceData, ChunkKeepsZerosInThePointerSlot) {
    std::uint8_t block[k_finBlockBytes];
    std::memcpy(block, FinDefaults(), k_finBlockBytes);
    FinSet(block, k_finPV, num::Lit("123.45"));
    PutU32LE(block + k_finTableState + 96, 0xDEADBEEF);
    PutU32LE(block + k_finTableState + 100, 0x12345678);
    std::uint8_t chunk[k_finBlockBytes];
    FinEncodeChunk(block, chunk);
    EXPECT_EQ(GetU32LE(chunk + k_finTableState + 96), 0u);
    EXPECT_EQ(GetU32LE(chunk + k_finTableState + 100), 0u);
    EXPECT_EQ(std::memcmp(chunk, block, k_finTableState + 96), 0);
    EXPECT_TRUE(FinAcceptChunk(328));
    EXPECT_FALSE(FinAcceptChunk(327));
    EXPECT_FALSE(FinAcceptChunk(336));
}

class FinanceFile : public FinanceScreen {};

TEST_F(FinanceFile, ValuesSurviveARestart) {
    StartApp();
    Answer("NbPmt:=360");
    Answer("IPYR:=6.5");
    Answer("BEG:=0");
    Answer("PPYR:=4");
    Restart();
    StartApp();
    EXPECT_EQ(Answer("NbPmt"), "360");
    EXPECT_EQ(Answer("IPYR"), "6.5");
    EXPECT_EQ(Answer("BEG"), "0");
    EXPECT_EQ(Answer("PPYR"), "4");
    EXPECT_EQ(Answer("CPYR"), "12");
}

}  // namespace
