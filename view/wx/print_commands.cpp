/*
 * Carries out File/Print and File/Print Preview for a diagram window. OnPrint takes one of three
 * paths: it prints the parameter table when that was requested, prints at once after a preview's
 * Print button, or shows the program's Print dialog and then prints or opens a preview. The Print
 * dialog is given callbacks for choosing a printer, running setup and editing margins and headers.
 * A preview is tracked by a weak frame reference plus a shared flag; the callback fired when the
 * frame closes either prints or re-enters OnPrint. ApplicationPrintData holds the printer choice
 * shared by all of these, and the setup dialog updates it.
 */
#include "view/wx/print_commands.h"

#include <wx/cmndata.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "dialogs/page_setup_dlgs.h"
#include "dialogs/print_options_dlg.h"
#include "dialogs/print_parameters_dlg.h"
#include "dialogs/wx/dialog_window.h"
#include "dialogs/wx/toolkit_dialog_enter.h"
#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/diagram_parameters.h"
#include "platform/printing/printer_selection.h"
#include "view/print/print_options_exchange.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"
#include "view/wx/timing_printout.h"

namespace view {
namespace {
// The window binding of the dialogs, when the program has not installed it yet.
void EnsureDialogHost() {
    if (GetDialogHost()) return;
    // A function-local static, made at most once and kept until the program ends.
    static WxDialogHost host;
}

std::string ApplicationPrinter() { return ApplicationPrintData().GetPrinterName().utf8_string(); }

int PaperWidthMm() {
    const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(ApplicationPrintData().GetPaperId());
    if (!paper) return 0;
    // Paper sizes are in tenths of a millimetre, and landscape takes the height as the width, e.g.
    // A4's 2100 × 2970 gives 297 mm. An unknown paper gives 0.
    const int tenths = ApplicationPrintData().GetOrientation() == wxLANDSCAPE ? paper->GetHeight() : paper->GetWidth();
    return tenths / 10;
}
}  // namespace

bool RunPrinterSetup(wxWindow* parent) {
    wxPageSetupDialogData data(ApplicationPrintData());
    wxPageSetupDialog dialog(parent, &data);
    ToolkitDialogsPressDefaultOnEnter enter;  // it opens with the focus on its printer list
    if (dialog.ShowModal() != wxID_OK) return false;
    // The shared print data is replaced only on OK.
    ApplicationPrintData() = dialog.GetPageSetupDialogData().GetPrintData();
    return true;
}

DiagramPrintCommands::DiagramPrintCommands(wxWindow& window, CTimingView& view, CTimingDoc& doc,
                                           ViewInteraction& interaction)
    : m_window(window), m_view(view), m_doc(doc), m_interaction(interaction) {}

// The preview draws from the view, so it is closed before this object goes.
DiagramPrintCommands::~DiagramPrintCommands() { ClosePreview(); }

void DiagramPrintCommands::ClosePreview() {
    // The pending after-close callback then finds the flag false or gone and does nothing, so a
    // close from here never prints or reopens the dialog.
    if (m_previewWanted) *m_previewWanted = false;
    m_previewWanted.reset();
    if (wxFrame* frame = m_preview.get()) {
        // The reference is cleared before Destroy, so PreviewOpen already reports false.
        m_preview = nullptr;
        frame->Destroy();  // it draws from this view: it must not outlive it
    }
}

void DiagramPrintCommands::PrintParameters() {
    PrintChoices& c = m_view.m_printChoices;
    SettingsRecord& settings = App().Settings();
    CPrintParametersDlg dlg(&ParametersOf(m_doc));
    dlg.m_firstIndex = c.firstParameter;
    dlg.m_lastIndex = c.lastParameter;
    dlg.m_horizontalGrid = settings.PrintParametersHorizontalGrid;
    dlg.m_verticalGrid = settings.PrintParametersVerticalGrid;
    dlg.m_font = settings.ParametersFont;
    dlg.m_fontColor = settings.PrintParametersColor;
    // Captures this; the dialog runs modally inside this call.
    dlg.printerSetup = [this] { return RunPrinterSetup(&m_window); };
    // The request ends here whatever the answer: the next File/Print prints the diagram.
    c.printParametersRequested = false;
    if (dlg.DoModal() != kIdOk) return;
    settings.PrintParametersHorizontalGrid = dlg.m_horizontalGrid;
    settings.PrintParametersVerticalGrid = dlg.m_verticalGrid;
    settings.ParametersFont = dlg.m_font;
    settings.PrintParametersColor = dlg.m_fontColor;
    c.firstParameter = dlg.m_firstIndex;
    c.lastParameter = dlg.m_firstIndex + dlg.m_lastIndex;
    const DiagramContent& content = ContentOf(m_doc);
    ParameterTableJob job;
    job.parameters = content.m_parameters;
    job.first = c.firstParameter;
    job.last = c.lastParameter;
    job.font = settings.ParametersFont;
    job.colour = settings.PrintParametersColor;
    job.horizontalGrid = settings.PrintParametersHorizontalGrid != 0;
    job.verticalGrid = settings.PrintParametersVerticalGrid != 0;
    job.title = content.m_diagramSettings.properties[kPropTitle];
    job.format = content.m_numberFormat;
    ParameterTablePrintout printout(job);
    // The printout is local and the job runs to its end here. The system dialog is shown when no
    // application printer is named.
    RunPrintJob(&m_window, printout, ApplicationPrinter().empty());
}

void DiagramPrintCommands::OnPrint() {
    // Any open preview is closed first, whichever path follows.
    ClosePreview();
    if (m_view.m_printChoices.printParametersRequested) {
        EnsureDialogHost();
        PrintParameters();
        return;
    }
    m_interaction.EndToolStepForOutput();
    // Set only by the preview's callback and used up by the first print that follows.
    if (m_printAfterPreview) {
        m_printAfterPreview = false;
        PrintDiagram(&m_window, m_view, ApplicationPrinter().empty());
        m_window.Refresh(false);
        return;
    }
    PrintDialogServices services;
    services.selectPrinter = [](const std::string& name) {
        DevNames names;
        DevMode mode;
        // An unknown device leaves the chosen printer as it was.
        if (!GetPrinterDevice(name, &names, &mode)) return false;
        ApplicationPrintData().SetPrinterName(wxString::FromUTF8(mode.deviceName));
        return true;
    };
    services.printerSetup = [this] { return RunPrinterSetup(&m_window); };
    services.printerName = [] { return ApplicationPrinter(); };
    services.printerWidthMm = [] { return PaperWidthMm(); };
    services.editMargins = [this] { EditPrintMargins(m_doc); };
    services.editHeadersFooters = [this] { EditHeadersFooters(m_doc); };
    EnsureDialogHost();
    const DiagramContent& content = ContentOf(m_doc);
    CPrintOptionsDlg dlg(&content, services);
    for (const PrinterInfo& p : GetPrintSpooler().Printers()) dlg.m_printers.push_back({p.name, p.comment, p.network});
    dlg.m_printerName = ApplicationPrinter();
    // The diagram's width is the x of its end time plus the name column.
    dlg.m_diagramWidth = m_view.Transform().TimeToDiagramX(content.m_diagramSettings.endOfDiagram) +
                         content.m_diagramSettings.nameColumnWidth;
    FillPrintOptions(dlg, m_view, m_doc, App().Settings());
    const int answer = dlg.DoModal();
    // The window is refreshed after the dialog, whatever the answer.
    m_window.Refresh(false);
    if (answer != kIdOk) return;
    ApplyPrintOptions(dlg, m_view, m_doc, App().Settings());
    if (dlg.m_previewRequested) {
        StartPreview();
        return;
    }
    // Straight to the chosen printer; without one the system's print dialog picks it.
    PrintDiagram(&m_window, m_view, ApplicationPrinter().empty());
    m_window.Refresh(false);  // the window painted nothing of its own while the job ran
}

void DiagramPrintCommands::OnPreview() {
    ClosePreview();
    m_interaction.EndToolStepForOutput();
    StartPreview();
}

void DiagramPrintCommands::StartPreview() {
    ClosePreview();
    wxWindow* top = wxGetTopLevelParent(&m_window);
    // Each preview gets a new flag, so a callback from an earlier preview cannot act on this one.
    m_previewWanted = std::make_shared<bool>(true);
    std::weak_ptr<bool> wanted = m_previewWanted;
    m_preview = PreviewDiagram(top, m_view, [this, wanted](bool print) {
        const auto still = wanted.lock();
        // Nothing happens when ClosePreview or the destructor ended this preview.
        if (!still || !*still) return;
        m_preview = nullptr;
        // The frame is already being destroyed when this runs. Both fields are cleared so the
        // OnPrint below starts with no preview open.
        m_previewWanted.reset();
        m_printAfterPreview = print;
        OnPrint();  // prints at once after Print; after Close the Print dialog comes back
    });
}

}  // namespace view
