// The file's functions found by name in its definitions.

#include "language/eval_file_program.h"

#include <string>

#include "decimal/wstr.h"
#include "language/obj_access.h"
#include "language/parse.h"

// Holds one parsed source for the object's lifetime: the constructor takes a reference that the
// destructor gives back. Lookups scan the parsed items in order, so the first function of a name
// wins.
TEvalFileProgram::TEvalFileProgram(const char16_t* source)
    : m_code(ParseText(source, nullptr, true, nullptr, nullptr)) {
    ObjAddRef(m_code);
}

TEvalFileProgram::~TEvalFileProgram() { ObjRelease(m_code); }

TQVObj* TEvalFileProgram::Function(const char16_t* name) {
    return FindUserFunction(name, int(WStrLen(name)));
}

TQVObj* TEvalFileProgram::FindUserFunction(const char16_t* name, int n) {
    // A failed parse leaves an error object here, so lookups then find nothing.
    if (!ObjIsProgram(m_code)) return nullptr;
    for (int i = 0; i < ObjItemCount(m_code); ++i) {
        TQVObj* f = ObjItems(m_code)[i];
        if (!ObjIsUserFunction(f)) continue;
        const char16_t* own = ObjUfnName(f);
        // Comparing lengths first keeps a longer name with the same beginning from matching.
        if (WStrLen(own) == size_t(n) &&
            std::char_traits<char16_t>::compare(own, name, size_t(n)) == 0)
            return f;
    }
    return nullptr;
}
