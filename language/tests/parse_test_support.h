// Helpers of the parser, evaluator and printer tests: UTF-8 and UTF-16 conversion, and a
// canonical prefix form of object trees that does not depend on the printer.
#pragma once

#include <string>

#include "decimal/dec_text.h"
#include "language/cmd_table.h"
#include "language/obj.h"

inline std::u16string U16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if (c < 0xE0) {
            cp = c & 0x1F;
            extra = 1;
        } else if (c < 0xF0) {
            cp = c & 0x0F;
            extra = 2;
        } else {
            cp = c & 0x07;
            extra = 3;
        }
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

inline std::string U8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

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
