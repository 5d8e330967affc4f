#pragma once
// A diagram view without a window that writes down every request of its document.
#include <string>
#include <vector>

#include "document/diagram_view_sink.h"
#include "document/model/records.h"

class FakeDiagramView : public DiagramViewSink {
public:
    explicit FakeDiagramView(int widthMm = kDefaultDiagramWidthMm) : m_width(widthMm) {}

    void OnUpdate(View*, std::intptr_t, void*) override { calls.push_back("OnUpdate"); }
    void InvalidateView() override { calls.push_back("Invalidate"); }
    void ClearSelection() override { calls.push_back("ClearSelection"); }
    void DrawMarkedWaveformIcon(bool show) override { calls.push_back(show ? "Icon 1" : "Icon 0"); }
    void RedrawWaveformRow(Waveform* w, bool) override { calls.push_back(std::string("Redraw ") + w->name); }
    void UpdateScrollSizes() override { calls.push_back("UpdateScrollSizes"); }
    void ScrollToPosition(double time, double y, bool) override {
        // Whole numbers as asked for: every caller scrolls to whole display units.
        calls.push_back("Scroll " + std::to_string(static_cast<long long>(time)) + " " +
                        std::to_string(static_cast<long long>(y)));
    }
    int GetDiagramWidthMm() const override { return m_width; }
    double GetWidestDiagramMm() const override { return widestMm; }
    void RefreshLayout() override { calls.push_back("RefreshLayout"); }

    std::vector<std::string> calls;
    double widestMm = kNoWidthLimit;  // how wide a diagram the view can scroll across

private:
    int m_width;
};
