// The routines of the interactive command rows that live in files of their own, for the
// registration in cmd_interactive.cpp, and what those files share.
#pragma once

#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/to_text.h"
#include "system/cmd_interactive.h"

inline constexpr uint8_t k_errNoInput = 54;

TQVObj* CmdTicks(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdStartView(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdTime(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdDebug(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdChoose(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdInput(const TCmdRecord* record, TQVObj** args, int count);

// A string's own text, or the object's text form (freed by the holder).
class CmdArgText {
public:
    explicit CmdArgText(const TQVObj* obj) {
        if (ObjIsString(obj)) {
            m_text = ObjStringText(obj);
        } else {
            m_owned = ObjToText(obj);
            m_text = m_owned;
        }
    }
    ~CmdArgText() { ObjFreeText(m_owned); }
    CmdArgText(const CmdArgText&) = delete;
    CmdArgText& operator=(const CmdArgText&) = delete;
    const char16_t* Text() const { return m_text; }

private:
    char16_t* m_owned = nullptr;
    const char16_t* m_text = nullptr;
};
