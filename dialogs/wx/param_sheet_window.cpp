#include "dialogs/wx/param_sheet_window.h"

#include <wx/artprov.h>
#include <wx/sizer.h>

#include "dialogs/wx/hint_button.h"
#include "dialogs/wx/param_grid_window.h"
#include "document/doc_commands.h"
#include "platform/wx/command_ids.h"
#include "platform/wx/doc_view_wx.h"

using namespace param_sheet;

namespace {

// The desktop's pictures for the buttons' actions.
wxBitmapBundle Picture(int index) {
    static const char* const kArt[kCount] = {
        "edit-clear", wxART_FILE_OPEN, wxART_FILE_SAVE_AS, wxART_PRINT, wxART_CUT,     wxART_COPY,   wxART_PASTE,
        wxART_DELETE, wxART_UNDO,      wxART_REDO,         "view-sort-ascending",       wxART_GO_UP, wxART_GO_DOWN};
    return wxArtProvider::GetBitmapBundle(kArt[index], wxART_TOOLBAR, wxSize(16, 16));
}

}  // namespace

ParamSheetWindow::ParamSheetWindow(wxWindow* parent, CVarDoc& doc)
    : wxPanel(parent, wxID_ANY), m_doc(doc) {
    doc.AddView(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Four groups: file, clipboard, history, order.
    for (int i = 0; i < kCount; ++i) {
        if (i == kCut || i == kUndo || i == kSort) buttons->AddSpacer(FromDIP(12));
        m_buttons[static_cast<std::size_t>(i)] =
            new CHintButton(this, kFirstButtonId + i, i, HintText(i), Picture(i), [this](int index) { OnButton(index); });
        buttons->Add(m_buttons[static_cast<std::size_t>(i)], 0, wxRIGHT, FromDIP(2));
    }
    sizer->Add(buttons, 0, wxALL, FromDIP(6));
    if (CVarView* sheet = doc.Sheet()) {
        m_grid = new ParamGridWindow(this, sheet->Grid());
        sheet->Grid().SetChangedCallback([this] {
            m_grid->Follow();
            UpdateButtons();
        });
        sizer->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
    }
    SetSizer(sizer);
    UpdateButtons();
    // The diagram's Ctrl+Z and Ctrl+Y belong to its menu, which this window's frame does not
    // have: here they are the Undo and Redo buttons (a cell being typed keeps its keys).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        const int index = e.GetModifiers() != wxMOD_CONTROL ? -1
                          : e.GetKeyCode() == 'Z'             ? kUndo
                          : e.GetKeyCode() == 'Y'             ? kRedo
                                                              : -1;
        if (index < 0 || (m_grid && m_grid->IsCellEditControlShown())) {
            e.Skip();
            return;
        }
        if (CVarView* sheet = m_doc.Sheet(); sheet && sheet->IsButtonEnabled(index)) OnButton(index);
    });
    // A save takes what is being typed in a cell: the cell is closed first, as a click elsewhere
    // would close it. The document then saves the diagram.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        if (CommandOfWxId(e.GetId()) == doc_cmd::kFileSave && m_grid) m_grid->EndEdit();
        e.Skip();
    });
    // Undo and Redo follow the diagram's history, which either window may move.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        UpdateButtons();
        e.Skip();
    });
}

ParamSheetWindow::~ParamSheetWindow() {
    if (GetDocument()) GetDocument()->RemoveView(this);
}

void ParamSheetWindow::OnUpdate(View*, std::intptr_t hint, void*) {
    if (hint == CVarDoc::kHintClosing && m_grid) {
        // The grid's cells go with the document's view core.
        m_grid->Destroy();
        m_grid = nullptr;
    }
    UpdateButtons();
}

void ParamSheetWindow::OnButton(int index) {
    CVarView* sheet = m_doc.Sheet();
    if (!sheet || !m_grid) return;
    m_grid->SyncSelection();
    sheet->OnToolButton(index);
    UpdateButtons();
}

void ParamSheetWindow::UpdateButtons() {
    CVarView* sheet = m_doc.Sheet();
    for (int i = 0; i < kCount; ++i)
        m_buttons[static_cast<std::size_t>(i)]->SetDisabled(!sheet || !sheet->IsButtonEnabled(i));
}

void RegisterParameterSheetWindow() {
    RegisterViewWindowFactory("Edit Parameters ", [](wxWindow* parent, Document& doc) -> wxWindow* {
        auto* sheet = dynamic_cast<CVarDoc*>(&doc);
        return sheet ? new ParamSheetWindow(parent, *sheet) : nullptr;
    });
}
