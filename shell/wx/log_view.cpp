#include "shell/wx/log_view.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "platform/wx/doc_view_wx.h"
#include "shell/log_document.h"

namespace {
wxFont LogFontOf() { return wxFont(wxFontInfo(wxSize(0, 14)).FaceName("Tahoma")); }
}  // namespace

CLogView::CLogView(wxWindow* parent, CLogDoc& doc) : wxScrolledWindow(parent, wxID_ANY) {
    SetBackgroundColour(*wxWHITE);
    doc.AddView(this);
    wxClientDC dc(this);
    dc.SetFont(LogFontOf());
    m_lineStep = dc.GetTextExtent("dp").y + 3;
    SetScrollRate(10, m_lineStep);
    UpdateScrollSize();
    Bind(wxEVT_PAINT, &CLogView::OnPaint, this);
}

void CLogView::UpdateScrollSize() {
    // The scroll size follows the text, so that every line can be reached.
    auto* doc = dynamic_cast<CLogDoc*>(GetDocument());
    int width = 100, height = 100;
    if (doc) {
        wxClientDC dc(this);
        dc.SetFont(LogFontOf());
        for (const std::string& line : doc->Lines()) width = std::max(width, dc.GetTextExtent(wxString::FromUTF8(line)).x);
        height = std::max(height, static_cast<int>(doc->Lines().size()) * m_lineStep);
    }
    SetVirtualSize(width, height);
}

void CLogView::OnUpdate(View*, std::intptr_t, void*) {
    UpdateScrollSize();
    Refresh();
}

void CLogView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    auto* doc = dynamic_cast<CLogDoc*>(GetDocument());
    if (!doc || doc->Lines().empty()) return;
    dc.SetFont(LogFontOf());
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    int y = 0;
    for (const std::string& line : doc->Lines()) {
        dc.DrawText(wxString::FromUTF8(line), 0, y);
        y += m_lineStep;
    }
}

CLogOutputDlg::CLogOutputDlg(wxWindow* parent)
    : wxDialog(parent, 482, "Log Output", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER) {}

int CLogOutputDlg::DoModal() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Long messages scroll sideways rather than being cut at the list's edge.
    auto* list = new wxListBox(this, 1334, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxLB_SINGLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
    int widest = 0;
    if (m_pMessages)
        for (const std::string& text : *m_pMessages) {
            const wxString line = wxString::FromUTF8(text);
            list->Append(line);
            widest = std::max(widest, list->GetTextExtent(line).GetWidth());
        }
    // As large as the lines need, within most of the screen: beyond that the list scrolls both
    // ways. Rows of a GTK list stand a little apart; the margins leave room for the scroll bars.
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(GetParent() ? GetParent() : this)).GetClientArea();
    const int rowHeight = list->GetCharHeight() + FromDIP(10);
    const int lines = std::max<int>(8, static_cast<int>(list->GetCount()));
    const wxSize wanted(widest + FromDIP(48), lines * rowHeight + FromDIP(24));
    list->SetMinSize(wxSize(std::clamp(wanted.x, FromDIP(400), screen.width * 9 / 10 - FromDIP(40)),
                            std::clamp(wanted.y, FromDIP(160), screen.height * 3 / 4 - FromDIP(80))));
    sizer->Add(list, 1, wxEXPAND | wxALL, 8);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    sizer->Add(ok, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    // Enter closes the dialog as its default button would; a focused list would take the key.
    ok->SetDefault();
    ok->SetFocus();
    CentreOnParent();
    return ShowModal() == wxID_OK ? 1 : 2;
}

void RegisterLogView() {
    RegisterViewWindowFactory("Log Output ", [](wxWindow* parent, Document& doc) -> wxWindow* {
        auto* log = dynamic_cast<CLogDoc*>(&doc);
        return log ? new CLogView(parent, *log) : nullptr;
    });
}
