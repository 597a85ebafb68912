// qveval: reads calculator text from standard input, one entry per line (UTF-8), evaluates
// each entry as the home command line does and writes one line per entry: the result's text
// or the error's message. It runs on the system object without a screen, over a data folder
// under the directory given as its argument, or a temporary one removed at the end; with a
// given directory the variables and settings are saved when the input ends.
//
// A program's source is given between a line "#program NAME" and a line "#end": the lines
// between, joined with line feeds, become program NAME's source as the program editor
// stores it, and the tool writes one line: "ok", or the calculator's syntax-error message
// with the line number. Later entries call the program's exported functions.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "apps/all/apps_install.h"
#include "cas/cas_bridge.h"
#include "decimal/wstr_utf8.h"
#include "editors/editors_install_programs.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "language/to_text.h"
#include "menus/menus_install.h"
#include "platform/hal_data_folder.h"
#include "platform/hal_file_names.h"
#include "system/cmd_interactive.h"
#include "system/home_store.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_system.h"

namespace {

constexpr const char* k_usage =
    "usage: qveval [DATA_DIRECTORY]\n"
    "Reads calculator entries from standard input, one a line (UTF-8), and writes one line\n"
    "per entry: the result or the error's message, as the Home screen shows it.\n"
    "Lines from \"#program NAME\" to \"#end\" are the source of program NAME; the answer is\n"
    "\"ok\" or the syntax-error message with its line number.\n"
    "With DATA_DIRECTORY the data folder under it is used and saved at the end; without it\n"
    "a temporary folder is used and removed.\n";

std::string ErrorText(int code) {
    char16_t* text = ObjToText(ObjErrorObject(code));
    std::string s = text ? WStrToUtf8(text) : std::string();
    ObjFreeText(text);
    return s;
}

// Stores the source as program NAME's (a new program when none has the name); the answer
// line.
std::string DefineProgram(const std::string& nameUtf8, const std::string& sourceUtf8) {
    std::u16string name, source;
    WStrFromUtf8(nameUtf8, name);
    WStrFromUtf8(sourceUtf8, source);
    if (!HalFileNameToUtf8(name.c_str())) return ErrorText(k_errInvalidInput);
    TProgram* program = SysGetProgram(name.c_str(), 2 * name.size());
    if (!program) {
        program = new TProgram(name.c_str(), true);
        SysAddProgram(program);
    }
    TProgramCompileResult result = program->SetSource(source.c_str(), false);
    // The message the calculator shows at its next pump round.
    SysRunDeferredAction();
    return result.m_ok ? "ok" : WStrToUtf8(SysSyntaxErrorText(result.m_line).c_str());
}

std::string Evaluate(const std::string& line) {
    // Bytes that are not UTF-8 reach the calculator as U+FFFD, which no name or number uses.
    std::u16string text;
    WStrFromUtf8(line, text);
    TQVObj* value = SysHomeEnter(text.c_str());
    // The length, not the terminator: a string's U+0000 units belong to the text.
    std::size_t length = 0;
    char16_t* result = ObjToText(value, -1, -1, -1, &length);
    ObjRelease(value);
    std::string out = result ? WStrToUtf8(std::u16string_view(result, length))
                             : std::string("ER: Insufficient memory");
    ObjFreeText(result);
    return out;
}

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
    MenusInstall();
    AppsInstall();
    EditorsInstallPrograms();
    CasInstall();
    // No screen and no keys: STARTAPP and STARTVIEW work, GETKEY answers -1, nothing waits.
    CmdRegisterInteractiveCommands({[](bool) { return -1; },
                                    [](volatile std::uint8_t* stop) { *stop = 1; },
                                    [](std::uint32_t) {}});
    SysStartUp();
    std::string line;
    const std::string programMark = "#program ";
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, programMark.size(), programMark) != 0) {
            std::cout << Evaluate(line) << '\n';
        } else {
            std::string name = line.substr(programMark.size());
            std::string source, body;
            bool first = true;
            while (std::getline(std::cin, body)) {
                if (!body.empty() && body.back() == '\r') body.pop_back();
                if (body == "#end") break;
                if (!first) source += '\n';
                source += body;
                first = false;
            }
            std::cout << DefineProgram(name, source) << '\n';
        }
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
