// The calc.settings reader over hostile input: the committed corpus plus a
// bounded, deterministic set of mutations of each file (flipped bytes,
// rewritten counts and lengths, cuts). Every input must read without a fault
// or leak into a block whose fields are in range and whose counts match what
// was kept; what was read must then save and load back to the same file.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decimal/dec_validate.h"
#include "language/obj_registry.h"
#include "language/tests/fuzz/use_read_object.h"
#include "platform/le_bytes.h"
#include "system/sys_settings_file.h"
#include "platform/tests/temp_data_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int k_mutationsPerFile = 48;

// A fixed-seed linear congruential generator, so that every run tries the
// same inputs.
struct TRandom {
    std::uint64_t state;
    std::uint32_t Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    std::uint32_t Below(std::uint32_t n) { return n == 0 ? 0 : Next() % n; }
};

std::vector<Bytes> Corpus() {
    std::vector<Bytes> files;
    const auto dir = std::filesystem::path(QV_TEST_DATA_DIR) / "settings_corpus";
    std::vector<std::filesystem::path> paths;
    for (const auto& e : std::filesystem::directory_iterator(dir)) paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) {
        std::ifstream in(p, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// Values that break counts and lengths in interesting ways.
constexpr std::uint32_t k_edgeWords[] = {
    0, 1, 2, 3, 7, 8, 127, 128, 129, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFE, 0xFFFFFFFF};

Bytes Mutate(Bytes file, TRandom& r) {
    if (file.empty()) return file;
    switch (r.Below(4)) {
        case 0:  // flip a few bytes anywhere
            for (int n = 1 + r.Below(4); n > 0; --n) file[r.Below(file.size())] ^= 1u << r.Below(8);
            break;
        case 1:  // an edge value into the counts of the block
            if (file.size() >= 460) {
                const std::size_t at = r.Below(2) == 0 ? 444 : 456;
                PutU32LE(&file[at], k_edgeWords[r.Below(std::size(k_edgeWords))]);
            }
            break;
        case 2:  // an edge value at any aligned word after the block (chunk lengths)
            if (file.size() >= 1148) {
                const std::size_t at = 1144 + 4 * r.Below((file.size() - 1144) / 4);
                PutU32LE(&file[at], k_edgeWords[r.Below(std::size(k_edgeWords))]);
            }
            break;
        default:  // cut the file
            file.resize(r.Below(file.size()));
            break;
    }
    return file;
}

class SettingsFuzzTest : public TempDataFolderTest {
protected:
    void ReadChecked(const Bytes& input, const std::string& what) {
        const std::size_t live = ObjTrackCount();
        WriteRaw("calc.settings", input);
        TCalcSettings block;
        TSettingsFileData data;
        const TSettingsReadResult result = SysReadSettingsFile(block, data);
        TCalcSettings copy = block;
        EXPECT_TRUE(SysSanitizeSettings(copy)) << what;
        EXPECT_EQ(block.m_appCount, data.appNames.size()) << what;
        EXPECT_EQ(block.m_historyCount, data.history.size()) << what;
        EXPECT_LE(data.appNames.size(), static_cast<std::size_t>(k_settingsMaxApps)) << what;
        // What was read is used as a user would: the block's variables are sound cells, and
        // Ans and the history print and compute.
        for (const TPackedDecimal& v : block.m_realVars) EXPECT_TRUE(DecIsValidPacked(v)) << what;
        for (const auto& z : block.m_complexVars) {
            EXPECT_TRUE(DecIsValidPacked(z[0]) && DecIsValidPacked(z[1])) << what;
        }
        if (data.ans != nullptr) reader_use::Use(data.ans);
        for (TQVObj* h : data.history) reader_use::Use(h);
        if (result != TSettingsReadResult::k_read) {
            EXPECT_EQ(std::memcmp(&block, &SysDefaultSettings(), sizeof block), 0) << what;
        } else {
            ExpectStableSave(block, data, what);
        }
        data.Clear();
        EXPECT_EQ(ObjTrackCount(), live) << what;
    }

    // What was read saves, loads back and saves again to the same bytes.
    void ExpectStableSave(const TCalcSettings& block, const TSettingsFileData& data,
                          const std::string& what) {
        ASSERT_TRUE(SysWriteSettingsFile(block, data)) << what;
        const Bytes saved = ReadRaw("calc.settings");
        TCalcSettings again;
        TSettingsFileData dataAgain;
        ASSERT_EQ(SysReadSettingsFile(again, dataAgain), TSettingsReadResult::k_read) << what;
        ASSERT_TRUE(SysWriteSettingsFile(again, dataAgain)) << what;
        const Bytes resaved = ReadRaw("calc.settings");
        const auto diff = std::mismatch(saved.begin(), saved.end(), resaved.begin(), resaved.end());
        EXPECT_TRUE(diff.first == saved.end() && diff.second == resaved.end())
            << what << ": sizes " << saved.size() << " and " << resaved.size()
            << ", first difference at " << (diff.first - saved.begin());
    }
};

TEST_F(SettingsFuzzTest, CorpusAndMutationsReadSafely) {
    const std::vector<Bytes> corpus = Corpus();
    ASSERT_GE(corpus.size(), 8u);
    TRandom random{0x5EEDCA1CULL};
    for (std::size_t f = 0; f < corpus.size(); ++f) {
        ReadChecked(corpus[f], "corpus file " + std::to_string(f));
        for (int m = 0; m < k_mutationsPerFile; ++m) {
            ReadChecked(Mutate(corpus[f], random),
                        "file " + std::to_string(f) + " mutation " + std::to_string(m));
        }
    }
}

}  // namespace
