#pragma once
// The read-only window of a log document, and the Log Output dialog listing a message list.
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/scrolwin.h>

#include "platform/doc_view.h"

class CLogDoc;

class CLogView : public wxScrolledWindow, public View {
public:
    CLogView(wxWindow* parent, CLogDoc& doc);
    void OnUpdate(View* sender, std::intptr_t hint, void* hintObject) override;

private:
    void OnPaint(wxPaintEvent& event);
    void UpdateScrollSize();
    int m_lineStep = 17;
};

// Lists the texts of a message list (not owned; none shows an empty list).
class CLogOutputDlg : public wxDialog {
public:
    explicit CLogOutputDlg(wxWindow* parent);
    int DoModal();
    const std::vector<std::string>* m_pMessages = nullptr;
};

// Lets the log template show its documents in CLogView windows.
void RegisterLogView();
