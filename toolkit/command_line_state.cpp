// The command line in a view's saved state.

#include <string>

#include "toolkit/command_line.h"

namespace {

// What a restored line keeps of its look: shown or hidden, boxed, its font, its rule.
constexpr uint32_t k_savedFlagMasks[] = {Cbitmap::k_hidden,    CCommandLine::k_boxed,
                                         CCommandLine::k_font1, CCommandLine::k_font2,
                                         CCommandLine::k_rule,  0};

uint32_t GetBits(void* window, const uint32_t* masks) {
    return static_cast<Cwindow*>(window)->GetFlagBits(masks);
}
void SetBits(void* window, const uint32_t* masks, uint32_t bits) {
    static_cast<Cwindow*>(window)->SetFlagBits(masks, bits);
}

}  // namespace

void CCommandLine::Serialize(TSerialStream& stream, Cwindow* owner) {
    std::uint8_t shown = IsHidden() ? 0 : 1;
    ArchU8(stream, shown);
    if (shown != 0) {
        std::u16string text = Text();
        std::int32_t cursor = m_cursor;
        if (!stream.IsReading() && text.empty()) {
            std::uint32_t none = 0;  // an empty line is saved as no text at all
            ArchU32(stream, none);
        } else {
            ArchString(stream, text);
        }
        ArchI32(stream, cursor);
        if (stream.IsReading() && !stream.IsBroken() && owner && owner->BeginEdit(0, nullptr)) {
            SetText(text.c_str());
            SetCursor(cursor);
        }
    }
    static const TWindowFlagAccess k_access = {GetBits, SetBits};
    ArchWindowFlags(stream, k_access, this, k_savedFlagMasks);
    Relayout();
}
