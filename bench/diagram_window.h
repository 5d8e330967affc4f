#pragma once
// A diagram's window on the display for the benchmarks that time a command until the window has
// painted it: a frame holding the program's TimingViewWindow on the document, shown, with the
// document's calls of its update and its paints counted. Paint() has the window paint what is due
// now, as the event loop would, and waits until the display has taken the picture.
#include <chrono>
#include <cstdint>

#include <gdk/gdk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "document/change_set.h"
#include "document/timing_doc.h"
#include "view/wx/timing_view_window.h"

// The program's window, counting each time the document tells it of a change.
class CountedViewWindow : public view::TimingViewWindow {
public:
    using TimingViewWindow::TimingViewWindow;
    void OnUpdate(View* sender, std::intptr_t hint, void* hintObject) override {
        ++updates;
        TimingViewWindow::OnUpdate(sender, hint, hintObject);
    }
    void OnDiagramChanged(const ChangeSet& change) override {
        ++updates;
        TimingViewWindow::OnDiagramChanged(change);
    }
    int updates = 0;
};

class ShownDiagramWindow {
public:
    // The window's outer size in pixels; the document must outlive it.
    ShownDiagramWindow(CTimingDoc& doc, int width, int height) {
        m_frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxDefaultSize);
        m_frame->SetClientSize(width, height);
        m_window = new CountedViewWindow(m_frame, doc);
        m_window->SetSize(0, 0, width, height);
        // The window's own handler paints after this one.
        m_window->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            ++paints;
            e.Skip();
        });
        m_frame->Show();
        // A display just started may take a while to map the window: the first paint is waited for.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (paints == 0 && std::chrono::steady_clock::now() < deadline) {
            wxYield();
            if (!Paint()) wxMilliSleep(5);
        }
        // What the first paint queued (the fit to the shown window) runs before the diagram is shown.
        wxYield();
        doc.UpdateAllViews(nullptr);
        Paint();
    }
    ~ShownDiagramWindow() { delete m_frame; }
    ShownDiagramWindow(const ShownDiagramWindow&) = delete;
    ShownDiagramWindow& operator=(const ShownDiagramWindow&) = delete;

    CountedViewWindow& Window() { return *m_window; }

    // The window paints what is due now; false when it did not paint.
    bool Paint() {
        const int before = paints;
        m_window->Update();
        gdk_display_sync(gdk_display_get_default());
        return paints > before;
    }

    // Whether the window has painted the diagram on the display.
    bool Shown() const { return m_window->KeptPicture().IsOk(); }

    // The picture the window's last paint left; none before its first paint.
    wxImage Picture() const { return Shown() ? m_window->KeptPicture().ConvertToImage() : wxImage(); }

    int paints = 0;

private:
    wxFrame* m_frame = nullptr;
    CountedViewWindow* m_window = nullptr;
};

// The pixels that differ between two pictures; every pixel when their sizes differ.
inline int ChangedPixels(const wxImage& before, const wxImage& after) {
    if (before.GetSize() != after.GetSize()) return before.GetWidth() * before.GetHeight();
    int changed = 0;
    for (int y = 0; y < before.GetHeight(); ++y)
        for (int x = 0; x < before.GetWidth(); ++x)
            changed += before.GetRed(x, y) != after.GetRed(x, y) || before.GetGreen(x, y) != after.GetGreen(x, y) ||
                       before.GetBlue(x, y) != after.GetBlue(x, y);
    return changed;
}
