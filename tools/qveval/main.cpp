// qveval: reads calculator text from standard input, one entry per line (UTF-8), evaluates
// each entry as the home command line does and writes one line per entry: the result's text
// or the error's message. It runs on the system object without a screen, over a data folder
// under the directory given as its argument, or a temporary one removed at the end; with a
// given directory the variables and settings are saved when the input ends.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "language/obj.h"
#include "language/to_text.h"
#include "system/core/home_store.h"
#include "system/core/sys_system.h"
#include "system/hal_data_folder.h"

namespace {

std::u16string FromUtf8(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i++]);
        char32_t cp = c;
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        if (extra) cp = c & (0x3F >> extra);
        for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (s[i++] & 0x3F);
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

std::string ToUtf8(const char16_t* s) {
    std::string out;
    for (; *s; ++s) {
        char32_t cp = *s;
        if (cp >= 0xD800 && cp < 0xDC00 && s[1] >= 0xDC00 && s[1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t(*++s) - 0xDC00);
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    bool temporary = argc < 2;
    if (temporary) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qveval-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::cerr << "qveval: cannot make a temporary folder\n";
            return 1;
        }
        root = pattern;
    } else {
        root = argv[1];
    }
    HalSetUserDataRoot(root);
    CSystem* system = new CSystem(nullptr, nullptr, nullptr);
    SysInstall(system);
    SysStartUp();
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::u16string text = FromUtf8(line);
        TQVObj* value = SysHomeEnter(text.c_str());
        char16_t* result = ObjToText(value);
        ObjRelease(value);
        std::cout << (result ? ToUtf8(result) : std::string("ER: Insufficient memory")) << '\n';
        ObjFreeText(result);
    }
    if (temporary) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    } else {
        SysSaveAll();
    }
    // Like the calculator, the tool ends without taking the system object down.
    std::cout.flush();
    _exit(0);
}
