// The evaluator: an explicit stack of frames (one per call, unit or program being evaluated)
// worked by one loop, EvalRun, so that user programs never recurse on the machine stack.
// Frames live in chunks that never move, so routines may keep addresses into their frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "language/cmd_table.h"
#include "language/obj.h"

// Words of one chunk of the frame area; a larger frame gets a chunk of its own size.
inline constexpr size_t k_evalChunkWords = 4096;
// A frame of n slots is pushed only with this many words free behind its slots, so that the
// stack slot, the result slot and a teller's data need no growth.
inline constexpr size_t k_evalSpareWords = 20;
// The frame area never grows beyond this many words (32 MB): error 38 ends the run.
inline constexpr size_t k_evalMaxWords = size_t(1) << 22;
// Nested evaluations on the machine stack (parse-time matrix literals, commands that evaluate
// a function through EvalObject) end with error 36 ("ER: Stack") beyond this depth.
inline constexpr int k_evalMaxNesting = 24;
inline constexpr uint8_t k_errStack = 36;
inline constexpr uint8_t k_errUnmatchedName = 51;

// Frame kinds: the node types of Part of the object model.
inline constexpr uint8_t k_frameCall = k_objCall;
inline constexpr uint8_t k_frameUnit = k_objUnit;
inline constexpr uint8_t k_frameProgram = k_objProgram;

// Bit 15 of a program frame's local-block count: switch the step flag on before the next
// statement.
inline constexpr uint16_t k_frameStepNext = 0x8000;

// The list-mapping record (type 12) that stands in a call frame while the call is applied to
// the elements of its list arguments.
struct TEvalListMap {
    TQVObj m_header;  // type 12
    TQVObj* m_call;   // the call it replaces (the frame's reference moves here)
    uint16_t m_next;  // the next element
    uint16_t m_count;
    TQVObj* m_result;  // the result list, held
};

// The evaluation carrier (type 13): "evaluate this object and call me again".
struct TEvalCarrier {
    TQVObj m_header;
    TQVObj* m_data;
};

// A block of local variables of a program frame: names as consecutive zero-terminated texts
// and one held value per name, with where each name starts and a mask of their name bits.
// One allocation holds the block, its values, the name starts and the names.
struct TEvalLocalBlock {
    TEvalLocalBlock* m_prev;  // the earlier block of the same frame
    int m_count;
    char16_t* m_names;
    TQVObj** m_values;
    const char16_t** m_entries;  // the start of each name in m_names
    uint64_t m_nameBits;         // EvalNameBit of every name: a name whose bit is clear is absent
    bool m_repeats;              // a name occurs twice (only a stored form read back can do it)
};

// One of 64 bits for a name: a block whose mask lacks a name's bit cannot hold the name.
inline uint64_t EvalNameBit(const char16_t* name, int n) {
    uint32_t h = uint32_t(n);
    for (int i = 0; i < n; ++i) h = h * 31u + name[i];
    return uint64_t(1) << (h & 63u);
}

// The binding the parser gives a call by name that names a local or parameter of its own text
// (the call's spare word, never stored): how many local blocks lie between the call and the
// declaring one, and the name's place in that block. The evaluator confirms it against the
// running frames before it takes the slot, so a call evaluated anywhere else (an expression
// handed on as a value) still finds what a search by name would.
inline uint32_t EvalLocalBinding(int blocksBetween, int index) {
    return uint32_t(blocksBetween + 1) | (uint32_t(index) << 8);
}
inline constexpr int k_evalMaxBoundBlocks = 254;

struct TEvalChunk;
class TEvalProgram;

// Stack flag bits.
inline constexpr uint32_t k_evalFlagStop = 0x01;          // the debugger stops the run
inline constexpr uint32_t k_evalFlagControlShown = 0x08;  // the debugger shows a control statement
// The break key ended the run: no IFERR may take the interruption it caused.
inline constexpr uint32_t k_evalFlagBreakKey = 0x10;

// One frame. The slots follow the header in the same chunk: n argument slots, slot n the
// stack (while the routine runs), slot n + 1 the result slot, then a teller's data.
struct TEvalFrame {
    TEvalFrame* m_prev;
    TEvalChunk* m_chunk;
    TQVObj* m_node;   // the call, unit or program; a list-mapping record while it maps
    uint16_t m_next;  // call: the next argument; program: the next statement
    uint8_t m_state;  // the command's own state byte (0 on the first call)
    uint8_t m_kind;
    uint16_t m_localCount;  // program frames: local blocks, bit 15 the step request
    int32_t m_slotCount;
    int32_t m_words;             // words after the header in use (slots and reservations)
    const TCmdRecord* m_record;  // call frames: the record (a heap copy when pooled)
    TEvalProgram* m_context;     // program frames: the program that owns the code, or null
    TEvalLocalBlock* m_locals;   // program frames: the latest local block

    uintptr_t* Words() { return reinterpret_cast<uintptr_t*>(this + 1); }
    TQVObj** Slots() { return reinterpret_cast<TQVObj**>(this + 1); }
};

struct TEvalStack {
    TEvalChunk* m_chunk = nullptr;  // the chunk of the current frame (later ones are spare)
    TEvalFrame* m_current = nullptr;
    size_t m_words = 0;  // words in all chunks
    size_t m_wordLimit = k_evalMaxWords;
    TQVObj* m_result = nullptr;  // the value of the last statement, held
    TEvalCarrier m_carrier{};
    TQVObj m_errorCopy{};  // the header of the error handed to a catching routine
    uint32_t m_flags = 0;  // bit 0 the debugger stops the run; bit 3 control statement shown
    uint8_t m_stepFlag = 0;
    TQVObj** m_breakpoint = nullptr;
    int m_debugNameCount = 0;
    char16_t* m_debugNames = nullptr;
    uint8_t m_debugStop = 0;
    void Init();
    void Clear();
    void Destroy();
    // A frame for `node` with n slots, filled from args (referenced) when given, else with the
    // static zero. False (and every frame destroyed) when memory runs out.
    bool Push(TQVObj* node, int n, TQVObj* const* args);
    void Pop();
    void SetResult(TQVObj* obj);
    // n more words of data behind the current frame's slots; false when they do not fit.
    bool Reserve(size_t n);
    bool Empty() const { return m_current == nullptr; }
};

// Evaluates obj on the stack (which may hold frames already) until it is empty again.
TQVObj* EvalRun(TQVObj* obj, TEvalStack& stack);
// Calls, units and programs on a fresh stack; any other object is its own value; null gives
// error 24. The input is never freed here: an object nobody holds stays the caller's to free.
TQVObj* EvalObject(TQVObj* obj);

// Run-time name resolution: true with a record (usually pooled: the caller releases it with
// CmdReleaseRecord) that stands for the identifier's name.
bool EvalResolveName(TEvalStack* stack, const TQVObj* identifier, const TCmdRecord** record,
                     bool variablesOnly);
// The current value of a variable of that name (the debugger's list); error 0 when nothing
// has the name.
TQVObj* EvalVariableByName(TEvalStack* stack, const char16_t* name);
// Whether obj is a call of a record that can be read and written.
bool EvalIsVariable(TEvalStack* stack, const TQVObj* obj);
// Runs a program object once on a fresh stack in a program frame that carries the context;
// the result is dropped.
void EvalRunProgramBody(TEvalProgram* context, TQVObj* program);

// Calls a user function of a program with the arguments (wrapped in a call of `debug` when
// asked) through a pooled record of the user-function routine; error 0 without a function.
TQVObj* EvalCallUserFunction(TQVObj* function, TEvalProgram* program, TQVObj* const* args,
                             int count, bool debug);
// The evaluate routine of user-function records (the program statements' call routine by
// default; tests may replace it, null restores the default).
void EvalSetUserFunctionRoutine(TCmdEvaluate routine);
// A pooled record standing for a user function of a program (null when memory ran out).
const TCmdRecord* EvalUserFunctionRecord(TQVObj* function, TEvalProgram* program);
// Whether the break key is down (or the stop test of the innermost EvalStopScope answers
// true); when it is, the stack remembers that the run was broken.
bool EvalBreakKey(TEvalStack& stack);

// While a scope lives, the evaluator asks its test instead of the break key between two steps:
// a plotting pass stops on either of its stop keys, also inside one long sample. Scopes nest.
using TEvalStopTest = bool (*)(void* context);
class EvalStopScope {
public:
    EvalStopScope(TEvalStopTest test, void* context);
    ~EvalStopScope();
    EvalStopScope(const EvalStopScope&) = delete;
    EvalStopScope& operator=(const EvalStopScope&) = delete;

private:
    TEvalStopTest m_outerTest;
    void* m_outerContext;
};

// What the debugger window is shown before a statement (texts owned by the caller, valid
// for the call).
inline constexpr int k_evalDebugMaxNames = 16;
struct TEvalDebugView {
    const char16_t* m_statement;  // the statement's text
    int m_nameCount;              // the variables shown: names, and each value's text or null
    const char16_t* m_names[k_evalDebugMaxNames];
    const char16_t* m_values[k_evalDebugMaxNames];
    bool m_control;              // IF, WHILE, FOR, REPEAT, IFERR, RETURN, BREAK, CONTINUE, KILL
    const char16_t* m_next;      // the next statement of the running block, or null
    const char16_t* m_function;  // the user function whose body runs, or null
};
// The debugger window: runs until the user chooses; true stops the run at the statement.
using TEvalDebugger = bool (*)(TEvalStack* stack, const TEvalDebugView& view);
// Registers the debugger window (null: the host's step routine answers instead).
void EvalSetDebugger(TEvalDebugger debugger);
// Called before a program statement while the step flag is set: builds the view, runs the
// debugger, and answers whether the run stops (kept in stack flag bit 0).
bool EvalDebugStep(TEvalStack* stack, TQVObj* statement);

// Rewrites obj without evaluating it: the calls of app functions (F0-F9, R0-R9, U0-U9, X0-X9,
// Y0-Y9 with one argument, E0-E9 without) become their definitions, the argument in place of
// the app's independent variable; a definition that reaches itself again, directly or through
// other functions, gives error 38. Option 0x01 replaces the built-in variables (A-Z, θ, Ans,
// the settings) by their values; 0x02 rewrites only the arguments a command evaluates. The
// predicate, when given, leaves an object it refuses unchanged; below depth 2 nothing changes.
// The first error met is the result.
inline constexpr int k_evalRewriteVariables = 0x01;
inline constexpr int k_evalRewriteMaskedOnly = 0x02;
using TEvalRewritePredicate = bool (*)(const TQVObj* obj, void* context);
TQVObj* EvalWithOptions(TQVObj* obj, int depth, TEvalRewritePredicate predicate, int options,
                        void* context);
// The apps' answer to "which definition does this record stand for": the stored definition of
// the app function the record is (borrowed; an error object when the app holds none), or null
// when the record is no app function. Until one is registered nothing is expanded.
using TEvalAppDefinition = TQVObj* (*)(const TCmdRecord* record);
void EvalSetAppDefinitionLookup(TEvalAppDefinition lookup);
// The names of the variables obj refers to, each once, as consecutive zero-terminated texts in
// a new buffer (freed with delete[]); returns their count.
int EvalCollectNames(TQVObj* obj, char16_t** names);

// The record of local variables: reads and writes the value slot it points at.
TQVObj* EvalLocalRead(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* EvalLocalStore(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
// The value slot of the local variable a call by name (an unprefixed identifier, no record)
// names in the running frames (up to the first program boundary), or null: the road of
// reading and storing locals. The parser's binding of the call, when it has one, finds the
// slot without comparing names on the way.
TQVObj** EvalFindLocalSlot(TEvalStack* stack, const TQVObj* call);
// EvalResolveName for the name of a call by name, with the call's binding.
bool EvalResolveCallName(TEvalStack* stack, const TQVObj* call, const TCmdRecord** record,
                         bool variablesOnly);
// The record of a program's variable: reads like a local, and a store tells the program.
TQVObj* EvalProgramVarStore(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);
// A program's own user function or variable of that name as a pooled record, or null; `own`
// when code of that program is running (its variables that are not exported count too).
const TCmdRecord* EvalProgramName(TEvalProgram* program, const TQVObj* identifier,
                                  bool variablesOnly, bool own);
// Adds a block of local variables to the program frame nearest the top: names as consecutive
// zero-terminated texts, values referenced. False when memory runs out.
bool EvalAddLocalBlock(TEvalStack& stack, int count, const char16_t* names, TQVObj* const* values);
