// The program file and its export table: reading (the table alone, or everything), writing,
// compiling a new source, and the program's side of the evaluator's name resolution.
//
// Program file (no fixed part), chunks in order: the export table; the F compiled user
// functions; the compiled program; the source, zero-terminated UTF-16 (2 bytes when empty).

#include "system/sys_program.h"

#include <cstring>
#include <string_view>

#include "language/cmd_table.h"
#include "language/eval.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_serialize.h"
#include "language/parse.h"
#include "platform/hal_chunked_file.h"
#include "platform/hal_files.h"
#include "platform/le_bytes.h"
#include "system/sys_apps.h"
#include "system/sys_program_list.h"
#include "system/sys_system.h"

namespace {

// Holds a program's source, compiled form and export table, and moves them to and from its file.
// Construction normally reads the table alone, and LoadSource brings in the rest when it is
// needed. SetSource replaces the source, compiles it, rebuilds the table and writes the file. The
// table is one flat list of functions, variables and titled functions, split by m_functionCount
// and m_variableCount, so list and counts must change together. FindFunction walks the compiled
// items, while VariableSlot relies on EnsureValues to run the program body and fill m_values.
constexpr int k_exportRow = 42;
constexpr uint8_t k_flagExportedFunction = 0x02;
constexpr uint8_t k_flagExportWritten = 0x08;

// The new reference is taken before the old one is released, so storing the object already in the
// slot cannot free it.
void Hold(TQVObj*& slot, TQVObj* obj) {
    ObjAddRef(obj);
    ObjRelease(slot);
    slot = obj;
}

// Units go out low byte first, then a zero unit: u"AB" becomes 65, 0, 66, 0, 0, 0. A zero unit
// inside the text would end it early in ReadText.
void AppendText(std::vector<uint8_t>& out, const std::u16string& text) {
    for (char16_t c : text) {
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
}

// The zero-terminated text at `at`, or false when it runs past the block.
bool ReadText(const uint8_t* bytes, size_t size, size_t& at, std::u16string& text) {
    text.clear();
    for (;;) {
        // Both bytes of a unit must lie in the block. On success `at` stands past the terminator,
        // where the next text starts.
        if (at + 2 > size) return false;
        char16_t c = char16_t(bytes[at] | (bytes[at + 1] << 8));
        at += 2;
        if (c == 0) return true;
        text.push_back(c);
    }
}

bool SameText(std::u16string_view s, const char16_t* name, size_t n) {
    return s.size() == n && std::char_traits<char16_t>::compare(s.data(), name, n) == 0;
}

// The command is recognised by its row, so k_exportRow must follow if the rows of the command
// table move.
bool IsExportDeclaration(const TQVObj* o) {
    return ObjIsCall(o) && CmdRowIndex(ObjCallRecord(o)) == k_exportRow;
}

}  // namespace

// ---- Reading the file ----

struct TProgramFileReader {
    TProgram* m_program;
    bool m_tableOnly;
    // Chunk returns false at a normal end as well as on a damaged table; this flag tells the two
    // apart.
    bool m_ok = true;

    static bool Chunk(uint32_t count, THalBytes bytes, int index, void* user) {
        auto* self = static_cast<TProgramFileReader*>(user);
        TProgram& p = *self->m_program;
        if (index == 0) {
            if (!p.ReadTable(bytes.get(), count)) {
                self->m_ok = false;
                return false;
            }
            return !self->m_tableOnly;
        }
        // Chunk 0 has set the count by now, and it fixes what later indexes mean: with 2
        // functions, chunks 1 and 2 are functions, 3 is the compiled program and 4 the source.
        int f = p.m_functionCount;
        if (index <= f) {
            // Every slot starts as zero, so a function that does not read back properly leaves a
            // placeholder and the indexes stay in step with m_exports.
            if (p.m_functions.empty()) p.m_functions.assign(size_t(f), ObjStaticZero());
            TQVObj* function = Read(bytes.get(), count);
            if (ObjIsUserFunction(function))
                Hold(p.m_functions[size_t(index - 1)], function);
            else
                ObjFreeIfUnused(function);
            return true;
        }
        if (index == f + 1) {
            TQVObj* compiled = Read(bytes.get(), count);
            if (ObjIsProgram(compiled))
                Hold(p.m_compiled, compiled);
            else
                ObjFreeIfUnused(compiled);
            return true;
        }
        p.m_source.clear();
        for (uint32_t i = 0; i + 1 < count; i += 2) {
            char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
            if (c == 0) break;
            p.m_source.push_back(c);
        }
        p.m_sourceLoaded = true;
        return false;  // the source is the last chunk
    }

    static TQVObj* Read(const uint8_t* bytes, uint32_t count) {
        if (!bytes) return nullptr;
        size_t remaining = count;
        const uint8_t* cursor = bytes;
        return ObjReadFromStream(&remaining, &cursor);
    }
};

TProgram::TProgram(const char16_t* name, bool noRead) : m_name(name ? name : u"") {
    if (!noRead) ReadTableOrCreate();
}

TProgram::TProgram(TAppInstance* app, bool noRead)
    : m_type(TDataFileType::AppProgram), m_app(app) {
    if (!noRead) ReadTableOrCreate();
}

// An app's program takes its name from the app at each call, so its file name follows the app's.
const char16_t* TProgram::GetName() const { return m_app ? m_app->m_name : m_name.c_str(); }

void TProgram::ReadTableOrCreate() {
    TProgramFileReader reader{this, true};
    int64_t read = HalReadFile(m_type, GetName(), nullptr, 0, &reader, TProgramFileReader::Chunk);
    if (read < 0 || !reader.m_ok) {
        // A damaged table reads as empty; the file itself is only created when missing, so
        // that a damaged file's source is never written over.
        m_exports.clear();
        m_functionCount = m_variableCount = 0;
        if (read < 0) WriteFile();
    }
}

TProgram::~TProgram() { ReleaseCompiled(); }

const char16_t* TProgram::GetDisplayName() const {
    return m_app ? SysAppDisplayName(m_app) : m_name.c_str();
}

bool TProgram::MatchesName(const char16_t* name, size_t n) const {
    // The name comes as n units that need not end in zero, so a terminated copy is made for the
    // app's test.
    if (m_app) return SysAppMatchesName(m_app, std::u16string(name, n).c_str());
    return SameText(GetName(), name, n);
}

bool TProgram::ReadTable(const uint8_t* bytes, size_t size) {
    if (!bytes || size < k_programTableHeaderBytes) return false;
    uint32_t f = GetU32LE(bytes), v = GetU32LE(bytes + 4), d = GetU32LE(bytes + 8);
    // Every entry takes at least two terminators (4 bytes): counts beyond the block are
    // refused before anything is walked.
    uint64_t entries = uint64_t(f) + v + d;
    // The sum is 64 bits wide, so three large counts cannot wrap to a small one. With 20 bytes
    // after the header, at most 5 entries pass.
    if (entries > (size - k_programTableHeaderBytes) / 4) return false;
    std::vector<TProgramExport> exports;
    size_t at = k_programTableHeaderBytes;
    for (uint64_t i = 0; i < entries; ++i) {
        std::u16string first, second;
        if (!ReadText(bytes, size, at, first) || !ReadText(bytes, size, at, second)) return false;
        TProgramExport e{0, first, second};
        // Functions and variables carry their kind as the first unit of the first text, so that
        // text may not be empty. Titled functions have no kind unit: their first text is the whole
        // name and m_kind stays 0.
        if (i < uint64_t(f) + v) {
            if (first.empty()) return false;
            e.m_kind = first[0];
            e.m_name = first.substr(1);
        }
        exports.push_back(std::move(e));
    }
    // The members change only once every entry has been read, so a refused table leaves the old
    // one whole.
    m_exports = std::move(exports);
    m_functionCount = int(f);
    m_variableCount = int(v);
    return true;
}

std::vector<uint8_t> TProgram::TableBytes() const {
    std::vector<uint8_t> out(k_programTableHeaderBytes);
    // What is left after functions and variables are the titled functions: 6 entries with 2
    // functions and 3 variables leave 1.
    int d = int(m_exports.size()) - m_functionCount - m_variableCount;
    PutU32LE(out.data(), uint32_t(m_functionCount));
    PutU32LE(out.data() + 4, uint32_t(m_variableCount));
    PutU32LE(out.data() + 8, uint32_t(d));
    for (const TProgramExport& e : m_exports) {
        // Mirrors ReadTable: the kind is put in front of the name, except for titled functions,
        // whose kind is 0.
        std::u16string first = e.m_kind ? std::u16string(1, e.m_kind) + e.m_name : e.m_name;
        AppendText(out, first);
        AppendText(out, e.m_second);
    }
    return out;
}

// The export table does not count as loaded content. LoadSource uses this to read the file once,
// and Save to leave alone a file of which only the table is in memory.
bool TProgram::HasAnythingLoaded() const {
    return m_compiled || m_sourceLoaded || !m_functions.empty();
}

bool TProgram::LoadSource() {
    if (HasAnythingLoaded()) return true;
    TProgramFileReader reader{this, false};
    int64_t read =
        HalReadFile(m_type, GetName(), nullptr, 0, &reader, TProgramFileReader::Chunk);
    m_sourceLoaded = true;
    // A compiled form that did not come back whole is rebuilt from the source.
    if (!m_compiled && !m_source.empty()) {
        // SetSource assigns m_source while it still works from its argument, so it gets a separate
        // copy. Quiet mode keeps a rebuild during loading from queuing the syntax error display.
        std::u16string source = m_source;
        SetSource(source.c_str(), true);
    }
    return read >= 0 && reader.m_ok;
}

const char16_t* TProgram::GetSource() {
    if (!m_sourceLoaded) LoadSource();
    return m_source.c_str();
}

void TProgram::ReloadSource() {
    m_source.clear();
    m_sourceLoaded = false;
    // Only the source chunk: the reader keeps what is loaded and replaces the source.
    struct TSourceOnly {
        static bool Chunk(uint32_t count, THalBytes bytes, int index, void* user) {
            auto* p = static_cast<TProgram*>(user);
            // Skips the table, the functions and the compiled program: with 2 functions, indexes 0
            // to 3 are passed over and 4 is read.
            if (index < p->FunctionCount() + 2) return true;
            TProgramFileReader reader{p, false};
            return TProgramFileReader::Chunk(count, std::move(bytes), index, &reader);
        }
    };
    HalReadFile(m_type, GetName(), nullptr, 0, this, TSourceOnly::Chunk);
    m_sourceLoaded = true;
}

// ---- Writing ----

namespace {

// Holds borrowed pointers into the program, valid only while WriteFile runs. The table is an owned
// copy, as its bytes must outlast the WriteChunk call that hands them out.
struct TWriteState {
    TProgram* m_program;
    std::vector<uint8_t> m_table;
    const std::vector<TQVObj*>* m_functions;
    TQVObj* m_compiled;
    const std::u16string* m_source;
};

int WriteChunk(THalChunk& chunk, int index, void* user) {
    auto* s = static_cast<TWriteState*>(user);
    int f = s->m_program->FunctionCount();
    auto serialize = [&](const TQVObj* obj) {
        // The buffer is allocated from this size, so ObjSerializedSize must agree with what
        // ObjSerializeTo writes.
        size_t size = ObjSerializedSize(obj);
        chunk.owned = THalBytes(new uint8_t[size]);
        ObjSerializeTo(obj, chunk.owned.get());
        chunk.length = uint32_t(size);
        return k_chunkWriteAndFree;
    };
    if (index == 0) {
        chunk.data = s->m_table.data();
        chunk.length = uint32_t(s->m_table.size());
        return k_chunkWrite;
    }
    if (index <= f) {
        size_t i = size_t(index - 1);
        // A function missing from the list is written as zero, so that the number of chunks still
        // matches the count in the table.
        return serialize(i < s->m_functions->size() ? (*s->m_functions)[i] : ObjStaticZero());
    }
    if (index == f + 1) return serialize(s->m_compiled);
    if (index == f + 2) {
        std::vector<uint8_t> bytes;
        AppendText(bytes, *s->m_source);
        chunk.owned = THalBytes(new uint8_t[bytes.size()]);
        std::memcpy(chunk.owned.get(), bytes.data(), bytes.size());
        chunk.length = uint32_t(bytes.size());
        return k_chunkWriteAndFree;
    }
    return k_chunkEnd;
}

}  // namespace

bool TProgram::WriteFile() {
    TWriteState state{this, TableBytes(), &m_functions, m_compiled, &m_source};
    return HalWriteFile(m_type, GetName(), nullptr, 0, &state, WriteChunk) == 0;
}

bool TProgram::Save() {
    // With only the table in memory, writing would replace the stored source and compiled program
    // with empty ones.
    if (!HasAnythingLoaded()) return true;
    return WriteFile();
}

int64_t TProgram::GetSize() {
    if (m_cachedSize >= 0) return m_cachedSize;
    // With compiled content in memory the size is computed from the objects; otherwise the stored
    // file's size is used. Either result is cached until SetSource resets it.
    if (m_compiled || !m_functions.empty()) {
        int64_t size = int64_t(TableBytes().size());
        for (TQVObj* f : m_functions) size += int64_t(ObjSerializedSize(f)) + 4;
        size += int64_t(ObjSerializedSize(m_compiled)) + 4;
        // Two bytes a unit and two for the terminator, as AppendText writes them: 3 units take 8
        // bytes.
        size += 2 * (int64_t(m_source.size()) + 1);
        m_cachedSize = size;
    } else {
        m_cachedSize = HalGetFileSize(m_type, GetName());
    }
    return m_cachedSize;
}

// ---- Compiling ----

void TProgram::ReleaseValues() {
    for (TQVObj*& v : m_values) ObjRelease(v);
    m_values.clear();
    m_valuesLoaded = false;
}

void TProgram::ReleaseCompiled() {
    // Counting down with the test before the decrement is safe for an unsigned index: an empty
    // list ends at once without wrapping.
    for (size_t i = m_functions.size(); i-- > 0;) ObjRelease(m_functions[i]);
    m_functions.clear();
    ObjRelease(m_compiled);
    m_compiled = nullptr;
    // The values belong to the compiled form, so they go with it and EnsureValues runs the next
    // one afresh.
    ReleaseValues();
}

void TProgram::AddExport(char16_t kind, const std::u16string& name, const std::u16string& second) {
    m_exports.push_back(TProgramExport{kind, name, second});
}

// Functions with the EXPORT mark, then the other functions; then the variables (the
// declarations written with EXPORT as "1", the program's own as "0"); then the titled
// functions (views) with their titles.
void TProgram::BuildExports() {
    m_exports.clear();
    TQVObj* const* items = ObjItems(m_compiled);
    int n = ObjItemCount(m_compiled);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            if (!ObjIsUserFunction(items[i])) continue;
            bool exported = (items[i]->m_flags & k_flagExportedFunction) != 0;
            // Pass 0 takes the exported functions and pass 1 the others: a local A followed by an
            // exported B is listed as B, A.
            if (exported != (pass == 0)) continue;
            AddExport(exported ? k_exportKindExported : k_exportKindLocal, ObjUfnName(items[i]),
                      u"");
        }
    }
    // The count is taken before variables are added, since it marks where they start in m_exports.
    m_functionCount = int(m_exports.size());
    for (int i = 0; i < n; ++i) {
        if (!IsExportDeclaration(items[i])) continue;
        char16_t kind =
            (items[i]->m_flags & k_flagExportWritten) ? k_exportKindExported : k_exportKindLocal;
        TQVObj* const* args = ObjCallArgs(items[i]);
        // Arguments are read in pairs with the name first, and an unpaired last one is ignored: of
        // A, 1, B only A is listed.
        for (int a = 0; a + 1 < ObjCallArgCount(items[i]); a += 2) {
            if (!ObjIsIdentifier(args[a])) continue;
            AddExport(kind, std::u16string(ObjIdentName(args[a]), ObjIdentNameLength(args[a])),
                      u"");
        }
    }
    m_variableCount = int(m_exports.size()) - m_functionCount;
    for (int i = 0; i < n; ++i) {
        // A titled function gets this entry besides its function entry, so its name appears twice
        // in m_exports, here with kind 0.
        const char16_t* title = ObjIsUserFunction(items[i]) ? ObjExtraText(items[i]) : nullptr;
        if (title) AddExport(0, ObjUfnName(items[i]), title);
    }
}

TProgramCompileResult TProgram::SetSource(const char16_t* source, bool quiet) {
    m_exports.clear();
    m_functionCount = m_variableCount = 0;
    // The cached size belongs to the old source; a negative value makes GetSize work it out again.
    m_cachedSize = -1;
    ReleaseCompiled();
    m_source = source ? source : u"";
    m_sourceLoaded = true;
    // The source is stored before parsing, because a syntax error returns early and skips the
    // second write. At this point the table is empty and nothing is compiled.
    WriteFile();
    TProgramCompileResult result;
    if (!source) return result;
    const char16_t* errorAt = nullptr;
    TQVObj* parsed = ParseText(source, &errorAt, true, nullptr, nullptr);
    if (ObjIsError(parsed)) {
        result.m_ok = false;
        result.m_error = ObjErrorCode(parsed);
        ObjFreeIfUnused(parsed);
        int line = 1;
        for (const char16_t* p = source; errorAt && p < errorAt && *p; ++p) line += *p == u'\n';
        result.m_line = line;
        // The line number itself travels in the pointer argument, so there is nothing to allocate
        // or free.
        if (!quiet)
            SysSetDeferredAction(SysShowSyntaxError, reinterpret_cast<void*>(intptr_t(line)));
        return result;
    }
    // The compiled form must be held first, since BuildExports and FindUserFunction both walk its
    // items.
    Hold(m_compiled, parsed);
    BuildExports();
    m_functions.assign(size_t(m_functionCount), ObjStaticZero());
    for (int i = 0; i < m_functionCount; ++i) {
        // The search goes by name, so two functions of the same name both get the first one in the
        // program.
        if (TQVObj* f = FindUserFunction(m_exports[size_t(i)].m_name.c_str(),
                                         int(m_exports[size_t(i)].m_name.size())))
            Hold(m_functions[size_t(i)], f);
    }
    // The values are filled at once from the new compiled form, which is already in m_compiled, so
    // nothing is loaded from the file here.
    EnsureValues();
    WriteFile();
    return result;
}

// ---- Lookups ----

TQVObj* TProgram::FindFunction(const char16_t* name, size_t n) {
    // Before anything is compiled or loaded, the table in memory answers for unknown names, so a
    // failed lookup does not read the whole file.
    if (!m_compiled) {
        bool listed = false;
        for (int i = 0; i < m_functionCount && !listed; ++i)
            listed = SameText(m_exports[size_t(i)].m_name, name, n);
        if (!listed) return nullptr;
        LoadSource();
    }
    if (!m_compiled) return nullptr;
    TQVObj* const* items = ObjItems(m_compiled);
    for (int i = 0; i < ObjItemCount(m_compiled); ++i) {
        if (ObjIsUserFunction(items[i]) &&
            std::char_traits<char16_t>::length(ObjUfnName(items[i])) == n &&
            std::char_traits<char16_t>::compare(ObjUfnName(items[i]), name, n) == 0)
            return items[i];
    }
    return nullptr;
}

TQVObj* TProgram::GetExport(int n) {
    if (n < 0 || n >= m_functionCount) return nullptr;
    LoadSource();
    // A slot still holding the zero placeholder is not a function, and then the compiled items are
    // searched by name.
    if (size_t(n) < m_functions.size() && ObjIsUserFunction(m_functions[size_t(n)]))
        return m_functions[size_t(n)];
    const std::u16string& name = m_exports[size_t(n)].m_name;
    return FindFunction(name.c_str(), name.size());
}

// Finds local variables as well as exported ones; VariableSlot applies the difference. The index
// counts from the first variable, so it fits m_values: with 2 functions, entry 3 of m_exports
// gives 1.
int TProgram::FindExportedVar(const char16_t* name, size_t n) const {
    for (int i = 0; i < m_variableCount; ++i) {
        if (SameText(m_exports[size_t(m_functionCount + i)].m_name, name, n)) return i;
    }
    return -1;
}

// Counts exported functions only; variables and titled functions are left out.
int TProgram::CountExports() const {
    int count = 0;
    for (int i = 0; i < m_functionCount; ++i)
        count += m_exports[size_t(i)].m_kind == k_exportKindExported;
    return count;
}

TQVObj* TProgram::FindUserFunction(const char16_t* name, int n) {
    return FindFunction(name, size_t(n));
}

// The values come from running the program's declarations once, when first needed.
bool TProgram::EnsureValues() {
    if (m_valuesLoaded) return true;
    if (!m_compiled) LoadSource();
    if (!m_compiled) return false;
    m_values.assign(size_t(m_variableCount), ObjStaticZero());
    // Set before the body runs, so that a variable lookup made during the run finds its slot
    // instead of starting the body again.
    m_valuesLoaded = true;
    EvalRunProgramBody(this, m_compiled);
    return true;
}

TQVObj** TProgram::VariableSlot(const char16_t* name, int n, bool own) {
    int i = FindExportedVar(name, size_t(n));
    if (i < 0) return nullptr;
    // A caller other than the program itself sees only exported variables.
    if (!own && m_exports[size_t(m_functionCount + i)].m_kind != k_exportKindExported)
        return nullptr;
    if (!EnsureValues() || size_t(i) >= m_values.size()) return nullptr;
    // The pointer leads into m_values and is good only until ReleaseValues clears the list.
    return &m_values[size_t(i)];
}

const char16_t* TProgram::FunctionNameOfBody(const TQVObj* body) {
    if (!m_compiled) return nullptr;
    TQVObj* const* items = ObjItems(m_compiled);
    for (int i = 0; i < ObjItemCount(m_compiled); ++i) {
        // Bodies are compared by address, so one from an earlier compile is not found, even if its
        // text is the same.
        if (ObjIsUserFunction(items[i]) && ObjUfnBody(items[i]) == body)
            return ObjUfnName(items[i]);
    }
    return nullptr;
}

// ---- Releasing ----

void TProgram::Clear() {
    // Saving comes first, as the lines below drop what it writes. The export table stays, so
    // FindFunction can still recognise a name and load the program again.
    Save();
    m_source.clear();
    m_sourceLoaded = false;
    ReleaseCompiled();
}

void TProgram::DeleteFile() {
    // Unlike Clear, this does not save first, which would write the file just before it is
    // deleted.
    HalDeleteFile(m_type, GetName());
    m_source.clear();
    m_sourceLoaded = false;
    ReleaseCompiled();
}
