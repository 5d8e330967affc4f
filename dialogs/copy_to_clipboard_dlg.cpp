/*
 * Builds and runs the Copy to Clipboard dialog, whose members come from CopyToClipboardFields and
 * move to and from the controls through Exchange. Besides checking the time range on OK, it keeps
 * an offered height. While the height field still holds the text the dialog last put there, any
 * change to what the picture shows schedules m_heightOffer to measure a new height once input
 * pauses. m_offeredFor keys that height to the values it was measured for, and on OK m_refusal is
 * asked only when that key no longer matches.
 */
#include "dialogs/copy_to_clipboard_dlg.h"

#include <map>

#include "dialogs/dialog_checks.h"
#include "document/app_services.h"
#include "document/model/lookups.h"
#include "document/model/name_match.h"
#include "document/model/records.h"
#include "document/diagram_content.h"
#include "platform/number_format.h"

namespace {


// Lays out the controls and groups them into the Signals, Time, Size and Include sections; only
// the title depends on the caption.
DialogTemplate MakeTemplate(const std::string& caption) {
    using namespace clip_dlg;
    DialogTemplate d;
    d.resourceId = kCopyToClipboardTemplate;
    d.title = caption;
    d.controls = {
        {1001, ControlKind::kStatic, "From"},
        {kFrom, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 16},
        {1002, ControlKind::kStatic, "To"},
        {kTo, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 16},
        {kAllWaveforms, ControlKind::kButton, "All"},
        {1003, ControlKind::kStatic, "From"},
        {kTimeFrom, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
        {kFromUnit, ControlKind::kStatic, "ns", kCtlUnitLabel},
        {1004, ControlKind::kStatic, "To"},
        {kTimeTo, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
        {kToUnit, ControlKind::kStatic, "ns", kCtlUnitLabel},
        {kAllTime, ControlKind::kButton, "All"},
        {kRuler, ControlKind::kCheck, "Main Ruler"},
        {kNames, ControlKind::kCheck, "Waveform Names"},
        {kEndMarker, ControlKind::kCheck, "End Diagram Marker"},
        {kReference, ControlKind::kCheck, "Reference Marker"},
        {kCustomRuler, ControlKind::kCheck, "Custom Ruler"},
        {kSeparator, ControlKind::kCheck, "Waveform Separator"},
        {kAnnotations, ControlKind::kCheck, "Annotations"},
        {kDelays, ControlKind::kCheck, "Delays, Constraints, \nFlags, Samples"},
        {kMonochrome, ControlKind::kCheck, "Monochrome"},
        {1005, ControlKind::kStatic, "Width"},
        {kWidth, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
        {1006, ControlKind::kStatic, "Height"},
        {kHeight, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
        {kMm, ControlKind::kRadio, "Mm", kCtlGroupStart},
        {kMil, ControlKind::kRadio, "Mil"},
        {kPixel, ControlKind::kRadio, "Pixel"},
        {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
        {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
        {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
    };
    d.sections = {
        {"Signals", 0, {{1001, kFrom}, {1002, kTo}, {0, kAllWaveforms}}},
        {"Time", 0, {{1003, kTimeFrom, kFromUnit}, {1004, kTimeTo, kToUnit}, {0, kAllTime}}},
        {"Size", 0, {{1005, kWidth}, {1006, kHeight}, {kMm, kMil, kPixel}}},
        {"Include", 1,
         {{kRuler}, {kNames}, {kEndMarker}, {kReference}, {kCustomRuler}, {kSeparator}, {kAnnotations}, {kDelays}}},
        {"", 1, {{kMonochrome}}},
    };
    return d;
}

// One template per caption (the dialog keeps a reference to its template).
const DialogTemplate& TemplateFor(const std::string& caption) {
    // std::map never moves its elements on insert, so the reference returned for one caption stays
    // valid after later captions are added, and the map lives until the program ends.
    static std::map<std::string, DialogTemplate> templates;
    auto it = templates.find(caption);
    if (it == templates.end()) it = templates.emplace(caption, MakeTemplate(caption)).first;
    return it->second;
}

}  // namespace

CCopyToClipboardDlg::CCopyToClipboardDlg(const DiagramContent& doc, const std::string& caption, ScreenPpi ppi)
    : Dialog(TemplateFor(caption)), m_doc(doc), m_ppi(ppi) {
    using namespace clip_dlg;
    m_caption = caption;
    // Each size radio converts the width and height already shown rather than only recording the
    // choice.
    Route(kMm, Notification::kClicked, [this] { OnUnit(kSizeMm); });
    Route(kMil, Notification::kClicked, [this] { OnUnit(kSizeMils); });
    Route(kPixel, Notification::kClicked, [this] { OnUnit(kSizePixels); });
    Route(kFrom, Notification::kSelChange, [this] {
        OnFromChanged();
        OfferAgain();
    });
    Route(kTo, Notification::kSelChange, [this] { OfferAgain(); });
    Route(kAllWaveforms, Notification::kClicked, [this] {
        OnAllWaveforms();
        OfferAgain();
    });
    Route(kAllTime, Notification::kClicked, [this] {
        OnAllTime();
        OfferAgain();
    });
    // The height field has no change route, so typing a height never asks for a new offer, and the
    // dialog's own writes to it cannot loop back.
    for (int id : {kWidth, kTimeFrom, kTimeTo}) Route(id, Notification::kChanged, [this] { OfferAgain(); });
    for (int id : {kRuler, kEndMarker, kSeparator, kCustomRuler, kNames, kReference, kAnnotations, kDelays})
        Route(id, Notification::kClicked, [this] { OfferAgain(); });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1237); });
}

void CCopyToClipboardDlg::Exchange(DataExchange& dx) {
    using namespace clip_dlg;
    dx.Check(kMonochrome, m_monochrome);
    dx.ListIndex(kFrom, m_fromIndex);
    dx.ListIndex(kTo, m_toIndex);
    dx.Text(kTimeFrom, m_timeFrom);
    dx.Text(kTimeTo, m_timeTo);
    dx.Check(kAnnotations, m_copyAnnotations);
    dx.Check(kCustomRuler, m_copyCustomRuler);
    dx.Check(kDelays, m_copyDelays);
    dx.Check(kEndMarker, m_copyEndMarker);
    dx.Check(kNames, m_copyNames);
    dx.Check(kReference, m_copyReference);
    dx.Check(kRuler, m_copyRuler);
    dx.Check(kSeparator, m_copySeparator);
    dx.Text(kWidth, m_width);
    dx.Text(kHeight, m_height);
    dx.Radio({kMm, kMil, kPixel}, m_unit);
}

void CCopyToClipboardDlg::OnInitDialog() {
    using namespace clip_dlg;
    // The caller offered the height for the values as it gave them.
    m_offeredFor = m_heightOffer ? OfferedFor() : std::string();
    // The lists are filled and the indices chosen before the base initialisation runs; a
    // remembered name not found falls back to the first entry for From and to the last, count - 1,
    // for To.
    std::vector<std::string> from, to;
    m_waveformCount = FillWaveformCombos(m_doc, from, to, false, false);
    SetItems(kFrom, from);
    SetItems(kTo, to);
    const int first = FindComboString(from, m_firstWaveform);
    const int last = FindComboString(to, m_lastWaveform);
    m_fromIndex = first >= 0 ? first : 0;
    m_toIndex = last >= 0 ? last : m_waveformCount - 1;
    Dialog::OnInitDialog();
    const int unit = m_doc.m_diagramSettings.shownUnit;
    const char* unitText = TimeUnitLabel(unit);
    SetText(kFromUnit, unitText);
    SetText(kToUnit, unitText);
    // The unit the shown numbers are in; OnUnit converts from it, since m_unit changes only when
    // the controls are read.
    m_shownUnit = m_unit;
    // The caller's height counts as offered, so changes renew it until it is typed over.
    m_offeredHeight = m_height;
    m_offerDue = false;
}

void CCopyToClipboardDlg::OnUnit(int unit) {
    using namespace clip_dlg;
    // Clicking the current radio again would convert a unit to itself; returning leaves the text
    // untouched.
    if (unit == m_shownUnit) return;
    const bool offered = Text(kHeight) == m_offeredHeight;
    // At most 19 characters are parsed, and only the leading integer, so "120mm" reads as 120.
    const std::int32_t typed[2] = {LeadingInt(Text(kWidth).substr(0, 19).c_str()),
                                   LeadingInt(Text(kHeight).substr(0, 19).c_str())};
    std::int32_t mm[2], shown[2];
    // Going through millimetres means each unit needs only a to-mm and a from-mm conversion, at
    // the cost of rounding twice.
    ConvertSizeToMm(typed, mm, m_shownUnit, m_ppi);
    ConvertSizeFromMm(mm, shown, unit, m_ppi);
    SetText(kWidth, FormatInt(shown[0]));
    SetText(kHeight, FormatInt(shown[1]));
    m_shownUnit = unit;
    // The height offered stays one that holds the picture, whatever the rounding of the units.
    if (offered) {
        // Recording the converted text keeps the height counted as offered; OfferAgain then
        // measures again, since the rounded value may no longer match the picture.
        m_offeredHeight = Text(kHeight);
        OfferAgain();
    }
}

void CCopyToClipboardDlg::OfferAgain() {
    if (!m_heightOffer || Text(clip_dlg::kHeight) != m_offeredHeight) return;
    // Measuring what the picture shows costs more than a key: it waits until the typing stops.
    m_offerDue = true;
    // Each change reschedules; m_offerDue makes the measure run once even if several scheduled
    // calls fire.
    WhenInputPauses([this] { RenewOffer(); });
}

void CCopyToClipboardDlg::RenewOffer() {
    using namespace clip_dlg;
    // With no offer due, as on OK after no change, nothing happens and the height already shown
    // stays.
    if (!m_offerDue) return;
    m_offerDue = false;
    if (Text(kHeight) != m_offeredHeight) return;  // typed over meanwhile: it stays
    // The controls are read first because m_heightOffer measures from the members, and the key
    // must describe the same values.
    ReadControls();
    m_offeredHeight = m_heightOffer(*this);
    m_offeredFor = OfferedFor();
    // kHeight has no change route, so this write schedules nothing.
    SetText(kHeight, m_offeredHeight);
}

bool CCopyToClipboardDlg::OfferHolds() {
    // An empty m_offeredFor means no height was measured for known values, so nothing can be taken
    // as holding.
    if (!m_heightOffer || m_offeredFor.empty() || Text(clip_dlg::kHeight) != m_offeredHeight) return false;
    ReadControls();
    return OfferedFor() == m_offeredFor;
}

std::string CCopyToClipboardDlg::OfferedFor() const {
    // Every member the picture's measure reads, the height aside.
    std::string key = m_firstWaveform + '\n' + m_lastWaveform + '\n' + m_timeFrom + '\n' + m_timeTo + '\n' + m_width;
    for (const std::int32_t v : {m_unit, m_shownUnit, m_monochrome, m_copyAnnotations, m_copyCustomRuler, m_copyDelays,
                                 m_copyEndMarker, m_copyNames, m_copyReference, m_copyRuler, m_copySeparator})
        key += '\n' + std::to_string(v);
    return key;
}

void CCopyToClipboardDlg::ReadControls() {
    using namespace clip_dlg;
    // UpdateData(true) fills the members from the controls through Exchange. The names are read
    // too because the key holds names, not list indices, which shift when OnFromChanged rebuilds
    // the To list.
    UpdateData(true);
    m_firstWaveform = Text(kFrom);
    m_lastWaveform = Text(kTo);
}

void CCopyToClipboardDlg::OnFromChanged() {
    using namespace clip_dlg;
    // The last waveform can only be the first one or one after it.
    const std::string first = Text(kFrom);
    std::vector<std::string> items;
    bool started = false;
    // Walks the document's list in order, skipping items that are not waveforms. From the one
    // whose name matches the From text onward, every waveform that is not hidden is listed, that
    // one included. With no match the list ends up empty.
    for (SListNode* n = SFirst(m_doc.m_waveforms); n; n = n->next) {
        if (!IsWaveformKind(KindOf(n->item))) continue;
        const auto* w = static_cast<const Waveform*>(n->item);
        if (!started) started = SameName(first.c_str(), w->name);
        if (started && !w->hidden) items.push_back(w->name);
    }
    SetItems(kTo, items);
    // Selects the last entry; with an empty list the index is -1.
    SetSelection(kTo, static_cast<int>(items.size()) - 1);
}

void CCopyToClipboardDlg::OnAllWaveforms() {
    using namespace clip_dlg;
    SetSelection(kTo, static_cast<int>(State(kTo).items.size()) - 1);
    SetSelection(kFrom, 0);
    // OnFromChanged rebuilds the To list from the first waveform and selects its last entry, so
    // the whole range is chosen.
    OnFromChanged();
}

void CCopyToClipboardDlg::OnAllTime() {
    using namespace clip_dlg;
    SetText(kTimeFrom, "0");
    // endOfDiagram is divided by the femtoseconds of the shown unit: with 1,000,000 per unit, an
    // end of 250,000,000 shows as 250.
    const double end = m_doc.m_diagramSettings.endOfDiagram / TimeUnitFemtoseconds(m_doc.m_diagramSettings.shownUnit);
    SetText(kTimeTo, FormatInt(RoundToInt(end)));
}

void CCopyToClipboardDlg::OnOK() {
    using namespace clip_dlg;
    // A height left as offered takes the offer for what the dialog now shows.
    RenewOffer();
    // Reading after the renewal lets the checks see the height it wrote.
    ReadControls();
    if (!ValidateNonNegativeInt(m_timeFrom, "Time") || !ValidateNonNegativeInt(m_timeTo, "Time")) return;
    // Compares leading integers, so equal times pass; only an end before the start is refused.
    if (LeadingInt(m_timeTo.c_str()) < LeadingInt(m_timeFrom.c_str())) {
        ShowCheckMessage("Ending time must be greater than starting time");
        return;
    }
    // The height offered for these very values holds the picture: it is not measured again.
    if (m_refusal && !OfferHolds()) {
        // An empty text from m_refusal accepts; any other text is shown and keeps the dialog open.
        const std::string why = m_refusal(*this);
        if (!why.empty()) {
            ShowCheckMessage(why.c_str());
            return;
        }
    }
    EndDialog(kIdOk);
}

bool RunCopyToClipboardDlg(const DiagramContent& doc, ScreenPpi ppi, CopyToClipboardFields& fields) {
    CCopyToClipboardDlg dlg(doc, fields.m_caption, ppi);
    // Assigns only the CopyToClipboardFields part of the dialog, so the caller's values are in the
    // members before DoModal; on cancel the caller's fields are left as they were.
    static_cast<CopyToClipboardFields&>(dlg) = fields;
    if (dlg.DoModal() != kIdOk) return false;
    // Copies the dialog's fields part back, carrying out what was typed.
    fields = dlg;
    return true;
}
