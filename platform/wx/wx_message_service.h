#pragma once
// The message service on screen: plain questions in the system's message box, questions with a
// detail line or an own OK text in the program's message dialog (CMessageDlg).
#include <wx/dialog.h>
#include <wx/string.h>

#include "platform/message_service.h"

class wxButton;
class wxStaticText;

// The program's own message dialog: a message, a detail line under it, a caption and an OK button
// whose text the caller chooses; OK answers 1, Cancel 2.
class CMessageDlg : public wxDialog {
public:
    explicit CMessageDlg(wxWindow* parent);
    int DoModal();
    // Lays the dialog out from the members (DoModal does it first).
    void Build();

    wxString m_strMessage;
    wxString m_strDetail;
    wxString m_strCaption;
    wxString m_strOkText;
};

class WxMessageService : public MessageService {
public:
    int Show(const MessageRequest& request) override;
};

// Installs the on-screen service for the life of the program.
void InstallWxMessageService();
