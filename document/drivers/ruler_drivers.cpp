// Drivers of the Custom Ruler, Graduation Marker and Waveform Separator Properties dialogs.
#include <algorithm>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/diagram_content.h"
#include "document/drivers/run_property_dialog.h"
#include "document/drivers/driver_parts.h"
#include "document/drivers/object_drivers.h"
#include "document/edit_operations.h"
#include "document/model/records.h"
#include "document/object_copies.h"
#include "document/stored_alike.h"
#include "document/system_units.h"
#include "platform/number_format.h"

namespace {

// Returns the stored height while the text still matches what Fill showed, so a height left
// untouched is kept exactly rather than rebuilt from its system-unit text; any typed change is
// read as system units and converted back to HIMETRIC.
std::int32_t HeightOf(const std::string& text, const std::string& shown, std::int32_t stored) {
    return text == shown ? stored : SystemUnitsToHimetric(LeadingInt(text.c_str()));
}

// Builds the choices by inversion: every code in LabelTypeTable that is not in the kept list goes
// to the left-out list that LabelTypeChoices::Fill takes, so a code added to the table is left out
// unless a caller keeps it.
LabelTypeChoices Keeping(std::initializer_list<int> kept) {
    std::vector<int> leftOut;
    for (const LabelTypeEntry& e : LabelTypeTable())
        if (std::find(kept.begin(), kept.end(), e.code) == kept.end()) leftOut.push_back(e.code);
    LabelTypeChoices c;
    c.Fill(leftOut);
    return c;
}

}  // namespace

LabelTypeChoices CustomRulerLabelChoices() {
    return Keeping({kLabelBlank, kLabelTime, kLabelSequential, kLabelText, kLabelIncrement});
}

// The same five types as the custom ruler, plus default and skip.
LabelTypeChoices GraduationLabelChoices() {
    return Keeping({kLabelDefault, kLabelBlank, kLabelSkip, kLabelTime, kLabelSequential, kLabelText, kLabelIncrement});
}

LabelTypeChoices EventLabelChoices() { return Keeping({kLabelName, kLabelComment, kLabelBlank}); }

// ---- custom ruler ----

void FillCustomRulerPropDlg(CTimingDoc& doc, CustomRuler* r, CustomRulerPropFields& dlg) {
    // This dialog is given the diagram content, whereas the separator dialog is given the document
    // itself.
    dlg.m_document = &ContentOf(doc);
    dlg.m_labelTypes = CustomRulerLabelChoices();
    // With m_initialize at zero, ApplyCustomRulerChanges drops an unchanged copy; when the dialog
    // sets it, the edit is recorded even if nothing differs, and the flag is passed on to
    // EditCustomRuler.
    dlg.m_initialize = 0;
    dlg.m_ruler = r;
    dlg.m_startSignal = r->startWaveform;
    dlg.m_endSignal = r->endWaveform;
    dlg.m_barColour = r->barColour;
    dlg.m_gridColour = r->verticalLineColour;
    dlg.m_gridStyle = r->verticalLineStyle;
    dlg.m_barType = r->barStyle;
    // Each text field is filled twice, as the editable value and as the shown copy; Apply reparses
    // only fields whose text differs, so an untouched time never passes through its whole-unit
    // text.
    dlg.m_barStart = dlg.m_shownBarStart = WholeUnits(ContentOf(doc), r->startTime);
    dlg.m_barEnd = dlg.m_shownBarEnd = WholeUnits(ContentOf(doc), r->endTime);
    dlg.m_steps = dlg.m_shownSteps = FormatInt(r->steps);
    dlg.m_heightText = dlg.m_shownHeight = FormatInt(HimetricToSystemUnits(r->height));
    dlg.m_width = dlg.m_shownWidth = FormatInt(r->graduationWidth);
    dlg.m_hidden = r->hidden;
    dlg.m_locked = r->locked;
    dlg.m_labelPosition = r->labelPosition;
    dlg.m_labelIndex = dlg.m_labelTypes.LabelTypeIndex(r->labelType);
    dlg.m_labelText = r->labelText ? r->labelText : "";
    dlg.m_font = r->font;
    dlg.m_fontColour = r->fontColour;
    dlg.m_name = r->name;
}

void ApplyCustomRulerPropDlg(CTimingDoc& doc, CustomRuler* copy, const CustomRulerPropFields& dlg) {
    // f converts whole display units back to stored time: with f = 1e6, a typed start of 25 stores
    // 25e6.
    const double f = ContentOf(doc).ShownUnitFactor();
    // The kind is set on every apply, whatever the copy held.
    copy->kind = kKindCustomRuler;
    CopyName(copy->name, dlg.m_name.c_str());
    copy->height = HeightOf(dlg.m_heightText, dlg.m_shownHeight, copy->height);
    if (dlg.m_barStart != dlg.m_shownBarStart) copy->startTime = LeadingInt(dlg.m_barStart.c_str()) * f;
    if (dlg.m_barEnd != dlg.m_shownBarEnd) copy->endTime = LeadingInt(dlg.m_barEnd.c_str()) * f;
    if (dlg.m_steps != dlg.m_shownSteps) copy->steps = LeadingInt(dlg.m_steps.c_str());
    // The graduation width is capped at 10, so typing 25 stores 10; no lower bound is applied
    // here.
    if (dlg.m_width != dlg.m_shownWidth) copy->graduationWidth = std::min(LeadingInt(dlg.m_width.c_str()), 10);
    CopyName(copy->startWaveform, dlg.m_startSignal.c_str());
    CopyName(copy->endWaveform, dlg.m_endSignal.c_str());
    copy->barStyle = dlg.m_barType;
    copy->barColour = dlg.m_barColour;
    copy->verticalLineStyle = dlg.m_gridStyle;
    copy->verticalLineColour = dlg.m_gridColour;
    copy->hidden = dlg.m_hidden;
    copy->locked = dlg.m_locked;
    copy->labelPosition = dlg.m_labelPosition;
    copy->labelType = dlg.m_labelTypes.LabelTypeAt(dlg.m_labelIndex);
    // The label text goes through SetCustomRulerText rather than being assigned directly.
    SetCustomRulerText(copy, dlg.m_labelText.c_str());
    copy->font = dlg.m_font;
    copy->fontColour = dlg.m_fontColour;
}

// Works on a copy: the live ruler is duplicated, the dialog is applied to the copy, and the copy
// either replaces the live one through EditCustomRuler or is freed when StoredAlike finds no
// difference. Returns false only when the dialog holds no ruler.
bool ApplyCustomRulerChanges(CTimingDoc& doc, const CustomRulerPropFields& dlg) {
    CustomRuler* live = dlg.m_ruler;
    if (!live) return false;
    CustomRuler* copy = CopyCustomRuler(live);
    // Allocation failure is thrown as -3 and leaves this function with nothing recorded.
    if (!copy) throw -3;
    ApplyCustomRulerPropDlg(doc, copy, dlg);
    if (!dlg.m_initialize && StoredAlike(copy, live)) {
        FreeCustomRuler(copy);  // nothing changed: nothing to record
        return true;
    }
    EditsOf(doc).EditCustomRuler(copy, live, dlg.m_initialize);
    return true;
}

// A null ruler opens no dialog.
void EditCustomRulerProperties(CTimingDoc& doc, CustomRuler* ruler) {
    if (!ruler) return;
    RunPropertyDialog<CustomRulerPropFields>(
        doc, kCustomRulerPropTemplate, [&](CustomRulerPropFields& dlg) { FillCustomRulerPropDlg(doc, ruler, dlg); },
        ApplyCustomRulerChanges);
}

// ---- graduation ----

void FillGraduationMarkerPropDlg(CTimingDoc& doc, CustomRuler* ruler, std::int32_t number, GraduationPropFields& dlg) {
    dlg.m_document = &ContentOf(doc);
    dlg.m_labelTypes = GraduationLabelChoices();
    dlg.m_ruler = ruler;
    dlg.m_gradIndex = number;
    // When the graduation cannot be found, only the ruler and index are set and every other field
    // keeps its default.
    const RulerGraduation* g = ruler ? FindRulerGraduation(ruler, number, nullptr) : nullptr;
    if (!g) return;
    dlg.m_time = dlg.m_shownTime = WholeUnits(ContentOf(doc), g->time);
    // The record stores whether the graduation is shown while the dialog asks whether it is
    // hidden, so the flag is inverted here and again on apply.
    dlg.m_hidden = g->shown ? 0 : 1;
    dlg.m_labelPosition = g->location;
    dlg.m_labelIndex = dlg.m_labelTypes.LabelTypeIndex(g->labelType);
    dlg.m_labelText = g->text ? g->text : "";
}

// The graduation is looked up again by ruler and index on each apply rather than held from Fill,
// so false is returned once it no longer exists.
bool ApplyGraduationMarkerPropDlg(CTimingDoc& doc, const GraduationPropFields& dlg) {
    const RulerGraduation* g = dlg.m_ruler ? FindRulerGraduation(dlg.m_ruler, dlg.m_gradIndex, nullptr) : nullptr;
    if (!g) return false;
    RulerGraduation* copy = CopyRulerGraduation(g);
    if (!copy) throw -3;
    copy->shown = dlg.m_hidden ? 0 : 1;
    // An empty time, or the time left as shown, leaves the graduation where it is.
    if (!dlg.m_time.empty() && dlg.m_time != dlg.m_shownTime) {
        copy->time = LeadingInt(dlg.m_time.c_str()) * ContentOf(doc).ShownUnitFactor();
        // A time past the diagram's end is clamped to it: with a factor of 1e6, a typed 50 and an
        // end of 40e6, 40e6 is stored.
        copy->time = std::min(copy->time, ContentOf(doc).m_diagramSettings.endOfDiagram);
    }
    copy->location = dlg.m_labelPosition;
    copy->labelType = dlg.m_labelTypes.LabelTypeAt(dlg.m_labelIndex);
    SetGraduationText(copy, dlg.m_labelText.c_str());
    if (StoredAlike(copy, g)) {
        FreeRulerGraduation(copy);
        return true;
    }
    // The request names the ruler and the graduation's index and carries the edited copy.
    Commit(doc)
        .Stage(EditRequest(kActEditRulerGrad).TargetName(dlg.m_ruler->name).With(copy).Numbers(dlg.m_gradIndex))
        .Push();
    return true;
}

void EditGraduationMarkerProperties(CTimingDoc& doc, CustomRuler* ruler, std::int32_t number) {
    // Opens the dialog only when the graduation exists, so Fill finds it on opening.
    if (!ruler || !FindRulerGraduation(ruler, number, nullptr)) return;
    RunPropertyDialog<GraduationPropFields>(
        doc, kGraduationPropTemplate,
        [&](GraduationPropFields& dlg) { FillGraduationMarkerPropDlg(doc, ruler, number, dlg); },
        ApplyGraduationMarkerPropDlg);
}

// ---- waveform separator ----

void FillSeparatorPropDlg(CTimingDoc& doc, WaveformSeparator* s, SeparatorPropFields& dlg) {
    dlg.m_document = &doc;
    dlg.m_separator = s;
    // The same typed/shown pair as the custom ruler's height, read back through HeightOf.
    dlg.m_heightText = dlg.m_shownHeight = FormatInt(HimetricToSystemUnits(s->height));
    dlg.m_name = s->name;
    dlg.m_style = s->style;
    dlg.m_extendToWorkarea = s->extendToWorkArea;
}

void ApplySeparatorPropDlg(CTimingDoc&, WaveformSeparator* copy, const SeparatorPropFields& dlg) {
    copy->height = HeightOf(dlg.m_heightText, dlg.m_shownHeight, copy->height);
    CopyName(copy->name, dlg.m_name.c_str());
    // A negative style, such as no selection, is stored as 0.
    copy->style = dlg.m_style < 0 ? 0 : dlg.m_style;
    copy->extendToWorkArea = dlg.m_extendToWorkarea;
}

// The same copy, apply and compare sequence as the other drivers; only a copy that differs is
// staged as an edit.
bool ApplySeparatorChanges(CTimingDoc& doc, const SeparatorPropFields& dlg) {
    if (!dlg.m_separator) return false;
    WaveformSeparator* copy = CopyWaveformSeparator(dlg.m_separator);
    if (!copy) throw -3;
    ApplySeparatorPropDlg(doc, copy, dlg);
    if (StoredAlike(copy, dlg.m_separator)) {
        FreeWaveformSeparator(copy);
        return true;
    }
    Commit(doc).Stage(EditRequest(kActEditSeparator).Target(copy)).Push();
    return true;
}

void EditSeparatorProperties(CTimingDoc& doc, WaveformSeparator* separator) {
    // Passing false means apply runs only when the dialog ends with OK.
    if (!separator) return;
    // The dialog has no Apply button.
    RunPropertyDialog<SeparatorPropFields>(
        doc, kSeparatorPropTemplate, [&](SeparatorPropFields& dlg) { FillSeparatorPropDlg(doc, separator, dlg); },
        ApplySeparatorChanges, false);
}
