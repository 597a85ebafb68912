// Every translated text fits the room it is drawn in: each text of the six
// translated tables is measured in the font it is drawn with against the room
// of its kind. A failure lists every overflowing text of the language with its
// index, the text, its width and its room, so that a translator can shorten
// them all in one pass:
//
//     ctest --test-dir build/asan -R TextFit --output-on-failure
#include <gtest/gtest.h>

#include <algorithm>
#include <codecvt>
#include <locale>
#include <sstream>
#include <string>

#include "platform/sys_texts_builtin.h"
#include "toolkit/font.h"
#include "toolkit/testing/headless_screen.h"

namespace {

// Screen rooms, in pixels.
constexpr int k_softKeyBox = 40;            // the label box of a soft key
constexpr int k_messageWrap = 256 / 7 * 5;  // the message box's wrap width
constexpr int k_messageHeight = 111 - 7;    // above the soft keys, less the frame
constexpr int k_captionRoom = 220;          // a caption's text room (110/128 of 256)
constexpr int k_lineRoom = 254;             // a line across the screen, one pixel each side
constexpr int k_labelColumn = 121 - 4;      // a form label ends 4 pixels before its field
constexpr int k_choiceField = 88 - 2;       // the value room of a Home Modes choice

enum class Kind { Skip, SoftKey, Message, Title, Label, Choice, Line };

// Which kind a text is, by its index first and else by its English form:
// - soft key: short capitals (at most 6 characters), drawn in the small font
//   centred in the 40-pixel box of its key;
// - message: the error texts, the unit descriptions and every sentence; the
//   message box wraps them at its width, in the settings font, and they must
//   keep to the lines that fit above the soft keys (or the English count);
// - label: ends in ':'; a form draws it in the small font right-aligned before
//   its field, in the form's label column;
// - title: the caption bar of a view or form (small font, its text room);
// - choice: a value of a Home Modes choice field (small font, field width);
// - line: every other text (menu and choose-box rows, prompts), one line
//   across the screen in the settings font.
// A label, choice or line may always be as wide as its English text.
struct TIndexKind {
    uint32_t first, last;
    Kind kind;
};
constexpr TIndexKind k_indexKinds[] = {
    {0, 0, Kind::Skip},          {587, 652, Kind::Message},  // the error texts
    {1410, 1573, Kind::Message},                             // the unit descriptions
    {1617, 1617, Kind::Skip},                                // the end marker
    {2, 2, Kind::Title},                                     // Program Catalog
    {33, 33, Kind::Title},                                   // Home Modes
    {80, 80, Kind::Title},                                   // Application Library
    {797, 797, Kind::Title},                                 // the units menu
    {18, 19, Kind::Choice},                                  // angle measures
    {21, 26, Kind::Choice},                                  // number formats
    {29, 30, Kind::Choice},                                  // decimal marks
};

bool IsSentence(const std::u16string& t) {
    if (t.empty()) return false;
    const char16_t last = t.back();
    return last == u'.' || last == u'!' || last == u'?' || t.find(u". ") != std::u16string::npos ||
           t.find(u'\n') != std::u16string::npos;
}

bool HasLowerCase(const std::u16string& t) {
    return std::any_of(t.begin(), t.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= 0xDF && c <= 0xFF);
    });
}

int Width(const std::u16string& t, int font) {
    int advance = 0;
    GfxMeasureText(t.c_str(), &advance, nullptr, font, 1 << 20, 127);
    return advance;
}

// Ink width of a text the way the text primitive fits it (the last glyph's ink,
// not its advance, must stay inside the box).
int InkWidth(const std::u16string& t, int font) {
    int advance = 0, ink = 0;
    for (char16_t c : t) {
        const uint8_t* g = GfxGetGlyph(c, font);
        if (!g) continue;
        const TGlyphInfo gi = GlyphInfo(g);
        ink = std::max(ink, advance + gi.width + gi.xOffset - 2);
        advance += gi.advance;
    }
    return ink;
}

int WrappedLines(const std::u16string& t, int font) {
    int count = 0;
    TWrappedLine* lines = nullptr;
    GfxWrapText(nullptr, t.c_str(), nullptr, count, k_messageWrap, font, &lines);
    // The message box drops the empty lines at the end, as here.
    while (count > 1 && lines[count - 1].length == 0) --count;
    std::free(lines);
    return std::max(count, 1);
}

Kind KindOf(uint32_t index, const std::u16string& english) {
    for (const TIndexKind& k : k_indexKinds) {
        if (index >= k.first && index <= k.last) return k.kind;
    }
    if (IsSentence(english) || Width(english, 1) > k_lineRoom) return Kind::Message;
    if (english.back() == u':') return Kind::Label;
    if (!HasLowerCase(english) && english.size() <= 6 && InkWidth(english, 1) <= k_softKeyBox)
        return Kind::SoftKey;
    return Kind::Line;
}

std::string Utf8(const std::u16string& t) {
    std::wstring_convert<std::codecvt_utf8_utf16<char16_t>, char16_t> convert;
    std::string s = convert.to_bytes(t);
    for (std::size_t p = 0; (p = s.find('\n', p)) != std::string::npos;) s.replace(p, 1, "\\n");
    return s;
}

// The lines a message may take: what fits above the soft keys, or more when
// the English text itself already takes more.
int MessageLineRoom(const std::u16string& english, int font) {
    const int lineHeight = GfxGetFont(font).lineHeight;
    return std::max(k_messageHeight / lineHeight, WrappedLines(english, font));
}

// The overflows of one language, one readable line each.
std::string Overflows(int language, int& count) {
    std::ostringstream out;
    count = 0;
    for (uint32_t index = 0; index < k_sysTextCount; ++index) {
        const char16_t* own = SysGetBuiltinString(language, index);
        if (!own || !*own) continue;
        const std::u16string text(own), english(SysGetBuiltinString(k_languageEnglish, index));
        const Kind kind = KindOf(index, english);
        for (int font = 1; font <= 2; ++font) {
            std::string what;
            int size = 0, room = 0;
            if (kind == Kind::SoftKey) {
                if (font == 2) continue;  // the bar draws its labels in the small font
                size = InkWidth(text, 1);
                room = k_softKeyBox;
                what = "soft key";
            } else if (kind == Kind::Message) {
                size = WrappedLines(text, font);
                room = MessageLineRoom(english, font);
                what = "message, lines";
            } else if (kind == Kind::Label || kind == Kind::Choice) {
                if (font == 2) continue;  // forms draw labels and values in the small font
                size = Width(text, 1);
                room = std::max(Width(english, 1),
                                kind == Kind::Label ? k_labelColumn : k_choiceField);
                what = kind == Kind::Label ? "form label" : "choice value";
            } else if (kind == Kind::Title) {
                if (font == 2) continue;  // captions are drawn in the small font
                size = Width(text, 1);
                room = std::max(Width(english, 1), k_captionRoom);
                what = "title";
            } else if (kind == Kind::Line) {
                size = Width(text, font);
                room = std::max(Width(english, font), k_lineRoom);
                what = "line";
            } else {
                continue;
            }
            if (size > room) {
                ++count;
                out << "  " << index << " [" << what << ", font " << font << "] \"" << Utf8(text)
                    << "\": " << size << " > " << room << " (English \"" << Utf8(english)
                    << "\")\n";
            }
        }
    }
    return out.str();
}

// The kinds of a few texts whose place on the screen is known from the views
// that draw them.
TEST(TextFitKinds, KnownTextsGetTheirKind) {
    THeadlessScreen screen;
    const struct {
        uint32_t index;
        Kind kind;
    } cases[] = {
        {5, Kind::SoftKey},     // CANCL, the bar of every form
        {3, Kind::SoftKey},     // STO ►
        {13, Kind::SoftKey},    // ✓CHK
        {14, Kind::Label},      // Angle Measure:, Home Modes
        {236, Kind::Label},     // AXES:, the plot setup form
        {18, Kind::Choice},     // Radians, the angle measure field
        {33, Kind::Title},      // Home Modes
        {9, Kind::Line},        // the palette's bottom label
        {37, Kind::Line},       // Choose your language, a choose box title
        {587, Kind::Message},   // ER: None
        {1607, Kind::Message},  // Are you sure you want to delete this item?
        {1410, Kind::Message},  // a unit description
        {1617, Kind::Skip},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            static_cast<int>(KindOf(c.index, SysGetBuiltinString(k_languageEnglish, c.index))),
            static_cast<int>(c.kind))
            << c.index;
    }
}

class TextFit : public ::testing::TestWithParam<int> {};

TEST_P(TextFit, EveryTranslatedTextFitsItsRoom) {
    THeadlessScreen screen;
    int count = 0;
    const std::string report = Overflows(GetParam(), count);
    EXPECT_EQ(count, 0) << count << " texts of language " << GetParam()
                        << " overflow (index [kind, font] text: size > room):\n"
                        << report;
}

std::string LanguageName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"",       "",        "Chinese", "French",
                                        "German", "Spanish", "Dutch",   "Italian"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values(2, 3, 4, 5, 6, 7), LanguageName);

}  // namespace
