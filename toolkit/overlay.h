// TOverlay: an image drawn over a window through a raster-operation word,
// with the pixels under it saved so that it can be taken away (plot cursors).
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/bitmap.h"

class TOverlay {
public:
    TOverlay(Cbitmap* target, int w, int h);
    ~TOverlay();
    TOverlay(const TOverlay&) = delete;
    TOverlay& operator=(const TOverlay&) = delete;

    void Show();
    void Hide();
    Cbitmap* Detach(bool restore);
    void Place(int x, int y, Cbitmap* image, uint32_t rop);
    bool IsShown() const { return (m_save->Flags() & k_shown) != 0; }

private:
    static constexpr uint32_t k_shown = 0x4;
    void SetShown(bool on);
    void SaveUnder();
    void PutBack();

    Cbitmap* m_target;
    std::unique_ptr<Cbitmap> m_save;
    int m_x = 0, m_y = 0;
    Cbitmap* m_image = nullptr;
    uint32_t m_rop = 0;
};
