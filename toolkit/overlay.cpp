// The overlay sprite.
#include "toolkit/overlay.h"

// Draws an image over a target bitmap and can take it away again. Show and Place copy the target
// pixels under the image into m_save before drawing, and Hide, Detach and Place copy them back.
// The flags of m_save also hold the shown state. The destructor may still write to the target, so
// the target has to outlive the overlay.
TOverlay::TOverlay(Cbitmap* target, int w, int h)
    : m_target(target), m_save(Cbitmap::CbitmapRoot(w, h)) {}

TOverlay::~TOverlay() { Detach(true); }

void TOverlay::SetShown(bool on) {
    m_save->SetFlags(on ? m_save->Flags() | k_shown : m_save->Flags() & ~k_shown);
}

void TOverlay::SaveUnder() {
    m_save->Blit(0, 0, m_image->Width(), m_image->Height(), m_target, m_x, m_y, m_image->Width(),
                 m_image->Height(), -1);
}

void TOverlay::PutBack() {
    m_target->Blit(m_x, m_y, m_image->Width(), m_image->Height(), m_save.get(), 0, 0,
                   m_image->Width(), m_image->Height(), -1);
}

void TOverlay::Show() {
    if (IsShown() || !m_image) return;
    SaveUnder();
    m_target->BlitRop(m_x, m_y, m_image->Width(), m_image->Height(), m_image, 0, 0, m_rop);
    SetShown(true);
}

void TOverlay::Hide() {
    if (!IsShown()) return;
    // After a Detach there is no image and nothing to put back, so just the flag is cleared.
    if (m_image) PutBack();
    SetShown(false);
}

// The shown flag stays set, so a later Place draws at once.
Cbitmap* TOverlay::Detach(bool restore) {
    // This must run before m_image is cleared, because PutBack takes the rectangle's size from it.
    if (restore && IsShown() && m_image) PutBack();
    Cbitmap* image = m_image;
    m_image = nullptr;
    return image;
}

void TOverlay::Place(int x, int y, Cbitmap* image, uint32_t rop) {
    if (image == m_image && x == m_x && y == m_y && rop == m_rop) return;
    // The old picture goes back while the position and image fields still describe it; assigning
    // them first would restore the wrong rectangle.
    Detach(true);
    m_x = x;
    m_y = y;
    m_image = image;
    m_rop = rop;
    if (IsShown() && image) {
        SaveUnder();
        m_target->BlitRop(x, y, image->Width(), image->Height(), image, 0, 0, rop);
    }
}
