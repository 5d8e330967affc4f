/*
 * Shows message requests on screen. A request with a detail text or its own OK label goes to
 * CMessageDlg, which is laid out from its string members as a warning icon, a bold message, the
 * detail and an OK/Cancel row. Other requests map their button and icon flags onto a stock
 * wxMessageDialog. Both paths turn the dialog's result into the service's answer codes, and
 * InstallWxMessageService registers one static instance.
 */
#include "platform/wx/wx_message_service.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "platform/line_breaks.h"

CMessageDlg::CMessageDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "xxxxx") {}

namespace {
// Longest line of the texts, in characters: a long path (a file's name may be 255 bytes) is
// broken to stay on the screen, and what follows it (the reason) shows.
constexpr std::size_t kLongestLine = 80;

// BreakLongLines works on std::string, so the text goes through UTF-8 and back.
wxString Broken(const wxString& text) {
    return wxString::FromUTF8(BreakLongLines(text.utf8_string(), kLongestLine));
}
}  // namespace

void CMessageDlg::Build() {
    SetTitle(m_strCaption);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
             wxALL | wxALIGN_TOP, 10);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* message = new wxStaticText(this, 1345, Broken(m_strMessage));
    message->SetFont(message->GetFont().Bold());
    texts->Add(message, 0, wxBOTTOM, 8);
    texts->Add(new wxStaticText(this, 1346, Broken(m_strDetail)), 0);
    row->Add(texts, 1, wxALL | wxEXPAND, 10);
    top->Add(row, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // An empty OK text falls back to "OK".
    auto* ok = new wxButton(this, wxID_OK, m_strOkText.empty() ? wxString("OK") : m_strOkText);
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    // Makes Enter choose OK.
    ok->SetDefault();
    // Sizes the dialog to its content first, so CentreOnParent centres the final size.
    SetSizerAndFit(top);
    CentreOnParent();
}

int CMessageDlg::DoModal() {
    Build();
    // Any close other than OK (Cancel, Escape or the close box) answers 2.
    return ShowModal() == wxID_OK ? 1 : 2;
}

int WxMessageService::Show(const MessageRequest& request) {
    // With no app object or no top window, the dialog has no parent.
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // On this path the flags are ignored: the icon is always the warning and the buttons are
    // always OK and Cancel.
    if (!request.detail.empty() || !request.okLabel.empty()) {
        CMessageDlg dlg(parent);
        dlg.m_strMessage = wxString::FromUTF8(request.text);
        dlg.m_strDetail = wxString::FromUTF8(request.detail);
        dlg.m_strCaption = wxString::FromUTF8(request.caption);
        dlg.m_strOkText = wxString::FromUTF8(request.okLabel);
        return dlg.DoModal() == 1 ? kAnswerOk : kAnswerCancel;
    }
    long style = 0;
    switch (request.flags & kMsgButtonsMask) {
        case kMsgOkCancel: style = wxOK | wxCANCEL; break;
        case kMsgYesNoCancel: style = wxYES_NO | wxCANCEL; break;
        case kMsgYesNo: style = wxYES_NO; break;
        // Any other button combination gets a single OK.
        default: style = wxOK; break;
    }
    switch (request.flags & kMsgIconMask) {
        case kMsgIconError: style |= wxICON_ERROR; break;
        case kMsgIconQuestion: style |= wxICON_QUESTION; break;
        case kMsgIconWarning: style |= wxICON_WARNING; break;
        case kMsgIconInformation: style |= wxICON_INFORMATION; break;
        default: break;
    }
    wxMessageDialog dlg(parent, wxString::FromUTF8(request.text), wxString::FromUTF8(request.caption), style);
    switch (dlg.ShowModal()) {
        case wxID_OK: return kAnswerOk;
        case wxID_YES: return kAnswerYes;
        case wxID_NO: return kAnswerNo;
        // Cancel, Escape or the close box answers Cancel, except in an OK-only box, where OK is
        // the only answer.
        default: return (request.flags & kMsgButtonsMask) == kMsgOk ? kAnswerOk : kAnswerCancel;
    }
}

void InstallWxMessageService() {
    // A function-local static, so the pointer given to SetMessageService stays valid for the rest
    // of the program.
    static WxMessageService service;
    SetMessageService(&service);
}
