// calc.settings: the committed fixtures (written from the layout alone by
// tools/gen_settings_corpus.py), the chunk order, save-load-save byte identity, and
// the fallbacks for foreign, short and malformed files.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "language/obj_registry.h"
#include "platform/le_bytes.h"
#include "platform/tests/temp_data_folder.h"
#include "system/sys_settings_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that can't be opened gives an empty vector, not an error, so a test that uses offsets
// into a fixture has to check its size first.
Bytes Fixture(const std::string& name) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/settings_corpus/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives a marker text for a null or non-real object instead of stopping, so a wrong entry shows up
// as a readable mismatch in the caller's comparison.
std::string RealText(const TQVObj* obj) {
    if (obj == nullptr || !ObjIsReal(obj)) return "<not a real>";
    char buffer[64];
    const char* t = DecFormat(*ObjReal(obj), buffer, 0x20450000 | '.', 0x0C0C, 0);
    return t ? t : "<unformatted>";
}

// Compares raw bytes, so every field of the block counts, including those no test names.
bool IsDefaultBlock(const TCalcSettings& block) {
    return std::memcmp(&block, &SysDefaultSettings(), sizeof block) == 0;
}

// Checks each test for leaks: the count of live objects after m_data is cleared must equal the
// count taken before the test body ran.
class SettingsFileTest : public TempDataFolderTest {
protected:
    void SetUp() override {
        TempDataFolderTest::SetUp();
        // Objects already alive before the test are part of this baseline and don't count as
        // leaks.
        m_liveObjects = ObjTrackCount();
    }
    void TearDown() override {
        // The fixture's members outlive TearDown, so m_data must give up its objects here, before
        // the count is compared.
        m_data.Clear();
        EXPECT_EQ(ObjTrackCount(), m_liveObjects) << "objects leaked";
        TempDataFolderTest::TearDown();
    }

    // Reads into the shared m_block and m_data, so a second call in one test also checks that the
    // reader replaces what the first one left.
    TSettingsReadResult ReadFixture(const std::string& name) {
        WriteRaw("calc.settings", Fixture(name));
        return SysReadSettingsFile(m_block, m_data);
    }

    TCalcSettings m_block;
    TSettingsFileData m_data;
    std::size_t m_liveObjects = 0;
};

TEST_F(SettingsFileTest, ReadsTheFixtureWrittenFromTheLayout) {
    ASSERT_EQ(ReadFixture("valid.bin"), TSettingsReadResult::k_read);
    EXPECT_EQ(m_block.m_digits, 7u);
    EXPECT_EQ(std::u16string(m_block.m_name), u"Tavrin");
    EXPECT_EQ(m_data.appNames, (std::vector<std::u16string>{u"&Function", u"MyApp"}));
    ASSERT_EQ(m_data.history.size(), 2u);
    EXPECT_EQ(RealText(m_data.history[0]), "1.5");
    // The minus sign is U+2212 in UTF-8. The literal is split because a hex escape takes every hex
    // digit that follows, and the 2 would otherwise become part of the last escape.
    EXPECT_EQ(RealText(m_data.history[1]),
              "\xE2\x88\x92"
              "2");
    // The flags live in the block, not in m_data, and share their index with the history entries.
    EXPECT_EQ(m_block.m_historyFlags[0], 0x80000001u);
    EXPECT_EQ(m_block.m_historyFlags[1], 7u);
    EXPECT_EQ(m_data.viewState, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_EQ(m_data.editText, u"1+2");
    EXPECT_EQ(m_data.lastLines[0], u"SIN(1)");
    // A last line that is absent and one that is empty are different states: slot 1 has no value,
    // slot 2 holds an empty text. The file has to keep them apart.
    EXPECT_FALSE(m_data.lastLines[1].has_value());
    EXPECT_EQ(m_data.lastLines[2], u"");
    EXPECT_FALSE(m_data.lastLines[3].has_value());
    EXPECT_TRUE(m_data.clipboard.empty());
    EXPECT_EQ(RealText(m_data.ans), "42");
    EXPECT_EQ(m_data.programOrder, (std::vector<std::u16string>{u"P1", u"Beta"}));
    EXPECT_TRUE(m_data.noteOrder.empty());
}

TEST_F(SettingsFileTest, SaveLoadSaveIsByteIdentical) {
    ASSERT_EQ(ReadFixture("valid.bin"), TSettingsReadResult::k_read);
    ASSERT_TRUE(SysWriteSettingsFile(m_block, m_data));
    const Bytes first = ReadRaw("calc.settings");
    // Comparing with the fixture ties the writer to the layout itself; a writer and reader that
    // shared the same mistake would still pass the second round below.
    EXPECT_EQ(first, Fixture("valid.bin"));
    // Reads over an m_data that still holds the first read's objects, so the leak check in
    // TearDown also covers their replacement.
    ASSERT_EQ(SysReadSettingsFile(m_block, m_data), TSettingsReadResult::k_read);
    ASSERT_TRUE(SysWriteSettingsFile(m_block, m_data));
    EXPECT_EQ(ReadRaw("calc.settings"), first);
}

// Walks the chunks of a file: the byte count of each.
std::vector<Bytes> Chunks(const Bytes& file) {
    std::vector<Bytes> chunks;
    // A chunk is a four-byte little-endian count followed by that many bytes, and the chunks start
    // right after the block. The file must be well formed, since each count is taken as it stands.
    for (std::size_t at = sizeof(TCalcSettings); at + 4 <= file.size();) {
        const std::uint32_t n = GetU32LE(&file[at]);
        chunks.emplace_back(file.begin() + at + 4, file.begin() + at + 4 + n);
        // Steps over the count and the contents: a chunk of 10 bytes moves the position by 14.
        at += 4 + n;
    }
    return chunks;
}

TEST_F(SettingsFileTest, ChunksFollowTheirFixedOrder) {
    TCalcSettings block = SysDefaultSettings();
    block.m_appCount = 99;  // the writer stores the counts of what it writes
    block.m_historyFlags[1] = 0x10;
    block.m_historyFlags[2] = 0x20;  // left from a cleared entry
    m_data.appNames = {u"&Function", u"&Solve", u"Copy"};
    TDecimal two{};
    DecFromInt32(2, two);
    for (int i = 0; i < 2; ++i) m_data.AddHistory(ObjNewRealNormalized(two));
    m_data.viewState = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    m_data.editText.emplace(u"X");
    m_data.noteOrder = {u"N1"};
    ASSERT_TRUE(SysWriteSettingsFile(block, m_data));
    const Bytes file = ReadRaw("calc.settings");
    // The app count sits at 444, the history count at 456 and the flags from 460, four bytes each.
    // So flag 1 is at 464 and is kept, while flag 2 at 468 is written as 0 because only two
    // entries exist.
    EXPECT_EQ(GetU32LE(&file[444]), 3u);
    EXPECT_EQ(GetU32LE(&file[456]), 2u);
    EXPECT_EQ(GetU32LE(&file[464]), 0x10u);
    EXPECT_EQ(GetU32LE(&file[468]), 0u);
    const std::vector<Bytes> c = Chunks(file);
    // Three app names, two history entries, then ten chunks that are present even when empty: view
    // state, edit text, four last lines, clipboard, Ans, program order and note order. With these
    // counts the view state lands at index 5.
    ASSERT_EQ(c.size(), 3u + 2u + 10u);
    // Text is stored as little-endian UTF-16 with a terminator: four letters and the zero make 10
    // bytes.
    EXPECT_EQ(c[2], (Bytes{'C', 0, 'o', 0, 'p', 0, 'y', 0, 0, 0}));
    EXPECT_EQ(c[5], m_data.viewState);
    EXPECT_EQ(c[6], (Bytes{'X', 0, 0, 0}));
    for (int line = 7; line <= 10; ++line) EXPECT_TRUE(c[line].empty()) << line;
    EXPECT_TRUE(c[11].empty());       // no clipboard
    EXPECT_EQ(c[12].size(), 16u);     // Ans: the shared zero
    EXPECT_EQ(c[13], (Bytes{0, 0}));  // empty program order
    // An order list holds terminated names and ends with one more zero unit: "N1" takes 4 bytes,
    // its terminator 2 and the end of the list 2, which makes 8.
    EXPECT_EQ(c[14], (Bytes{'N', 0, '1', 0, 0, 0, 0, 0}));
}

// A file too short for the block counts as missing, just like no file at all, while a complete
// block of another version is discarded. The caller gets the defaults either way.
TEST_F(SettingsFileTest, UnusableFilesGiveTheDefaults) {
    const struct {
        const char* file;
        TSettingsReadResult result;
    } cases[] = {
        {"foreign_version.bin", TSettingsReadResult::k_discarded},
        {"short_block.bin", TSettingsReadResult::k_missing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadFixture(c.file), c.result) << c.file;
        EXPECT_TRUE(IsDefaultBlock(m_block)) << c.file;
        EXPECT_TRUE(m_data.history.empty() && m_data.appNames.empty() && m_data.ans == nullptr &&
                    m_data.viewState.empty())
            << c.file;
    }
    std::filesystem::remove(Folder() + "calc.settings");
    EXPECT_EQ(SysReadSettingsFile(m_block, m_data), TSettingsReadResult::k_missing);
    EXPECT_TRUE(IsDefaultBlock(m_block));
}

// A file is taken whole or not at all: a cut, added bytes, a count that places chunks the
// file does not hold, a field out of its range, a number that breaks its invariants or a
// chunk that does not hold what its place says gives the defaults, never part of the file.
TEST_F(SettingsFileTest, DamagedFilesAreRefusedWhole) {
    const Bytes valid = Fixture("valid.bin");
    // Makes sure the cuts below really fall inside the chunks and that the changed offsets exist.
    ASSERT_GT(valid.size(), sizeof(TCalcSettings) + 40);
    // Returns a changed copy, so each row damages one place only and valid stays intact.
    auto withByte = [&](std::size_t at, std::uint8_t value) {
        Bytes b = valid;
        b[at] = value;
        return b;
    };
    auto cut = [&](std::size_t size) { return Bytes(valid.begin(), valid.begin() + size); };
    Bytes longer = valid;
    longer.push_back(0);
    // Four zero bytes form a well-formed chunk of length 0, so this row fails only because no
    // place is left for another chunk.
    Bytes extraChunk = valid;
    extraChunk.insert(extraChunk.end(), 4, 0);
    // The high word of the first real variable: its leading digit, then its sign nibble.
    const std::size_t realA = offsetof(TCalcSettings, m_realVars) + 4;
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"cut in the history", Fixture("cut_in_history.bin")},
        {"the block only", Fixture("block_only.bin")},
        {"a chunk longer than the file", Fixture("huge_chunk_length.bin")},
        {"counts beyond the chunks", Fixture("huge_counts.bin")},
        {"fields out of range", Fixture("bad_fields.bin")},
        {"malformed objects and texts", Fixture("bad_objects_and_texts.bin")},
        {"cut in the first chunk's count", cut(sizeof(TCalcSettings) + 2)},
        {"cut in the first chunk", cut(sizeof(TCalcSettings) + 7)},
        {"one byte short", cut(valid.size() - 1)},
        {"one byte more", longer},
        {"an empty chunk more", extraChunk},
        {"a real variable's digit of 11", withByte(realA + 3, 0x0B)},
        {"a real variable's unknown sign", withByte(realA + 3, 0x51)},
    };
    for (const auto& c : cases) {
        WriteRaw("calc.settings", c.file);
        EXPECT_EQ(SysReadSettingsFile(m_block, m_data), TSettingsReadResult::k_discarded) << c.what;
        EXPECT_TRUE(IsDefaultBlock(m_block)) << c.what;
        EXPECT_TRUE(m_data.history.empty() && m_data.appNames.empty() && m_data.ans == nullptr &&
                    m_data.viewState.empty() && !m_data.editText && m_data.clipboard.empty())
            << c.what;
    }
}

TEST_F(SettingsFileTest, AppNamesLongerThanAFileNameRefuseTheFile) {
    // The limit is 31 characters. The writer accepts the name of 32, and it is the reader that
    // refuses the file, together with the two names that fit.
    m_data.appNames = {std::u16string(31, u'a'), std::u16string(32, u'b'), u"C"};
    ASSERT_TRUE(SysWriteSettingsFile(SysDefaultSettings(), m_data));
    EXPECT_EQ(SysReadSettingsFile(m_block, m_data), TSettingsReadResult::k_discarded);
    m_data.appNames = {std::u16string(31, u'a'), u"C"};
    ASSERT_TRUE(SysWriteSettingsFile(SysDefaultSettings(), m_data));
    ASSERT_EQ(SysReadSettingsFile(m_block, m_data), TSettingsReadResult::k_read);
    EXPECT_EQ(m_data.appNames, (std::vector<std::u16string>{std::u16string(31, u'a'), u"C"}));
    // m_data.ans was never set, yet it reads back as a real 0, because the writer stores a zero in
    // the place of a missing Ans.
    EXPECT_EQ(RealText(m_data.ans), "0");
}

TEST_F(SettingsFileTest, AFailedWriteKeepsTheOldFile) {
    WriteRaw("calc.settings", Fixture("valid.bin"));
    TSettingsFileData tooMany;
    TDecimal one{};
    DecFromInt32(1, one);
    // The <= adds one entry more than the limit, which is the smallest history the writer must
    // refuse.
    for (int i = 0; i <= k_settingsHistoryMax; ++i) tooMany.AddHistory(ObjNewRealNormalized(one));
    EXPECT_FALSE(SysWriteSettingsFile(SysDefaultSettings(), tooMany));
    // A refused write must leave the earlier file byte for byte, not cut or emptied.
    EXPECT_EQ(ReadRaw("calc.settings"), Fixture("valid.bin"));
}

}  // namespace
