/*
 * Builds the Print dialog's control template once and routes control notifications to handlers.
 * The handlers enable or disable groups, step the spin fields, refill the waveform lists and call
 * the optional printer services. Exchange pairs each member with its control. OnInitDialog fills
 * the printer and waveform lists and works out their indices, then runs the base initialisation.
 * OnOK checks the fields, stores the waveform range and ends the dialog. Print Preview goes
 * through the same OK path with m_previewRequested set.
 */
#include "dialogs/print_options_dlg.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dialogs/dialog_checks.h"
#include "dialogs/field_number.h"
#include "document/app_services.h"
#include "document/model/lookups.h"
#include "document/diagram_content.h"
#include "platform/number_format.h"

namespace {
const DialogTemplate& PrintTemplate() {
    using namespace print_dlg;
    // The template is built by the lambda on the first call only, and every later dialog shares
    // it.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kTemplate;
        d.title = "Print";
        // Controls added through add get no button role. Print, Cancel and Help are pushed
        // directly so they carry theirs.
        auto add = [&d](int id, ControlKind kind, const char* caption, int flags = 0, int width = 0) {
            d.controls.push_back({id, kind, caption, flags, ButtonRole::kNone, width});
        };
        add(1400, ControlKind::kStatic, "Name");
        add(kPrinter, ControlKind::kDropList, "", kCtlWide, 28);
        add(1401, ControlKind::kStatic, "Type");
        add(kPrinterType, ControlKind::kStatic, "", kCtlWide);
        add(kPrinterSetup, ControlKind::kButton, "Printer Setup...");
        add(kRangeAll, ControlKind::kRadio, "All", kCtlGroupStart);
        add(kRangeScreen, ControlKind::kRadio, "Screen View");
        add(kRangeTime, ControlKind::kRadio, "Time");
        add(1402, ControlKind::kStatic, "From:");
        add(kFrom, ControlKind::kEdit, "", 0, 8);
        add(1403, ControlKind::kStatic, "To:");
        add(kTo, ControlKind::kEdit, "", 0, 8);
        add(kEndDiagram, ControlKind::kButton, "End Diagram");
        add(kWaveformsAll, ControlKind::kRadio, "All", kCtlGroupStart);
        add(kWaveformsSelected, ControlKind::kRadio, "Selected");
        add(1404, ControlKind::kStatic, "From:");
        add(kFirstWaveform, ControlKind::kDropList, "", kCtlLongList, 14);
        add(1405, ControlKind::kStatic, "To:");
        add(kLastWaveform, ControlKind::kDropList, "", kCtlLongList, 14);
        add(kAnnotations, ControlKind::kCheck, "Annotations");
        add(kCustomRuler, ControlKind::kCheck, "Custom Ruler");
        add(kDelays, ControlKind::kCheck, "Delays, Constraints, Flags, Samples");
        add(kEndMarker, ControlKind::kCheck, "End Diagram Marker");
        add(kNamesAllPages, ControlKind::kCheck, "Waveform Name on all Pages");
        add(kReference, ControlKind::kCheck, "Reference Marker");
        add(kRuler, ControlKind::kCheck, "Main Ruler");
        add(kRulerAllPages, ControlKind::kCheck, "on All Pages");
        add(kSeparator, ControlKind::kCheck, "Waveform Separator");
        add(kHeadersFooters, ControlKind::kCheck, "Headers/Footers");
        // The page picture's five toggles: which frame lines are printed.
        add(kFrames[0], ControlKind::kCheck, "Top");
        add(kFrames[1], ControlKind::kCheck, "Left");
        add(kFrames[2], ControlKind::kCheck, "Bottom");
        add(kFrames[3], ControlKind::kCheck, "Right");
        add(kFrames[4], ControlKind::kCheck, "Inside");
        add(1406, ControlKind::kStatic, "Number of horizontal pages");
        add(kPagesAcross, ControlKind::kEdit, "", 0, 4);
        add(kSpinPages, ControlKind::kSpin, "");
        add(kBestScale, ControlKind::kButton, "Best Scale");
        add(1407, ControlKind::kStatic, "Font Ratio");
        add(kFontRatio, ControlKind::kEdit, "", 0, 4);
        add(kSpinFontRatio, ControlKind::kSpin, "");
        add(1408, ControlKind::kStatic, "%", kCtlUnitLabel);
        add(kMargins, ControlKind::kButton, "Margins...");
        add(kHeaders, ControlKind::kButton, "Headers && Footers...");
        add(kPreview, ControlKind::kButton, "Print Preview");
        d.controls.push_back({kIdOk, ControlKind::kButton, "Print", 0, ButtonRole::kOk});
        d.controls.push_back({kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel});
        d.controls.push_back({kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp});
        // Each section lists rows of control ids, where 0 leaves a cell empty. In Frame this gives
        // a 3 by 3 picture: Top in the middle of the first row, Left, Inside and Right in the
        // second, and Bottom in the middle of the third.
        d.sections = {
            {"Printer", 0, {{1400, kPrinter}, {1401, kPrinterType}, {0, kPrinterSetup}}},
            {"Time Range to Print", 0, {{kRangeAll, kRangeScreen, kRangeTime}, {1402, kFrom, 1403, kTo}, {0, kEndDiagram}}},
            {"Waveforms to Print", 0, {{kWaveformsAll, kWaveformsSelected}, {1404, kFirstWaveform}, {1405, kLastWaveform}}},
            {"Scale", 0, {{1406, kPagesAcross, kSpinPages, kBestScale}, {1407, kFontRatio, kSpinFontRatio, 1408}}},
            {"Objects to Print", 1, {{kAnnotations}, {kCustomRuler}, {kDelays}, {kEndMarker}, {kNamesAllPages},
                                     {kReference}, {kRuler, kRulerAllPages}, {kSeparator}, {kHeadersFooters}}},
            {"Frame", 1, {{0, kFrames[0], 0}, {kFrames[1], kFrames[4], kFrames[3]}, {0, kFrames[2], 0}}},
            {"Page", 1, {{kMargins, kHeaders}, {kPreview}}},
        };
        return d;
    }();
    return t;
}
}  // namespace

CPrintOptionsDlg::CPrintOptionsDlg(const DiagramContent* doc, PrintDialogServices services)
    : Dialog(PrintTemplate()), m_doc(doc), m_services(std::move(services)) {
    using namespace print_dlg;
    for (int id : {kRangeAll, kRangeScreen, kRangeTime}) Route(id, Notification::kClicked, [this] { EnableRange(); });
    for (int id : {kWaveformsAll, kWaveformsSelected})
        Route(id, Notification::kClicked, [this] { EnableWaveforms(); });
    Route(kRuler, Notification::kClicked, [this] { Enable(print_dlg::kRulerAllPages, IsChecked(print_dlg::kRuler)); });
    Route(kEndDiagram, Notification::kClicked, [this] { OnEndDiagram(); });
    Route(kFirstWaveform, Notification::kSelChange, [this] { OnFromWaveformChange(); });
    Route(kPrinter, Notification::kSelChange, [this] { OnPrinterChange(); });
    Route(kPrinterSetup, Notification::kClicked, [this] { OnPrinterSetup(); });
    Route(kBestScale, Notification::kClicked, [this] { OnBestScale(); });
    // Each spin control is paired with its edit field. The up arrow raises the value and the down
    // arrow lowers it.
    for (const std::pair<int, int>& arrows : {std::pair{kSpinPages, kPagesAcross}, std::pair{kSpinFontRatio, kFontRatio}}) {
        const int edit = arrows.second;
        Route(arrows.first, Notification::kSpinUp, [this, edit] { Spin(edit, false); });
        Route(arrows.first, Notification::kSpinDown, [this, edit] { Spin(edit, true); });
    }
    Route(kMargins, Notification::kClicked, [this] {
        if (m_services.editMargins) m_services.editMargins();
    });
    Route(kHeaders, Notification::kClicked, [this] {
        if (m_services.editHeadersFooters) m_services.editHeadersFooters();
    });
    Route(kPreview, Notification::kClicked, [this] {
        m_previewRequested = 1;
        OnOK();
        // Preview sets the flag and runs the same checks as Print. If a check keeps the dialog
        // open, the flag is cleared so a later Print does not turn into a preview.
        if (IsOpen()) m_previewRequested = 0;  // a failed check: the next OK prints
    });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1011); });
}

void CPrintOptionsDlg::Exchange(DataExchange& dx) {
    using namespace print_dlg;
    // Member and control pairs, with radio groups mapped to indices. Time range: All 0, Screen
    // View 1, Time 2. Waveforms: All 0, Selected 1. OnOK relies on these values.
    for (int i = 0; i < 5; ++i) dx.Check(kFrames[i], m_frames[i]);
    dx.Text(kPagesAcross, m_pagesAcross);
    dx.Text(kFrom, m_timeFrom);
    dx.Text(kTo, m_timeTo);
    dx.Radio({kWaveformsAll, kWaveformsSelected}, m_waveformChoice);
    dx.ListIndex(kFirstWaveform, m_fromIndex);
    dx.ListIndex(kLastWaveform, m_toIndex);
    dx.Check(kAnnotations, m_printAnnotations);
    dx.Check(kCustomRuler, m_printCustomRuler);
    dx.Check(kDelays, m_printDelays);
    dx.Check(kEndMarker, m_printEndMarker);
    dx.Check(kNamesAllPages, m_printNamesAllPages);
    dx.Check(kReference, m_printReference);
    dx.Check(kRuler, m_printRuler);
    dx.Check(kSeparator, m_printSeparator);
    dx.Radio({kRangeAll, kRangeScreen, kRangeTime}, m_timeRangeMode);
    dx.Text(kFontRatio, m_fontRatio);
    dx.Check(kRulerAllPages, m_rulerAllPages);
    dx.Check(kHeadersFooters, m_printHeadersFooters);
}

void CPrintOptionsDlg::OnInitDialog() {
    using namespace print_dlg;
    m_previewRequested = 0;
    std::vector<std::string> names, first, last;
    for (const PrinterEntry& p : m_printers) names.push_back(p.name);
    SetItems(kPrinter, names);
    if (m_doc) FillWaveformCombos(*m_doc, first, last, false, false);
    SetItems(kFirstWaveform, first);
    SetItems(kLastWaveform, last);
    // No saved or unknown first waveform selects index 0, or -1 when the list is empty.
    const int at = FindComboString(first, m_firstWaveform);
    m_fromIndex = m_firstWaveform.empty() || at < 0 ? (first.empty() ? -1 : 0) : at;
    const int to = FindComboString(last, m_lastWaveform);
    // No saved or unknown last waveform selects the final entry, which is also -1 for an empty
    // list.
    m_toIndex = m_lastWaveform.empty() || to < 0 ? static_cast<int>(last.size()) - 1 : to;
    Dialog::OnInitDialog();
    if (!names.empty()) {
        int selected = FindComboString(names, m_printerName);
        // A saved printer name that is not in the list falls back to the first printer, and its
        // comment is shown as the type.
        if (selected < 0) selected = 0;
        SetSelection(kPrinter, selected);
        SetText(kPrinterType, m_printers[static_cast<std::size_t>(selected)].comment);
    }
    // Enabling follows the controls' state after the base initialisation, so saved choices decide
    // which groups start enabled.
    EnableRange();
    EnableWaveforms();
    Enable(kRulerAllPages, IsChecked(kRuler));
}

void CPrintOptionsDlg::EnableRange() {
    using namespace print_dlg;
    const bool time = IsChecked(kRangeTime);
    // From, To and End Diagram are usable only with Time chosen.
    for (int id : {kFrom, kTo, kEndDiagram}) Enable(id, time);
}

void CPrintOptionsDlg::EnableWaveforms() {
    using namespace print_dlg;
    const bool selected = IsChecked(kWaveformsSelected);
    Enable(kFirstWaveform, selected);
    Enable(kLastWaveform, selected);
}

void CPrintOptionsDlg::Spin(int editId, bool down) {
    // Values stay within 1..200 for font ratio and 1..50 for pages. For example, 200 stepped up
    // stays 200 and 1 stepped down stays 1.
    const int most = editId == print_dlg::kFontRatio ? 200 : 50;
    const int value = FieldNumber(Text(editId));
    SetText(editId, FormatInt(down ? std::max(1, value - 1) : std::min(most, value + 1)));
}

void CPrintOptionsDlg::OnEndDiagram() {
    if (!m_doc) return;
    // The end of the diagram is converted to the shown unit and rounded. For example, 5000 with a
    // factor of 1000 gives 5.
    const double units = m_doc->m_diagramSettings.endOfDiagram / m_doc->ShownUnitFactor();
    SetText(print_dlg::kTo, FormatInt(RoundToInt64(units)));
}

void CPrintOptionsDlg::OnFromWaveformChange() {
    using namespace print_dlg;
    std::vector<std::string> last;
    bool started = false;
    if (m_doc) {
        const std::string from = Text(kFirstWaveform);
        // The To list restarts at the chosen From waveform and runs to the end. Custom rulers,
        // separators and hidden rows are skipped, so a To earlier than From cannot be offered. If
        // From is not found, the list is empty and the selection is -1.
        for (SListNode* n = SFirst(m_doc->m_waveforms); n; n = n->next) {
            const std::int32_t kind = KindOf(n->item);
            if (kind == kKindCustomRuler || kind == kKindSeparator || IsRowItemHidden(n->item)) continue;
            const char* name = GetObjectNamePtr(n->item);
            if (!started && NamesEqual(name, from.c_str())) started = true;
            if (started) last.push_back(name);
        }
    }
    SetItems(kLastWaveform, last);
    SetSelection(kLastWaveform, static_cast<int>(last.size()) - 1);
}

void CPrintOptionsDlg::OnPrinterChange() {
    using namespace print_dlg;
    const int at = Selection(kPrinter);
    if (at < 0 || at >= static_cast<int>(m_printers.size())) return;
    const PrinterEntry& entry = m_printers[static_cast<std::size_t>(at)];
    // The type text follows the new choice even when selecting the printer then fails. In that
    // case m_printerName keeps the previous name.
    SetText(kPrinterType, entry.comment);
    if (m_services.selectPrinter && !m_services.selectPrinter(entry.name)) {
        ShowCheckMessage("Failed to select custom printer");
        return;
    }
    m_printerName = entry.name;
}

void CPrintOptionsDlg::OnPrinterSetup() {
    // Nothing changes unless the setup service exists and reports success. The new name is
    // selected only if it is in the list.
    if (!m_services.printerSetup || !m_services.printerSetup()) return;
    if (m_services.printerName) m_printerName = m_services.printerName();
    std::vector<std::string> names;
    for (const PrinterEntry& p : m_printers) names.push_back(p.name);
    const int at = FindComboString(names, m_printerName);
    if (at >= 0) SetSelection(print_dlg::kPrinter, at);
}

void CPrintOptionsDlg::OnBestScale() {
    if (!m_doc || !m_services.printerWidthMm) return;
    const DiagramSettings& s = m_doc->m_diagramSettings;
    // For example, a 210 wide printer with margins of 10 and 10 gives 190 * 100 = 19000. A diagram
    // width of 40000 then gives 40000 / 19000 + 1 = 3 pages.
    const long long printable = static_cast<long long>(m_services.printerWidthMm() - s.marginRight - s.marginLeft) * 100;
    // Margins as wide as the paper leave nothing to divide by.
    if (printable <= 0) return;
    SetText(print_dlg::kPagesAcross, FormatInt(static_cast<long long>(m_diagramWidth) / printable + 1));
}

void CPrintOptionsDlg::OnOK() {
    UpdateData(true);
    if (!ValidateNonZeroInt(m_fontRatio, "Font ratio")) return;
    // Zero is refused by the check above, and anything over 200 is refused here, the same ceiling
    // the spin arrows keep.
    if (FieldNumber(m_fontRatio) > 200) {
        ShowCheckMessage("Font ratio limited to 200");
        return;
    }
    // At least one page across: the page arithmetic divides by it.
    if (!ValidateNonZeroInt(m_pagesAcross, "Number of horizontal pages")) return;
    if (m_timeRangeMode == 2) {
        // Times are checked only in Time mode. Equal times pass, since only an end before the
        // start is refused.
        if (!ValidateNonNegativeInt(m_timeFrom, "Time") || !ValidateNonNegativeInt(m_timeTo, "Time")) return;
        if (TimeFieldNumber(m_timeTo) < TimeFieldNumber(m_timeFrom)) {
            ShowCheckMessage("Ending time must be greater than starting time");
            return;
        }
    }
    if (m_waveformChoice == 1) {
        m_firstWaveform = Text(print_dlg::kFirstWaveform);
        m_lastWaveform = Text(print_dlg::kLastWaveform);
    } else {
        m_firstWaveform.clear();
        m_lastWaveform.clear();
    }
    EndDialog(kIdOk);
}
