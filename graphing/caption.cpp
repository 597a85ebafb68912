// The captions' drawing and text routines, their contents and the caption swap of the plotting
// pass and the autoscaler.
#include "graphing/caption.h"

#include <algorithm>
#include <string>

#include "graphing/sketch.h"
#include "platform/view_state_stream.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr int k_captionFont = 1;
constexpr int k_textRow = 2;
constexpr uint32_t k_msgStop = 1050;
constexpr uint32_t k_msgCancel = 5;
// The plotting pass's message has no entry of the text table.
constexpr const char16_t* k_plottingText = u"Plotting";

// The width is ORed into the low bits of the format word. The clamp matters because callers pass
// differences such as right - x, and a negative one would set the high bits too.
uint32_t Format(int width, int font = k_captionFont) {
    return FmtFont(font) | FmtTextLevel(3) | FmtMost(127) | k_fmtEllipsis |
           static_cast<uint32_t>(std::clamp(width, 0, 0x1FE));
}

int TextWidth(const char16_t* text, int font = k_captionFont) {
    int advance = 0;
    // The limit of 1 << 30 pixels lets the text be measured at its full length, without being cut
    // to a window.
    GfxMeasureText(text, &advance, nullptr, font, 1 << 30, 127);
    return advance;
}

const TSoftKey k_stopKey{nullptr, k_msgStop, {}, nullptr, nullptr};
const TSoftKey k_cancelKey{nullptr, k_msgCancel, {}, nullptr, nullptr};

}  // namespace

// The bar is built on the first call and lives until the program ends, so callers may keep the
// pointer.
const TMenuBar* GraphStopBar() {
    static const TMenuBar bar{
        {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_stopKey}, 0, nullptr};
    return &bar;
}

const TMenuBar* GraphCancelBar() {
    static const TMenuBar bar{
        {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_cancelKey},
        0,
        nullptr};
    return &bar;
}

// ---- BaseCaption ----

Grapher::BaseCaption::BaseCaption(const TGraphRect& r, Grapher* owner)
    : Cwindow(DesktopParent(), r.x, r.y, r.w, r.h), grapher(owner) {
    SetFlags(Flags() | k_repaint);
}

void Grapher::BaseCaption::Paint() {
    // Painting is skipped unless a repaint was asked for. The flag is cleared before drawing, so a
    // request made while drawing is kept for the next Paint.
    if (!(Flags() & k_repaint)) return;
    SetFlags(Flags() & ~k_repaint);
    // A null builder means draw on the window; ContentText runs the same routine with a builder to
    // collect the text.
    DrawContent(nullptr);
    DrawOverlay();
}

// Captions that build their content from the grapher ignore a text given to them; BillboardCaption
// overrides this.
void Grapher::BaseCaption::SetText(const char16_t*) {}
void Grapher::BaseCaption::DrawOverlay() {}

void Grapher::BaseCaption::SaveState(TSerialStream& stream) {
    // k_repaint is not among the saved flags, so a pending repaint is not part of the stored
    // state.
    static const uint32_t masks[] = {Cbitmap::k_hidden, k_definition, k_hiddenTemporarily,
                                     k_visibleBefore, 0};
    static const TWindowFlagAccess access{
        [](void* w, const uint32_t* m) { return static_cast<Cwindow*>(w)->GetFlagBits(m); },
        [](void* w, const uint32_t* m, uint32_t bits) {
            static_cast<Cwindow*>(w)->SetFlagBits(m, bits);
        }};
    ArchWindowFlags(stream, access, this, masks);
}

// Returns 0, the x at which drawing can start. With a builder there is nothing to erase.
int Grapher::BaseCaption::Clear(TTextBuilder* text) {
    if (!text) DrawRect(0, 0, Width(), Height(), 0, 0);
    return 0;
}

int Grapher::BaseCaption::DrawText(TTextBuilder* text, int x, const char16_t* s, int right) {
    // `right` is a position in the window and not a width; a negative one stands for the right
    // edge. If x has already passed it, Format reduces the width to 0.
    if (right < 0) right = Width();
    return Cwindow::DrawText(TDrawText{s, x, k_textRow, Format(right - x), text});
}

int Grapher::BaseCaption::DrawValue(TTextBuilder* text, int x, const TDecimal& value, int right) {
    if (right < 0) right = Width();
    char16_t buffer[31];
    // The low byte carries the room in pixels, so it is limited to 255 to keep it out of the flag
    // at bit 8.
    GfxFormatReal(buffer, 31, value,
                  static_cast<uint32_t>(std::clamp(right - x, 0, 255)) | 1u << 8);
    return DrawText(text, x, buffer, right);
}

int Grapher::BaseCaption::DrawLabelValue(TTextBuilder* text, int x, const char16_t* label,
                                         const TDecimal& value, int right) {
    x = DrawText(text, x, label, right);
    return DrawValue(text, x, value, right);
}

// " (x, y)": the two values share the width left after the punctuation.
int Grapher::BaseCaption::DrawPoint(TTextBuilder* text, int x, const TDecimal& px,
                                    const TDecimal& py) {
    // With a width of 130, x = 20 and 10 pixels of punctuation, 100 pixels remain and each value
    // may take 50. Each limit counts from where its value starts, so a short first value moves the
    // rest to the left.
    int room = Width() - x - TextWidth(u" (") - TextWidth(u",\u2009") - TextWidth(u")");
    int half = std::max(room / 2, 0);
    x = DrawText(text, x, u" (");
    x = DrawValue(text, x, px, x + half);
    x = DrawText(text, x, u",\u2009");
    x = DrawValue(text, x, py, x + half);
    return DrawText(text, x, u")");
}

std::u16string Grapher::BaseCaption::ContentText() {
    char16_t buffer[100];
    TTextBuilder b;
    // The whole content has to go into these 100 characters.
    b.Init(buffer, 100);
    DrawContent(&b);
    return buffer;
}

// ---- Caption ----

void Grapher::Caption::DrawContent(TTextBuilder* text) {
    Clear(text);
    // The definition flag takes precedence over tracing. The three routines are virtual, so
    // ParametricCaption replaces two of them and inherits this choice.
    if (Flags() & k_definition)
        DrawEquationCaption(text);
    else if (grapher->IsTracing())
        DrawTraceCaption(text);
    else
        DrawCursorCaption(text);
}

void Grapher::Caption::DrawTraceCaption(TTextBuilder* text) {
    std::u16string var = grapher->GetIndepVarName();
    var += u": ";
    char16_t label[40];
    int n = grapher->GetCurrentEquation();
    grapher->GetEquationLabel(label, 40, n, false);
    std::u16string l = label;
    l += u": ";
    TDecimal t = grapher->GetTraceValue();
    // The value on the right is the current equation evaluated at the trace value shown on the
    // left, so the two belong together.
    DrawSplitPair(text, var.c_str(), t, l.c_str(), grapher->EvaluateEquation(n, t));
}

void Grapher::Caption::DrawCursorCaption(TTextBuilder* text) {
    DrawSplitPair(text, u"X: ", grapher->cursor_x, u"Y: ", grapher->cursor_y);
}

void Grapher::Caption::DrawEquationCaption(TTextBuilder* text) {
    char16_t label[40];
    int n = grapher->GetCurrentEquation();
    grapher->GetEquationLabel(label, 36, n, false);
    int x = DrawText(text, 2, label);
    x = DrawText(text, x, u": ");
    // An index outside the list leaves just the label and colon.
    if (n >= 0 && n < grapher->equations.Count())
        DrawText(text, x, grapher->equations.Item(n).m_text);
}

// The split point lies halfway between the end of the first label and the start of the second
// label's room; each pair keeps 5 pixels from it.
int Grapher::Caption::DrawSplitPair(TTextBuilder* text, const char16_t* label1, const TDecimal& v1,
                                    const char16_t* label2, const TDecimal& v2) {
    // Both values get equal room, up to rounding. With labels 10 and 12 pixels wide in a width of
    // 130, split is 64: the first value runs from 10 to 59 and the second from 81 to 130, 49
    // pixels each.
    int split = (TextWidth(label1) + Width() - TextWidth(label2)) / 2;
    DrawLabelValue(text, 0, label1, v1, split - 5);
    // On the window the positions make the gap; the text form needs a space instead.
    if (text) text->AppendChar(u' ');
    return DrawLabelValue(text, split + 5, label2, v2);
}

int Grapher::Caption::DrawLeftPair(TTextBuilder* text, const char16_t* plain,
                                   const char16_t* label2, const TDecimal& v2) {
    // The plain text has no value after it, so its full width takes the place of the first label
    // in the split.
    int split = (TextWidth(plain) + Width() - TextWidth(label2)) / 2;
    DrawText(text, 0, plain, split - 5);
    if (text) text->AppendChar(u' ');
    return DrawLabelValue(text, split + 5, label2, v2);
}

// ---- ParametricCaption ----

void Grapher::ParametricCaption::DrawTraceCaption(TTextBuilder* text) {
    std::u16string var = grapher->GetIndepVarName();
    var += u": ";
    int x = DrawLabelValue(text, 0, var.c_str(), grapher->GetTraceValue(), Width() / 3);
    // The parameter is held to the left third and the point starts no earlier than there, so the
    // point stays put when the parameter's text gets shorter.
    DrawPoint(text, std::max(x, Width() / 3), grapher->cursor_x, grapher->cursor_y);
}

// The X and Y texts share the width: a text shorter than its half leaves the rest to the other.
void Grapher::ParametricCaption::DrawEquationCaption(TTextBuilder* text) {
    // Equations lie in pairs with X at the even index, so a current equation of 4 or 5 gives the
    // pair 4, 5. An index of -1 becomes -2 and is caught by the next test, which also requires the
    // Y partner to exist.
    int n = grapher->GetCurrentEquation() & ~1;
    if (n < 0 || n + 1 >= grapher->equations.Count()) return;
    const TEquationItem& xi = grapher->equations.Item(n);
    const TEquationItem& yi = grapher->equations.Item(n + 1);
    char16_t xl[16], yl[16];
    TTextBuilder b;
    b.Init(xl, 16);
    b.Append(xi.m_name);
    b.Append(u": ");
    b.Init(yl, 16);
    b.Append(u", ");
    b.Append(yi.m_name);
    b.Append(u": ");
    int room = Width() - 2 - TextWidth(xl) - TextWidth(yl);
    int xw = TextWidth(xi.m_text), yw = TextWidth(yi.m_text);
    int half = room / 2;
    // With a room of 100, a Y text of 30 leaves 70 to X; an X text of 20 beside a Y text of 80
    // takes just its 20; two texts of 60 get 50 each.
    int xRoom = yw < half ? room - yw : xw < half ? xw : half;
    int x = DrawText(text, 2, xl);
    // Without the lower limit a negative room could make `right` negative, which DrawText takes as
    // the full width.
    x = DrawText(text, x, xi.m_text, x + std::max(xRoom, 0));
    x = DrawText(text, x, yl);
    // No limit is passed, so Y may use all that X left, up to the window's edge.
    DrawText(text, x, yi.m_text);
}

// ---- Message captions ----

void Grapher::PlottingCaption::DrawContent(TTextBuilder* text) {
    Clear(text);
    DrawText(text, 2, k_plottingText);
}

void Grapher::BillboardCaption::SetText(const char16_t* text) {
    // Keeps its own copy, so the caller's buffer need not outlive the call. Null counts as an
    // empty text, since a string cannot be assigned from a null pointer.
    m_text = text ? text : u"";
    MarkRepaint();
}

void Grapher::BillboardCaption::DrawContent(TTextBuilder* text) {
    Clear(text);
    // Calls the window's routine directly because the base helper fixes the row and font, and this
    // caption uses row 1 and font 0.
    Cwindow::DrawText(TDrawText{m_text.c_str(), 2, 1, Format(Width() - 2, 0), text});
}

Grapher::SolnCaption::SolnCaption(const TGraphRect& placement, Grapher* owner, uint32_t textId)
    : BaseCaption(placement, owner), m_textId(textId) {}

// Only the id is stored; the text is looked up each time the caption is drawn.
const char16_t* Grapher::SolnCaption::MessageText() const { return TkString(m_textId); }

void Grapher::SolnCaption::DrawContent(TTextBuilder* text) {
    Clear(text);
    DrawText(text, 2, MessageText());
}

// The text, then the cursor x right-aligned up to 5 pixels from the right edge.
void Grapher::RootCaption::DrawContent(TTextBuilder* text) {
    Clear(text);
    int x = DrawText(text, 2, MessageText());
    if (text) text->AppendChar(u' ');
    char16_t buffer[31];
    int right = Width() - 5;
    GfxFormatReal(buffer, 31, grapher->cursor_x,
                  static_cast<uint32_t>(std::clamp(right - x, 0, 255)) | 1u << 8);
    int w = TextWidth(buffer);
    // With a width of 130, right is 125, so a value 40 pixels wide starts at 85. A message that
    // ends further right pushes the start along instead of being overwritten.
    DrawText(text, std::max(x, right - w), buffer, right);
}

void Grapher::WaypointCaption::DrawContent(TTextBuilder* text) {
    Clear(text);
    int x = DrawText(text, 2, MessageText());
    DrawPoint(text, x, grapher->cursor_x, grapher->cursor_y);
}

void Grapher::NoWaypointCaption::DrawContent(TTextBuilder* text) {
    Clear(text);
    // Bypasses the base DrawText, which has no way to pass the centring flag.
    Cwindow::DrawText(
        TDrawText{MessageText(), 2, k_textRow, Format(Width() - 2) | k_fmtCentre, text});
}

// ---- The caption swap ----

Grapher::CaptionSwap::CaptionSwap(Grapher* g, BaseCaption* replacement, const TMenuBar* bar)
    : m_grapher(g), m_window(replacement) {
    // Has to be read before the caption is hidden below, or the destructor would never show it
    // again.
    m_wasVisible = g->caption && !g->caption->IsHidden();
    Cmenu::PushBar(bar);
    if (g->caption) g->caption->SetFlags(g->caption->Flags() | Cbitmap::k_hidden);
    // The new bar and the message are both painted here at once instead of waiting for a later
    // paint.
    if (Cmenu* menu = ToolkitLinks().menu) menu->Paint();
    if (Cbitmap* p = m_window->Parent()) p->RestackChild(m_window, 0);
    // Paint returns without drawing unless this flag is set.
    m_window->MarkRepaint();
    m_window->Paint();
}

Grapher::CaptionSwap::~CaptionSwap() {
    // The swap owns the replacement caption, so the caller must not delete it.
    delete m_window;
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    // A caption that was hidden before the swap stays hidden. The pointer is read from the grapher
    // again, so a caption exchanged meanwhile is the one shown, with a repaint because the message
    // covered its place.
    if (m_wasVisible && m_grapher->caption)
        m_grapher->caption->SetFlags((m_grapher->caption->Flags() & ~Cbitmap::k_hidden) |
                                     BaseCaption::k_repaint);
}
