/*
 * Copies the print choices into the Print dialog and back. They come from three places: the shared
 * settings record, the view's own PrintChoices, and the diagram's font ratio. FillPrintOptions
 * reads them into the dialog's fields and converts the stored time range into the unit the diagram
 * shows now. ApplyPrintOptions writes the fields back, records the font ratio as a diagram edit,
 * and turns a screen-view range into a fixed range.
 */
#include "view/print/print_options_exchange.h"

#include <algorithm>
#include <cmath>

#include "dialogs/field_number.h"
#include "document/diagram_content.h"
#include "document/edit_operations.h"
#include "platform/number_format.h"
#include "view/timing_view.h"

namespace view {
namespace {
// The frame toggles by their index (top, left, bottom, right, inside).
std::int32_t* FrameSetting(SettingsRecord& s, int index) {
    // The array order must match the dialog's m_frames index; index must be 0 to 4.
    std::int32_t* frames[5] = {&s.PrintingTopFrame, &s.PrintingLeftFrame, &s.PrintingBottomFrame,
                               &s.PrintingRightFrame, &s.PrintingInsideFrame};
    return frames[index];
}
}  // namespace

void FillPrintOptions(CPrintOptionsDlg& dlg, const CTimingView& view, const CTimingDoc& doc,
                      const SettingsRecord& settings) {
    // A copy is taken because FrameSetting hands out non-const pointers.
    SettingsRecord s = settings;
    const PrintChoices& c = view.m_printChoices;
    // The font ratio lives in the diagram's content, not in the settings record.
    dlg.m_fontRatio = FormatInt(ContentOf(doc).m_diagramSettings.printFontRatio);
    for (int i = 0; i < 5; ++i) dlg.m_frames[i] = *FrameSetting(s, i);
    dlg.m_printAnnotations = s.PrintingWhatAnnotation;
    dlg.m_printCustomRuler = s.PrintingWhatCustomRuler;
    dlg.m_printDelays = s.PrintingWhatDelay;
    dlg.m_printEndMarker = s.PrintingWhatEndDiagramMarker;
    dlg.m_printNamesAllPages = s.PrintingWhatSignalName;
    dlg.m_printReference = s.PrintingWhatReferenceMarker;
    dlg.m_printRuler = s.PrintingWhatRuler;
    dlg.m_rulerAllPages = s.PrintingWhatRulerOnAllPages;
    dlg.m_printSeparator = s.PrintingWhatSignalSpacer;
    dlg.m_printHeadersFooters = s.PrintingWhatHeadersFooters;
    dlg.m_waveformChoice = c.waveformChoice;
    dlg.m_timeRangeMode = c.timeRangeMode;
    dlg.m_pagesAcross = FormatInt(c.pagesAcross);
    // The range in the unit shown now, whichever it was given in.
    const double given = TimeUnitFemtoseconds(c.unit), shown = ContentOf(doc).ShownUnitFactor();
    // The range is scaled only when its unit differs from the shown one: given factor 1000000,
    // shown 1000 and from 5 give 5000. With equal factors the value is copied unchanged, with no
    // floating-point rounding.
    dlg.m_timeFrom = FormatInt(given == shown ? c.from : RoundToInt64(c.from * given / shown));
    // A to of 0 stands for the diagram's end: endOfDiagram divided by the shown unit's factor.
    const long long to = c.to == 0 ? RoundToInt64(ContentOf(doc).m_diagramSettings.endOfDiagram / shown)
                                   : given == shown ? c.to : RoundToInt64(c.to * given / shown);
    dlg.m_timeTo = FormatInt(to);
    dlg.m_firstWaveform = c.firstWaveform;
    dlg.m_lastWaveform = c.lastWaveform;
}

void ApplyPrintOptions(const CPrintOptionsDlg& dlg, CTimingView& view, CTimingDoc& doc, SettingsRecord& settings) {
    PrintChoices& c = view.m_printChoices;
    // The font ratio is kept in the design file: a new one is an edit of the diagram.
    EditsOf(doc).SetPrintFontRatio(FieldNumber(dlg.m_fontRatio));
    // Frames go back by the same index FillPrintOptions used.
    for (int i = 0; i < 5; ++i) *FrameSetting(settings, i) = dlg.m_frames[i];
    settings.PrintingWhatAnnotation = dlg.m_printAnnotations;
    settings.PrintingWhatCustomRuler = dlg.m_printCustomRuler;
    settings.PrintingWhatDelay = dlg.m_printDelays;
    settings.PrintingWhatEndDiagramMarker = dlg.m_printEndMarker;
    settings.PrintingWhatSignalName = dlg.m_printNamesAllPages;
    settings.PrintingWhatReferenceMarker = dlg.m_printReference;
    settings.PrintingWhatRuler = dlg.m_printRuler;
    // Ruler on all pages is kept only while the ruler itself is printed; otherwise it is cleared.
    settings.PrintingWhatRulerOnAllPages = dlg.m_printRuler ? dlg.m_rulerAllPages : 0;
    settings.PrintingWhatSignalSpacer = dlg.m_printSeparator;
    settings.PrintingWhatHeadersFooters = dlg.m_printHeadersFooters;
    // A page count of 0, a negative count or unparsable text becomes 1.
    c.pagesAcross = std::max(1, FieldNumber(dlg.m_pagesAcross));
    c.waveformChoice = dlg.m_waveformChoice;
    c.timeRangeMode = dlg.m_timeRangeMode;
    // An explicit range is stored with the unit it was typed in, so a later fill can convert it if
    // the shown unit changes.
    if (c.timeRangeMode == 2) {
        c.from = TimeFieldNumber(dlg.m_timeFrom);
        c.to = TimeFieldNumber(dlg.m_timeTo);
        c.unit = ContentOf(doc).m_diagramSettings.shownUnit;
    } else if (c.timeRangeMode == 1) {
        double t0 = 0, t1 = 0, y0 = 0, y1 = 0;
        view.Transform().GetVisibleDiagramRange(t0, t1, y0, y1);
        c.unit = ContentOf(doc).m_diagramSettings.shownUnit;
        const double f = ContentOf(doc).ShownUnitFactor();
        c.from = RoundToInt64(t0 / f);
        c.to = RoundToInt64(t1 / f);
        c.timeRangeMode = 2;
    }
    c.firstWaveform = dlg.m_firstWaveform;
    c.lastWaveform = dlg.m_lastWaveform;
}

}  // namespace view
