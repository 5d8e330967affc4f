/*
 * Builds the About dialog in its constructor. The name, the version line and the description stack
 * in a column beside the program icon, and below them a Close button serves as the default, escape
 * and affirmative button at once.
 */
#include "shell/wx/about_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "document/program_version.h"
#include "shell/wx/program_icon.h"

AboutDialog::AboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About Velmora", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    SetName("VelmoraAbout");
    std::string version, build;
    GetProgramVersion(&version, &build);

    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxStaticText(this, wxID_ANY, "Velmora");
    name->SetFont(name->GetFont().Scaled(1.8f).Bold());
    texts->Add(name, 0, wxBOTTOM, FromDIP(4));
    // Version and build come from GetProgramVersion and are joined as UTF-8 before conversion.
    texts->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Version " + version + " (Build " + build + ")")),
               0, wxBOTTOM, FromDIP(10));
    texts->Add(new wxStaticText(this, wxID_ANY, "Draws and measures the timing diagrams of digital circuits."));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    const wxBitmapBundle icon = ProgramIconBundle(wxSize(64, 64));
    // The icon is added only when the bundle loaded, so without it the text has the whole row.
    if (icon.IsOk()) top->Add(new wxStaticBitmap(this, wxID_ANY, icon), 0, wxRIGHT | wxALIGN_TOP, FromDIP(16));
    top->Add(texts, 1, wxALIGN_CENTER_VERTICAL);

    // The Close button is the dialog's escape: Escape and the close box answer the same.
    auto* close = new wxButton(this, wxID_CLOSE, "Close");
    close->SetDefault();
    SetEscapeId(wxID_CLOSE);
    SetAffirmativeId(wxID_CLOSE);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 0, wxALL, FromDIP(16));
    all->Add(close, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    // Sizes the dialog to fit its content before it is centred on the parent.
    SetSizerAndFit(all);
    SetIcons(ProgramIcons());
    CentreOnParent();
    close->SetFocus();
}
