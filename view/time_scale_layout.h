#pragma once
// Where the time scale puts its ticks and numbers, for every output alike (window, preview, page,
// picture): the step the paint picked, made finer when zoomed in, and coarser when its numbers
// would run together; every number whole inside the band and clear of its neighbours.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "view/draw_surface.h"

namespace view {

struct TimeScaleInput {
    double step = 5.0;        // the paint's label step, display units (every fifth tick is labelled)
    double unitFactor = 1.0;  // femtoseconds per display unit
    double shift = 0.0;       // the time (fs) of unit 0 in this pane
    double first = 0.0;       // the drawn time range (fs)
    double last = 0.0;
    int left = 0;   // the numbers stay within [left, right] (logical x)
    int right = 0;
    std::function<double(double)> toX;  // a time (fs) to its logical x
};

struct TimeScaleTick {
    int x = 0;
    bool major = false;  // a tick that carries a number: taller
};

struct TimeScaleLabel {
    std::string text;
    int left = 0;   // where the text starts (it may stand off its tick at an edge of the band)
    int width = 0;
    int height = 0;
    int tickX = 0;
};

struct TimeScaleLayout {
    double step = 0.0;  // display units between two ticks
    int decimals = 0;   // of every number of the scale
    std::vector<TimeScaleTick> ticks;
    std::vector<TimeScaleLabel> labels;  // left to right
};

using TextMeasure = std::function<TextExtent(std::string_view)>;

// The ticks and numbers of one scale; measure gives a text's extent in the ruler font on the
// surface it will be drawn on. Two numbers never come closer than half a digit's width.
TimeScaleLayout LayOutTimeScale(const TimeScaleInput& in, const TextMeasure& measure);

// The step of numbers after `spacing` (display units) in the 1, 2, 5 series: 625 -> 1000, 2 -> 5.
double NextCoarserLabelSpacing(double spacing);

}  // namespace view
