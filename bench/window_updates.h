#pragma once
// What the window does when the document tells it of an edit (TimingViewWindow::OnUpdate): after
// a local action only what it touched is laid out again and only the area it changed is painted
// again; else everything. The scroll sizes follow the diagram's extent, and a new extent repaints
// everything too. Phases are summed for the benchmarks' counters.
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "document/diagram_view_sink.h"
#include "document/edit_changes.h"
#include "document/timing_doc.h"
#include "view/timing_view.h"

class WindowUpdates : public DiagramViewSink {
public:
    // repaint gets the changed area, or none when everything is painted again.
    using Repaint = std::function<void(const std::vector<view::LRect>* area)>;
    WindowUpdates(CTimingDoc& doc, view::CTimingView& view, Repaint repaint)
        : m_doc(doc), m_view(view), m_repaint(std::move(repaint)) {
        view.GetDiagramExtent(m_extent.first, m_extent.second);
    }
    void OnUpdate(View*, std::intptr_t, void*) override {
        const auto t0 = std::chrono::steady_clock::now();
        const bool isLocal = m_doc.m_editChanges.local;
        if (isLocal) {
            m_doc.RegenerateClocksAndLayout();
            t1 = std::chrono::steady_clock::now();
            const std::vector<Waveform*> rows = RowsChangedSince(m_doc.m_waveforms, m_doc.m_editChanges.stampBefore);
            m_view.RowsChanged(std::vector<const Waveform*>(rows.begin(), rows.end()),
                               std::vector<const void*>(m_doc.m_editChanges.objects.begin(), m_doc.m_editChanges.objects.end()));
            ++local;
            rowsChanged += static_cast<double>(rows.size());
        } else {
            m_view.InvalidateLayout();
            m_doc.RegenerateClocksAndLayout();
            t1 = std::chrono::steady_clock::now();
        }
        std::vector<view::LRect> area;
        const bool inArea = isLocal && m_view.ChangedArea(area);
        const auto t2 = std::chrono::steady_clock::now();
        double cx = 0, cy = 0;
        m_view.GetDiagramExtent(cx, cy);
        const bool resized = cx != m_extent.first || cy != m_extent.second;
        m_extent = {cx, cy};
        m_view.ClearSelection();
        m_repaint(inArea && !resized ? &area : nullptr);
        const auto t3 = std::chrono::steady_clock::now();
        layoutMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        viewMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        extentMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
        ++updates;
    }
    std::chrono::steady_clock::time_point t1;
    double layoutMs = 0, viewMs = 0, extentMs = 0;
    int local = 0, updates = 0;
    double rowsChanged = 0;  // the rows a local edit reported, summed

private:
    CTimingDoc& m_doc;
    view::CTimingView& m_view;
    Repaint m_repaint;
    std::pair<double, double> m_extent{-1.0, -1.0};
};
