// The sketch's plotter: built on the stack for one plotting pass, drawing into the sketch
// through its window mapping with the grapher's plot flags and axis names.
#pragma once

#include "graphing/plotter.h"
#include "graphing/sketch.h"

class Grapher::Sketch::Plotter : public ABCPlotter {
public:
    explicit Plotter(Sketch* sketch);

    const char16_t* XAxisName() const override;
    const char16_t* YAxisName() const override;
    void PixelSpan(int32_t& p0, int32_t& p1) const override;

    Sketch* Target() const { return m_sketch; }

private:
    Sketch* m_sketch;
};
