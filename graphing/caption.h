// The Plot view's captions: the one-line window over the left of the soft-key row that shows
// the cursor position, the traced value or an equation's definition, and the message captions
// of the plotting pass and the tools. Every drawing routine has a text twin: given a text
// builder, it appends what it would draw (the view's copied text).
#pragma once

#include <cstdint>

#include "graphing/grapher.h"
#include "toolkit/text_builder.h"
#include "toolkit/window.h"

class Grapher::BaseCaption : public Cwindow {
public:
    static constexpr uint32_t k_repaint = 0x80;
    static constexpr uint32_t k_definition = 0x200;
    static constexpr uint32_t k_hiddenTemporarily = 0x400;
    static constexpr uint32_t k_visibleBefore = 0x800;

    BaseCaption(const TGraphRect& placement, Grapher* grapher);

    void Paint() override;
    virtual void SetText(const char16_t* text);
    virtual void DrawOverlay();
    virtual void DrawContent(TTextBuilder* text) = 0;
    virtual void SaveState(TSerialStream& stream);

    // Drawing at x; each returns the x after what it drew (or appends to `text` instead).
    int Clear(TTextBuilder* text);
    int DrawText(TTextBuilder* text, int x, const char16_t* s, int right = -1);
    int DrawValue(TTextBuilder* text, int x, const TDecimal& value, int right = -1);
    int DrawLabelValue(TTextBuilder* text, int x, const char16_t* label, const TDecimal& value,
                       int right = -1);
    int DrawPoint(TTextBuilder* text, int x, const TDecimal& px, const TDecimal& py);
    // The caption's content as text.
    std::u16string ContentText();
    void MarkRepaint() { SetFlags(Flags() | k_repaint); }

    Grapher* grapher;
};

class Grapher::Caption : public Grapher::BaseCaption {
public:
    using BaseCaption::BaseCaption;
    void DrawContent(TTextBuilder* text) override;
    virtual void DrawTraceCaption(TTextBuilder* text);
    virtual void DrawCursorCaption(TTextBuilder* text);
    virtual void DrawEquationCaption(TTextBuilder* text);
    int DrawSplitPair(TTextBuilder* text, const char16_t* label1, const TDecimal& v1,
                      const char16_t* label2, const TDecimal& v2);
    int DrawLeftPair(TTextBuilder* text, const char16_t* plain, const char16_t* label2,
                     const TDecimal& v2);
};

class Grapher::ParametricCaption : public Grapher::Caption {
public:
    using Caption::Caption;
    void DrawTraceCaption(TTextBuilder* text) override;
    void DrawEquationCaption(TTextBuilder* text) override;
};

class Grapher::PlottingCaption : public Grapher::BaseCaption {
public:
    using BaseCaption::BaseCaption;
    void DrawContent(TTextBuilder* text) override;
};

class Grapher::BillboardCaption : public Grapher::BaseCaption {
public:
    using BaseCaption::BaseCaption;
    void SetText(const char16_t* text) override;
    void DrawContent(TTextBuilder* text) override;

private:
    std::u16string m_text;
};

class Grapher::SolnCaption : public Grapher::BaseCaption {
public:
    SolnCaption(const TGraphRect& placement, Grapher* grapher, uint32_t textId);
    void DrawContent(TTextBuilder* text) override;
    const char16_t* MessageText() const;

protected:
    uint32_t m_textId;
};

class Grapher::RootCaption : public Grapher::SolnCaption {
public:
    using SolnCaption::SolnCaption;
    void DrawContent(TTextBuilder* text) override;
};

class Grapher::WaypointCaption : public Grapher::SolnCaption {
public:
    using SolnCaption::SolnCaption;
    void DrawContent(TTextBuilder* text) override;
};

class Grapher::NoWaypointCaption : public Grapher::SolnCaption {
public:
    using SolnCaption::SolnCaption;
    void DrawContent(TTextBuilder* text) override;
};

// Puts a message caption in the caption's place with a soft-key bar of its own and brings the
// grapher's caption back when it goes.
class Grapher::CaptionSwap {
public:
    CaptionSwap(Grapher* grapher, BaseCaption* replacement, const TMenuBar* bar);
    ~CaptionSwap();
    CaptionSwap(const CaptionSwap&) = delete;
    CaptionSwap& operator=(const CaptionSwap&) = delete;

private:
    Grapher* m_grapher;
    BaseCaption* m_window;
    bool m_wasVisible;
};

// The bars of the plotting pass (only STOP) and of the autoscaler (only CANCL).
const TMenuBar* GraphStopBar();
const TMenuBar* GraphCancelBar();
