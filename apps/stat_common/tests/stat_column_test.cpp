// The column model: the 999-value limit on every road that grows a column, removal and
// insertion at the edges, and the column names.
#include "apps/stat_common/stat_column.h"

#include <gtest/gtest.h>

#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"

namespace {

TDecimal Int(int v) {
    TDecimal d;
    DecFromInt32(v, d);
    return d;
}

int IntAt(const TStatColumn& c, std::uint32_t i) { return int(DecToInt64(c.At(i))); }

TEST(StatColumn, NoRoadGrowsAColumnPast999Values) {
    TStatColumn c;
    for (int i = 1; i <= 999; ++i) ASSERT_TRUE(c.Append(Int(i))) << i;
    EXPECT_TRUE(c.Full());
    EXPECT_FALSE(c.Append(Int(1000)));
    EXPECT_FALSE(c.InsertZero(0));
    EXPECT_EQ(c.Count(), 999u);
    EXPECT_EQ(IntAt(c, 998), 999);
    std::vector<TPackedDecimal> many(1000, DecPack(Int(1)));
    EXPECT_FALSE(c.Assign(many.data(), 1000));
    EXPECT_EQ(c.Count(), 999u);  // unchanged
    EXPECT_TRUE(c.Assign(many.data(), 999));
}

// Appending value after value (the editor's entry, C1(0):=) moves the array a logarithmic
// number of times, and the values stay as appended.
TEST(StatColumn, AppendsMoveTheArrayRarely) {
    TStatColumn c;
    int moves = 0;
    for (int i = 1; i <= 999; ++i) {
        const TPackedDecimal* before = c.Values();
        ASSERT_TRUE(c.Append(Int(i))) << i;
        if (c.Values() != before) ++moves;
    }
    EXPECT_LE(moves, 8);
    for (std::uint32_t i = 0; i < 999; ++i) ASSERT_EQ(IntAt(c, i), int(i) + 1) << i;
    // Removing and inserting again keeps the values in order.
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(c.Remove(c.Count() - 1));
    ASSERT_TRUE(c.InsertZero(0));
    EXPECT_EQ(c.Count(), 500u);
    EXPECT_EQ(IntAt(c, 0), 0);
    EXPECT_EQ(IntAt(c, 499), 499);
}

TEST(StatColumn, InsertRemoveAndClear) {
    TStatColumn c;
    for (int v : {10, 20, 30}) c.Append(Int(v));
    EXPECT_TRUE(c.InsertZero(1));
    EXPECT_TRUE(c.InsertZero(4));  // at the end slot
    EXPECT_FALSE(c.InsertZero(6));
    const int after[] = {10, 0, 20, 30, 0};
    for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(IntAt(c, i), after[i]);
    EXPECT_TRUE(c.Remove(0));
    EXPECT_FALSE(c.Remove(4));
    EXPECT_EQ(c.Count(), 4u);
    EXPECT_EQ(IntAt(c, 0), 0);
    EXPECT_EQ(IntAt(c, 7), 0);  // outside the column: 0
    c.Clear();
    EXPECT_EQ(c.Count(), 0u);
    EXPECT_EQ(c.Values(), nullptr);
    EXPECT_FALSE(c.Replace(0, Int(1)));
}

TEST(StatColumn, Names) {
    const struct {
        const char16_t* text;
        char16_t letter;
        int column;
    } cases[] = {{u"C1", u'C', 0},  {u"C9", u'C', 8},   {u"C0", u'C', 9}, {u"D0", u'D', 9},
                 {u"D1", u'C', -1}, {u"C10", u'C', -1}, {u"C", u'C', -1}, {u"c1", u'C', -1},
                 {u"", u'C', -1},   {nullptr, u'C', -1}};
    for (const auto& c : cases) EXPECT_EQ(StatColumnFromName(c.text, c.letter), c.column);
    char16_t name[3];
    StatColumnName(9, u'D', name);
    EXPECT_EQ(std::u16string(name), u"D0");
    StatColumnName(0, u'C', name);
    EXPECT_EQ(std::u16string(name), u"C1");
}

}  // namespace
