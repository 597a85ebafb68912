// The frame area of the evaluator: chunks that never move once allocated, frames pushed and
// popped at the top, list-mapping records and local blocks released with their frame.

#include <cstdlib>
#include <new>
#include <string_view>

#include "decimal/wstr.h"
#include "language/eval.h"
#include "language/obj_new.h"

// Keeps the evaluator's frames in linked chunks of machine words, each frame being a header, its
// argument slots, a pointer back to the stack and a value slot. Init comes first; Push then takes
// room from the current chunk, moving to a spare or new one when it runs short, and Pop gives the
// room back. References taken by Push, SetResult and EvalAddLocalBlock end in Pop, Clear or the
// next SetResult. Destroy empties the stack before it frees the chunks.
struct TEvalChunk {
    TEvalChunk* m_prev;
    TEvalChunk* m_next;  // a spare chunk kept for the next growth
    size_t m_size;       // words
    size_t m_used;
    uintptr_t* Words() { return reinterpret_cast<uintptr_t*>(this + 1); }
};

namespace {

// Rounded up to whole words, so the slots after the header stay aligned: with 8-byte words, 57 to
// 64 bytes all give 8.
constexpr size_t k_headerWords = (sizeof(TEvalFrame) + sizeof(uintptr_t) - 1) / sizeof(uintptr_t);

TEvalChunk* NewChunk(size_t words) {
    void* block = std::malloc(sizeof(TEvalChunk) + words * sizeof(uintptr_t));
    if (!block) return nullptr;
    return new (block) TEvalChunk{nullptr, nullptr, words, 0};
}

void FreeChunks(TEvalChunk* chunk) {
    // Walk to the first chunk, then free forward through the spares.
    while (chunk && chunk->m_prev) chunk = chunk->m_prev;
    while (chunk) {
        TEvalChunk* next = chunk->m_next;
        std::free(chunk);
        chunk = next;
    }
}

// Puts the call back into its frame and frees the record and its result list.
void UndoListMap(TEvalFrame* frame) {
    // During a list mapping m_node points to the mapping record instead of the call. The call's
    // reference moves back to the frame uncounted, so Pop must run this before it releases m_node.
    auto* map = reinterpret_cast<TEvalListMap*>(frame->m_node);
    frame->m_node = map->m_call;
    ObjRelease(map->m_result);
    delete map;
}

void FreeLocalBlocks(TEvalFrame* frame) {
    TEvalLocalBlock* block = frame->m_locals;
    while (block) {
        for (int i = 0; i < block->m_count; ++i) ObjRelease(block->m_values[i]);
        TEvalLocalBlock* prev = block->m_prev;
        std::free(block);
        block = prev;
    }
    frame->m_locals = nullptr;
    // The block count shares its field with the step flag, which survives.
    frame->m_localCount &= k_frameStepNext;
}

}  // namespace

void TEvalStack::Init() {
    *this = TEvalStack{};
    m_result = ObjStaticZero();
    m_carrier.m_header = TQVObj{k_objEvalCarrier, 0, 0, 0};
}

void TEvalStack::Clear() {
    while (m_current) Pop();
    ObjRelease(m_result);
    m_result = ObjStaticZero();
    m_stepFlag = 0;
    m_breakpoint = nullptr;
    m_flags &= ~uint32_t(0x6);
    delete[] m_debugNames;
    m_debugNames = nullptr;
    m_debugNameCount = 0;
}

void TEvalStack::Destroy() {
    Clear();
    FreeChunks(m_chunk);
    m_chunk = nullptr;
    m_words = 0;
}

bool TEvalStack::Push(TQVObj* node, int n, TQVObj* const* args) {
    // The frame itself takes only n + 2 words after its header; what this demands beyond that
    // stays free for Reserve.
    size_t need = k_headerWords + size_t(n) + k_evalSpareWords;
    TEvalChunk* chunk = m_chunk;
    if (!chunk || chunk->m_size - chunk->m_used < need) {
        TEvalChunk* next = chunk ? chunk->m_next : nullptr;
        if (next && next->m_size < need) {
            // A spare too small for this frame: drop it and the spares after it.
            m_words -= next->m_size;
            chunk->m_next = nullptr;
            for (TEvalChunk* c = next; c;) {
                TEvalChunk* after = c->m_next;
                // The first spare was subtracted before the loop, so each pass subtracts the one
                // after. Spares of 100 and 200 words take off 100 before, 200 in the first pass
                // and nothing in the second.
                if (after) m_words -= after->m_size;
                std::free(c);
                c = after;
            }
            next = nullptr;
        }
        if (!next) {
            size_t words = need > k_evalChunkWords ? need : k_evalChunkWords;
            // Spares count towards the limit too: with 800 words held and a limit of 1000, a chunk
            // of 300 is refused. The refusal unwinds every frame, so a caller that gets false has
            // an empty stack.
            next = m_words + words > m_wordLimit ? nullptr : NewChunk(words);
            if (!next) {
                while (m_current) Pop();
                return false;
            }
            m_words += words;
            next->m_prev = chunk;
            if (chunk) chunk->m_next = next;
        }
        next->m_used = 0;
        chunk = next;
        m_chunk = chunk;
    }
    auto* frame = new (chunk->Words() + chunk->m_used) TEvalFrame{};
    frame->m_prev = m_current;
    frame->m_chunk = chunk;
    frame->m_node = node;
    frame->m_kind = node ? node->m_type : k_frameCall;
    frame->m_slotCount = n;
    frame->m_words = n + 2;
    ObjAddRef(node);
    TQVObj** slots = frame->Slots();
    for (int i = 0; i < n; ++i) {
        slots[i] = args ? args[i] : ObjStaticZero();
        ObjAddRef(slots[i]);
    }
    // With n = 2, slots 0 and 1 are arguments, 2 is this pointer, from which EvalTeller finds the
    // stack, and 3 receives values.
    slots[n] = reinterpret_cast<TQVObj*>(this);
    slots[n + 1] = ObjStaticZero();
    chunk->m_used += k_headerWords + size_t(frame->m_words);
    m_current = frame;
    return true;
}

void TEvalStack::Pop() {
    TEvalFrame* frame = m_current;
    if (!frame) return;
    if (ObjIsType(frame->m_node, k_objListMap)) UndoListMap(frame);
    TQVObj** slots = frame->Slots();
    for (int i = frame->m_slotCount - 1; i >= 0; --i) ObjRelease(slots[i]);
    // Slot m_slotCount is skipped because it holds the stack pointer, not an object.
    ObjRelease(slots[frame->m_slotCount + 1]);
    ObjRelease(frame->m_node);
    CmdReleaseRecord(frame->m_record);
    FreeLocalBlocks(frame);
    TEvalChunk* chunk = frame->m_chunk;
    // The frame's own offset becomes the fill level, which also returns words added by Reserve: a
    // frame at word 40 resets m_used to 40.
    chunk->m_used = size_t(reinterpret_cast<uintptr_t*>(frame) - chunk->Words());
    m_current = frame->m_prev;
    // An emptied stack keeps its chunk, so the next Push can reuse it and Destroy can still reach
    // the list.
    m_chunk = m_current ? m_current->m_chunk : chunk;
}

void TEvalStack::SetResult(TQVObj* obj) {
    // Counted before the old result is released, since both may be the same object.
    ObjAddRef(obj);
    ObjRelease(m_result);
    m_result = obj;
}

bool TEvalStack::Reserve(size_t n) {
    TEvalFrame* frame = m_current;
    if (!frame) return false;
    TEvalChunk* chunk = frame->m_chunk;
    // Never moves to another chunk, because the added words must directly follow the top frame.
    if (chunk->m_size - chunk->m_used < n) return false;
    chunk->m_used += n;
    frame->m_words += int32_t(n);
    return true;
}

bool EvalAddLocalBlock(TEvalStack& stack, int count, const char16_t* names, TQVObj* const* values) {
    TEvalFrame* frame = stack.m_current;
    while (frame && frame->m_kind != k_frameProgram) frame = frame->m_prev;
    if (!frame) return false;
    size_t chars = 0;
    // The names lie end to end, each with its terminator: for "ab" and "c" chars goes to 3, then
    // 5.
    for (int i = 0; i < count; ++i) chars += WStrLen(names + chars) + 1;
    // The block, its values, the name starts and the names in one allocation: pointers
    // first, so that each part keeps its alignment.
    size_t n = size_t(count);
    void* memory = std::malloc(sizeof(TEvalLocalBlock) + n * (sizeof(TQVObj*) + sizeof(char16_t*)) +
                               (chars ? chars : 1) * sizeof(char16_t));
    if (!memory) return false;
    auto* block =
        new (memory) TEvalLocalBlock{frame->m_locals, count, nullptr, nullptr, nullptr, 0, false};
    block->m_values = reinterpret_cast<TQVObj**>(block + 1);
    block->m_entries = reinterpret_cast<const char16_t**>(static_cast<void*>(block->m_values + n));
    block->m_names = reinterpret_cast<char16_t*>(block->m_entries + n);
    block->m_names[0] = 0;
    for (size_t i = 0; i < chars; ++i) block->m_names[i] = names[i];
    const char16_t* entry = block->m_names;
    for (int i = 0; i < count; ++i) {
        int length = int(WStrLen(entry));
        block->m_entries[i] = entry;
        uint64_t bit = EvalNameBit(entry, length);
        // Names are compared only if an earlier one set the same bit, so the bit is added after
        // this loop; otherwise every name would match itself.
        for (int j = 0; j < i && (block->m_nameBits & bit); ++j)
            block->m_repeats = block->m_repeats || std::u16string_view(block->m_entries[j]) ==
                                                       std::u16string_view(entry);
        block->m_nameBits |= bit;
        entry += length + 1;
        block->m_values[i] = values ? values[i] : ObjStaticZero();
        ObjAddRef(block->m_values[i]);
    }
    // Linked in last, so a failed allocation leaves the frame unchanged.
    frame->m_locals = block;
    frame->m_localCount = uint16_t((frame->m_localCount & k_frameStepNext) |
                                   ((frame->m_localCount + 1) & ~k_frameStepNext));
    return true;
}
