/*
 * Implements the Add commands for signals, clocks, buses, custom rulers and separators. Each
 * command makes the object's property dialog through NewDialog and returns at once when the dialog
 * could not be made. It then fills the fields with starting values from the application settings
 * and the diagram settings, and runs the dialog. Only on OK is a new object created, filled by the
 * dialog's apply function and handed to the document's edit operations. The three row kinds share
 * FillNewRow and AddRow, while rulers and separators repeat those steps inline.
 */
#include "view/commands/add_commands.h"

#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/diagram_views.h"
#include "document/dialog_runner.h"
#include "document/drivers/driver_parts.h"
#include "document/drivers/label_type_choices.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/waveform_drivers.h"
#include "document/edit_operations.h"
#include "document/model/records.h"
#include "document/model/unique_names.h"
#include "document/system_units.h"
#include "platform/number_format.h"

namespace view {
namespace {

// Owns the made dialog and its fields for the length of one Add command; callers test made before
// touching made.fields.
template <class Fields>
struct NewDialog {
    DialogRunner::Made<Fields> made;
    explicit NewDialog(int templateId) : made(Dialogs().Make<Fields>(templateId)) {}
    // Runs it; true on OK. The views are repainted either way.
    bool Run(CTimingDoc& doc) {
        // Only kDialogOk counts as accepted; every other result returns false.
        const int result = Dialogs().Run(*made.dialog);
        ViewsOf(doc).InvalidateAllViews();
        return result == kDialogOk;
    }
};

// MakeUniqueName writes into a buffer of kNameSize chars that starts empty, and the result is
// returned as a string so the buffer can go out of scope.
std::string FreeName(CTimingDoc& doc, int kind, const ListHeader* list) {
    char name[kNameSize] = "";
    MakeUniqueName(kind, name, list);
    return name;
}

// What the three row dialogs start with when a row is added.
void FillNewRow(CTimingDoc& doc, int kind, int defaultLabel, RowPropFields& dlg) {
    DiagramContent& content = ContentOf(doc);
    const SettingsRecord& s = App().Settings();
    // No waveform is attached, because the row is created only after OK, in AddRow.
    dlg.m_document = &content;
    dlg.m_waveform = nullptr;
    dlg.m_name = FreeName(doc, kind, content.m_waveforms);
    // The default height is kept in himetric and is shown in system units, as text.
    dlg.m_heightText = FormatInt(HimetricToSystemUnits(s.Height));
    dlg.m_shownHeight.clear();  // read back whatever it says
    dlg.m_sloped = s.SlopedEdge;
    dlg.m_activeLow = dlg.m_hidden = dlg.m_locked = 0;
    // The settings' default label type is turned into an index in m_labelTypes, so the label
    // choices must be set before this call, as each Add command does.
    dlg.m_labelIndex = dlg.m_labelTypes.LabelTypeIndex(defaultLabel);
    dlg.m_labelText.clear();
    dlg.m_dashedIndex = 0;
    dlg.m_dashedInitialize = 1;
    // The grid style and width come from the diagram settings; the other grid members take fixed
    // starting values.
    GridBlock g;
    g.style = content.m_diagramSettings.gridType;
    g.edges = 17;
    g.width = content.m_diagramSettings.gridWidth;
    g.allEdges = 1;
    g.endEvent = 1;
    g.colour = 0;
    dlg.m_gridBlock = g;
}

// Starts all four edge uncertainties at the text 0 and clears their shown text; signals and buses
// use this, while clocks have jitter fields instead.
void FillNewUncertainties(UncertaintyFields& dlg) {
    dlg.m_fallingEarliest = dlg.m_fallingLatest = dlg.m_risingEarliest = dlg.m_risingLatest = "0";
    for (std::string& shown : dlg.m_shownUncertainty) shown.clear();
    dlg.m_resetEdgeUncertainty = 1;
}

// Adds the new row made by apply from the dialog, as one recorded "Add ..." action.
template <class Fields>
void AddRow(CTimingDoc& doc, const Fields& dlg, void (*apply)(CTimingDoc&, Waveform*, const Fields&)) {
    // apply copies the dialog's fields into the fresh waveform before the edit operations take it,
    // so the added row already holds what the user confirmed.
    Waveform* w = NewWaveform();
    apply(doc, w, dlg);
    EditsOf(doc).AddWaveform(w);
}

}  // namespace

void AddSignal(CTimingDoc& doc) {
    NewDialog<SignalPropFields> d(kSignalPropTemplate);
    if (!d.made) return;
    SignalPropFields& f = *d.made.fields;
    // The label choices come before FillNewRow, which looks up the default label in them.
    f.m_labelTypes = SignalLabelChoices();
    FillNewRow(doc, kKindSignal, App().Settings().DefaultLabelSignal, f);
    FillNewUncertainties(f);
    // A new signal starts in the low state.
    f.m_initialState = StateChoiceIndex(kStateLow);
    f.m_grid = 0;
    f.m_arrowInitialize = 1;
    f.m_arrowFalling = f.m_arrowRising = 0;
    if (d.Run(doc)) AddRow(doc, f, ApplySignalPropDlg);
}

void AddClock(CTimingDoc& doc) {
    NewDialog<ClockPropFields> d(kClockPropTemplate);
    if (!d.made) return;
    ClockPropFields& f = *d.made.fields;
    f.m_labelTypes = ClockLabelChoices();
    FillNewRow(doc, kKindClock, App().Settings().DefaultLabelClock, f);
    // Frequency and period start as text, the way the dialog holds them, with unit choice 1 and a
    // 50 duty.
    f.m_frequency = "20";
    f.m_period = "50";
    f.m_unitIndex = 1;
    f.m_duty = "50";
    f.m_offset = "0";
    f.m_risingJitter = f.m_fallingJitter = "0";
    f.m_shownOffset = f.m_shownRisingJitter = f.m_shownFallingJitter = "";
    f.m_inverted = f.m_grid = 0;
    f.m_arrowInitialize = 1;
    f.m_arrowFalling = f.m_arrowRising = 0;
    // No source clock is set, and the factor starts at 1.0.
    f.m_sourceClock.clear();
    f.m_factor = 1.0;
    if (d.Run(doc)) AddRow(doc, f, ApplyClockPropDlg);
}

void AddBus(CTimingDoc& doc) {
    NewDialog<BusPropFields> d(kBusPropTemplate);
    if (!d.made) return;
    BusPropFields& f = *d.made.fields;
    f.m_labelTypes = BusLabelChoices();
    FillNewRow(doc, kKindBus, App().Settings().DefaultLabelBus, f);
    FillNewUncertainties(f);
    f.m_radix = 0;  // Dec
    f.m_initialState = 0;  // Z
    f.m_initialValue.clear();
    f.m_expanded = 0;  // Condensed
    // Eight bits, numbered 7 down to 0.
    f.m_bitCountText = "8";
    f.m_msbText = "7";
    f.m_lsbText = "0";
    if (d.Run(doc)) AddRow(doc, f, ApplyBusPropDlg);
}

void AddCustomRuler(CTimingDoc& doc) {
    DiagramContent& content = ContentOf(doc);
    NewDialog<CustomRulerPropFields> d(kCustomRulerPropTemplate);
    if (!d.made) return;
    const SettingsRecord& s = App().Settings();
    CustomRulerPropFields& f = *d.made.fields;
    f.m_document = &content;
    f.m_labelTypes = CustomRulerLabelChoices();
    f.m_ruler = nullptr;
    f.m_name = FreeName(doc, kKindCustomRuler, content.m_waveforms);
    f.m_barStart = "0";
    // The bar ends at the diagram's end, given in whole units.
    f.m_barEnd = WholeUnits(content, content.m_diagramSettings.endOfDiagram);
    f.m_steps = "10";
    f.m_heightText = FormatInt(HimetricToSystemUnits(s.Height));
    f.m_shownHeight.clear();
    f.m_hidden = f.m_locked = 0;
    f.m_labelPosition = 0;
    f.m_labelIndex = f.m_labelTypes.LabelTypeIndex(s.DefaultLabelCustomRuler);
    f.m_labelText.clear();
    f.m_width = FormatInt(content.m_diagramSettings.gridWidth);
    f.m_gridStyle = content.m_diagramSettings.gridType;
    f.m_gridColour = f.m_barColour = Rgb(0, 0, 0);
    f.m_barType = 0;
    f.m_initialize = 1;
    // The ruler spans from the first row to the last by default.
    f.m_startSignal = "First";
    f.m_endSignal = "Last";
    f.m_font = s.CustomRulerFont;
    f.m_fontColour = s.CustomRuleColor;
    // The ruler is a CustomRuler rather than a Waveform, so it is created and added here after OK
    // instead of through AddRow.
    if (!d.Run(doc)) return;
    CustomRuler* r = NewCustomRuler();
    ApplyCustomRulerPropDlg(doc, r, f);
    EditsOf(doc).AddCustomRuler(r);
}

void AddWaveformSeparator(CTimingDoc& doc) {
    NewDialog<SeparatorPropFields> d(kSeparatorPropTemplate);
    if (!d.made) return;
    SeparatorPropFields& f = *d.made.fields;
    // Here m_document is the CTimingDoc itself, where the row and ruler dialogs take the
    // DiagramContent.
    f.m_document = &doc;
    f.m_separator = nullptr;
    f.m_name = FreeName(doc, kKindSeparator, ContentOf(doc).m_waveforms);
    // The height starts from a fixed himetric value, not from the settings' row height.
    f.m_heightText = FormatInt(HimetricToSystemUnits(800));
    f.m_shownHeight.clear();
    f.m_extendToWorkarea = 1;
    f.m_style = 0;
    if (!d.Run(doc)) return;
    WaveformSeparator* sep = NewWaveformSeparator();
    ApplySeparatorPropDlg(doc, sep, f);
    EditsOf(doc).AddWaveformSeparator(sep);
}

}  // namespace view
