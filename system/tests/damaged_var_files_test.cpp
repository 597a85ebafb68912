// The list and matrix variable files read back whole or refused whole: a table of damages
// (a decimal digit of 10-15, NaN, an infinity, an exponent out of range, header words out of
// range, a complex flag without its cells, cuts at several points, added bytes) applied to a
// good L1 and a good M3. A refused file leaves the variable on its default, is kept byte for
// byte in the "damaged" folder before save-all can write over it, and the user is told once,
// by the variable's name. A refused file that cannot be kept stays in place, untouched by
// save-all until the variable is given a value.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "decimal/wstr_utf8.h"
#include "platform/hal_damaged_files.h"
#include "platform/le_bytes.h"
#include "system/sys_damaged_files.h"
#include "system/sys_vars.h"
#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

std::vector<std::u16string> s_messages;
void Collect(const std::u16string& message) { s_messages.push_back(message); }

// {1.5, -2.25E-7, (3,4)}: the 20-byte list body, then the items from the last to the first.
constexpr const char16_t* k_goodList = u"{1.5,-2.25E-7,(3,4)}";
constexpr size_t k_listSize = 84;
constexpr size_t k_listComplex = 20, k_listSecond = 52, k_listFirst = 68;
// [[1.5,-2],[3E-9,4]]: the 16-byte header, then four packed cells.
constexpr const char16_t* k_goodMatrix = u"[[1.5,-2],[3E-9,4]]";
constexpr size_t k_matrixSize = 48;
constexpr size_t k_cell0 = 16, k_cell2 = 32;

struct TGoodFiles {
    TBytes list, matrix;
    std::string listText, matrixText;
};

// The files the calculator itself writes for the two values.
const TGoodFiles& GoodFiles() {
    static const TGoodFiles files = [] {
        TTempFolder folder;
        TGoodFiles f;
        {
            TStartedSystem sys;
            Enter((std::u16string(u"L1:=") + k_goodList).c_str());
            Enter((std::u16string(u"M3:=") + k_goodMatrix).c_str());
            f.listText = Enter(u"L1");
            f.matrixText = Enter(u"M3");
            EXPECT_TRUE(SysSaveAll());
        }
        f.list = folder.Read("L1.qvlist");
        f.matrix = folder.Read("M3.qvmat");
        return f;
    }();
    return files;
}

// The working form in a list: byte 3 the kind, 4-7 the exponent, 8-15 the mantissa with the
// leading digit in the low nibble of byte 15. The packed form of a matrix cell: the sign in
// the top nibble of byte 7, the leading digit below it, the exponent in the low 12 bits.
auto Nibble(size_t at, int value, bool high = false) {
    return [=](TBytes& f) {
        f[at] = high ? uint8_t((f[at] & 0x0F) | value << 4) : uint8_t((f[at] & 0xF0) | value);
    };
}
auto Byte(size_t at, uint8_t value) {
    return [=](TBytes& f) { f[at] = value; };
}
auto Word(size_t at, uint32_t value) {
    return [=](TBytes& f) { PutU32LE(f.data() + at, value); };
}
auto PackedExponent(size_t cell, int exponent) {
    return [=](TBytes& f) {
        PutU32LE(f.data() + cell,
                 (GetU32LE(f.data() + cell) & ~0xFFFu) | (uint32_t(exponent) & 0xFFF));
    };
}
auto Cut(size_t size) {
    return [=](TBytes& f) { f.resize(size); };
}
auto Append(TBytes more) {
    return [=](TBytes& f) { f.insert(f.end(), more.begin(), more.end()); };
}

struct TDamage {
    const char* name;
    std::function<void(TBytes&)> apply;
};

const std::vector<TDamage>& ListDamages() {
    static const std::vector<TDamage> table = {
        {"1.5 with a digit 10", Nibble(k_listFirst + 12, 10)},
        {"1.5 with a digit 15", Nibble(k_listFirst + 14, 15)},
        {"-2.25E-7 with leading digit 11", Nibble(k_listSecond + 15, 11)},
        {"1.5 as NaN", Byte(k_listFirst + 3, 0)},
        {"1.5 as +Inf", Byte(k_listFirst + 3, 2)},
        {"-2.25E-7 as -Inf", Byte(k_listSecond + 3, 0xFE)},
        {"1.5 of kind 5", Byte(k_listFirst + 3, 5)},
        {"1.5E500", Word(k_listFirst + 4, 500)},
        {"1.5E-500", Word(k_listFirst + 4, uint32_t(-500))},
        {"complex real part NaN", Byte(k_listComplex + 3, 0)},
        {"complex imaginary part +Inf", Byte(k_listComplex + 16 + 3, 2)},
        {"complex imaginary part -Inf", Byte(k_listComplex + 16 + 3, 0xFE)},
        {"complex imaginary part digit 12", Nibble(k_listComplex + 16 + 15, 12)},
        {"complex real part exponent 500", Word(k_listComplex + 4, 500)},
        {"type byte 10 (a program)", Byte(0, 10)},
        {"type byte 0 (a real)", Byte(0, 0)},
        {"type byte 0xFF", Byte(0, 0xFF)},
        {"item count 4", Byte(4, 4)},
        {"item count 2", Byte(4, 2)},
        {"item count 0xFFFF", Word(4, 0xFFFF)},
        {"the complex item typed 12", Byte(k_listComplex, 12)},
        {"empty file", Cut(0)},
        {"cut in the header", Cut(3)},
        {"cut in the item words", Cut(13)},
        {"cut after the body", Cut(20)},
        {"cut in the complex item", Cut(k_listComplex + 20)},
        {"cut before the last item", Cut(k_listFirst)},
        {"one byte short", Cut(k_listSize - 1)},
        {"one byte more", Append({0})},
        {"a missing-object marker more", Append({0xFF, 0xFF, 0xFF, 0xFF})},
        {"a second list more", Append({6, 0, 0, 0, 0, 0, 0, 0})},
        {"the missing-object marker alone",
         [](TBytes& f) {
             f = {0xFF, 0xFF, 0xFF, 0xFF};
         }},
    };
    return table;
}

const std::vector<TDamage>& MatrixDamages() {
    static const std::vector<TDamage> table = {
        {"1.5 with a digit 10", Nibble(k_cell0 + 5, 10, true)},
        {"1.5 with a digit 15", Nibble(k_cell0 + 2, 15, true)},
        {"3E-9 with leading digit 11", Nibble(k_cell2 + 7, 11)},
        {"1.5 as NaN", Nibble(k_cell0 + 7, 4, true)},
        {"1.5 as +Inf", Nibble(k_cell0 + 7, 6, true)},
        {"1.5 as -Inf", Nibble(k_cell0 + 7, 2, true)},
        {"1.5 with sign nibble 5", Nibble(k_cell0 + 7, 5, true)},
        {"1.5E500", PackedExponent(k_cell0, 500)},
        {"3E-500", PackedExponent(k_cell2, -500)},
        {"type byte 6 (a list)", Byte(0, 6)},
        {"kind word 3", Word(4, 3)},
        {"kind word -1", Word(4, 0xFFFFFFFFu)},
        {"a vector of 2 rows", Word(4, 1)},
        {"rows 0", Word(8, 0)},
        {"rows -2", Word(8, 0xFFFFFFFEu)},
        {"rows 4", Word(8, 4)},
        {"columns 1", Word(12, 1)},
        {"65536 x 65536 cells",
         [](TBytes& f) {
             PutU32LE(f.data() + 8, 0x10000);
             PutU32LE(f.data() + 12, 0x10000);
         }},
        {"the complex flag without the cells", Byte(1, 0x10)},
        {"empty file", Cut(0)},
        {"cut in the header", Cut(10)},
        {"header only", Cut(16)},
        {"cut in a cell", Cut(k_cell2 + 3)},
        {"one cell short", Cut(k_matrixSize - 8)},
        {"one byte short", Cut(k_matrixSize - 1)},
        {"one byte more", Append({0})},
        {"one cell more", Append({0, 0, 0, 0, 0, 0, 0, 0})},
    };
    return table;
}

class DamagedVarFiles : public ::testing::Test {
protected:
    void SetUp() override {
        GoodFiles();  // made in a folder of its own, which resets the data root when it goes
        HalSetUserDataRoot(m_folder.Folder().parent_path().string());
        s_messages.clear();
        SysSetDamagedFileHook(Collect);
    }
    void TearDown() override { SysSetDamagedFileHook(nullptr); }

    std::vector<fs::path> Kept() const {
        std::vector<fs::path> out;
        std::error_code ignored;
        for (const auto& e : fs::directory_iterator(m_folder.Folder() / "damaged", ignored))
            out.push_back(e.path());
        return out;
    }

    // A start over `damaged` as the file of `variable`: the variable shows its default, the
    // file is kept byte for byte and named in the one message, and save-all leaves the kept
    // bytes alone and writes the default.
    void ExpectRefusedAndKept(const std::string& variable, const std::string& file,
                              const TBytes& damaged, const std::string& shownDefault) {
        m_folder.Write(file, damaged);
        s_messages.clear();
        TStartedSystem sys;
        const std::u16string name(variable.begin(), variable.end());
        EXPECT_EQ(Enter(name.c_str()), shownDefault);
        ASSERT_EQ(s_messages.size(), 1u);
        EXPECT_EQ(WStrToUtf8(s_messages[0]).rfind(variable + ": damaged file", 0), 0u);
        const std::vector<fs::path> kept = Kept();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].filename().string().rfind(file + ".", 0), 0u);
        EXPECT_NE(WStrToUtf8(s_messages[0]).find(kept[0].string()), std::string::npos);
        EXPECT_EQ(m_folder.Read("damaged/" + kept[0].filename().string()), damaged);
        ASSERT_TRUE(SysSaveAll());
        EXPECT_EQ(m_folder.Read("damaged/" + kept[0].filename().string()), damaged);
        EXPECT_EQ(Kept().size(), 1u);
        EXPECT_EQ(s_messages.size(), 1u);
    }

    TTempFolder m_folder;
};

// The good files read back whole and are written back the same: the checks refuse nothing
// the calculator writes.
TEST_F(DamagedVarFiles, GoodFilesReadBackWhole) {
    const TGoodFiles& good = GoodFiles();
    ASSERT_EQ(good.list.size(), k_listSize);
    ASSERT_EQ(good.matrix.size(), k_matrixSize);
    EXPECT_EQ(good.listText.substr(0, 5), "{1.5,");
    EXPECT_EQ(good.matrixText.substr(0, 6), "[[1.5,");
    m_folder.Write("L1.qvlist", good.list);
    m_folder.Write("M3.qvmat", good.matrix);
    {
        TStartedSystem sys;
        EXPECT_EQ(Enter(u"L1"), good.listText);
        EXPECT_EQ(Enter(u"M3"), good.matrixText);
        ASSERT_TRUE(SysSaveAll());
    }
    // The list's reference-count bytes are written as they stand; the values are the same.
    EXPECT_EQ(m_folder.Read("L1.qvlist").size(), good.list.size());
    EXPECT_EQ(m_folder.Read("M3.qvmat"), good.matrix);
    {
        TStartedSystem sys;
        EXPECT_EQ(Enter(u"L1"), good.listText);
        EXPECT_EQ(Enter(u"M3"), good.matrixText);
    }
    EXPECT_TRUE(s_messages.empty());
    EXPECT_TRUE(Kept().empty());
}

// Each damage of the list table on L1's good file, each of the matrix table on M3's.
TEST_F(DamagedVarFiles, EveryDamageIsRefusedWholeAndKept) {
    struct TTarget {
        const char* variable;
        const char* file;
        const TBytes& good;
        const std::vector<TDamage>& damages;
        const char* shownDefault;
    };
    const TTarget targets[] = {
        {"L1", "L1.qvlist", GoodFiles().list, ListDamages(), "{}"},
        {"M3", "M3.qvmat", GoodFiles().matrix, MatrixDamages(), "[[0]]"},
    };
    for (const TTarget& target : targets) {
        for (const TDamage& damage : target.damages) {
            SCOPED_TRACE(std::string(target.variable) + ": " + damage.name);
            TBytes damaged = target.good;
            damage.apply(damaged);
            ASSERT_NE(damaged, target.good);
            std::error_code ignored;
            fs::remove_all(m_folder.Folder() / "damaged", ignored);
            ExpectRefusedAndKept(target.variable, target.file, damaged, target.shownDefault);
        }
    }
}

// A file too large to be read at all is moved aside as it stands.
TEST_F(DamagedVarFiles, AFileTooLargeToReadIsMovedAside) {
    m_folder.Write("L1.qvlist", GoodFiles().list);
    const uintmax_t size = (uintmax_t(1) << 26) + 1;
    fs::resize_file(m_folder.File("L1.qvlist"), size);  // sparse: zeros after the list
    TStartedSystem sys;
    EXPECT_EQ(Enter(u"L1"), "{}");
    ASSERT_EQ(s_messages.size(), 1u);
    const std::vector<fs::path> kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(WStrToUtf8(s_messages[0]).find(kept[0].string()), std::string::npos);
    EXPECT_EQ(fs::file_size(kept[0]), size);
    std::ifstream in(kept[0], std::ios::binary);
    TBytes head(k_listSize);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    EXPECT_EQ(head, GoodFiles().list);
    ASSERT_TRUE(SysSaveAll());
    EXPECT_EQ(fs::file_size(kept[0]), size);
}

// Too large and the damaged folder blocked: the file stays whole, and save-all leaves it.
TEST_F(DamagedVarFiles, AFileTooLargeThatCannotBeMovedStaysInPlace) {
    m_folder.Write("damaged", {1});
    m_folder.Write("M3.qvmat", GoodFiles().matrix);
    const uintmax_t size = (uintmax_t(1) << 26) + 8;
    fs::resize_file(m_folder.File("M3.qvmat"), size);
    TStartedSystem sys;
    EXPECT_EQ(Enter(u"M3"), "[[0]]");
    ASSERT_EQ(s_messages.size(), 1u);
    EXPECT_NE(s_messages[0].find(u"left in place"), std::u16string::npos);
    ASSERT_TRUE(SysSaveAll());
    EXPECT_EQ(fs::file_size(m_folder.File("M3.qvmat")), size);
}

// A second move of a file of the same name within the same second never replaces the first.
TEST_F(DamagedVarFiles, MovingAsideNeverReplacesAKeptFile) {
    m_folder.Write("L4.qvlist", {1, 2, 3});
    bool missing = true;
    const std::optional<std::string> first =
        HalMoveDamagedFile(TDataFileType::List, u"L4", &missing);
    ASSERT_TRUE(first);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(m_folder.Exists("L4.qvlist"));
    m_folder.Write("L4.qvlist", {4, 5});
    const std::optional<std::string> second =
        HalMoveDamagedFile(TDataFileType::List, u"L4", &missing);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    std::ifstream a(*first, std::ios::binary), b(*second, std::ios::binary);
    EXPECT_EQ(TBytes(std::istreambuf_iterator<char>(a), {}), (TBytes{1, 2, 3}));
    EXPECT_EQ(TBytes(std::istreambuf_iterator<char>(b), {}), (TBytes{4, 5}));
    EXPECT_FALSE(HalMoveDamagedFile(TDataFileType::List, u"L4", &missing));
    EXPECT_TRUE(missing);
}

// A file gone between the start and the first use is no damage: the default, no message.
TEST_F(DamagedVarFiles, AFileGoneBeforeItsUseGivesTheDefaultSilently) {
    m_folder.Write("L1.qvlist", GoodFiles().list);
    TStartedSystem sys;
    fs::remove(m_folder.File("L1.qvlist"));
    EXPECT_EQ(Enter(u"L1"), "{}");
    EXPECT_TRUE(s_messages.empty());
    EXPECT_TRUE(Kept().empty());
}

// When the damaged folder cannot be made, the refused file stays as it is: the user is told
// so, save-all leaves it alone, and only a value given to the variable writes over it.
TEST_F(DamagedVarFiles, ARefusedFileThatCannotBeKeptIsNeverWrittenOverUnasked) {
    struct TCase {
        const char* file;
        const char16_t* variable;
        const char* shownDefault;
        TBytes damaged;
        const char16_t* store;  // a new value, and how it shows
        const char* shown;
    };
    TBytes listNaN = GoodFiles().list;
    ListDamages()[3].apply(listNaN);
    TBytes matrixCut = GoodFiles().matrix;
    matrixCut.resize(20);
    TBytes emptyList;
    const TCase cases[] = {
        {"L1.qvlist", u"L1", "{}", listNaN, u"L1:={5}", "{5}"},
        {"M3.qvmat", u"M3", "[[0]]", matrixCut, u"M3:=[[7]]", "[[7]]"},
        {"L2.qvlist", u"L2", "{}", emptyList, u"L2:={0}", "{0}"},
    };
    m_folder.Write("damaged", {1});  // a file where the folder would go
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        m_folder.Write(c.file, c.damaged);
        for (int run = 0; run < 2; ++run) {
            s_messages.clear();
            TStartedSystem sys;
            EXPECT_EQ(Enter(c.variable), c.shownDefault);
            ASSERT_EQ(s_messages.size(), 1u);
            EXPECT_EQ(s_messages[0], std::u16string(c.variable) +
                                         u": damaged file, reset to defaults. The file could "
                                         u"not be copied and was left in place.");
            ASSERT_TRUE(SysSaveAll());
            EXPECT_EQ(m_folder.Read(c.file), c.damaged);
        }
        {
            TStartedSystem sys;
            Enter(c.store);
            ASSERT_TRUE(SysSaveAll());
        }
        EXPECT_NE(m_folder.Read(c.file), c.damaged);
        s_messages.clear();
        TStartedSystem sys;
        EXPECT_EQ(Enter(c.variable), c.shown);
        EXPECT_TRUE(s_messages.empty());
    }
}

}  // namespace
