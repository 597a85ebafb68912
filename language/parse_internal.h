// The parser's state for one ParseText call and the rules it is made of, shared by the
// lexical, expression, literal and statement files of the parser.
#pragma once

#include <string>
#include <vector>

#include "language/cmd_table.h"
#include "language/parse.h"

// Rows of the command table the parser builds calls of.
namespace parserow {
inline constexpr int k_sqrt = 0;
inline constexpr int k_not = 1;
inline constexpr int k_factorial = 2;
inline constexpr int k_inverse = 3;
inline constexpr int k_square = 4;
inline constexpr int k_neg = 5;
inline constexpr int k_firstInfix = 6;
inline constexpr int k_plus = 7;
inline constexpr int k_times = 10;
inline constexpr int k_lastInfix = 30;
inline constexpr int k_paren = 31;
inline constexpr int k_if = 32;
inline constexpr int k_while = 33;
inline constexpr int k_for = 34;
inline constexpr int k_until = 35;
inline constexpr int k_iferr = 36;
inline constexpr int k_return = 37;
inline constexpr int k_break = 38;
inline constexpr int k_continue = 39;
inline constexpr int k_kill = 40;
inline constexpr int k_local = 41;
inline constexpr int k_export = 42;
inline constexpr int k_evallist = 51;
inline constexpr int k_ifactor = 95;
inline constexpr int k_convert = 239;
inline constexpr int k_imaginary = 251;
}  // namespace parserow

inline const TCmdRecord* ParseRow(int row) { return &k_cmdTable[row]; }
// The binding precedence of an operator row (smaller binds tighter).
inline int ParsePrecedence(const TCmdRecord* record) { return int(record->m_parameter.m_value); }

// A parameter or local visible at the cursor: its block (the parameters of the function, or
// one LOCAL statement), numbered from the outermost in scope, and its place in the block.
struct TParseLocal {
    std::u16string m_name;
    int m_block;
    int m_index;
};

// How a known name is called: a command-table row, or by name (row null), with the range
// of its argument counts.
struct TParseNameArity {
    const TCmdRecord* m_row = nullptr;
    int m_min = 0;
    int m_max = 0;
};

// A name the program file defines: a function, a forward declaration or an exported variable.
struct TParseDefinition {
    std::u16string m_name;
    int m_min;
    int m_max;
    bool m_isFunction;  // a function or forward declaration (not an EXPORT variable)
    bool m_forward;
};

class TParser {
public:
    TParser(const char16_t* text, TParseResolver resolver, void* context);
    ~TParser();
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    TQVObj* ParseTop(bool programFile);
    const char16_t* Cursor() const { return m_pos; }
    int Error() const { return m_error; }
    bool IsDefined(const char16_t* name, bool allowForward) const;

    // ---- Lexical rules (parse_lex.cpp) ----
    static bool IsSpace(char16_t c) { return c <= 0x20; }
    static bool IsAsciiLetter(char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    }
    bool IsNameStart(char16_t c) const;
    bool IsNameChar(char16_t c) const;
    // A letter (ASCII, or a name character above U+007F): after a word operator it makes the
    // word part of a longer name; a digit or the decimal separator does not.
    bool ContinuesWord(char16_t c) const;
    // Skips white space; true when a line feed was crossed.
    bool SkipSpace();
    // The run of ASCII letters at the cursor is exactly the keyword.
    bool AtKeyword(const char16_t* keyword) const;
    bool TakeKeyword(const char16_t* keyword);
    // A word that ends a statement list (DO, TO, STEP, DOWNTO, END, THEN, ELSE, UNTIL).
    bool AtBoundary() const;
    bool AtExpressionEnd() const;
    bool SkipComment(char16_t lineEnd);
    bool Take(char16_t c);
    // The length of the name at the cursor (0 when none); error 22 beyond the limit.
    int NameLength() const;
    // π followed by name characters is one longer name when something knows that name (an
    // app's variable such as π0); otherwise π stands alone. The length to take.
    int PiNameLength();
    // What knows the name (its identifier id, or an error object when none could be made):
    // the resolver, the program file's definitions, the scope, the command table (a row,
    // called without its name) or the run-time resolution without an evaluator stack, first
    // one first; false when none does (or, past the scope, when id is an error).
    bool FindName(const char16_t* name, int n, TQVObj* id, TParseNameArity* arity);
    char16_t ListSeparator() const { return m_listSeparator; }
    char16_t DecimalSeparator() const { return m_decimalSeparator; }

    // ---- Expressions (parse_expr.cpp) ----
    bool ParseExpression();
    bool ParseOperand();
    bool ParsePrimary();
    bool ParseNameOrCall();
    // The arguments of a call of `record`, or (null record) of a call by the name on top of
    // the object stack.
    bool ParseArguments(const TCmdRecord* record, int minimum, int maximum);
    const TCmdRecord* MatchInfix() const;
    // Fails with error 36 when the object on top of the stack nests deeper than the stored
    // form's reader accepts, so that whatever parses can be saved and loaded back.
    bool CheckStoredDepth();

    // ---- Literals (parse_literal.cpp) ----
    bool ParseNumber();
    bool ParsePolarAngle(const TDecimal& modulus);
    bool ParseString();
    bool ParseInteger();
    bool ParseParenthesis();
    bool ParseMatrix();
    bool ParseList();
    bool ParseUnit();
    bool ParseUnitFactors(std::vector<uint8_t>& factors, int depth);

    // ---- Statements (parse_stmt.cpp) ----
    bool ParseStatementList(bool top);
    bool ParseStatement();
    bool ParseIf(int row);
    bool ParseFor();
    bool ParseWhile();
    bool ParseRepeat();
    bool ParseOptionalValue(int row);
    bool ParseDeclarations(int row, uint8_t callFlags);
    bool ParseProgramFile();
    bool ParseDefinition();
    bool ParseFunction(const std::u16string& name, bool exported, const char16_t* title);
    // Opens a block of locals (a LOCAL statement's names, or a function's parameters).
    void OpenLocalBlock(const std::vector<std::u16string>& names);
    // Binds a call by name to the local of this text that its name names in the scope, so
    // that the evaluator finds the local's slot without a search by name.
    void BindLocal(TQVObj* call) const;

    // ---- Object stack ----
    bool Push(TQVObj* obj);  // error objects fail with their code
    TQVObj* Pop();           // the caller owns the object (count dropped, not freed)
    TQVObj* Top() const { return m_objects.empty() ? nullptr : m_objects.back(); }
    size_t Depth() const { return m_objects.size(); }
    bool BuildCall(const TCmdRecord* record, int n);  // pops n arguments, pushes the call
    bool Wrap(int row) { return BuildCall(ParseRow(row), 1); }
    bool Fail(int code) {
        if (m_error == 0) m_error = code;
        return false;
    }
    bool Enter();
    void Leave() { --m_depth; }

    const char16_t* m_start;
    const char16_t* m_pos;
    TParseResolver m_resolver;
    void* m_context;
    char16_t m_listSeparator;
    char16_t m_decimalSeparator;
    int m_error = 0;
    int m_depth = 0;
    std::vector<TQVObj*> m_objects;
    std::vector<TParseLocal> m_scope;  // parameters and locals visible at the cursor
    std::vector<TParseDefinition> m_definitions;
};
