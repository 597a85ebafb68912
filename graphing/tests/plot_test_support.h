// Shared by the plotting tests: a system object on a temporary data folder (with the CAS
// bridge), a plotter that draws into an off-screen bitmap, golden pictures of that bitmap,
// an evaluator that counts its samples, and decimals from fixture text.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cas/cas_bridge.h"
#include "decimal/num_value.h"
#include "decimal/wstr_utf8.h"
#include "graphing/evaluator.h"
#include "graphing/plot_window.h"
#include "graphing/plotter.h"
#include "platform/hal_data_folder.h"
#include "system/sys_system.h"
#include "toolkit/bitmap.h"
#include "toolkit/testing/png_grey.h"

namespace plot_test {

// A decimal from fixture text; Python's "Infinity" and "NaN" spellings too.
inline TDecimal Dec(std::string text) {
    if (text == "Infinity") text = "Inf";
    if (text == "-Infinity") text = "-Inf";
    return num::Lit(text);
}

// UTF-8 fixture text as the calculator's UTF-16.
inline std::u16string U16(const std::string& s) {
    std::u16string out;
    WStrFromUtf8(s, out);
    return out;
}

// A decimal as a double (tests compare with tolerances); NaN for NaN, +-inf for infinities.
inline double ToDouble(const TDecimal& d) {
    if (d.m_kind == k_decKindNaN) return std::nan("");
    if (d.m_kind == k_decKindPosInf) return HUGE_VAL;
    if (d.m_kind == k_decKindNegInf) return -HUGE_VAL;
    double v = 0;
    for (int nibble = 15; nibble >= 0; --nibble)
        v = v * 10 + double((d.m_mant >> (4 * nibble)) & 0xF);
    v *= std::pow(10.0, d.m_exp - 14);
    return d.m_kind < 0 ? -v : v;
}

class TSystemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "plot-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        HalSetUserDataRoot(m_root);
        m_system = new CSystem(nullptr, nullptr, nullptr);
        SysInstall(m_system);
        CasInstall();
        SysStartUp();
    }
    void TearDown() override {
        delete m_system;
        HalSetUserDataRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string m_root;
    CSystem* m_system = nullptr;
};

// The window of a W x H sketch on a range (X over columns 0..W - 1, Y over rows 0..H - 1).
inline TPlotWindow MakeWindow(const TPlotRange& r, int W, int H) {
    TPlotWindow w{};
    w.x.SetupX(r.xmin, r.xmax, 0, W - 1);
    w.y.SetupY(r.ymin, r.ymax, 0, H - 1);
    return w;
}

inline TPlotRange DefaultRange() {
    return TPlotRange{num::Lit("-12.7"), num::Lit("12.7"), num::Lit("-5.5"), num::Lit("5.5")};
}

// A plotter over its own off-screen bitmap, the size of the full-screen sketch by default.
class TBitmapPlotter : public ABCPlotter {
public:
    TBitmapPlotter(const TPlotRange& range, uint32_t flags, int W = 255, int H = 111)
        : ABCPlotter(&m_ownWindow, nullptr, flags), m_bitmap(Cbitmap::CbitmapRoot(W, H)) {
        m_ownWindow = MakeWindow(range, W, H);
        m_target = m_bitmap.get();
    }
    const char16_t* XAxisName() const override { return u"X"; }
    const char16_t* YAxisName() const override { return u"Y"; }
    void PixelSpan(int32_t& p0, int32_t& p1) const override {
        p0 = 0;
        p1 = m_bitmap->Width() - 1;
    }
    Cbitmap& Bitmap() { return *m_bitmap; }
    int Grey(int x, int y) { return m_bitmap->GetPixel(x, y); }
    int CountGrey(int grey) {
        int n = 0;
        for (int y = 0; y < m_bitmap->Height(); ++y)
            for (int x = 0; x < m_bitmap->Width(); ++x) n += m_bitmap->GetPixel(x, y) == grey;
        return n;
    }

    TPlotWindow m_ownWindow{};

private:
    std::unique_ptr<Cbitmap> m_bitmap;
};

// Compares the bitmap (as display levels) with graphing/tests/data/<name>.png, or rewrites it
// under QV_UPDATE_GOLDEN=1; a mismatch leaves <name>.actual.png in the working directory.
inline int GoldenDifference(Cbitmap& b, const std::string& name) {
    const int W = b.Width(), H = b.Height();
    std::vector<uint8_t> now(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            now[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>(b.GetPixel(x, y) >> 1);
    std::string path = std::string(QV_TEST_DATA_DIR) + "/" + name + ".png";
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        WriteLevelsPng(path, now, W, H);
        return 0;
    }
    std::vector<uint8_t> want;
    int w = 0, h = 0;
    if (!ReadLevelsPng(path, want, w, h) || w != W || h != H) return W * H;
    int differing = 0;
    for (size_t i = 0; i < now.size(); ++i) differing += now[i] != want[i];
    if (differing) WriteLevelsPng(name + ".actual.png", now, W, H);
    return differing;
}

// Passes the samples to another evaluator and records each parameter.
class TCountingEvaluator : public Evaluator {
public:
    explicit TCountingEvaluator(Evaluator& inner) : m_inner(inner) {}
    void Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) override {
        m_ts.push_back(t);
        m_inner.Evaluate(t, x, y);
        if (m_onSample) m_onSample(m_ts.size());
    }
    // Called after each sample with the count so far (tests press keys from it).
    void (*m_onSample)(size_t count) = nullptr;
    size_t Count() const { return m_ts.size(); }
    std::vector<TDecimal> m_ts;

private:
    Evaluator& m_inner;
};

}  // namespace plot_test
