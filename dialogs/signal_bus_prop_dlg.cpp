/*
 * Builds the Signal and Bus Properties dialogs from templates made once, then routes their
 * notifications, exchanges their fields and checks them. Both dialogs share the label combo, the
 * dashed group, the uncertainty block and Apply, so RouteShared, InitShared and ExchangeShared
 * reach either dialog's controls through a SharedIds table. OnInitDialog fills the label list
 * before the base initialisation, enables controls from the fields, and then snapshots the four
 * uncertainties. ValidateFields reads every control with UpdateData(true) and stops at the first
 * failed check; OK and Apply both go through it. CheckUncertainties compares that snapshot with
 * the new texts to decide whether delays from a clock refuse the change.
 */
#include "dialogs/signal_bus_prop_dlg.h"

#include <cmath>

#include "dialogs/dialog_checks.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/grid_prop_dlg.h"
#include "document/app_services.h"
#include "document/model/records.h"
#include "document/model/name_match.h"
#include "document/diagram_content.h"
#include "document/expression_evaluator.h"
#include "platform/number_format.h"

namespace {
// Captions and unit labels used by both templates. kUnit1 to kUnit4 are the unit statics beside
// the four uncertainty edits, which InitShared relabels.
constexpr int kNameCaption = 2001, kHeightCaption = 2002, kLabelCaption = 2003, kDashedCaption = 2004,
              kArrowCaption = 2005, kEarliestCaption = 2006, kLatestCaption = 2007, kRisingCaption = 2008,
              kFallingCaption = 2009, kSumCaption = 2010, kUnit1 = 1070, kUnit2 = 1071, kUnit3 = 1072,
              kUnit4 = 1073, kBitsCaption = 2011, kMsbCaption = 2012, kLsbCaption = 2013, kValueCaption = 2014,
              kFallingSumCaption = 2015;

// Shorthands that fill a ControlSpec's leading fields. Edit puts its character count after the
// button role, and Radio sets kCtlGroupStart only when first is true, which the templates pass for
// the first button of each radio set.
ControlSpec Static(int id, const char* text) { return {id, ControlKind::kStatic, text}; }
ControlSpec Edit(int id, int chars, int flags = 0) { return {id, ControlKind::kEdit, "", flags, ButtonRole::kNone, chars}; }
ControlSpec Check(int id, const char* text) { return {id, ControlKind::kCheck, text}; }
ControlSpec Radio(int id, const char* text, bool first = false) {
    return {id, ControlKind::kRadio, text, first ? kCtlGroupStart : 0};
}
ControlSpec Button(int id, const char* text, ButtonRole role = ButtonRole::kNone) {
    return {id, ControlKind::kButton, text, 0, role};
}

// The uncertainty block of both dialogs: earliest and latest of each edge, with the sums.
DialogSection UncertaintySection(int re, int rl, int fe, int fl) {
    // Four rows of five cells: a heading row, one row per edge with earliest and latest each
    // followed by its unit, and the sums row. The 0 entries are cells with no control.
    return {"Default Uncertainty", 0,
            {{0, kEarliestCaption, 0, kLatestCaption, 0},
             {kRisingCaption, re, kUnit1, rl, kUnit2},
             {kFallingCaption, fe, kUnit3, fl, kUnit4},
             {kSumCaption, signal_dlg::kRisingSum, 0, kFallingSumCaption, signal_dlg::kFallingSum}}};
}
// These are the specs for every id UncertaintySection lays out, plus the reset check. The sums
// start as "0" until ShowSums replaces them. The reset box is the one ExchangeShared binds to
// m_resetEdgeUncertainty.
std::vector<ControlSpec> UncertaintyControls(int re, int rl, int fe, int fl, int reset) {
    return {Static(kEarliestCaption, "Earliest"), Static(kLatestCaption, "Latest"), Static(kRisingCaption, "Rising Edge"),
            Static(kFallingCaption, "Falling Edge"), Edit(re, 6), Edit(rl, 6), Edit(fe, 6), Edit(fl, 6),
            Static(kUnit1, "ns"), Static(kUnit2, "ns"), Static(kUnit3, "ns"), Static(kUnit4, "ns"),
            Static(kSumCaption, "Rising Uncertainty : "), Static(signal_dlg::kRisingSum, "0"),
            Static(kFallingSumCaption, "Falling Uncertainty : "), Static(signal_dlg::kFallingSum, "0"),
            Check(reset, "Apply to all Edges")};
}

// The lambda runs on the first call only and fills a function-local static, so every Signal dialog
// is built from the same template object.
const DialogTemplate& SignalTemplate() {
    using namespace signal_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kSignalPropTemplate;
        d.title = "Signal Properties";
        d.controls = {Static(kNameCaption, "Name"), Edit(kName, 16, kCtlWide), Static(kHeightCaption, "Height Display"),
                      Edit(kHeight, 6), Static(kHeightUnit, "mm"), Radio(kHigh, "H", true), Radio(kLow, "L"),
                      Radio(kZ, "Z"), Radio(kValid, "V"), Radio(kInvalid, "I"), Check(kHide, "Hide"),
                      Check(kSloped, "Sloped Edges"), Check(kLock, "Lock"), Check(kActiveLow, "Active Low"),
                      Static(kLabelCaption, "Label"), {kLabel, ControlKind::kDropList, "", 0, ButtonRole::kNone, 18},
                      Static(kTextCaption, "Text/Value"), Edit(kLabelEdit, 12, kCtlDisabled),
                      Static(kDashedCaption, "Dashed"), Radio(kDashedNo, "No", true), Radio(kDashedYes, "Yes"),
                      Check(kDashedInitialize, "Initialize"), Static(kArrowCaption, "Arrow Head"),
                      Check(kArrowFalling, "Falling"), Check(kArrowRising, "Rising"),
                      Check(kArrowInitialize, "Initialize"), Check(kGrid, "Grid"), Button(kGridButton, "Grid ...")};
        // Controls go in a fixed order: the signal's own controls, then the shared uncertainty
        // block, then the four buttons last.
        for (ControlSpec& c : UncertaintyControls(kRisingEarliest, kRisingLatest, kFallingEarliest, kFallingLatest,
                                                  kResetEdges))
            d.controls.push_back(c);
        for (ControlSpec c : {Button(kIdOk, "OK", ButtonRole::kOk), Button(kIdCancel, "Cancel", ButtonRole::kCancel),
                              Button(kApply, "Apply", ButtonRole::kApply), Button(kHelp, "Help", ButtonRole::kHelp)})
            d.controls.push_back(c);
        // Every id in these rows also appears in d.controls. Only the signal template has the grid
        // row and the arrow-head row.
        d.sections = {
            {"", 0, {{kNameCaption, kName}, {kHeightCaption, kHeight, kHeightUnit}}},
            {"Initial State", 0, {{kHigh, kLow, kZ, kValid, kInvalid}}},
            UncertaintySection(kRisingEarliest, kRisingLatest, kFallingEarliest, kFallingLatest),
            {"", 0, {{kResetEdges}}},
            {"Options", 1, {{kHide, kSloped}, {kLock, kActiveLow}}},
            {"Label", 1, {{kLabelCaption, kLabel}, {kTextCaption, kLabelEdit}}},
            {"Look", 1,
             {{kDashedCaption, kDashedNo, kDashedYes, kDashedInitialize},
              {kArrowCaption, kArrowFalling, kArrowRising, kArrowInitialize}}},
            {"", 1, {{kGrid, kGridButton}}},
        };
        return d;
    }();
    return t;
}

// Built the same way as SignalTemplate. It swaps the grid and arrow controls for the bus type with
// bit count, MSB and LSB, an initial value edit, and the data-type radios.
const DialogTemplate& BusTemplate() {
    using namespace bus_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kBusPropTemplate;
        d.title = "Bus Properties";
        d.controls = {Static(kNameCaption, "Name"), Edit(kName, 16, kCtlWide), Static(kHeightCaption, "Height Display"),
                      Edit(kHeight, 6), Static(kHeightUnit, "mm"), Radio(kCondensed, "&Condensed", true),
                      Radio(kExpanded, "&Expended"), Static(kBitsCaption, "# of Bits"), Edit(kBitCount, 5),
                      Static(kMsbCaption, "MSB"), Edit(kMsb, 5), Static(kLsbCaption, "LSB"), Edit(kLsb, 5),
                      Radio(kZ, "&Z", true), Radio(kValid, "&Valid"), Radio(kInvalid, "&Invalid"),
                      Static(kValueCaption, "Initial Value"), Edit(kInitialValue, 12),
                      Radio(kDec, "Dec", true), Radio(kHex, "Hex"), Radio(kBin, "Bin"), Radio(kAscii, "Ascii"),
                      Check(kHide, "Hide"), Check(kSloped, "Sloped Edges"), Check(kLock, "Lock"),
                      Check(kActiveLow, "Active Low"), Static(kLabelCaption, "Label"),
                      {kLabel, ControlKind::kDropList, "", 0, ButtonRole::kNone, 18}, Static(kTextCaption, "Text/Value"),
                      Edit(kLabelEdit, 12, kCtlDisabled), Static(kDashedCaption, "Dashed"), Radio(kDashedNo, "No", true),
                      Radio(kDashedYes, "Yes"), Check(kDashedInitialize, "Initialize")};
        // Same order as the signal template: the bus's own controls, then the uncertainty block,
        // then the buttons.
        for (ControlSpec& c : UncertaintyControls(kRisingEarliest, kRisingLatest, kFallingEarliest, kFallingLatest,
                                                  kResetEdges))
            d.controls.push_back(c);
        for (ControlSpec c : {Button(kIdOk, "OK", ButtonRole::kOk), Button(kIdCancel, "Cancel", ButtonRole::kCancel),
                              Button(kApply, "Apply", ButtonRole::kApply), Button(kHelp, "Help", ButtonRole::kHelp)})
            d.controls.push_back(c);
        d.sections = {
            {"", 0, {{kNameCaption, kName}, {kHeightCaption, kHeight, kHeightUnit}}},
            {"Bus Type", 0, {{kCondensed, kExpanded}, {kBitsCaption, kBitCount}, {kMsbCaption, kMsb}, {kLsbCaption, kLsb}}},
            {"Initial State", 0, {{kZ, kValid, kInvalid}, {kValueCaption, kInitialValue}}},
            UncertaintySection(kRisingEarliest, kRisingLatest, kFallingEarliest, kFallingLatest),
            {"", 0, {{kResetEdges}}},
            {"Data Type", 1, {{kDec, kHex, kBin, kAscii}}},
            {"Options", 1, {{kHide, kSloped}, {kLock, kActiveLow}}},
            {"Label", 1, {{kLabelCaption, kLabel}, {kTextCaption, kLabelEdit}}},
            {"Look", 1, {{kDashedCaption, kDashedNo, kDashedYes, kDashedInitialize}}},
        };
        return d;
    }();
    return t;
}

// The ids of one dialog's shared controls.
struct SharedIds {
    // re, rl, fe and fl are, in that order, rising earliest, rising latest, falling earliest and
    // falling latest. Each dialog has one constant table of these.
    int label, labelEdit, textCaption, re, rl, fe, fl, dashedNo, dashedYes, dashedInitialize, apply, heightUnit;
};

// Each edge's band, earliest + latest as typed, shown as the diagram shows values.
void ShowSums(Dialog& d, const SharedIds& ids, const RowPropFields& row) {
    // Without a document, the sums use a default-constructed NumberFormat.
    const NumberFormat format = row.m_document ? row.m_document->m_numberFormat : NumberFormat{};
    // Each sum reads the live control texts rather than the fields, so it follows typing. For
    // example, earliest "1.5" and latest "2" show 3.5 in the document's number format.
    auto sum = [&d, format](int earliest, int latest) {
        return FormatNumber(LeadingDouble(d.Text(earliest).c_str()) + LeadingDouble(d.Text(latest).c_str()), format);
    };
    // signal_dlg::kRisingSum and kFallingSum also serve the bus dialog, because bus_dlg gives
    // these controls the same ids, 1068 and 1069.
    d.SetText(signal_dlg::kRisingSum, sum(ids.re, ids.rl));
    d.SetText(signal_dlg::kFallingSum, sum(ids.fe, ids.fl));
}

// What both dialogs route the same way.
void RouteShared(Dialog& d, const SharedIds& ids, const RowPropFields& row, std::initializer_list<int> textCodes,
                 std::initializer_list<int> keptCodes, std::function<void()> apply) {
    // The lambdas keep references to d, row and choices. They are only valid because the
    // constructors pass the dialog itself for d and row, which outlives its routes.
    const LabelTypeChoices& choices = row.m_labelTypes;
    for (int id : {ids.re, ids.rl, ids.fe, ids.fl})
        d.Route(id, Notification::kChanged, [&d, ids, &row] { ShowSums(d, ids, row); });
    // An initializer_list's storage ends with this call, so the codes are copied into vectors the
    // lambda owns.
    std::vector<int> text(textCodes), kept(keptCodes);
    // The edit is enabled only for codes in text, and cleared unless the code is in kept. For the
    // signal, choosing the increment label enables the edit but empties it, while the text label
    // keeps what was typed.
    d.Route(ids.label, Notification::kSelChange, [&d, &choices, ids, text, kept] {
        int code = choices.LabelTypeAt(d.Selection(ids.label));
        d.Enable(ids.labelEdit, std::find(text.begin(), text.end(), code) != text.end());
        SetValueLabelCaption(d, ids.textCaption, code);
        if (std::find(kept.begin(), kept.end(), code) == kept.end()) d.SetText(ids.labelEdit, "");
    });
    // The two dashed radios are usable only while Initialize is checked.
    d.Route(ids.dashedInitialize, Notification::kClicked, [&d, ids] {
        EnableAll(d, {ids.dashedNo, ids.dashedYes}, d.IsChecked(ids.dashedInitialize));
    });
    d.Route(ids.apply, Notification::kClicked, std::move(apply));
}

// This applies the same enable rule as a selection change, but from the stored m_labelIndex, so it
// needs the combo already filled. Apply stays disabled when there is no m_waveform.
void InitShared(Dialog& d, const SharedIds& ids, const RowPropFields& f, std::initializer_list<int> textCodes) {
    int code = f.m_labelTypes.LabelTypeAt(f.m_labelIndex);
    d.Enable(ids.labelEdit, std::find(textCodes.begin(), textCodes.end(), code) != textCodes.end());
    SetValueLabelCaption(d, ids.textCaption, code);
    d.SetText(ids.heightUnit, GetUnitLabel());
    if (f.m_document)
        for (int id : {kUnit1, kUnit2, kUnit3, kUnit4}) d.SetText(id, DisplayUnitLabel(*f.m_document));
    ShowSums(d, ids, f);
    d.Enable(ids.apply, f.m_waveform != nullptr);
}

// The order is falling earliest, falling latest, rising earliest, rising latest. The snapshot and
// the comparison both use this function, so the indexes match.
void TakeInitialUncertainty(const UncertaintyFields& f, double out[4]) {
    out[0] = LeadingDouble(f.m_fallingEarliest.c_str());
    out[1] = LeadingDouble(f.m_fallingLatest.c_str());
    out[2] = LeadingDouble(f.m_risingEarliest.c_str());
    out[3] = LeadingDouble(f.m_risingLatest.c_str());
}

// The four uncertainty texts (latest before earliest, rising before falling), then the lock that
// delays from a clock put on the row's uncertainties when every edge is to take them.
bool CheckUncertainties(const RowPropFields& row, const UncertaintyFields& f, const double initial[4]) {
    for (const std::string* text : {&f.m_risingLatest, &f.m_risingEarliest, &f.m_fallingLatest, &f.m_fallingEarliest})
        if (!ValidateNonNegativeNumber(*text, "Uncertainty")) return false;
    const DiagramContent* doc = row.m_document;
    // No lock check is made without a waveform or document, with an empty relationship list, or
    // when "Apply to all Edges" is unchecked.
    if (!row.m_waveform || !doc || !SFirst(doc->m_relationships) || !f.m_resetEdgeUncertainty) return true;
    double now[4];
    TakeInitialUncertainty(f, now);
    bool changed = false;
    // Changes of 0.001 or less are ignored. For example, 1.0004 against 1.0 counts as unchanged.
    for (int i = 0; i < 4; ++i) changed = changed || std::fabs(now[i] - initial[i]) > 0.001;
    if (!changed) return true;
    const char* name = row.m_waveform->name;
    // Rows are matched by name only. The row at the far end of each relationship naming this
    // waveform is looked up, and the first clock found refuses the change.
    for (const Relationship* r : SItems<Relationship>(doc->m_relationships)) {
        const char* other = SameName(r->startRow, name) ? r->endRow : SameName(r->endRow, name) ? r->startRow : nullptr;
        if (!other) continue;
        SListNode* n = doc->FindWaveformNode(other);
        if (n && KindOf(n->item) == kKindClock) {
            ShowCheckMessage("Some Delays lock Uncertainties");
            return false;
        }
    }
    return true;
}

// Listed in SharedIds field order. A swap here would route or exchange the wrong control.
const SharedIds kSignalIds = {signal_dlg::kLabel,         signal_dlg::kLabelEdit,     signal_dlg::kTextCaption,
                              signal_dlg::kRisingEarliest, signal_dlg::kRisingLatest, signal_dlg::kFallingEarliest,
                              signal_dlg::kFallingLatest, signal_dlg::kDashedNo,      signal_dlg::kDashedYes,
                              signal_dlg::kDashedInitialize, signal_dlg::kApply,     signal_dlg::kHeightUnit};
const SharedIds kBusIds = {bus_dlg::kLabel,           bus_dlg::kLabelEdit,     bus_dlg::kTextCaption,
                           bus_dlg::kRisingEarliest,  bus_dlg::kRisingLatest,  bus_dlg::kFallingEarliest,
                           bus_dlg::kFallingLatest,   bus_dlg::kDashedNo,      bus_dlg::kDashedYes,
                           bus_dlg::kDashedInitialize, bus_dlg::kApply,        bus_dlg::kHeightUnit};
// The members both dialogs exchange alike.
void ExchangeShared(DataExchange& dx, const SharedIds& ids, int lock, int activeLow, int reset, RowPropFields& row,
                    UncertaintyFields& f) {
    dx.Text(ids.labelEdit, row.m_labelText);
    dx.ListIndex(ids.label, row.m_labelIndex);
    dx.Check(lock, row.m_locked);
    dx.Check(activeLow, row.m_activeLow);
    dx.Text(ids.fe, f.m_fallingEarliest);
    dx.Text(ids.fl, f.m_fallingLatest);
    dx.Text(ids.re, f.m_risingEarliest);
    dx.Text(ids.rl, f.m_risingLatest);
    dx.Check(reset, f.m_resetEdgeUncertainty);
    // The radio index follows list order: 0 for No, 1 for Yes.
    dx.Radio({ids.dashedNo, ids.dashedYes}, row.m_dashedIndex);
    dx.Check(ids.dashedInitialize, row.m_dashedInitialize);
}
}  // namespace

// ---- signal ----

CSignalPropDlg::CSignalPropDlg() : Dialog(SignalTemplate()) {
    using namespace signal_dlg;
    // Apply only applies when every check in ValidateFields passes. The label edit stays enabled
    // for the text and increment labels, but only text survives a label change.
    RouteShared(*this, kSignalIds, *this, {kLabelText, kLabelIncrement}, {kLabelText}, [this] {
        if (ValidateFields()) ApplyChanges();
    });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1035); });
    // m_waveform may be null here; the grid dialog is opened only when a document exists.
    Route(kGridButton, Notification::kClicked, [this] {
        if (m_document) OpenGridPropDlg(*m_document, m_waveform, m_gridBlock, false);
    });
    // UpdateData(true) reads every control into its field, not just the grid box, before m_grid is
    // tested.
    Route(kGrid, Notification::kClicked, [this] {
        UpdateData(true);
        Enable(kGridButton, m_grid != 0);
    });
    Route(kActiveLow, Notification::kClicked, [this] { OnActiveLowClick(); });
    // This sets the field straight from the check mark without a full UpdateData, then enables the
    // two arrow boxes to match.
    Route(kArrowInitialize, Notification::kClicked, [this] {
        m_arrowInitialize = IsChecked(kArrowInitialize) ? 1 : 0;
        EnableAll(*this, {kArrowFalling, kArrowRising}, m_arrowInitialize != 0);
    });
}

void CSignalPropDlg::Exchange(DataExchange& dx) {
    using namespace signal_dlg;
    dx.Text(kHeight, m_heightText);
    dx.Check(kHide, m_hidden);
    dx.Text(kName, m_name);
    dx.Check(kSloped, m_sloped);
    // m_initialState takes index 0 to 4 for H, L, Z, V and I.
    dx.Radio({kHigh, kLow, kZ, kValid, kInvalid}, m_initialState);
    ExchangeShared(dx, kSignalIds, kLock, kActiveLow, kResetEdges, *this, *this);
    dx.Check(kGrid, m_grid);
    dx.Check(kArrowFalling, m_arrowFalling);
    dx.Check(kArrowRising, m_arrowRising);
    dx.Check(kArrowInitialize, m_arrowInitialize);
}

// The label list is filled before the base initialisation, so that an exchange into the combo can
// select m_labelIndex among items already there.
void CSignalPropDlg::OnInitDialog() {
    using namespace signal_dlg;
    FillLabelCombo(*this, kLabel, m_labelTypes, m_labelIndex);
    Dialog::OnInitDialog();
    InitShared(*this, kSignalIds, *this, {kLabelText, kLabelIncrement});
    // The snapshot comes from the fields as passed in, before the user edits anything.
    // CheckUncertainties measures changes against it.
    TakeInitialUncertainty(*this, m_initialUncertainty);
    Enable(kGridButton, m_grid != 0);
    EnableAll(*this, {kArrowFalling, kArrowRising}, m_arrowInitialize != 0);
}

// Only check marks change here. Active low selects High, otherwise Low, and clears Z, V and I; the
// fields follow at the next UpdateData(true).
void CSignalPropDlg::OnActiveLowClick() {
    using namespace signal_dlg;
    bool low = IsChecked(kActiveLow);
    SetCheck(kHigh, low ? 1 : 0);
    SetCheck(kLow, low ? 0 : 1);
    for (int id : {kZ, kValid, kInvalid}) SetCheck(id, 0);
}

// The checks run in order and the first failure returns false. The name must also be free among
// the document's rows, apart from this waveform.
bool CSignalPropDlg::ValidateFields() {
    UpdateData(true);
    if (!CheckNameNotEmpty(m_name)) return false;
    if (m_document && !CheckNameFree(*m_document, m_name, m_waveform)) return false;
    if (!CheckRowHeight(m_heightText, m_shownHeight)) return false;
    return CheckUncertainties(*this, *this, m_initialUncertainty);
}

// The dialog only closes when the same checks as Apply pass.
void CSignalPropDlg::OnOK() {
    if (ValidateFields()) EndDialog(kIdOk);
}

// ---- bus ----

CBusPropDlg::CBusPropDlg() : Dialog(BusTemplate()) {
    using namespace bus_dlg;
    // The bus keeps the typed text for both the value and text labels. Choosing the increment
    // label enables the edit but empties it.
    RouteShared(*this, kBusIds, *this, {kLabelValue, kLabelText, kLabelIncrement}, {kLabelValue, kLabelText},
                [this] {
                    if (ValidateFields()) ApplyChanges();
                });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1036); });
    // These set m_expanded directly. The bit count, MSB and LSB are usable only while the bus is
    // expanded.
    Route(kCondensed, Notification::kClicked, [this] {
        m_expanded = 0;
        EnableAll(*this, {kBitCount, kMsb, kLsb}, false);
    });
    Route(kExpanded, Notification::kClicked, [this] {
        m_expanded = 1;
        EnableAll(*this, {kBitCount, kMsb, kLsb}, true);
    });
    // Only the Valid state takes an initial value.
    Route(kValid, Notification::kClicked, [this] { Enable(kInitialValue, true); });
    Route(kZ, Notification::kClicked, [this] { Enable(kInitialValue, false); });
    Route(kInvalid, Notification::kClicked, [this] { Enable(kInitialValue, false); });
    Route(kBitCount, Notification::kChanged, [this] { OnBitCountChanged(); });
}

void CBusPropDlg::Exchange(DataExchange& dx) {
    using namespace bus_dlg;
    // m_radix takes index 0 to 3 for Dec, Hex, Bin and Ascii.
    dx.Radio({kCondensed, kExpanded}, m_expanded);
    dx.Text(kHeight, m_heightText);
    dx.Check(kHide, m_hidden);
    dx.Text(kInitialValue, m_initialValue);
    dx.Text(kLsb, m_lsbText);
    dx.Text(kMsb, m_msbText);
    dx.Text(kName, m_name);
    dx.Text(kBitCount, m_bitCountText);
    dx.Check(kSloped, m_sloped);
    dx.Radio({kZ, kValid, kInvalid}, m_initialState);
    dx.Radio({kDec, kHex, kBin, kAscii}, m_radix);
    ExchangeShared(dx, kBusIds, kLock, kActiveLow, kResetEdges, *this, *this);
}

void CBusPropDlg::OnInitDialog() {
    using namespace bus_dlg;
    FillLabelCombo(*this, kLabel, m_labelTypes, m_labelIndex);
    Dialog::OnInitDialog();
    // Index 1 of {Z, Valid, Invalid} is Valid, which matches the kValid route.
    Enable(kInitialValue, m_initialState == 1);
    InitShared(*this, kBusIds, *this, {kLabelValue, kLabelText, kLabelIncrement});
    EnableAll(*this, {kBitCount, kMsb, kLsb}, m_expanded != 0);
    TakeInitialUncertainty(*this, m_initialUncertainty);
}

// The count must pass the non-zero integer check and be at most 1024. For example, 1024 passes and
// 1025 shows the message.
bool CBusPropDlg::CheckBitCount(const std::string& text) {
    if (!ValidateNonZeroInt(text, "Number of bits")) return false;
    if (LeadingInt(text.c_str()) <= 1024) return true;
    ShowCheckMessage("Number of bits must be less or equal than 1024");
    return false;
}

// This runs on each edit of the bit count. An empty box is skipped, so clearing it raises no
// message; a count of 8 sets MSB to 7 and LSB to 0.
void CBusPropDlg::OnBitCountChanged() {
    UpdateData(true);
    if (m_bitCountText.empty()) return;
    if (!CheckBitCount(m_bitCountText)) return;
    m_msbText = FormatInt(LeadingInt(m_bitCountText.c_str()) - 1);
    m_lsbText = "0";
    // UpdateData(false) writes every field back to its control, not only MSB and LSB.
    UpdateData(false);
}

bool CBusPropDlg::ValidateFields() {
    UpdateData(true);
    if (!CheckNameNotEmpty(m_name)) return false;
    // The bit count is checked while it is typed; a count left out of range is not stored.
    if (!CheckBitCount(m_bitCountText)) return false;
    if (!ValidateNonNegativeInt(m_msbText, "Most Signifiquent Bit")) return false;
    // The MSB must be below the bit count. With 8 bits, an MSB of 8 is refused and 7 passes.
    if (LeadingInt(m_msbText.c_str()) >= LeadingInt(m_bitCountText.c_str())) {
        ShowCheckMessage("MSB must be less than Nb bits");
        return false;
    }
    if (!ValidateNonNegativeInt(m_lsbText, "Least significant bit")) return false;
    // An LSB equal to the MSB is allowed, which gives a one-bit span.
    if (LeadingInt(m_lsbText.c_str()) > LeadingInt(m_msbText.c_str())) {
        ShowCheckMessage("LSB value must be equal or smaller than MSB value");
        return false;
    }
    if (m_document && !CheckNameFree(*m_document, m_name, m_waveform)) return false;
    if (!CheckRowHeight(m_heightText, m_shownHeight)) return false;
    return CheckUncertainties(*this, *this, m_initialUncertainty);
}

void CBusPropDlg::OnOK() {
    if (ValidateFields()) EndDialog(kIdOk);
}
