// The sketch's plotter: its grapher's flags and axis names over the sketch's mapping.

#include "graphing/sketch_plotter.h"

Grapher::Sketch::Plotter::Plotter(Sketch* sketch)
    : ABCPlotter(&sketch->window, sketch, sketch->grapher->GetPlotOptions()), m_sketch(sketch) {}

const char16_t* Grapher::Sketch::Plotter::XAxisName() const {
    return m_sketch->grapher->GetXAxisName();
}

const char16_t* Grapher::Sketch::Plotter::YAxisName() const {
    return m_sketch->grapher->GetYAxisName();
}

void Grapher::Sketch::Plotter::PixelSpan(int32_t& p0, int32_t& p1) const {
    m_sketch->PixelSpan(p0, p1);
}
