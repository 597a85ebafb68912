// Shared by the explorers' tests: the home screen's fixture with the system started, an
// explorer app started from it, keys through the event pump, the texts a repaint draws, the
// soft-key labels, a seed for the random generator and counted error signals.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/wstr_utf8.h"
#include "home/tests/home_fixture.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace explorer_test {

enum : int {
    k_up = 9,
    k_right = 10,
    k_left = 14,
    k_down = 15,
    k_minus = 40,
    k_plus = 45,
    k_negate = 49,
    k_enter = 50,
    k_clear = 71,
    k_home = 11,
    k_plot = 7
};

// The calculator's seed words from sixteen decimal digits (BCD, low word first).
inline void SetSeed(const std::string& digits) {
    SysSettings().m_randomSeed[0] = std::uint32_t(std::stoul(digits.substr(8, 8), nullptr, 16));
    SysSettings().m_randomSeed[1] = std::uint32_t(std::stoul(digits.substr(0, 8), nullptr, 16));
}

// The lines of a fixture file that are not comments, split at " : " into inputs and outputs.
struct TFixtureLine {
    std::vector<std::string> in;
    std::vector<long> out;
};
inline std::vector<TFixtureLine> ReadFixture(const std::string& path) {
    std::vector<TFixtureLine> lines;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::size_t colon = line.find(" : ");
        TFixtureLine entry;
        std::istringstream left(line.substr(0, colon)), right(line.substr(colon + 3));
        for (std::string w; left >> w;) entry.in.push_back(w);
        for (long v; right >> v;) entry.out.push_back(v);
        lines.push_back(entry);
    }
    return lines;
}

class ExplorerScreen : public home_test::HomeScreen {
protected:
    ExplorerScreen() {
        m_beep = ToolkitLinks().beep;
        s_beeps = 0;
        ToolkitLinks().beep = [] { ++s_beeps; };
    }
    ~ExplorerScreen() override {
        while (auto* box = dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus())) delete box;
        ToolkitLinks().beep = m_beep;
    }
    decltype(TToolkitLinks::beep) m_beep = nullptr;
    static inline int s_beeps = 0;
    int Beeps() const { return s_beeps; }

    TAppInstance* StartApp(const char16_t* name) {
        TAppInstance* app = SysFindApp(name);
        EXPECT_NE(app, nullptr);
        if (!app) return nullptr;
        SysStartApp(app, true);
        Pump();
        return app;
    }
    std::string Label(int key) {
        const char16_t* t = m_screen.Menu().KeyLabel(key);
        return t ? WStrToUtf8(t) : std::string();
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (int i = 0; i < 6; ++i) out.push_back(Label(i));
        return out;
    }
    // Every text a full repaint draws, as "x y text" (UTF-8), in drawing order.
    std::vector<std::string> Drawn() {
        std::vector<std::string> drawn;
        GfxSetTextDrawObserver(
            [](const char16_t* t, int n, int x, int y, Cbitmap*, void* user) {
                std::string s = WStrToUtf8(std::u16string_view(t, std::size_t(n)));
                static_cast<std::vector<std::string>*>(user)->push_back(
                    std::to_string(x) + " " + std::to_string(y) + " " + s);
            },
            &drawn);
        m_screen.Desktop().Repaint(true);
        GfxSetTextDrawObserver(nullptr, nullptr);
        return drawn;
    }
    // The texts drawn in a row band, joined in x order (the pieces of one equation).
    std::string Row(int y) {
        std::vector<std::pair<int, std::string>> pieces;
        for (const std::string& d : Drawn()) {
            std::istringstream in(d);
            int x = 0, row = 0;
            in >> x >> row;
            std::string rest;
            std::getline(in, rest);
            if (row == y && x < 256) pieces.push_back({x, rest.substr(1)});
        }
        std::sort(pieces.begin(), pieces.end());
        std::string out;
        for (auto& p : pieces) out += p.second;
        return out;
    }
    bool Shows(const std::string& text) {
        for (const std::string& d : Drawn())
            if (d.size() >= text.size() &&
                d.compare(d.size() - text.size(), text.size(), text) == 0)
                return true;
        return false;
    }
    // Each entry evaluated on the Home line prints its result.
    struct THomeCase {
        const char16_t* entry;
        const char* result;
    };
    void ExpectHomeResults(std::initializer_list<THomeCase> cases) {
        for (const THomeCase& c : cases) {
            TQVObj* value = SysHomeEnter(c.entry);
            char16_t* text = ObjToText(value);
            EXPECT_EQ(WStrToUtf8(text), c.result) << WStrToUtf8(c.entry);
            ObjFreeText(text);
            ObjRelease(value);
        }
    }
    CMessageBox* Message() { return dynamic_cast<CMessageBox*>(m_screen.Desktop().Focus()); }
    std::string MessageText() {
        CMessageBox* box = Message();
        return box ? WStrToUtf8(box->Text()) : std::string();
    }
};

}  // namespace explorer_test
