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

#include "decimal/wstr_utf8.h"
#include "language/obj.h"
#include "language/to_text.h"
#include "system/home_store.h"
#include "system/sys_system.h"
#include "platform/hal_data_folder.h"

namespace {

constexpr const char* k_usage =
    "usage: qveval [DIRECTORY]\n"
    "Reads calculator text from standard input, one entry a line (UTF-8), evaluates each\n"
    "entry as the Home command line does and writes one line for it: the result as the\n"
    "Home screen prints it, or the error's message.\n"
    "The data folder lives under DIRECTORY, whose variables and settings are loaded at the\n"
    "start and saved when the input ends; without it, under a temporary directory that is\n"
    "removed at the end.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << k_usage;
        return 0;
    }
    // Answers are flushed only when no more input is waiting: a peer driving the tool
    // through a pipe sees every answer, and a long script is not written line by line.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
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
        // Bytes that are not UTF-8 reach the calculator as U+FFFD, which no name or number uses.
        std::u16string text;
        WStrFromUtf8(line, text);
        TQVObj* value = SysHomeEnter(text.c_str());
        // The length, not the terminator: a string's U+0000 units belong to the text.
        std::size_t length = 0;
        char16_t* result = ObjToText(value, -1, -1, -1, &length);
        ObjRelease(value);
        std::cout << (result ? WStrToUtf8(std::u16string_view(result, length))
                             : std::string("ER: Insufficient memory"))
                  << '\n';
        ObjFreeText(result);
        if (std::cin.rdbuf()->in_avail() <= 0) std::cout.flush();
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
