#include "view/time_scale_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/number_format.h"
#include "view/view_transform.h"

namespace view {
namespace {

constexpr int kTickGuard = 100000;  // ticks of one scale at most, whatever the zoom

// Every number of a scale gets the decimals its spacing needs (0.25 apart: "0.75 1.00 1.25"), so
// that one scale never mixes formats; a spacing far below one unit (ns shown in s: 0.000000005)
// gets all of them.
constexpr int kFinestPower = -15;  // fs shown in s
int DecimalsOf(double spacing) {
    int decimals = 0;
    for (double s = spacing; decimals < -kFinestPower && (std::round(s) == 0.0 || std::fabs(s - std::round(s)) > 1e-6 * s);
         s *= 10)
        ++decimals;
    return decimals;
}

std::string NumberText(double k, int decimals) {
    return decimals ? FormatFixed(k, decimals) : FormatInt(static_cast<long long>(std::llround(k)));
}

// The first tick (counted in steps from unit 0) at or after the first time.
std::int64_t FirstTick(const TimeScaleInput& in, double step) {
    const double units = (in.first - in.shift) / in.unitFactor;
    return static_cast<std::int64_t>(std::max(0.0, std::ceil(units / step - 1e-9)));
}

// Calls visit(j, k, t) for each tick of the step inside the drawn range.
template <class Visit>
void ForEachTick(const TimeScaleInput& in, double step, Visit visit) {
    std::int64_t j = FirstTick(in, step);
    for (int guard = 0; guard < kTickGuard; ++guard, ++j) {
        const double k = static_cast<double>(j) * step;
        const double t = k * in.unitFactor + in.shift;
        if (t > in.last) break;
        if (t < in.first) continue;
        visit(j, k, t);
    }
}

// The widest number the step would write in the drawn range.
int WidestNumber(const TimeScaleInput& in, double step, int decimals, const TextMeasure& measure) {
    int widest = 0;
    ForEachTick(in, step, [&](std::int64_t j, double k, double) {
        if (j % 5 == 0) widest = std::max(widest, measure(NumberText(k, decimals)).cx);
    });
    return widest;
}

}  // namespace

double NextCoarserLabelSpacing(double spacing) {
    if (!(spacing > 0.0) || !std::isfinite(spacing)) return 1.0;
    const double p = std::pow(10.0, std::floor(std::log10(spacing)));
    for (double m : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0})
        if (m * p > spacing * (1.0 + 1e-9)) return m * p;
    return 100.0 * p;
}

TimeScaleLayout LayOutTimeScale(const TimeScaleInput& in, const TextMeasure& measure) {
    TimeScaleLayout out;
    if (!in.toX || !(in.unitFactor > 0.0) || !(in.step > 0.0)) return out;
    const double perUnit = std::fabs(in.toX(in.shift + in.unitFactor) - in.toX(in.shift));  // logical per unit
    double step = in.step;
    if (step * perUnit > 1000.0) {
        // Zoomed in: the smallest 1, 2 or 5 times a power of ten whose ticks lie at least 2 mm
        // apart, so that minor ticks stay about 2 mm apart and numbers stay on the screen.
        double fine = step;
        for (int e = kFinestPower; e <= 9 && fine == step; ++e)
            for (double m : {1.0, 2.0, 5.0}) {
                const double candidate = m * std::pow(10.0, e);
                if (candidate * perUnit >= 200.0) {
                    fine = std::min(step, candidate);
                    break;
                }
            }
        step = fine;
    }
    // The numbers stand every fifth tick; where the widest would not leave a gap to its
    // neighbours, the spacing goes up the 1, 2, 5 series until it does.
    const int gap = (measure("0").cx + 1) / 2;
    int decimals = DecimalsOf(5.0 * step);
    for (int tries = 0; tries < 64; ++tries) {
        const int widest = WidestNumber(in, step, decimals, measure);
        if (5.0 * step * perUnit >= widest + gap + 2) break;  // 2: the rounding of ticks and halves
        step = NextCoarserLabelSpacing(5.0 * step) / 5.0;
        decimals = DecimalsOf(5.0 * step);
    }
    out.step = step;
    out.decimals = decimals;

    ForEachTick(in, step, [&](std::int64_t j, double k, double t) {
        const int x = RoundHalf(in.toX(t));
        const bool major = j % 5 == 0;
        out.ticks.push_back({x, major});
        if (!major) return;
        TimeScaleLabel label;
        label.text = NumberText(k, decimals);
        const TextExtent e = measure(label.text);
        if (e.cx > in.right - in.left) return;  // no room for it anywhere
        // A number centred on a tick near an edge would be cut there ("150" read as "50" at a
        // page's or pane's start): it slides inside, its tick staying under it.
        label.left = std::max(in.left, std::min(x - e.cx / 2, in.right - e.cx));
        label.width = e.cx;
        label.height = e.cy;
        label.tickX = x;
        out.labels.push_back(std::move(label));
    });

    // Only a number slid in at an edge can come near its neighbour: it gives way to the one that
    // stands on its tick.
    std::vector<TimeScaleLabel>& labels = out.labels;
    if (labels.size() >= 2 && labels[0].left + labels[0].width + gap > labels[1].left) labels.erase(labels.begin());
    std::vector<TimeScaleLabel> kept;
    kept.reserve(labels.size());
    for (TimeScaleLabel& l : labels)
        if (kept.empty() || l.left >= kept.back().left + kept.back().width + gap) kept.push_back(std::move(l));
    labels = std::move(kept);
    return out;
}

}  // namespace view
