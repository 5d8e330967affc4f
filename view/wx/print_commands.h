#pragma once
// File/Print and File/Print Preview of a diagram window: the program's Print dialog, then a print
// straight to the chosen printer or a preview; the preview's Print button closes it and prints
// once without asking again, its Close brings the Print dialog back. An open preview is closed
// before another print or preview starts and when the window goes.
#include <memory>

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/weakref.h>

class CTimingDoc;

namespace view {

class CTimingView;
class ViewInteraction;

constexpr int kPrintCommand = 57607;
constexpr int kPrintPreviewCommand = 57609;

class DiagramPrintCommands {
public:
    // interaction: the window's mouse and keyboard core, whose tool step a print ends.
    DiagramPrintCommands(wxWindow& window, CTimingView& view, CTimingDoc& doc, ViewInteraction& interaction);
    ~DiagramPrintCommands();
    DiagramPrintCommands(const DiagramPrintCommands&) = delete;
    DiagramPrintCommands& operator=(const DiagramPrintCommands&) = delete;

    void OnPrint();
    void OnPreview();
    void ClosePreview();
    bool PreviewOpen() const { return m_preview.get() != nullptr; }

private:
    void StartPreview();
    void PrintParameters();
    wxWindow& m_window;
    CTimingView& m_view;
    CTimingDoc& m_doc;
    ViewInteraction& m_interaction;
    wxWeakRef<wxFrame> m_preview;
    // Whether the open preview's closing still concerns this window (not when it closed it).
    std::shared_ptr<bool> m_previewWanted;
    bool m_printAfterPreview = false;
};

// The printer setup of the application's printer (paper, orientation, printer); true on OK.
bool RunPrinterSetup(wxWindow* parent);

}  // namespace view
