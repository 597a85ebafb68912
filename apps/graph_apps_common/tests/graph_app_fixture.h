// Shared by the graphing apps' tests: the home screen's fixture (each app's tests install their
// app), entries answered as UTF-8 texts, and the Plot view's grapher.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/wstr_utf8.h"
#include "graphing/caption.h"
#include "graphing/grapher.h"
#include "graphing/sketch.h"
#include "home/tests/home_fixture.h"
#include "language/to_text.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace graph_app_test {

using home_test::Ascii;

enum : int { k_f1 = 0, k_f4 = 3, k_f6 = 5, k_symb = 6, k_plot = 7, k_num = 8 };
enum : int { k_up = 9, k_right = 10, k_left = 14, k_down = 15, k_on = 46, k_enter = 50 };

class GraphAppScreen : public home_test::HomeScreen {
protected:
    void StartApp(const char16_t* name) { SysStartApp(SysFindApp(name), false); }

    // The entry's answer as the home screen writes it.
    std::string Answer(const std::u16string& text) {
        TQVObj* value = SysHomeEnter(text.c_str());
        char16_t* t = ObjToText(value);
        std::string s = t ? WStrToUtf8(t) : std::string();
        ObjFreeText(t);
        ObjRelease(value);
        return s;
    }
    std::string Answer(const std::string& utf8) {
        std::u16string text;
        WStrFromUtf8(utf8, text);
        return Answer(text);
    }

    // The answer as a number ("−" and "E" read as the home screen writes them); NaN when it is
    // no number.
    static double Number(std::string s) {
        for (std::size_t p; (p = s.find("\xE2\x88\x92")) != std::string::npos;)
            s.replace(p, 3, "-");
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        return end && *end == 0 && !s.empty() ? v : std::nan("");
    }

    Grapher* OpenView(int view) {
        EXPECT_TRUE(SysOpenAppView(view, nullptr));
        m_screen.RunUntilIdle();
        return GraphCurrent();
    }
    std::string CaptionText() {
        Grapher* g = GraphCurrent();
        return g && g->caption ? Ascii(g->caption->ContentText().c_str()) : std::string();
    }
};

// A curve's reference samples (x y per line) from a generated fixture.
inline std::vector<std::pair<double, double>> ReadSamples(const std::string& path) {
    std::vector<std::pair<double, double>> points;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        double x = 0, y = 0;
        if (fields >> x >> y) points.push_back({x, y});
    }
    return points;
}

// How a plotted curve compares with its reference, on the full Plot view's main sketch
// (screen columns 1-255, rows 0-110): lit pixels farther than one pixel from every reference
// point, and reference points with no lit pixel within one pixel.
struct TCurveComparison {
    int lit = 0;
    int strayPixels = 0;
    int missedPoints = 0;
};

inline TCurveComparison CompareCurve(const std::vector<std::uint8_t>& levels,
                                     const std::vector<std::pair<double, double>>& samples,
                                     double xmin, double xmax, double ymin, double ymax,
                                     int cursorColumn, int cursorRow) {
    constexpr int k_left = 1, k_width = 255, k_height = 111, k_stride = 256;
    const std::uint8_t background = levels[5 * k_stride + k_left + 5];
    std::vector<std::pair<int, int>> reference;
    for (const auto& [x, y] : samples) {
        const double cx = (x - xmin) / (xmax - xmin) * (k_width - 1);
        const double ry = (ymax - y) / (ymax - ymin) * (k_height - 1);
        reference.push_back({static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(ry))});
    }
    auto lit = [&](int c, int r) {
        return c >= 0 && c < k_width && r >= 0 && r < k_height &&
               levels[static_cast<std::size_t>(r * k_stride + k_left + c)] != background;
    };
    // The cursor's picture sits over the curve: its neighbourhood is left out.
    auto nearCursor = [&](int c, int r) {
        return std::abs(c - cursorColumn) <= 4 && std::abs(r - cursorRow) <= 4;
    };
    TCurveComparison result;
    for (int r = 0; r < k_height; ++r) {
        for (int c = 0; c < k_width; ++c) {
            if (!lit(c, r) || nearCursor(c, r)) continue;
            ++result.lit;
            const bool near = std::any_of(reference.begin(), reference.end(), [&](const auto& p) {
                return std::abs(p.first - c) <= 1 && std::abs(p.second - r) <= 1;
            });
            if (!near) ++result.strayPixels;
        }
    }
    for (const auto& [c, r] : reference) {
        if (c < 0 || c >= k_width || r < 0 || r >= k_height || nearCursor(c, r)) continue;
        bool found = false;
        for (int dr = -1; dr <= 1 && !found; ++dr)
            for (int dc = -1; dc <= 1 && !found; ++dc) found = lit(c + dc, r + dr);
        if (!found) ++result.missedPoints;
    }
    return result;
}

}  // namespace graph_app_test
