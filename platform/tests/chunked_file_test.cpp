// Data files: chunked round trips, the byte layout on disk, truncated and
// oversized files, safe replacement of the old file, deletion and search.

#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/hal_chunked_file.h"
#include "platform/hal_files.h"
#include "platform/tests/temp_data_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What a chunk reader saw: each chunk's bytes, or "null" for a null buffer.
struct TSeen {
    // Holds one entry per call of the reader, so its size is also the index the next call has to
    // carry.
    std::vector<std::string> chunks;
    int stopAfter = -1;  // the reader answers false after this index
};

// Chunk callback for HalReadFile; user points to the TSeen that collects the calls. The text is
// built from the count, not up to a terminator, so chunks may hold zero bytes, and it is copied
// into a string that outlives the buffer passed in.
bool RecordChunk(std::uint32_t count, THalBytes bytes, int index, void* user) {
    auto* seen = static_cast<TSeen*>(user);
    // Indexes must run from 0 without gaps, null chunks included.
    EXPECT_EQ(index, static_cast<int>(seen->chunks.size()));
    seen->chunks.push_back(bytes ? std::string(reinterpret_cast<char*>(bytes.get()), count)
                                 : "null");
    // With stopAfter 1, index 0 answers true and index 1 false, so two chunks end up recorded. The
    // default -1 matches no index.
    return index != seen->stopAfter;
}

// Hands out the strings of a vector as chunks, alternating the two ways of
// writing them: borrowed (k_chunkWrite) and handed over (k_chunkWriteAndFree).
struct TSource {
    // Chunks at even indexes are lent out by pointer, so these strings must stay unchanged until
    // HalWriteFile returns.
    std::vector<std::string> chunks;
    // May be null. It also runs for the index one past the last string, the call that is answered
    // with k_chunkEnd.
    std::function<void(int)> before;  // called with each index before answering
};

// Chunk callback for HalWriteFile; user points to a TSource. For {"ab", "", "xyz"} index 0 lends
// "ab", index 1 hands over a buffer of length 0, index 2 lends "xyz" and index 3 ends the file.
int ProvideChunk(THalChunk& chunk, int index, void* user) {
    auto* source = static_cast<TSource*>(user);
    if (source->before) source->before(index);
    if (index >= static_cast<int>(source->chunks.size())) return k_chunkEnd;
    const std::string& text = source->chunks[static_cast<std::size_t>(index)];
    chunk.length = static_cast<std::uint32_t>(text.size());
    if (index % 2 == 0) {
        chunk.data = reinterpret_cast<const std::uint8_t*>(text.data());
        return k_chunkWrite;
    }
    // The buffer is one byte larger than the text, but chunk.length was set from the text alone,
    // so the spare byte is not part of the chunk.
    chunk.owned = THalBytes(new std::uint8_t[text.size() + 1]);
    std::memcpy(chunk.owned.get(), text.data(), text.size());
    return k_chunkWriteAndFree;
}

// Lays out a chunk count as it stands on disk, low byte first whatever the host's byte order:
// 0x01020304 becomes 04 03 02 01.
Bytes Le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// Joins the parts in order; an empty part adds nothing, which lets a test case have no tail at
// all.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Takes the characters without a terminator, as chunk text on disk has none.
Bytes Ascii(const std::string& s) { return {s.begin(), s.end()}; }

using ChunkedFileTest = TempDataFolderTest;

// The fixed part carries no count of its own, so a reader must pass the size the writer used. The
// file here is 3 + (4 + 2) + (4 + 0) + (4 + 3) = 20 bytes.
TEST_F(ChunkedFileTest, WritesTheFixedPartThenLengthPrefixedChunks) {
    TSource source{{"ab", "", "xyz"}, nullptr};
    const std::uint8_t fixed[3] = {9, 8, 7};
    ASSERT_EQ(HalWriteFile(TDataFileType::App, u"Trig", fixed, 3, &source, ProvideChunk), 0);
    EXPECT_EQ(ReadRaw("Trig.qvapp"),
              Concat({{9, 8, 7}, Le32(2), Ascii("ab"), Le32(0), Le32(3), Ascii("xyz")}));

    std::uint8_t back[3] = {};
    TSeen seen;
    // A successful read returns the size of the fixed part, 3, and not the 20 bytes of the file.
    EXPECT_EQ(HalReadFile(TDataFileType::App, u"Trig", back, 3, &seen, RecordChunk), 3);
    EXPECT_EQ(Bytes(back, back + 3), Bytes({9, 8, 7}));
    // The empty chunk arrives as a null buffer and the index counts on.
    EXPECT_EQ(seen.chunks, (std::vector<std::string>{"ab", "null", "xyz"}));
}

// The file ends just where a first count would start. That is an ordinary end: the result is still
// 4 and the reader is not called.
TEST_F(ChunkedFileTest, AFileOfExactlyTheFixedSizeHasNoChunks) {
    WriteRaw("calc.settings", {1, 2, 3, 4});
    std::uint8_t fixed[4];
    TSeen seen;
    EXPECT_EQ(HalReadFile(TDataFileType::Plain, u"calc.settings", fixed, 4, &seen, RecordChunk), 4);
    EXPECT_TRUE(seen.chunks.empty());
}

// Damage behind the fixed part is not reported as an error: the read still returns 1 and delivers
// the chunks before the cut. The count 0xFFFFFFF0 would be -16 as a signed number and pass a
// signed comparison with the 4 bytes left, so it has to be treated as unsigned.
TEST_F(ChunkedFileTest, OnlyWholeChunksAreDelivered) {
    const struct {
        const char* what;
        Bytes tail;  // after a 1-byte fixed part and the chunk "ok"
    } cases[] = {
        {"last count overruns the file", Concat({Le32(5), Ascii("abcd")})},
        {"count far beyond the file", Concat({Le32(0xFFFFFFF0u), Ascii("abcd")})},
        {"fewer than 4 bytes for the next count", {1, 0, 0}},
        {"nothing after", {}},
    };
    for (const auto& c : cases) {
        // The sound part is 1 + 4 + 2 = 7 bytes; the tail starts where the second count belongs.
        WriteRaw("cut.qvnote", Concat({{0x55}, Le32(2), Ascii("ok"), c.tail}));
        std::uint8_t fixed;
        TSeen seen;
        EXPECT_EQ(HalReadFile(TDataFileType::Note, u"cut", &fixed, 1, &seen, RecordChunk), 1)
            << c.what;
        EXPECT_EQ(seen.chunks, std::vector<std::string>{"ok"}) << c.what;
    }
}

TEST_F(ChunkedFileTest, AFileShorterThanItsFixedPartIsRefused) {
    WriteRaw("short.qvapp", {1, 2, 3});
    // The filling differs from the file's first byte, 1, so even a partial copy into the block
    // would show in fixed[0].
    std::uint8_t fixed[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    TSeen seen;
    EXPECT_EQ(HalReadFile(TDataFileType::App, u"short", fixed, 8, &seen, RecordChunk), -1);
    EXPECT_EQ(fixed[0], 0xEE);  // the caller's block is left alone
    EXPECT_TRUE(seen.chunks.empty());
}

// Stopping is no failure: the result stays the fixed size, here 0. The chunk at which the reader
// answers false has already been delivered, so "b" is recorded and "c" is not.
TEST_F(ChunkedFileTest, TheReaderCanStopEarly) {
    TSource source{{"a", "b", "c"}, nullptr};
    ASSERT_EQ(HalWriteFile(TDataFileType::Note, u"n", nullptr, 0, &source, ProvideChunk), 0);
    TSeen seen;
    seen.stopAfter = 1;
    EXPECT_EQ(HalReadFile(TDataFileType::Note, u"n", nullptr, 0, &seen, RecordChunk), 0);
    EXPECT_EQ(seen.chunks, (std::vector<std::string>{"a", "b"}));
}

// This overload takes no reader and does not look at the contents. Read as chunks, the first four
// bytes would be a count of 0x03020100, far beyond the file; here they are plain data.
TEST_F(ChunkedFileTest, WholeFileModeReadsEveryByte) {
    WriteRaw("M1.qvmat", {0, 1, 2, 3, 4, 5, 6});
    THalBytes whole;
    ASSERT_EQ(HalReadFile(TDataFileType::Matrix, u"M1", whole), 7);
    EXPECT_EQ(Bytes(whole.get(), whole.get() + 7), Bytes({0, 1, 2, 3, 4, 5, 6}));

    WriteRaw("empty.qvmat", {});
    EXPECT_EQ(HalReadFile(TDataFileType::Matrix, u"empty", whole), 0);
    // The buffer held the 7 bytes of the read above, so null here shows that reading an empty file
    // replaced it. The result 0 tells this case from a missing file, which gives -1.
    EXPECT_EQ(whole, nullptr);
    EXPECT_EQ(HalReadFile(TDataFileType::Matrix, u"missing", whole), -1);
    EXPECT_EQ(HalReadFile(TDataFileType::Matrix, u"../M1", whole), -1);
}

TEST_F(ChunkedFileTest, MissingFilesAndRefusedNamesGiveMinusOne) {
    std::uint8_t fixed[4];
    TSeen seen;
    EXPECT_EQ(HalReadFile(TDataFileType::App, u"none", fixed, 4, &seen, RecordChunk), -1);
    // No provider is passed, as the name has to be refused before a chunk is asked for.
    EXPECT_EQ(HalWriteFile(TDataFileType::App, u"../escape", fixed, 4, nullptr, nullptr), -1);
    EXPECT_EQ(HalWriteFile(TDataFileType::App, u"a/b", fixed, 4, nullptr, nullptr), -1);
    // From the data folder, "../escape" would land in m_root, so that is where a stray file would
    // appear.
    EXPECT_FALSE(std::filesystem::exists(m_root + "/escape.qvapp"));
    // A missing file reports size 0, just as an empty one would; the size alone cannot tell
    // whether a file exists.
    EXPECT_EQ(HalGetFileSize(TDataFileType::App, u"none"), 0u);
    EXPECT_EQ(FolderContents(), std::vector<std::string>{});
    // Only regular files are data files.
    std::filesystem::create_directory(Folder() + "dir.qvapp");
    THalBytes whole;
    EXPECT_EQ(HalReadFile(TDataFileType::App, u"dir", whole), -1);
    // With a fixed size of 0 even an empty file could be read, so -1 here must come from the entry
    // being a directory.
    EXPECT_EQ(HalReadFile(TDataFileType::App, u"dir", nullptr, 0, &seen, RecordChunk), -1);
}

// Exactly the files HalFindFiles lists: regular ones, through a link too.
TEST_F(ChunkedFileTest, FileExistsOnlyForRegularFiles) {
    // L1 is a regular file, L2 a directory, L3 a link to a regular file and L4 a link to nothing.
    // L5 exists under another type's extension, and L6 is not made at all.
    WriteRaw("L1.qvlist", {1});
    WriteRaw("target", {1});
    WriteRaw("L5.qvapp", {1});
    std::filesystem::create_directory(Folder() + "L2.qvlist");
    std::filesystem::create_symlink(Folder() + "target", Folder() + "L3.qvlist");
    std::filesystem::create_symlink(Folder() + "gone", Folder() + "L4.qvlist");
    std::vector<std::u16string> found;
    HalFindFiles(TDataFileType::List, [&](const char16_t* name) {
        found.push_back(name);
        // Answering false lets the search go on.
        return false;
    });
    // The order is compared too, so HalFindFiles has to report L1 before L3.
    EXPECT_EQ(found, (std::vector<std::u16string>{u"L1", u"L3"}));
    const struct {
        const char16_t* name;
        bool exists;
    } cases[] = {{u"L1", true},  {u"L2", false}, {u"L3", true},    {u"L4", false},
                 {u"L5", false}, {u"L6", false}, {u"../L1", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(HalFileExists(TDataFileType::List, c.name), c.exists)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    }
    // Shows that L5 was turned down above for its type and not for its name.
    EXPECT_TRUE(HalFileExists(TDataFileType::App, u"L5"));
}

// A fixed size of -1 turns the write into a deletion, which reports success with 0.
TEST_F(ChunkedFileTest, FixedSizeMinusOneDeletesWithoutAskingForChunks) {
    WriteRaw("gone.qvprgm", {1, 2});
    // ProvideChunk calls this hook before anything else, so even a single request for a chunk
    // fails the test.
    TSource source{{"never"}, [](int) { ADD_FAILURE() << "writer called"; }};
    EXPECT_EQ(HalWriteFile(TDataFileType::Program, u"gone", nullptr, -1, &source, ProvideChunk), 0);
    EXPECT_EQ(FolderContents(), std::vector<std::string>{});
}

// While the new contents are written the old file stays whole, so a save cut
// off at any point before the rename leaves it as it was.
TEST_F(ChunkedFileTest, TheOldFileStaysUntilTheNewOneIsComplete) {
    WriteRaw("L1.qvlist", Ascii("old contents"));
    // The hook runs for indexes 0, 1 and 2. The last call comes after both chunks were handed
    // over, so the old file is also checked just before the write is finished.
    TSource source{{"new", "contents"},
                   [this](int) { EXPECT_EQ(ReadRaw("L1.qvlist"), Ascii("old contents")); }};
    // The fixed size 1 takes the letter and leaves out the literal's terminator.
    ASSERT_EQ(HalWriteFile(TDataFileType::List, u"L1", "F", 1, &source, ProvideChunk), 0);
    EXPECT_EQ(ReadRaw("L1.qvlist"),
              Concat({Ascii("F"), Le32(3), Ascii("new"), Le32(8), Ascii("contents")}));
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"L1.qvlist"});  // no temporary left
}

TEST_F(ChunkedFileTest, AShortWriteFailsAndKeepsTheOldFile) {
    WriteRaw("big.qvnote", Ascii("old"));
    // A file size limit makes the write fall short, as a full disk would.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write fails with an error that HalWriteFile can report.
    const auto savedHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // The file would need 4 + 100 = 104 bytes, more than 64. Lowering just the soft limit leaves
    // the hard one as it was, so the old value can be set again.
    limited.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    TSource source{{std::string(100, 'x')}, nullptr};
    const int result = HalWriteFile(TDataFileType::Note, u"big", nullptr, 0, &source, ProvideChunk);
    // The limit holds for the whole process, so it is lifted before the checks and before other
    // tests write files.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(ReadRaw("big.qvnote"), Ascii("old"));
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"big.qvnote"});
}

// The last argument of HalOpenFile chooses writing (true) or reading (false). Reads and writes
// return the number of bytes moved, which may be less than asked for.
TEST_F(ChunkedFileTest, RawHandlesReadWriteAndReportSizes) {
    THalFile file;
    ASSERT_TRUE(HalOpenFile(TDataFileType::Note, u"raw", file, true));
    EXPECT_EQ(HalWriteBytes(5, "hello", file), 5u);
    EXPECT_TRUE(HalCloseFile(file));
    EXPECT_EQ(HalGetFileSize(TDataFileType::Note, u"raw"), 5u);

    ASSERT_TRUE(HalOpenFile(TDataFileType::Note, u"raw", file, false));
    char buffer[8] = {};
    EXPECT_EQ(HalReadBytes(2, buffer, file), 2u);
    // Asking for the size rewinds the file. Without that, the next read would return the 3 bytes
    // "llo" instead of all 5.
    EXPECT_EQ(HalFileSize(file), 5);  // and back at the start
    EXPECT_EQ(HalReadBytes(8, buffer, file), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(HalWriteBytes(1, "x", file), 0u);  // not open for writing
    EXPECT_TRUE(HalCloseFile(file));
}

TEST_F(ChunkedFileTest, AnUnclosedWriteIsAbandoned) {
    WriteRaw("keep.qvnote", Ascii("kept"));
    {
        // The inner block ends the handle's life without HalCloseFile. Closing is the step that
        // puts new contents in place, so the old file has to survive and no temporary may remain.
        THalFile file;
        ASSERT_TRUE(HalOpenFile(TDataFileType::Note, u"keep", file, true));
        HalWriteBytes(3, "new", file);
    }
    EXPECT_EQ(ReadRaw("keep.qvnote"), Ascii("kept"));
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"keep.qvnote"});
}

TEST_F(ChunkedFileTest, DeleteRemovesOnlyTheNamedFile) {
    WriteRaw("P.qvprgm", {1});
    WriteRaw("P.qvnote", {1});
    EXPECT_TRUE(HalDeleteFile(TDataFileType::Program, u"P"));
    // The first call removed the file, so a repeated deletion reports false.
    EXPECT_FALSE(HalDeleteFile(TDataFileType::Program, u"P"));
    EXPECT_FALSE(HalDeleteFile(TDataFileType::Program, u"../P"));
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"P.qvnote"});
}

// Collects the names in the order they are reported. Answering true ends the search: stopAt 1
// stops after the first name, while 0 never equals the size, which is at least 1 after the push.
std::vector<std::u16string> Found(TDataFileType type, std::size_t stopAt = 0) {
    std::vector<std::u16string> names;
    HalFindFiles(type, [&](const char16_t* name) {
        names.push_back(name);
        return names.size() == stopAt;
    });
    return names;
}

// The type must match the whole text after the last dot, so "x.qvappnote" is no App file although
// its extension begins with the same letters. An empty stem, a name with two dots in a row, a name
// that is not valid UTF-8 and a directory are passed over.
TEST_F(ChunkedFileTest, FindFilesCutsTheNameAtItsLastDot) {
    for (const char* name : {"Trig.qvapp", "a.b.qvapp", "x.qvappnote", "Trig.qvappprgm", ".qvapp",
                             "a..b.qvapp", "bad\xC0.qvapp", "P1.qvprgm"}) {
        WriteRaw(name, {0});
    }
    std::filesystem::create_directory(Folder() + "dir.qvapp");
    EXPECT_EQ(Found(TDataFileType::App), (std::vector<std::u16string>{u"Trig", u"a.b"}));
    EXPECT_EQ(Found(TDataFileType::AppNote), std::vector<std::u16string>{u"x"});
    // Relies on the reporting order checked above: "Trig" comes before "a.b".
    EXPECT_EQ(Found(TDataFileType::App, 1), std::vector<std::u16string>{u"Trig"});
    // Plain files match every name and are cut the same way.
    WriteRaw("calc.settings", {0});
    const std::vector<std::u16string> plain = Found(TDataFileType::Plain);
    // Plain matches files of the other types as well, so the test looks for one name and not for
    // an exact list.
    EXPECT_NE(std::find(plain.begin(), plain.end(), u"calc"), plain.end());
    EXPECT_EQ(Found(TDataFileType::Matrix), std::vector<std::u16string>{});
}

TEST_F(ChunkedFileTest, DeleteAllEmptiesOnlyTheDataFolder) {
    WriteRaw("calc.settings", {0});
    WriteRaw("language", {0});
    WriteRaw("Trig.qvapp", {0});
    // A subfolder is left standing, and the call still reports success.
    std::filesystem::create_directory(Folder() + "sub");
    // Lies beside the data folder, one level up, where the deletion must not reach.
    std::ofstream(m_root + "/outside").put('x');
    EXPECT_TRUE(HalDeleteAllFiles());
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"sub"});
    EXPECT_TRUE(std::filesystem::exists(m_root + "/outside"));
}

}  // namespace
