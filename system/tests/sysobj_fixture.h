// Shared by the system object's tests: a temporary data folder, a system object started on
// it, and entries typed as on the home command line.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "language/cmd_table.h"
#include "language/eval.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"
#include "system/home_store.h"
#include "system/sys_system.h"
#include "platform/hal_data_folder.h"
#include "platform/hal_keys.h"

namespace sysobj_test {

inline std::string Ascii(const char16_t* s) {
    std::string out;
    for (; s && *s; ++s) out += *s < 0x80 ? char(*s) : *s == 0xE003 ? 'i' : '?';
    return out;
}

inline std::string Text(const TQVObj* obj) {
    char16_t* t = ObjToText(obj);
    std::string s = Ascii(t);
    ObjFreeText(t);
    return s;
}

// A data folder of its own under /tmp, removed at the end.
class TTempFolder {
public:
    TTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sysobj-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        HalSetUserDataRoot(m_root);
    }
    ~TTempFolder() {
        HalSetUserDataRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    std::filesystem::path Folder() const { return std::filesystem::path(m_root) / "QVTavrin"; }
    std::filesystem::path File(const std::string& name) const { return Folder() / name; }
    std::vector<uint8_t> Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(Folder());
        std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

private:
    std::string m_root;
};

// A headless system object started on the folder (the calculator's start-up order).
class TStartedSystem {
public:
    TStartedSystem(Cmenu* menu = nullptr, CCommandLine* line = nullptr,
                   CTerminal* terminal = nullptr)
        : m_system(std::make_unique<CSystem>(menu, line, terminal)) {
        SysInstall(m_system.get());
        SysStartUp();
        SysRestoreSavedView();
    }
    ~TStartedSystem() { m_system.reset(); }
    CSystem& operator*() { return *m_system; }
    CSystem* operator->() { return m_system.get(); }

private:
    std::unique_ptr<CSystem> m_system;
};

// One home entry: the result's text or the error's message.
inline std::string Enter(const char16_t* text) {
    TQVObj* value = SysHomeEnter(text);
    std::string s = Text(value);
    ObjRelease(value);
    return s;
}

// Stores the value of `valueText` into the variable reference `target` (a name, or a
// name with index arguments) through the evaluator's store call, as the store operators do.
inline std::string Store(const char16_t* target, const char16_t* valueText) {
    TQVObj* value = ParseAndEvaluate(valueText);
    ObjAddRef(value);
    TQVObj* ref = ParseText(target, nullptr, false, nullptr, nullptr);
    ObjAddRef(ref);
    std::string out;
    if (!ObjIsCall(ref) || !ObjCallRecord(ref)) {
        out = "not a variable reference";
    } else {
        int n = ObjCallArgCount(ref);
        TQVObj* call = ObjNewCall(ObjCallRecord(ref), ObjCallArgs(ref), ~n);
        call->m_flags |= k_objFlagStoreCall;
        ObjSetStoreValue(call, value);
        ObjAddRef(call);
        TQVObj* result = EvalObject(call);
        ObjAddRef(result);
        out = Text(result);
        ObjRelease(result);
        ObjRelease(call);
    }
    ObjRelease(ref);
    ObjRelease(value);
    return out;
}

}  // namespace sysobj_test
