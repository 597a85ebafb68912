// Save sets: files written and deleted in one set take effect together, and
// start-up finishes a committed set or drops an uncommitted one.

#include <string>
#include <vector>

#include "platform/hal_files.h"
#include "platform/hal_save_set.h"
#include "platform/tests/temp_data_folder.h"

namespace {

using SaveSetTest = TempDataFolderTest;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

bool Write(const char16_t* name, const std::string& text) {
    THalFile file;
    return HalOpenFile(TDataFileType::List, name, file, true) &&
           HalWriteBytes(std::uint32_t(text.size()), text.data(), file) == text.size() &&
           HalCloseFile(file);
}

TEST_F(SaveSetTest, NothingChangesBeforeTheCommitAndEverythingAfter) {
    WriteRaw("A.qvlist", Bytes("old A"));
    WriteRaw("B.qvlist", Bytes("old B"));
    WriteRaw("C.qvlist", Bytes("old C"));
    HalBeginSaveSet();
    ASSERT_TRUE(Write(u"A", "new A"));
    ASSERT_TRUE(Write(u"D", "new D"));
    EXPECT_TRUE(HalDeleteFile(TDataFileType::List, u"C"));
    EXPECT_FALSE(HalDeleteFile(TDataFileType::List, u"Missing"));
    EXPECT_EQ(ReadRaw("A.qvlist"), Bytes("old A"));
    EXPECT_EQ(ReadRaw("C.qvlist"), Bytes("old C"));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "D.qvlist"));
    ASSERT_TRUE(HalCommitSaveSet());
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"A.qvlist", "B.qvlist", "D.qvlist"}));
    EXPECT_EQ(ReadRaw("A.qvlist"), Bytes("new A"));
    EXPECT_EQ(ReadRaw("D.qvlist"), Bytes("new D"));
}

TEST_F(SaveSetTest, TheLastWordOnAFileWithinOneSetWins) {
    WriteRaw("A.qvlist", Bytes("old A"));
    HalBeginSaveSet();
    ASSERT_TRUE(Write(u"A", "first"));
    ASSERT_TRUE(Write(u"A", "second"));
    ASSERT_TRUE(Write(u"B", "written"));
    EXPECT_TRUE(HalDeleteFile(TDataFileType::List, u"B"));  // the pending write goes
    ASSERT_TRUE(HalCommitSaveSet());
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"A.qvlist"}));
    EXPECT_EQ(ReadRaw("A.qvlist"), Bytes("second"));
}

TEST_F(SaveSetTest, AnAbandonedSetLeavesTheOldFilesAndNoTemporaries) {
    WriteRaw("A.qvlist", Bytes("old A"));
    HalBeginSaveSet();
    ASSERT_TRUE(Write(u"A", "new A"));
    EXPECT_TRUE(HalDeleteFile(TDataFileType::List, u"A"));
    ASSERT_TRUE(Write(u"B", "new B"));
    HalAbandonSaveSet();
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"A.qvlist"}));
    EXPECT_EQ(ReadRaw("A.qvlist"), Bytes("old A"));
    // Without a set, writes and deletions take effect at once again.
    ASSERT_TRUE(Write(u"B", "now"));
    EXPECT_EQ(ReadRaw("B.qvlist"), Bytes("now"));
}

// What a kill leaves behind, written by hand: temporary files, and a journal
// that is either whole (the commit had begun) or absent.
TEST_F(SaveSetTest, StartUpFinishesAWholeJournal) {
    WriteRaw("A.qvlist", Bytes("old A"));
    WriteRaw("C.qvlist", Bytes("old C"));
    WriteRaw(".qvtmp-aaaaaa", Bytes("new A"));
    WriteRaw(".qvtmp-bbbbbb", Bytes("new B"));
    // The first step was already carried out before the kill.
    WriteRaw("D.qvlist", Bytes("new D"));
    WriteRaw(".qvsave", Bytes("W\t.qvtmp-dddddd\tD.qvlist\nW\t.qvtmp-aaaaaa\tA.qvlist\n"
                              "W\t.qvtmp-bbbbbb\tB.qvlist\nD\tC.qvlist\nEND\n"));
    HalRecoverDataFolder();
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"A.qvlist", "B.qvlist", "D.qvlist"}));
    EXPECT_EQ(ReadRaw("A.qvlist"), Bytes("new A"));
    EXPECT_EQ(ReadRaw("B.qvlist"), Bytes("new B"));
}

TEST_F(SaveSetTest, StartUpDropsTemporariesAndJournalsThatAreNotWhole) {
    const std::vector<std::string> journals = {
        "W\t.qvtmp-aaaaaa\tA.qvlist\n",                          // no END
        "W\t.qvtmp-aaaaaa\tA.qvlist\nEND",                       // END not closed
        "W\t.qvtmp-aaaaaa\t../A.qvlist\nEND\n",                  // leaves the folder
        "W\tsecret\tA.qvlist\nEND\n",                            // not a temporary file
        "D\t.qvsave\nEND\n",                                     // not a data file
        "X\tA.qvlist\nEND\n",                                    // unknown step
        "W\t.qvtmp-aaaaaa\tA.qvlist\nEND\nW\t.qvtmp-x\tB\n",     // steps after END
    };
    for (const std::string& journal : journals) {
        SCOPED_TRACE(journal);
        WriteRaw("A.qvlist", Bytes("old A"));
        WriteRaw(".qvtmp-aaaaaa", Bytes("new A"));
        WriteRaw(".qvsave", Bytes(journal));
        HalRecoverDataFolder();
        EXPECT_EQ(FolderContents(), (std::vector<std::string>{"A.qvlist"}));
        EXPECT_EQ(ReadRaw("A.qvlist"), Bytes("old A"));
    }
}

}  // namespace
