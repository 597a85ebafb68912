// The list commands, iquorem and the matrix utilities through the home road.

#include <algorithm>
#include <vector>

#include "language/tests/cmd_home_support.h"

namespace {

class CmdListTest : public CmdHomeTest {};

// U+2212, the formatter's minus.
#define M "\xE2\x88\x92"

TEST_F(CmdListTest, ListCommands) {
    const TCmdCase cases[] = {
        {"CONCAT({1,2},3,{4})", "{1,2,3,4}"},
        {"CONCAT(5)", "{5}"},
        {"CONCAT({},{})", "{}"},
        {"\xE2\x88\x86LIST({1,4,9})", "{3,5}"},
        {"\xE2\x88\x86LIST({1})", "Error 57"},
        {"\xE2\x88\x86LIST(5)", "Error 47"},
        {"\xE2\x88\x8FLIST({2,3,4})", "24"},
        {"\xE2\x88\x8FLIST({2})", "Error 57"},
        {"\xE2\x88\x91LIST({1,2,3})", "6"},
        {"\xE2\x88\x91LIST({5})", "Error 57"},
        {"\xE2\x88\x91LIST(5)", "Error 47"},
        {"POS({5,6,5},5)", "1"},
        {"POS({5,6},7)", "0"},
        {"POS(5,5)", "Error 47"},
        {"REVERSE({1,2,3})", "{3,2,1}"},
        {"REVERSE({})", "{}"},
        {"SIZE([[1,2,3],[4,5,6]])", "{2,3}"},
        {"SIZE([1,2,3])", "{3}"},
        {"SIZE(\"ABC\")", "3"},
        {"SIZE(7)", "1"},
        {"SIZE({1,{2,3}})", "2"},
        {"dim(\"AB\")", "2"},
        {"iquorem(17,5)", "{3,2}"},
        {"iquorem(" M "17,5)", "{" M "4,3}"},
        {"iquorem(17.5,5)", "Error 24"},
        {"iquorem(\"A\",5)", "Error 47"},
        {"iquorem(17,0)", "Error 4"},
    };
    CMD_CHECK_TABLE(cases);
}

TEST_F(CmdListTest, SortIsStableAndSafeOnItemsItCannotCompare) {
    const TCmdCase cases[] = {
        {"SORT({3,1,2})", "{1,2,3}"},
        {"SORT({2,1,2,1,2})", "{1,1,2,2,2}"},
        {"SORT({})", "{}"},
        {"SORT(5)", "Error 47"},
        // `>` cannot compare a string with a number: such a pair counts as equal and keeps
        // its order, while the strings still compare with each other.
        {"SORT({\"B\",1,\"A\"})", "{\"A\",\"B\",1}"},
        {"SORT({1,\"B\",\"A\"})", "{1,\"A\",\"B\"}"},
        {"SORT({\"B\",\"A\",\"C\"})", "{\"A\",\"B\",\"C\"}"},
    };
    CMD_CHECK_TABLE(cases);
    // A long list of mixed kinds, where the comparison is no consistent order: under the
    // sanitizers any read outside the runs would stop the test, and every item must come
    // out exactly once.
    std::string text = "SORT({";
    for (int i = 0; i < 300; ++i) {
        if (i) text += ',';
        text += i % 3 ? std::to_string(i) : "\"S\"";
    }
    text += "})";
    std::string sorted = Home(text);
    ASSERT_EQ(sorted.front(), '{');
    std::vector<int> numbers;
    int strings = 0;
    for (size_t at = 1; at < sorted.size();) {
        size_t end = sorted.find_first_of(",}", at);
        std::string item = sorted.substr(at, end - at);
        if (item == "\"S\"")
            ++strings;
        else
            numbers.push_back(std::stoi(item));
        at = end + 1;
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(strings, 100);
    ASSERT_EQ(numbers.size(), 200u);
    for (int k = 0; k < 200; ++k) EXPECT_EQ(numbers[size_t(k)], k / 2 * 3 + 1 + k % 2);
}

TEST_F(CmdListTest, MatrixUtilities) {
    const TCmdCase cases[] = {
        {"COLNORM([[1," M "2],[3,4]])", "6"},
        {"ROWNORM([[1," M "2],[3,4]])", "7"},
        {"COLNORM(5)", "Error 47"},
        {"CROSS([1,2,3],[4,5,6])", "[" M "3,6," M "3]"},
        {"CROSS([1,2],[3,4])", "[0,0," M "2]"},
        {"CROSS([1,2,3],[1,2,3,4])", "Error 57"},
        {"DET([[1,2],[3,4]])", M "2"},
        {"DET([[1,2,3],[4,5,6]])", "Error 57"},
        {"DOT([1,2,3],[4,5,6])", "32"},
        {"DOT([1,2],[1,2,3])", "Error 57"},
        {"TRACE([[1,2],[3,4]])", "5"},
        {"TRN([[1,2],[3,4]])", "[[1,3],[2,4]]"},
        {"IDENMAT(2)", "[[1,0],[0,1]]"},
        {"IDENMAT(23)", "Error 38"},
        {"IDENMAT(33)", "Error 24"},
        {"IDENMAT(0)", "Error 24"},
        {"IDENMAT(2.5)", "Error 47"},
        {"POLYCOEF([1,2])", "[1," M "3,2]"},
        {"POLYCOEF([1,2,3])", "[1," M "6,11," M "6]"},
        {"POLYCOEF(5)", "Error 47"},
        {"POLYCOEF([[1,2],[3,4]])", "Error 47"},
        // The matrix rows map over lists.
        {"DET({[[2]],[[3]]})", "{2,3}"},
    };
    CMD_CHECK_TABLE(cases);
    std::string big = Home("IDENMAT(22)");
    EXPECT_EQ(std::count(big.begin(), big.end(), '1'), 22);
}

}  // namespace
