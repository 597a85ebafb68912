// TProgram: a user's program backed by its program file: the source text, its compiled form
// (the program object of its definitions), the compiled user functions and the export table
// that names its functions and variables, loaded lazily; and the value slots of its
// variables. It is the program context the evaluator runs the program's code in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/eval_program.h"
#include "platform/hal_file_names.h"

struct TAppInstance;

// The export table's three counts: functions, variables, other declarations.
inline constexpr std::size_t k_programTableHeaderBytes = 12;
// Kinds of the export table's function and variable entries.
inline constexpr char16_t k_exportKindExported = u'1';
inline constexpr char16_t k_exportKindLocal = u'0';

// One export-table entry: a kind character (0 for a declaration entry), the name, and the
// entry's second text (a declaration's title; empty otherwise).
struct TProgramExport {
    char16_t m_kind;
    std::u16string m_name;
    std::u16string m_second;
};

// What SetSource found: compiled, or the syntax error and its line.
struct TProgramCompileResult {
    bool m_ok = true;
    int m_error = 0;  // the parser's error code
    int m_line = 0;   // 1 + the line feeds before the error position
};

class TProgram : public TEvalProgram {
public:
    // A program of the program list: reads the export table of its file unless `noRead`;
    // a missing file, or a table shorter than its header, gives an empty table and an
    // empty program file.
    explicit TProgram(const char16_t* name, bool noRead = false);
    // An app instance's own program: its file is the app-program file named by the
    // instance's present name.
    explicit TProgram(TAppInstance* app, bool noRead = false);
    ~TProgram() override;
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // The file's name (an app program's is its instance's stored name), the name shown to the
    // user (an app program's is its instance's display name), and the name test (an app
    // program answers to its app's names).
    const char16_t* GetName() const;
    const char16_t* GetDisplayName() const;
    bool MatchesName(const char16_t* name, std::size_t n) const;

    // Reads the compiled functions, the compiled program and the source when nothing of the
    // program is loaded; false when the file could not be read.
    bool LoadSource();
    const char16_t* GetSource();
    void ReloadSource();
    // Stores a copy of the source (the caller keeps its own text), writes the file, compiles
    // it and builds the export table. Unless quiet, a syntax error sets the deferred
    // syntax-error message with its line.
    TProgramCompileResult SetSource(const char16_t* source, bool quiet);
    // Writes the program file when anything is loaded; true when written (or nothing to do).
    bool Save();
    std::int64_t GetSize();

    // A user function of the program, loading it when the export table names the function.
    TQVObj* FindFunction(const char16_t* name, std::size_t n);
    // The compiled user function of export entry n, or null.
    TQVObj* GetExport(int n);
    const std::vector<TProgramExport>& Exports() const { return m_exports; }
    int FunctionCount() const { return m_functionCount; }
    int VariableCount() const { return m_variableCount; }
    // Index of a variable entry of that name, -1 if none.
    int FindExportedVar(const char16_t* name, std::size_t n) const;
    // Function entries of kind "1".
    int CountExports() const;
    void AddExport(char16_t kind, const std::u16string& name, const std::u16string& second);

    // Saves, then releases the source and the compiled parts.
    void Clear();
    // Deletes the program file and releases everything without saving.
    void DeleteFile();
    bool IsCompiled() const { return m_compiled != nullptr; }

    // The export table in its stored form, and its reader: false (nothing changed) when the
    // counts do not fit the block or a string runs past it.
    std::vector<std::uint8_t> TableBytes() const;
    bool ReadTable(const std::uint8_t* bytes, std::size_t size);

    // TEvalProgram
    TQVObj* FindUserFunction(const char16_t* name, int n) override;
    TQVObj** VariableSlot(const char16_t* name, int n, bool own) override;
    const char16_t* FunctionNameOfBody(const TQVObj* body) override;
    void VariableChanged() override { m_cachedSize = -1; }

private:
    void ReleaseCompiled();
    void ReleaseValues();
    void BuildExports();
    bool WriteFile();
    bool HasAnythingLoaded() const;
    bool EnsureValues();

    // Reads the export table, or creates an empty file when there is none.
    void ReadTableOrCreate();

    std::u16string m_name;
    TDataFileType m_type = TDataFileType::Program;
    TAppInstance* m_app = nullptr;
    std::vector<TProgramExport> m_exports;  // F functions, V variables, D declarations
    int m_functionCount = 0;
    int m_variableCount = 0;
    std::vector<TQVObj*> m_functions;  // held; the shared zero when not compiled
    TQVObj* m_compiled = nullptr;      // held
    std::u16string m_source;
    bool m_sourceLoaded = false;
    std::vector<TQVObj*> m_values;  // held; one per variable entry
    bool m_valuesLoaded = false;
    std::int64_t m_cachedSize = -1;

    friend struct TProgramFileReader;
};
