/*
 * Defines eight small modal dialogs, each built from a static template assembled by Make out of
 * the control helpers, and registered with a DialogRunner under its template id by
 * RegisterOptionDialogs. In each dialog, Exchange pairs control ids with public string, index or
 * check fields. OnOK first calls UpdateData(true) to pull those fields from the controls, then
 * validates them. It ends with kIdOk only when every check passes; otherwise it shows a message or
 * simply returns, and the dialog stays open. Help buttons open fixed topics through RouteHelp.
 * Dialogs that hold m_document use it to look up waveforms or delete a time break.
 */
#include "dialogs/option_dialogs.h"

#include <algorithm>
#include <cstring>

#include "dialogs/dialog_checks.h"
#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/dialog_runner.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "platform/number_format.h"

namespace {

// The field name shown in the time validation messages.
constexpr char kTimeValue[] = "Time Value";

ControlSpec Label(int id, const char* caption) { return {id, ControlKind::kStatic, caption}; }
// Edit, List and Radio have default widths or flags, so most templates give only an id and
// caption.
ControlSpec Edit(int id, int width = 8) { return {id, ControlKind::kEdit, "", 0, ButtonRole::kNone, width}; }
ControlSpec Unit(int id) { return {id, ControlKind::kStatic, "", kCtlUnitLabel}; }
ControlSpec Spin(int id) { return {id, ControlKind::kSpin, ""}; }
ControlSpec List(int id, int width = 12) { return {id, ControlKind::kDropList, "", 0, ButtonRole::kNone, width}; }
ControlSpec Check(int id, const char* caption) { return {id, ControlKind::kCheck, caption}; }
ControlSpec Radio(int id, const char* caption, int flags = 0) { return {id, ControlKind::kRadio, caption, flags}; }
ControlSpec Ok() { return {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk}; }
ControlSpec CancelButton() { return {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel}; }
ControlSpec Help(int id) { return {id, ControlKind::kButton, "Help", 0, ButtonRole::kHelp}; }

// The vectors are moved into the template, so each static template holds its own control list.
DialogTemplate Make(int id, const char* title, std::vector<ControlSpec> controls, std::vector<DialogSection> sections) {
    DialogTemplate d;
    d.resourceId = id;
    d.title = title;
    d.controls = std::move(controls);
    d.sections = std::move(sections);
    return d;
}

void RouteHelp(Dialog& dialog, int id, int topic) {
    // topic is captured by value, so the handler stays valid after RouteHelp returns.
    dialog.Route(id, Notification::kClicked, [topic] { App().ShowHelpTopic(topic); });
}

// ---- templates ----

const DialogTemplate& NameReplaceTemplate() {
    // Each template is a function-local static, built once on first call and shared by every
    // dialog of its kind.
    static const DialogTemplate t =
        Make(kNameReplaceTemplate, "Global Signal Name Replacement",
             {Label(1001, "Search"), Edit(1056, 24), Label(1002, "Replace with"), Edit(1057, 24),
              Check(1062, "Case Sensitive"), Check(1061, "Including Locked Signals"), Ok(), CancelButton(), Help(3)},
             {{"", 0, {{1001, 1056}, {1002, 1057}, {0, 1062}, {0, 1061}}}});
    return t;
}

const DialogTemplate& EndEventValueTemplate() {
    static const DialogTemplate t = Make(kEndEventValueTemplate, "End Event Value",
                                         {Label(1001, "End Event Time"), Edit(1049), Unit(1050), Ok(), CancelButton(), Help(3)},
                                         {{"", 0, {{1001, 1049, 1050}}}});
    return t;
}

const DialogTemplate& TimeBreakTemplate() {
    static const DialogTemplate t =
        Make(kTimeBreakTemplate, "Time Break Properties",
             {Label(1001, "Time"), Edit(1060), Unit(1050), Label(1002, "Style"), List(1063), Ok(), CancelButton(),
              {3, ControlKind::kButton, "Delete"}, Help(4)},
             {{"", 0, {{1001, 1060, 1050}, {1002, 1063}, {0, 3}}}});
    return t;
}

const DialogTemplate& MeasureRefTemplate() {
    static const DialogTemplate t =
        Make(kMeasureRefTemplate, "Measure from Reference",
             {Label(1001, "Reference Time Value"), Edit(1006), Unit(1007),
              Radio(1065, "Absolute Position", kCtlGroupStart), Radio(1066, "Snap to Earliest Edge"),
              Radio(1067, "Snap to Latest Edge"), Ok(), CancelButton(), Help(3)},
             {{"", 0, {{1001, 1006, 1007}}}, {"", 0, {{1065}, {1066}, {1067}}}});
    return t;
}

const DialogTemplate& SnapToClockTemplate() {
    static const DialogTemplate t = Make(kSnapToClockTemplate, "Snap to Clock",
                                         {Label(1001, "Snap from"), {1221, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 16}, Label(1002, "Edge"), List(1222),
                                          Ok(), CancelButton(), Help(1223)},
                                         {{"", 0, {{1001, 1221}, {1002, 1222}}}});
    return t;
}

const DialogTemplate& AutoBackupTemplate() {
    static const DialogTemplate t =
        Make(kAutoBackupTemplate, "Auto Backup Interval",
             {Label(1001, "Every"), Edit(1224, 4), Spin(1235), Label(1002, "Min"), Label(1003, "Keep"), Edit(1225, 4),
              Spin(1234), Label(1004, "Revisions"), Ok(), CancelButton(), Help(1342)},
             {{"", 0, {{1001, 1224, 1235, 1002}, {1003, 1225, 1234, 1004}}}});
    return t;
}

const DialogTemplate& DiagramPropTemplate() {
    static const DialogTemplate t =
        Make(kDiagramPropTemplate, "Diagram Properties",
             {Label(1001, "Title"), Edit(1282, 32), Label(1002, "Subject"), Edit(1291, 32), Label(1003, "Author"),
              Edit(1292, 32), Label(1004, "Company"), Edit(1293, 32), Label(1005, "Document Number"), Edit(1298, 32),
              Label(1006, "Date"), List(1361, 6), List(1362, 4), Edit(1300, 6), Label(1007, "Version"), Edit(1295, 12),
              Label(1008, "Revision"), Edit(1296, 12), Ok(), CancelButton(), Help(1297)},
             {{"", 0,
               {{1001, 1282}, {1002, 1291}, {1003, 1292}, {1004, 1293}, {1005, 1298}, {1006, 1361, 1362, 1300},
                {1007, 1295}, {1008, 1296}}}});
    return t;
}

const DialogTemplate& RangeViewTemplate() {
    static const DialogTemplate t = Make(kRangeViewTemplate, "Range View",
                                         {Label(1001, "Start Time"), Edit(1051), Label(1002, "End Time"), Edit(1052),
                                          Ok(), CancelButton(), Help(3)},
                                         {{"", 0, {{1001, 1051}, {1002, 1052}}}});
    return t;
}

}  // namespace

// ---- Global Signal Name Replacement ----

CNameReplaceDlg::CNameReplaceDlg() : Dialog(NameReplaceTemplate()) { RouteHelp(*this, 3, 1028); }

void CNameReplaceDlg::Exchange(DataExchange& dx) {
    dx.Text(1057, m_replaceWith);
    dx.Text(1056, m_search);
    dx.Check(1062, m_caseSensitive);
    dx.Check(1061, m_includeLocked);
}

void CNameReplaceDlg::OnOK() {
    UpdateData(true);
    // An empty search closes nothing and shows no message.
    if (m_search.empty()) return;
    // Replacing a whole name by nothing would leave a row without a name.
    if (m_replaceWith.empty() && m_document &&
        FindWaveformByName(m_search.c_str(), ContentOf(*m_document).m_waveforms) != nullptr) {
        ShowCheckMessage("Not possible since it will result in an empty name");
        return;
    }
    EndDialog(kIdOk);
}

// ---- End Event Value ----

CEndEventValueDlg::CEndEventValueDlg() : Dialog(EndEventValueTemplate()) { RouteHelp(*this, 3, 1026); }

void CEndEventValueDlg::Exchange(DataExchange& dx) {
    dx.Text(1049, m_time);
    dx.Text(1050, m_unitText);
}

void CEndEventValueDlg::OnOK() {
    UpdateData(true);
    // The time must pass ValidateNonZeroInt before the dialog closes.
    if (ValidateNonZeroInt(m_time, kTimeValue)) EndDialog(kIdOk);
}

// ---- Time Break Properties ----

CTimeBreakDlg::CTimeBreakDlg() : Dialog(TimeBreakTemplate()) {
    Route(3, Notification::kClicked, [this] { OnDelete(); });
    RouteHelp(*this, 4, 1062);
}

void CTimeBreakDlg::Exchange(DataExchange& dx) {
    dx.Text(1060, m_time);
    dx.Text(1050, m_unitText);
    dx.ListIndex(1063, m_style);
}

void CTimeBreakDlg::OnInitDialog() {
    SetItems(1063, {"Curved", "Wave", "Dotted"});
    Dialog::OnInitDialog();
    // Delete is shown only when an existing break is being edited.
    Show(3, m_timeBreak != nullptr);
}

void CTimeBreakDlg::OnOK() {
    UpdateData(true);
    if (!ValidateNonNegativeNumber(m_time, kTimeValue)) return;
    // For an existing break, a time below 1 such as "0.5" deletes the break instead of storing it.
    // A new break accepts any non-negative time.
    if (m_timeBreak && LeadingDouble(m_time.c_str()) < 1.0) {
        OnDelete();
        return;
    }
    EndDialog(kIdOk);
}

void CTimeBreakDlg::OnDelete() {
    // Deletes through the document's edits and clears m_timeBreak. Ending with kIdCancel keeps the
    // caller from applying the dialog's values.
    if (m_timeBreak && m_document) EditsOf(*m_document).DeleteTimeBreak(m_timeBreak);
    m_timeBreak = nullptr;
    EndDialog(kIdCancel);
}

// ---- Measure from Reference ----

CMeasureRefDlg::CMeasureRefDlg() : Dialog(MeasureRefTemplate()) { RouteHelp(*this, 3, 1065); }

void CMeasureRefDlg::Exchange(DataExchange& dx) {
    dx.Text(1007, m_unitText);
    dx.Text(1006, m_time);
    dx.Radio({1065, 1066, 1067}, m_snapMode);
}

void CMeasureRefDlg::OnOK() {
    UpdateData(true);
    if (ValidateNonNegativeInt(m_time, kTimeValue)) EndDialog(kIdOk);
}

// ---- Snap to Clock ----

CSnapToClockDlg::CSnapToClockDlg() : Dialog(SnapToClockTemplate()) { RouteHelp(*this, 1223, 1070); }

void CSnapToClockDlg::Exchange(DataExchange& dx) {
    dx.ListIndex(1221, m_clockIndex);
    dx.ListIndex(1222, m_edgeKind);
}

void CSnapToClockDlg::OnInitDialog() {
    std::vector<std::string> clocks;
    if (m_document) {
        // Lists only the clocks that are not hidden, in the order of the waveform list. KindOf is
        // checked before the cast.
        for (const void* item : SItems<const void>(ContentOf(*m_document).m_waveforms)) {
            if (KindOf(item) != kKindClock) continue;
            const auto* w = static_cast<const Waveform*>(item);
            if (!w->hidden) clocks.push_back(w->name);
        }
    }
    SetItems(1221, clocks);
    SetItems(1222, {"Falling", "Rising", "Both"});
    const int at = FindComboString(clocks, m_clockName);
    // An unknown name selects the first clock, or nothing when there are none.
    m_clockIndex = at >= 0 ? at : clocks.empty() ? -1 : 0;
    Dialog::OnInitDialog();
}

void CSnapToClockDlg::OnOK() {
    UpdateData(true);
    // No clock to choose leaves the name as it was.
    const std::vector<std::string>& clocks = State(1221).items;
    // The index counts positions in the list, so the name is read from the list's own items.
    if (m_clockIndex >= 0 && m_clockIndex < static_cast<int>(clocks.size())) m_clockName = clocks[m_clockIndex];
    EndDialog(kIdOk);
}

// ---- Auto Backup Interval ----

CAutoBackupDlg::CAutoBackupDlg() : Dialog(AutoBackupTemplate()) {
    RouteHelp(*this, 1342, 1071);
    // Each bar is captured by value, so every handler knows which edit it steps.
    for (int bar : {1235, 1234}) {
        Route(bar, Notification::kSpinUp, [this, bar] { OnVScroll(bar, false); });
        Route(bar, Notification::kSpinDown, [this, bar] { OnVScroll(bar, true); });
    }
}

void CAutoBackupDlg::Exchange(DataExchange& dx) {
    dx.Text(1224, m_minutes);
    dx.Text(1225, m_revisions);
}

// Bar 1235 steps the minutes (1–60) and 1234 steps the revisions (1–6). Only the first 15
// characters are parsed. A step that would leave the range changes nothing: "60" up stays 60, and
// "1" down stays 1.
void CAutoBackupDlg::OnVScroll(int barId, bool down) {
    const int edit = barId == 1235 ? 1224 : 1225;
    const int most = barId == 1235 ? 60 : 6;
    const int value = LeadingInt(Text(edit).substr(0, 15).c_str());
    SetText(edit, FormatInt(down ? (value > 1 ? value - 1 : value) : (value < most ? value + 1 : value)));
}

void CAutoBackupDlg::OnOK() {
    UpdateData(true);
    // Only the minutes must be non-zero; the revisions are only clamped, so "0" becomes 1 and "9"
    // becomes 6.
    if (!ValidateNonZeroInt(m_minutes, "Auto Backup Interval")) return;
    // The backup keeps 1 to 6 revisions every 1 to 60 minutes: typed values beyond are brought
    // into that range rather than stored.
    m_minutes = FormatInt(std::clamp(LeadingInt(m_minutes.c_str()), 1, 60));
    m_revisions = FormatInt(std::clamp(LeadingInt(m_revisions.c_str()), 1, 6));
    EndDialog(kIdOk);
}

// ---- Diagram Properties ----

CDiagramPropDlg::CDiagramPropDlg() : Dialog(DiagramPropTemplate()) { RouteHelp(*this, 1297, 1191); }

void CDiagramPropDlg::Exchange(DataExchange& dx) {
    dx.Text(1292, m_author);
    dx.Text(1293, m_company);
    dx.Text(1296, m_revision);
    dx.Text(1291, m_subject);
    dx.Text(1282, m_title);
    dx.Text(1295, m_version);
    dx.Text(1298, m_documentNumber);
    dx.Text(1300, m_year);
    dx.ListIndex(1362, m_dayIndex);
    dx.ListIndex(1361, m_monthIndex);
}

void CDiagramPropDlg::OnInitDialog() {
    // The month and day lists are filled before the base initialisation so that m_monthIndex and
    // m_dayIndex select existing entries. Day index 0 is day 1.
    SetItems(1361, {"Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.", "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."});
    std::vector<std::string> days;
    for (int d = 1; d <= 31; ++d) days.push_back(FormatInt(d));
    SetItems(1362, days);
    Dialog::OnInitDialog();
}

void CDiagramPropDlg::OnOK() {
    UpdateData(true);
    if (!ValidateNonNegativeInt(m_year, "Year")) return;
    // Stored as a number: "2026.00" is 2026, but nothing outside the years a date shows.
    const int year = LeadingInt(m_year.c_str());
    // "0" passes the non-negative check but is rejected here.
    if (m_year.empty() || year < 1 || year > 9999) {
        ShowCheckMessage("The year must be between 1 and 9999");
        return;
    }
    EndDialog(kIdOk);
}

// ---- Range View ----

CRangeViewDlg::CRangeViewDlg() : Dialog(RangeViewTemplate()) { RouteHelp(*this, 3, 1049); }

void CRangeViewDlg::Exchange(DataExchange& dx) {
    dx.Text(1052, m_endTime);
    dx.Text(1051, m_startTime);
}

void CRangeViewDlg::OnOK() {
    UpdateData(true);
    // Both times must validate. Then end must be strictly greater than start, so equal values such
    // as 5 and 5 are rejected.
    if (!ValidateNonNegativeInt(m_endTime, kTimeValue) || !ValidateNonNegativeInt(m_startTime, kTimeValue)) return;
    if (LeadingDouble(m_endTime.c_str()) <= LeadingDouble(m_startTime.c_str())) {
        ShowCheckMessage("Max value must be greater than Min value");
        return;
    }
    EndDialog(kIdOk);
}

// Each factory lambda returns a newly constructed dialog of its kind, keyed by the template id its
// dialog uses.
void RegisterOptionDialogs(DialogRunner& runner) {
    runner.Register(kNameReplaceTemplate, [] { return std::make_unique<CNameReplaceDlg>(); });
    runner.Register(kEndEventValueTemplate, [] { return std::make_unique<CEndEventValueDlg>(); });
    runner.Register(kTimeBreakTemplate, [] { return std::make_unique<CTimeBreakDlg>(); });
    runner.Register(kMeasureRefTemplate, [] { return std::make_unique<CMeasureRefDlg>(); });
    runner.Register(kSnapToClockTemplate, [] { return std::make_unique<CSnapToClockDlg>(); });
    runner.Register(kAutoBackupTemplate, [] { return std::make_unique<CAutoBackupDlg>(); });
    runner.Register(kDiagramPropTemplate, [] { return std::make_unique<CDiagramPropDlg>(); });
    runner.Register(kRangeViewTemplate, [] { return std::make_unique<CRangeViewDlg>(); });
}
