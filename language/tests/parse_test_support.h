// Helpers of the parser, evaluator and printer tests: UTF-8 and UTF-16 conversion, and a
// canonical prefix form of object trees that does not depend on the printer.
#pragma once

#include <string>

#include "decimal/dec_text.h"
#include "decimal/wstr_utf8.h"
#include "language/cmd_table.h"
#include "language/obj.h"

inline std::u16string U16(const std::string& s) {
    std::u16string out;
    WStrFromUtf8(s, out);
    return out;
}

inline std::string U8(const std::u16string& s) { return WStrToUtf8(s); }

// Prefix form: numbers as written by the standard formatter, calls as name(args), names
// and strings in quotes, lists {..}, programs <..; ..>.
inline std::string Shape(const TQVObj* o) {
    if (!o) return "null";
    switch (o->m_type) {
        case k_objReal: {
            char buf[64];
            DecFormat(*ObjReal(o), buf, DecFormatChars('.', 0, 'E', 0), DecFormatLayout(16, 16, 12),
                      0);
            return buf;
        }
        case k_objInteger:
            return "#" + std::to_string(ObjIntegerValue(o));
        case k_objString:
            return "\"" + U8(std::u16string(ObjStringText(o), ObjStringLength(o))) + "\"";
        case k_objError:
            return "Err" + std::to_string(ObjErrorCode(o));
        case k_objIdentifier:
            return "'" + U8(std::u16string(ObjIdentPrefix(o), ObjIdentPrefixLength(o))) +
                   (ObjIdentPrefixLength(o) ? "." : "") +
                   U8(std::u16string(ObjIdentName(o), ObjIdentNameLength(o))) + "'";
        case k_objList:
        case k_objProgram: {
            std::string s = o->m_type == k_objList ? "{" : "<";
            for (int i = 0; i < ObjItemCount(o); ++i) s += (i ? "; " : "") + Shape(ObjItems(o)[i]);
            return s + (o->m_type == k_objList ? "}" : ">");
        }
        case k_objCall: {
            std::string s = ObjCallRecord(o) ? U8(ObjCallRecord(o)->m_name) : Shape(ObjCallAux(o));
            if (ObjCallArgCount(o) == 0) return s;
            s += "(";
            for (int i = 0; i < ObjCallArgCount(o); ++i)
                s += (i ? "," : "") + Shape(ObjCallArgs(o)[i]);
            return s + ")";
        }
        case k_objComplex:
            return "cx";
        case k_objMatrix:
            return "mat" + std::to_string(o->Rows()) + "x" + std::to_string(o->Columns());
        case k_objUserFunction:
            return "ufn:" + U8(ObjUfnName(o)) + "(" + Shape(ObjUfnBody(o)) + ")";
        default:
            return "type" + std::to_string(o->m_type);
    }
}
