// View-state chunks: their fixed offsets and sizes, decoding that refuses
// short or inconsistent chunks, and the restores replayed on a recording host.

#include "system/view_state_chunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/le_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks view state saved as flat byte chunks. A typical test fills a struct, saves it into a
// Bytes vector, compares words and bytes at fixed offsets, then decodes the chunk or replays it.
// Chunks begin with an 8-byte identity, the app index and the view number, and a chunk holding
// just that is accepted as nothing to take. Decoders must refuse sizes and text lengths that do
// not agree. TRecorder plays the windows' part in a restore and logs each callback as a string, so
// that the order of calls can be compared as well as their arguments.
std::int32_t WordAt(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(GetU32LE(&b[at]));
}

// Expected fields of a chunk: 32-bit words and single bytes at their offsets.
struct TField {
    std::size_t at;
    std::int32_t value;
    // True compares four little-endian bytes as a signed word, false compares the single byte at
    // the offset.
    bool word;
};
constexpr TField Word(std::size_t at, std::int32_t v) { return {at, v, true}; }
constexpr TField Byte(std::size_t at, std::int32_t v) { return {at, v, false}; }

void ExpectFields(const Bytes& chunk, std::initializer_list<TField> fields) {
    for (const TField& f : fields) {
        // A single byte is compared as 0 to 255, so 0xC3 is expected as 195 and not as a negative
        // number. Nothing here checks bounds, which is why callers assert the chunk's size first.
        EXPECT_EQ(f.word ? WordAt(chunk, f.at) : chunk[f.at], f.value) << "offset " << f.at;
    }
}

TEST(ViewStateChunks, IdentityAndChooser) {
    Bytes chunk;
    SysSaveViewIdentity({-1, 7}, chunk);
    EXPECT_EQ(chunk, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}));
    TViewIdentity id;
    ASSERT_TRUE(SysViewStateIdentity(chunk.size(), chunk.data(), id));
    EXPECT_EQ(id.m_appIndex, -1);
    EXPECT_EQ(id.m_viewNumber, 7);
    // One byte short of the eight that the identity takes.
    EXPECT_FALSE(SysViewStateIdentity(7, chunk.data(), id));

    SysSaveChooserState({-1, 5}, 3, chunk);
    ASSERT_EQ(chunk.size(), 24u);
    EXPECT_EQ(WordAt(chunk, 8), 3);
    // -9 is a value no save here produces, so it shows whether the restore wrote to its output.
    std::int32_t selected = -9;
    ASSERT_TRUE(SysRestoreChooserState(chunk.size(), chunk.data(), selected));
    EXPECT_EQ(selected, 3);
    selected = -9;
    // The selection word fills offsets 8 to 11, so 11 bytes cut its last byte off. The refusal
    // must leave the output alone.
    EXPECT_FALSE(SysRestoreChooserState(11, chunk.data(), selected));
    EXPECT_EQ(selected, -9);
}

// A form with an open edit of four characters, shared by the layout, damage and restore tests;
// changing a value here changes the offsets or calls they expect.
TNumViewChunk SampleForm() {
    TNumViewChunk c;
    c.m_view = {8, 1};
    c.m_callerFlag = 1;
    c.m_refreshAfterRestore = 1;
    c.m_extraPages = 2;
    c.m_field = 4;
    c.m_page = 2;
    c.m_cursor = 3;
    c.m_editing = true;
    c.m_text = u"12.5";
    return c;
}

TEST(ViewStateChunks, NumViewChunkLayout) {
    Bytes chunk;
    TNumViewChunk form = SampleForm();
    SysSaveNumViewState(form, chunk);
    // The text length counts the terminator, so "12.5" is 5 units of two bytes. They run from
    // offset 150 to 159, and the chunk ends at 162 with two unused bytes.
    ASSERT_EQ(chunk.size(), 152u + 2u * 5u);
    ExpectFields(chunk, {Word(0, 8), Byte(8, 0) /* a form */, Byte(124, 1), Byte(125, 1),
                         Word(128, 2), Word(132, 4), Word(136, 2), Word(140, 3), Word(144, 5),
                         Byte(148, 1), Byte(150, '1'), Byte(156, '5'), Byte(158, 0)});

    TNumViewChunk numeric;
    numeric.m_numericView = true;
    // The first and last of the 112 state bytes, which must land at offsets 12 and 123.
    numeric.m_numState[0] = 0xAB;
    numeric.m_numState[111] = 0xCD;
    SysSaveNumViewState(numeric, chunk);
    // With no text the terminator alone is stored: 152 + 2 = 154.
    ASSERT_EQ(chunk.size(), 154u);
    EXPECT_EQ(chunk[8], 1);
    EXPECT_EQ(chunk[12], 0xAB);
    EXPECT_EQ(chunk[123], 0xCD);
}

TEST(ViewStateChunks, SnapshotLayout) {
    TViewSnapshot s;
    s.m_view = {5, 1};
    s.m_kind = TSnapshotKind::k_numericView;
    s.m_cellPosition[4] = 6;
    s.m_editorWord = 0x28;
    s.m_selection[3] = 44;
    s.m_cursor = 1;
    s.m_editing = true;
    s.m_numState[0] = 0x80;
    // The state is 116 bytes in a snapshot, four more than in the other chunk, and fills offsets
    // 80 to 195.
    s.m_numState[115] = 0xC3;
    s.m_bigFont = true;
    s.m_text = u"ab";
    Bytes chunk;
    ViewSnapshotSave(s, chunk);
    // Two characters and the terminator give 3 units. Array members are found from their first
    // offset: cell position 4 is at 8 + 4 * 4 = 24 and selection 3 at 32 + 3 * 4 = 44.
    ASSERT_EQ(chunk.size(), 216u + 2u * 3u);
    ExpectFields(chunk, {Word(24, 6), Word(28, 0x28), Word(44, 44), Word(52, 1), Word(56, 3),
                         Byte(76, 1), Byte(77, 0), Byte(78, 1), Byte(80, 0x80), Byte(195, 0xC3),
                         Byte(204, 1), Byte(212, 'a')});
    TViewSnapshot back;
    ASSERT_TRUE(ViewSnapshotDecode(chunk.size(), chunk.data(), back));
    EXPECT_EQ(back.m_kind, TSnapshotKind::k_numericView);
    EXPECT_EQ(back.m_text, u"ab");
    EXPECT_EQ(back.m_selection[3], 44);
    EXPECT_TRUE(back.m_bigFont);
}

TEST(ViewStateChunks, ShortOrInconsistentChunksDoNotDecode) {
    Bytes chunk;
    SysSaveNumViewState(SampleForm(), chunk);
    TNumViewChunk out;
    EXPECT_TRUE(SysDecodeNumViewState(chunk.size(), chunk.data(), out));
    // A chunk needs 152 + 2 * length bytes: length 5 gives the 162 present, length 6 would need
    // 164. Doubling 0x80000001 in 32 bits gives 2, which would look small enough, and 0xFFFFFFFF
    // is -1 when taken as signed.
    const struct {
        std::size_t size;
        std::uint32_t length;  // the text length word at 144
    } cases[] = {
        {chunk.size() - 1, 5},  // the last unused bytes are missing
        {151, 5},
        {chunk.size(), 6},  // a length beyond the chunk
        {chunk.size(), 0x80000001},
        {chunk.size(), 0xFFFFFFFF},
        {0, 5},
    };
    for (const auto& c : cases) {
        // A new copy for each case keeps an earlier length from leaking into the next. The buffer
        // stays full-sized, so the decoder has only the size argument to go by.
        Bytes bad = chunk;
        PutU32LE(&bad[144], c.length);
        EXPECT_FALSE(SysDecodeNumViewState(c.size, bad.data(), out)) << c.size << " " << c.length;
    }
    TViewSnapshot snap;
    // One byte under the fixed 216. The temporary vector lives until the call has returned, so its
    // pointer is valid throughout.
    EXPECT_FALSE(ViewSnapshotDecode(215, Bytes(215).data(), snap));
}

// Records what a restore asks of the windows.
struct TRecorder {
    std::vector<std::string> calls;
    // The callbacks below capture nothing, so they get back to the recorder through the context
    // pointer.
    static TRecorder& Of(void* c) { return *static_cast<TRecorder*>(c); }
    // The returned host points at this recorder, which therefore has to outlive it.
    TViewRestoreHost Host() {
        TViewRestoreHost h;
        h.m_context = this;
        h.pageDown = [](void* c) { Of(c).calls.push_back("pagedown"); };
        h.setFieldAndPage = [](void* c, std::int32_t f, std::int32_t p) {
            Of(c).calls.push_back("field " + std::to_string(f) + " page " + std::to_string(p));
        };
        h.setNumState = [](void* c, const std::uint8_t* s, std::size_t n) {
            Of(c).calls.push_back("numstate " + std::to_string(n) + " " + std::to_string(s[0]));
        };
        // No length is passed, so the logged one is counted up to the terminator.
        h.giveText = [](void* c, const char16_t* t, std::int32_t cursor) {
            Of(c).calls.push_back("text " + std::to_string(std::u16string(t).size()) + " cursor " +
                                  std::to_string(cursor));
        };
        h.refresh = [](void* c) { Of(c).calls.push_back("refresh"); };
        h.openStatForm = [](void* c, std::int32_t which) {
            Of(c).calls.push_back("form " + std::to_string(which));
        };
        h.setEditorState = [](void* c, const TViewSnapshot& s) {
            Of(c).calls.push_back("editor " + std::to_string(s.m_cellPosition[0]));
        };
        return h;
    }
};

using Calls = std::vector<std::string>;

TEST(ViewStateChunks, NumViewRestoreReplaysTheForm) {
    Bytes chunk;
    SysSaveNumViewState(SampleForm(), chunk);
    TRecorder r;
    ASSERT_TRUE(SysRestoreNumViewState(chunk.size(), chunk.data(), r.Host()));
    // Two extra pages become two page-downs before the field is set; the text follows, and the
    // refresh comes last because the sample asks for it.
    EXPECT_EQ(r.calls,
              (Calls{"pagedown", "pagedown", "field 4 page 2", "text 4 cursor 3", "refresh"}));

    TNumViewChunk numeric;
    numeric.m_numericView = true;
    numeric.m_numState[0] = 9;
    SysSaveNumViewState(numeric, chunk);
    r.calls.clear();
    ASSERT_TRUE(SysRestoreNumViewState(chunk.size(), chunk.data(), r.Host()));
    // A numeric view restores its state block alone: no keys, no field and no text.
    EXPECT_EQ(r.calls, (Calls{"numstate 112 9"}));

    // A page count no form has is damage: the chunk is refused before any key is replayed.
    TNumViewChunk hostile = SampleForm();
    hostile.m_extraPages = 0x7FFFFFFF;
    SysSaveNumViewState(hostile, chunk);
    r.calls.clear();
    EXPECT_FALSE(SysRestoreNumViewState(chunk.size(), chunk.data(), r.Host()));
    EXPECT_TRUE(r.calls.empty());
    hostile.m_extraPages = k_maxReplayedPages;
    SysSaveNumViewState(hostile, chunk);
    ASSERT_TRUE(SysRestoreNumViewState(chunk.size(), chunk.data(), r.Host()));
    // The limit itself is still accepted. The three further calls are the field, the text and the
    // refresh.
    EXPECT_EQ(r.calls.size(), static_cast<std::size_t>(k_maxReplayedPages) + 3);

    r.calls.clear();
    EXPECT_FALSE(SysRestoreNumViewState(100, chunk.data(), r.Host()));
    EXPECT_TRUE(r.calls.empty());
}

TEST(ViewStateChunks, SnapshotRestoreByKind) {
    TViewSnapshot s;
    s.m_cellPosition[0] = 3;
    TRecorder r;
    Bytes chunk;
    ViewSnapshotSave(s, chunk);
    ASSERT_TRUE(ViewSnapshotRestore(chunk.size(), chunk.data(), r.Host()));
    // The kind is left at its default here, and that leads to the editor call alone.
    EXPECT_EQ(r.calls, (Calls{"editor 3"}));

    s.m_kind = TSnapshotKind::k_form;
    s.m_formSelector = 1;
    s.m_extraPages = 1;
    s.m_field = 2;
    s.m_editing = true;
    s.m_text = u"7";
    s.m_cursor = 1;
    ViewSnapshotSave(s, chunk);
    r.calls.clear();
    ASSERT_TRUE(ViewSnapshotRestore(chunk.size(), chunk.data(), r.Host()));
    // The form is opened first, since the page-down, field and text are meant for it. No refresh
    // was asked for and none is logged.
    EXPECT_EQ(r.calls, (Calls{"form 1", "pagedown", "field 2 page 0", "text 1 cursor 1"}));
}

// The restores take an identity-only chunk as nothing to take and leave anything shorter, or
// null, to the decoders, which must refuse it.
TEST(ViewStateChunks, IdentityOnlyAndWhatTheDecodersRefuse) {
    Bytes chunk;
    SysSaveViewIdentity({4, 1}, chunk);
    ASSERT_EQ(chunk.size(), k_viewIdentityBytes);
    // Growing the buffer keeps the identity and adds zeros, so every refusal below comes from the
    // size passed in, not from reading past the end.
    chunk.resize(k_snapshotFixedBytes + 16);
    EXPECT_TRUE(SysViewStateIdentityOnly(k_viewIdentityBytes, chunk.data()));
    EXPECT_FALSE(SysViewStateIdentityOnly(k_viewIdentityBytes, nullptr));
    EXPECT_FALSE(SysViewStateIdentityOnly(k_viewIdentityBytes + 1, chunk.data()));
    TNumViewChunk num;
    TViewSnapshot snap;
    // The loop includes 8: an identity on its own passes the identity-only check but is still no
    // chunk to the decoders.
    for (std::size_t size = 0; size <= k_viewIdentityBytes; ++size) {
        if (size < k_viewIdentityBytes) EXPECT_FALSE(SysViewStateIdentityOnly(size, chunk.data()));
        EXPECT_FALSE(SysDecodeNumViewState(size, chunk.data(), num)) << size;
        EXPECT_FALSE(ViewSnapshotDecode(size, chunk.data(), snap)) << size;
        EXPECT_FALSE(SysDecodeNumViewState(size, nullptr, num)) << size;
        EXPECT_FALSE(ViewSnapshotDecode(size, nullptr, snap)) << size;
    }
}

// A window whose own state follows the identity (forms, the equation list).
void WalkPair(TSerialStream& s, void* w) {
    // The same walk serves both directions: a save reads the two words from the caller's array, a
    // restore fills them in.
    auto* pair = static_cast<std::uint32_t*>(w);
    ArchU32(s, pair[0]);
    ArchU32(s, pair[1]);
}

TEST(ViewStateChunks, WindowStateFollowsTheIdentity) {
    std::uint32_t pair[2] = {11, 22};
    Bytes chunk;
    ASSERT_TRUE(SysSaveWindowState({3, 2}, WalkPair, pair, chunk));
    ASSERT_EQ(chunk.size(), 16u);
    EXPECT_EQ(WordAt(chunk, 0), 3);
    EXPECT_EQ(WordAt(chunk, 12), 22);
    std::uint32_t back[2] = {0, 0};
    // A cut chunk is reported refused (this body takes what it reads; the real ones read into
    // locals and take nothing).
    EXPECT_FALSE(SysRestoreWindowState(12, chunk.data(), WalkPair, back));
    // Twelve bytes hold the identity and the first word, so 11 has arrived when the second read
    // fails.
    EXPECT_EQ(back[0], 11u);
    EXPECT_EQ(back[1], 0u);
    EXPECT_FALSE(SysRestoreWindowState(4, chunk.data(), WalkPair, back));
    EXPECT_EQ(back[1], 0u);
    // Bytes past the body's fields are damage too; the identity alone is nothing to take.
    Bytes longer = chunk;
    longer.push_back(0);
    EXPECT_FALSE(SysRestoreWindowState(longer.size(), longer.data(), WalkPair, back));
    // Accepted without running the body's reads, so this says nothing about the values in back;
    // the next call does.
    EXPECT_TRUE(SysRestoreWindowState(8, chunk.data(), WalkPair, back));
    EXPECT_TRUE(SysRestoreWindowState(chunk.size(), chunk.data(), WalkPair, back));
    EXPECT_EQ(back[1], 22u);
}

}  // namespace
