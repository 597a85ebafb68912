// Every app's file read back whole or refused whole: a table of damages (a decimal digit of
// 10-15, NaN, an infinity, an exponent out of range, mode words and enumerations out of range,
// cuts at several points, added bytes) applied to a good file of each app. A refused file
// leaves the app on its defaults, is kept byte for byte in the "damaged" folder, and the user
// is told once, by the app's name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "apps/all/apps_install.h"
#include "apps/solve/solve_block.h"
#include "apps/stat1var/stat1var_data.h"
#include "apps/stat2var/stat2var_data.h"
#include "decimal/dec_core.h"
#include "decimal/dec_text.h"
#include "decimal/wstr_utf8.h"
#include "graphing/graph_app_data.h"
#include "platform/hal_data_folder.h"
#include "platform/le_bytes.h"
#include "system/sys_apps.h"
#include "system/sys_damaged_files.h"
#include "system/sys_system.h"

namespace {

using TBytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

std::vector<std::u16string> s_messages;
void Collect(const std::u16string& message) { s_messages.push_back(message); }

// Where the app keeps a setting that is a decimal, in chunk 0.
enum class TCell { Working, Packed, Word };
struct TAppCell {
    int appIndex;
    TCell kind;
    std::uint32_t at;
};
// Xmin and its kin, Mean1, N, SideA, windowStart: 16-byte working decimals; the Linear
// Solver's first cell: a packed cell; the explorers' first parameter: a 32-bit number.
constexpr TAppCell k_cells[k_builtinAppCount] = {
    {0, TCell::Working, 0}, {1, TCell::Working, 0},  {2, TCell::Working, 0},
    {3, TCell::Working, 0}, {4, TCell::Working, 0},  {5, TCell::Working, 0},
    {6, TCell::Working, 0}, {7, TCell::Working, 0},  {8, TCell::Working, 0},
    {9, TCell::Packed, 16}, {10, TCell::Working, 0}, {11, TCell::Word, 0},
    {12, TCell::Word, 0},   {13, TCell::Word, 0},    {14, TCell::Working, 32},
};

// A file cut into its header and chunks, and put back together.
struct TAppFile {
    TBytes header;
    std::vector<TBytes> chunks;

    static TAppFile Split(const TBytes& bytes) {
        TAppFile f;
        f.header.assign(bytes.begin(), bytes.begin() + k_appFileFixedBytes);
        for (std::size_t at = k_appFileFixedBytes; at + 4 <= bytes.size();) {
            const std::uint32_t n = GetU32LE(bytes.data() + at);
            at += 4;
            f.chunks.emplace_back(bytes.begin() + at, bytes.begin() + at + n);
            at += n;
        }
        return f;
    }
    TBytes Join() const {
        TBytes out = header;
        for (const TBytes& c : chunks) {
            std::uint8_t n[4];
            PutU32LE(n, std::uint32_t(c.size()));
            out.insert(out.end(), n, n + 4);
            out.insert(out.end(), c.begin(), c.end());
        }
        return out;
    }
};

TDecimal Parsed(const char* text) {
    TDecimal d{};
    DecParse(text, d, nullptr, true, '.', 0);
    return d;
}

void PutWorking(std::uint8_t* p, const TDecimal& d) { std::memcpy(p, &d, sizeof d); }
void PutPacked(std::uint8_t* p, const TDecimal& d) {
    const TPackedDecimal packed = DecPack(d);
    PutU32LE(p, packed.m_low);
    PutU32LE(p + 4, packed.m_high);
}

// The statistics apps' column counts in chunk 0; their ten column chunks end the file.
std::uint32_t ColumnsOffset(int appIndex) {
    return appIndex == k_stat1VarAppIndex ? k_s1ColumnsOffset : k_s2ColumnsOffset;
}
bool IsStat(int appIndex) {
    return appIndex == k_stat1VarAppIndex || appIndex == k_stat2VarAppIndex;
}
constexpr int k_column = 3;  // C3 (D3 in Statistics 1Var)
constexpr std::uint32_t k_columnValues = 999;

class DamagedAppFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "damaged-XXXXXX").string();
        s_root = mkdtemp(pattern.data());
        HalSetUserDataRoot(s_root);
        s_system = new CSystem(nullptr, nullptr, nullptr);
        SysInstall(s_system);
        AppsInstall();
        SysStartUp();
        SysSetDamagedFileHook(Collect);
    }
    static void TearDownTestSuite() {
        SysSetDamagedFileHook(nullptr);
        std::error_code ignored;
        fs::remove_all(s_root, ignored);
    }

    static fs::path Folder() { return fs::path(s_root) / "QVTavrin"; }
    static TBytes ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return TBytes(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const fs::path& path, const TBytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static std::vector<fs::path> Kept() {
        std::vector<fs::path> out;
        std::error_code ignored;
        if (!fs::exists(Folder() / "damaged")) return out;
        for (const auto& e : fs::directory_iterator(Folder() / "damaged", ignored))
            out.push_back(e.path());
        return out;
    }
    static void ClearKept() {
        std::error_code ignored;
        fs::remove_all(Folder() / "damaged", ignored);
    }

    // The app's file as its app writes its defaults.
    static TBytes DefaultsFile(int appIndex) {
        TAppInstance* app = SysAppFromBuiltIn(SysAppTable(appIndex));
        const std::string name = WStrToUtf8(app->m_name);
        SysAppDiscard(app);
        return ReadFile(Folder() / (name + ".qvapp"));
    }

    // A file of user data: the app's setting changed to 7 (to 2 for an explorer's
    // parameter) and, for the statistics apps, C3 holding 999 values.
    static TBytes GoodFile(int appIndex) {
        TAppFile f = TAppFile::Split(DefaultsFile(appIndex));
        const TAppCell& cell = k_cells[appIndex];
        std::uint8_t* p = f.chunks.at(0).data() + cell.at;
        if (cell.kind == TCell::Working) PutWorking(p, Parsed("7"));
        if (cell.kind == TCell::Packed) PutPacked(p, Parsed("7"));
        if (cell.kind == TCell::Word) PutU32LE(p, 2);
        if (IsStat(appIndex)) {
            PutU32LE(f.chunks[0].data() + ColumnsOffset(appIndex) + 8 * k_column, k_columnValues);
            TBytes& column = f.chunks[f.chunks.size() - 10 + k_column];
            column.assign(8 * k_columnValues, 0);
            for (std::uint32_t i = 0; i < k_columnValues; ++i) {
                PutPacked(column.data() + 8 * i,
                          Parsed(std::to_string(i + 1).append(".25").c_str()));
            }
        }
        return f.Join();
    }

    // Loads `bytes` as the app file "Dmg" and answers what the app then writes.
    static TBytes LoadAndSave(const TBytes& bytes) {
        WriteFile(Folder() / "Dmg.qvapp", bytes);
        TAppInstance* app = SysAppFromFile(u"Dmg");
        EXPECT_NE(SysAppGetData(app), nullptr);
        app->m_flags |= k_appDataChanged;
        SysAppSave(app);
        SysAppDiscard(app);
        return ReadFile(Folder() / "Dmg.qvapp");
    }

    static inline std::string s_root;
    static inline CSystem* s_system = nullptr;
};

// The good files themselves read back whole: the checks refuse nothing that the apps write.
TEST_F(DamagedAppFiles, GoodFilesOfEveryAppReadBackWhole) {
    for (int appIndex = 0; appIndex < k_builtinAppCount; ++appIndex) {
        SCOPED_TRACE("app " + std::to_string(appIndex));
        s_messages.clear();
        ClearKept();
        const TBytes defaults = DefaultsFile(appIndex);
        EXPECT_EQ(LoadAndSave(defaults), defaults);
        const TBytes good = GoodFile(appIndex);
        ASSERT_NE(good, defaults);
        EXPECT_EQ(LoadAndSave(good), good);
        EXPECT_TRUE(s_messages.empty());
        EXPECT_TRUE(Kept().empty());
    }
}

struct TDamage {
    const char* name;
    // Damages the good file of an app; false when the damage does not apply to it.
    std::function<bool(int appIndex, TBytes& file)> apply;
};

bool ChangeCell(int appIndex, TBytes& file, const std::function<void(std::uint8_t*)>& working,
                const std::function<void(std::uint8_t*)>& packed,
                const std::function<void(std::uint8_t*)>& word) {
    const TAppCell& cell = k_cells[appIndex];
    std::uint8_t* p = file.data() + k_appFileFixedBytes + 4 + cell.at;
    const auto& change = cell.kind == TCell::Working  ? working
                         : cell.kind == TCell::Packed ? packed
                                                      : word;
    if (!change) return false;
    change(p);
    return true;
}

// The first value of C3 in a statistics app's file.
std::uint8_t* ColumnValue(int appIndex, TBytes& file) {
    if (!IsStat(appIndex)) return nullptr;
    TAppFile f = TAppFile::Split(file);
    std::size_t at = k_appFileFixedBytes;
    for (std::size_t c = 0; c + 10 - k_column < f.chunks.size(); ++c) at += 4 + f.chunks[c].size();
    return file.data() + at + 4;
}

auto Nibble(int byte, int value, bool high = false) {
    return [=](std::uint8_t* p) {
        p[byte] = high ? std::uint8_t((p[byte] & 0x0F) | value << 4)
                       : std::uint8_t((p[byte] & 0xF0) | value);
    };
}
auto Byte(int byte, std::uint8_t value) {
    return [=](std::uint8_t* p) { p[byte] = value; };
}
auto Word(int at, std::uint32_t value) {
    return [=](std::uint8_t* p) { PutU32LE(p + at, value); };
}
// A packed cell's exponent (the low 12 bits of its low word, signed).
auto PackedExponent(int exponent) {
    return [=](std::uint8_t* p) {
        PutU32LE(p, (GetU32LE(p) & ~0xFFFu) | (std::uint32_t(exponent) & 0xFFF));
    };
}
// A change to one app's chunk 0 at a byte offset (other apps are left out).
auto AppBlock(int appIndex, std::uint32_t at, std::function<void(std::uint8_t*)> change) {
    return [=](int a, TBytes& f) {
        if (a != appIndex) return false;
        change(f.data() + k_appFileFixedBytes + 4 + at);
        return true;
    };
}
auto Decimal(const char* text) {
    return [=](std::uint8_t* p) { PutWorking(p, Parsed(text)); };
}
auto Cut(std::size_t size) {
    return [=](int, TBytes& f) {
        if (size >= f.size()) return false;
        f.resize(size);
        return true;
    };
}
// Sets `bits` in the plot option word of the apps that plot: Function, Solve, the two
// statistics apps, Parametric, Polar and Sequence.
auto GraphOption(std::uint32_t bits) {
    return [=](int a, TBytes& f) {
        if (a < 0 || a > 7 || a == 4) return false;
        std::uint8_t* p = f.data() + k_appFileFixedBytes + 4 + k_graphOptionOffset;
        PutU32LE(p, GetU32LE(p) | bits);
        return true;
    };
}
auto HeaderWord(int word, std::uint32_t value) {
    return [=](int, TBytes& f) {
        PutU32LE(f.data() + 4 * word, value);
        return true;
    };
}

const std::vector<TDamage>& Damages() {
    using F = std::function<void(std::uint8_t*)>;
    static const std::vector<TDamage> table = {
        // The working form: byte 3 the kind, 4-7 the exponent, 8-15 the mantissa (its leading
        // digit in the low nibble of byte 15). The packed form: the sign in the top nibble of
        // byte 7, the leading digit below it, the exponent in the low 12 bits.
        {"leading digit 11",
         [](int a, TBytes& f) { return ChangeCell(a, f, Nibble(15, 11), Nibble(7, 11), F()); }},
        {"digit 10",
         [](int a, TBytes& f) {
             return ChangeCell(a, f, Nibble(12, 10), Nibble(5, 10, true), F());
         }},
        {"digit 15",
         [](int a, TBytes& f) {
             return ChangeCell(a, f, Nibble(10, 15, true), Nibble(2, 15, true), F());
         }},
        {"NaN",
         [](int a, TBytes& f) { return ChangeCell(a, f, Byte(3, 0), Nibble(7, 4, true), F()); }},
        {"+Inf",
         [](int a, TBytes& f) { return ChangeCell(a, f, Byte(3, 2), Nibble(7, 6, true), F()); }},
        {"-Inf",
         [](int a, TBytes& f) { return ChangeCell(a, f, Byte(3, 0xFE), Nibble(7, 2, true), F()); }},
        {"unknown kind",
         [](int a, TBytes& f) { return ChangeCell(a, f, Byte(3, 5), Nibble(7, 1, true), F()); }},
        {"exponent 500",
         [](int a, TBytes& f) { return ChangeCell(a, f, Word(4, 500), PackedExponent(500), F()); }},
        {"exponent -500",
         [](int a, TBytes& f) {
             return ChangeCell(a, f, Word(4, std::uint32_t(-500)), PackedExponent(-500), F());
         }},
        {"parameter 0x7FFFFFFF",
         [](int a, TBytes& f) { return ChangeCell(a, f, F(), F(), Word(0, 0x7FFFFFFF)); }},
        {"parameter -2^31",
         [](int a, TBytes& f) { return ChangeCell(a, f, F(), F(), Word(0, 0x80000000u)); }},
        {"C3 value NaN",
         [](int a, TBytes& f) {
             std::uint8_t* p = ColumnValue(a, f);
             if (p) Nibble(7, 4, true)(p);
             return p != nullptr;
         }},
        {"C3 value Inf",
         [](int a, TBytes& f) {
             std::uint8_t* p = ColumnValue(a, f);
             if (p) Nibble(7, 6, true)(p);
             return p != nullptr;
         }},
        {"C3 value digit 12",
         [](int a, TBytes& f) {
             std::uint8_t* p = ColumnValue(a, f);
             if (p) Nibble(7, 12)(p);
             return p != nullptr;
         }},
        {"C3 count above the values",
         [](int a, TBytes& f) {
             if (!IsStat(a)) return false;
             PutU32LE(f.data() + k_appFileFixedBytes + 4 + ColumnsOffset(a) + 8 * k_column,
                      k_columnValues + 1);
             return true;
         }},
        {"C3 count beyond a column",
         [](int a, TBytes& f) {
             if (!IsStat(a)) return false;
             PutU32LE(f.data() + k_appFileFixedBytes + 4 + ColumnsOffset(a) + 8 * k_column,
                      0xFFFFFFFFu);
             return true;
         }},
        // Statistics 1Var's histogram settings as its Plot Setup form takes them: Hwidth
        // positive, all three finite (Hmin above Hmax can be entered; the plot reports it).
        {"Hwidth 0", AppBlock(k_stat1VarAppIndex, k_s1HwidthOffset, Decimal("0"))},
        {"Hwidth -0.5", AppBlock(k_stat1VarAppIndex, k_s1HwidthOffset, Decimal("-0.5"))},
        {"Hwidth NaN", AppBlock(k_stat1VarAppIndex, k_s1HwidthOffset, Byte(3, 0))},
        {"Hwidth +Inf", AppBlock(k_stat1VarAppIndex, k_s1HwidthOffset, Byte(3, 2))},
        {"Hmin -Inf", AppBlock(k_stat1VarAppIndex, k_s1HminOffset, Byte(3, 0xFE))},
        {"Hmin digit 10", AppBlock(k_stat1VarAppIndex, k_s1HminOffset, Nibble(12, 10))},
        {"Hmax NaN", AppBlock(k_stat1VarAppIndex, k_s1HmaxOffset, Byte(3, 0))},
        {"Hmax exponent 500", AppBlock(k_stat1VarAppIndex, k_s1HmaxOffset, Word(4, 500))},
        // Solve's own bytes: one active equation at most, among E1-E0; the Numeric view's
        // field on its page of ten; the solve-for name ended within its room of 65 units.
        {"Solve two equations checked", AppBlock(k_solveAppIndex, 132, Word(0, 0x3))},
        {"Solve equation 11 checked", AppBlock(k_solveAppIndex, 132, Word(0, 1u << 10))},
        {"Solve field 10", AppBlock(k_solveAppIndex, k_solveFieldAt, Byte(0, 10))},
        {"Solve field 255", AppBlock(k_solveAppIndex, k_solveFieldAt, Byte(0, 255))},
        {"Solve name without its end", AppBlock(k_solveAppIndex, k_solveNameAt,
                                                [](std::uint8_t* p) {
                                                    for (int i = 0; i < k_solveNameUnits + 1; ++i)
                                                        p[2 * i] = 'B';
                                                })},
        {"Solve name with bytes after its end",
         AppBlock(k_solveAppIndex, k_solveNameAt + 2 * (k_solveNameUnits - 1), Byte(0, 'C'))},
        // The graphing apps' plot option word: the cursor (bits 4-5) and the plotting method
        // (bits 6-7) are choices of three.
        {"plot cursor choice 3", GraphOption(3u << 4)},
        {"plot method choice 3", GraphOption(3u << 6)},
        {"angle word 3", HeaderWord(2, 3)},
        {"angle word -1", HeaderWord(2, 0xFFFFFFFFu)},
        {"format word 0x7FFFFFFF", HeaderWord(3, 0x7FFFFFFF)},
        {"format word 5", HeaderWord(3, 5)},
        {"digits word 12", HeaderWord(4, 12)},
        {"complex word 3", HeaderWord(5, 3)},
        {"empty file", Cut(0)},
        {"cut in the header", Cut(k_appFileFixedBytes - 1)},
        {"header only", Cut(k_appFileFixedBytes)},
        {"cut in chunk 0's count", Cut(k_appFileFixedBytes + 2)},
        {"cut in chunk 0", Cut(k_appFileFixedBytes + 4 + 9)},
        {"cut after chunk 0",
         [](int, TBytes& f) {
             TAppFile s = TAppFile::Split(f);
             return Cut(k_appFileFixedBytes + 4 + s.chunks[0].size())(0, f);
         }},
        {"cut at 3000 bytes", Cut(3000)},
        {"cut before the last chunk",
         [](int, TBytes& f) {
             TAppFile s = TAppFile::Split(f);
             if (s.chunks.size() < 2) return false;
             return Cut(f.size() - 4 - s.chunks.back().size())(0, f);
         }},
        {"one byte short", [](int, TBytes& f) { return Cut(f.size() - 1)(0, f); }},
        {"one byte more",
         [](int, TBytes& f) {
             f.push_back(0);
             return true;
         }},
        {"an empty chunk more",
         [](int, TBytes& f) {
             f.insert(f.end(), 4, 0);
             return true;
         }},
        {"chunk 0 one byte longer",
         [](int, TBytes& f) {
             TAppFile s = TAppFile::Split(f);
             s.chunks[0].push_back(0);
             f = s.Join();
             return true;
         }},
    };
    return table;
}

TEST_F(DamagedAppFiles, EveryDamageIsRefusedWholeAndKept) {
    for (int appIndex = 0; appIndex < k_builtinAppCount; ++appIndex) {
        const TBytes defaults = DefaultsFile(appIndex);
        const TBytes good = GoodFile(appIndex);
        for (const TDamage& damage : Damages()) {
            TBytes damaged = good;
            if (!damage.apply(appIndex, damaged)) continue;
            SCOPED_TRACE("app " + std::to_string(appIndex) + ": " + damage.name);
            s_messages.clear();
            ClearKept();
            // A file too short for its header cannot say which app it belongs to: the
            // instance is the first app's.
            const bool headerless = damaged.size() < k_appFileFixedBytes;
            EXPECT_EQ(LoadAndSave(damaged), headerless ? DefaultsFile(0) : defaults);
            ASSERT_EQ(s_messages.size(), 1u);
            EXPECT_EQ(s_messages[0].rfind(u"Dmg: ", 0), 0u);
            const std::vector<fs::path> kept = Kept();
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept[0].filename().string().rfind("Dmg.qvapp.", 0), 0u);
            EXPECT_NE(WStrToUtf8(s_messages[0]).find(kept[0].string()), std::string::npos);
            EXPECT_EQ(ReadFile(kept[0]), damaged);
        }
    }
}

}  // namespace

namespace {

// A start without calc.settings (missing, or refused as damaged) makes the built-in
// instances again: a built-in app's file of user data is read, not reset to the defaults.
TEST_F(DamagedAppFiles, ABuiltInInstanceMadeAgainReadsItsFile) {
    for (int appIndex = 0; appIndex < k_builtinAppCount; ++appIndex) {
        SCOPED_TRACE("app " + std::to_string(appIndex));
        const TBytes defaults = DefaultsFile(appIndex);
        const TBytes good = GoodFile(appIndex);
        TAppInstance* app = SysAppFromBuiltIn(SysAppTable(appIndex));
        const fs::path file = Folder() / (WStrToUtf8(app->m_name) + ".qvapp");
        SysAppDiscard(app);
        WriteFile(file, good);
        app = SysAppFromBuiltIn(SysAppTable(appIndex));
        EXPECT_EQ(ReadFile(file), good);
        ASSERT_NE(SysAppGetData(app), nullptr);
        app->m_flags |= k_appDataChanged;
        SysAppSave(app);
        SysAppDiscard(app);
        EXPECT_EQ(ReadFile(file), good);
        WriteFile(file, defaults);
    }
}

}  // namespace
