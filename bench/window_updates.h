#pragma once
// A window without a display for the benchmarks: told of a change by the document, it runs the
// window's own update (ViewUpdater) and hands what is to be painted again to repaint. The update
// is timed as a whole for the benchmarks' counters.
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "document/change_set.h"
#include "document/diagram_view_sink.h"
#include "document/timing_doc.h"
#include "view/timing_view.h"
#include "view/view_updater.h"

class WindowUpdates : public DiagramViewSink {
public:
    // repaint gets the changed area, or none when everything is painted again.
    using Repaint = std::function<void(const std::vector<view::LRect>* area)>;
    WindowUpdates(CTimingDoc& doc, view::CTimingView& view, Repaint repaint)
        : m_updater(doc, view), m_repaint(std::move(repaint)) {
        m_updater.TakeExtent();
    }
    // Without a change set anything may have changed, as in the window.
    void OnUpdate(View*, std::intptr_t, void*) override { OnDiagramChanged(ChangeSet{}); }
    void OnDiagramChanged(const ChangeSet& change) override {
        const auto t0 = std::chrono::steady_clock::now();
        const view::ViewRefresh& refresh = m_updater.Update(change);
        updateMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!change.whole) {
            ++local;
            rowsChanged += static_cast<double>(change.rows.size());
        }
        ++updates;
        m_repaint(refresh.everything ? nullptr : &refresh.area);
    }
    double updateMs = 0;  // in the window's update, summed
    int local = 0, updates = 0;
    double rowsChanged = 0;  // the rows a local edit reported, summed

private:
    view::ViewUpdater m_updater;
    Repaint m_repaint;
};
