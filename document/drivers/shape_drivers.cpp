/*
 * Drives the Contact Bounce, Clock Cycles and Drawing Properties dialogs. Each Fill turns a stored
 * record or request into dialog text, writing times as whole display units and keeping a shown
 * copy of the bounce fields; each Apply reads the text back into a copy and keeps a stored value
 * whose text was left as shown. The bounce and drawing editors run through RunPropertyDialog
 * without an Apply button and commit the copy only when StoredAlike finds that it differs.
 * Applying a bounce or clock cycles also writes the dialog defaults, which NewDefaultBounce and
 * ClockCyclesDefaults read for the next new one.
 */
#include "document/drivers/shape_drivers.h"

#include <cstdlib>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/diagram_content.h"
#include "document/dialog_defaults.h"
#include "document/drivers/driver_parts.h"
#include "document/drivers/run_property_dialog.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/model/records.h"
#include "document/object_copies.h"
#include "document/stored_alike.h"
#include "platform/number_format.h"
#include "platform/number_readback.h"

namespace {
// Converts a whole-display-unit text into stored femtoseconds by multiplying by the shown unit
// factor.
double Femtoseconds(const CTimingDoc& doc, const std::string& units) {
    return LeadingInt(units.c_str()) * ContentOf(doc).ShownUnitFactor();
}
}  // namespace

// ---- contact bounces ----

void FillContactBouncePropDlg(CTimingDoc& doc, const Edge& bounce, ContactBouncePropFields& dlg) {
    dlg.m_bounceTime = dlg.m_shownBounceTime = WholeUnits(ContentOf(doc), bounce.duration);
    // The end jitter comes from minUncertainty and the start jitter from maxUncertainty; Apply
    // reverses the same pairing.
    dlg.m_endJitter = dlg.m_shownEndJitter = WholeUnits(ContentOf(doc), bounce.minUncertainty);
    dlg.m_startJitter = dlg.m_shownStartJitter = WholeUnits(ContentOf(doc), bounce.maxUncertainty);
    dlg.m_peaks = dlg.m_shownPeaks = FormatInt(bounce.peakCount);
    // These two edge fields are not edited in the dialog; they are carried through and written
    // back unchanged.
    dlg.m_carriedMark = bounce.gridPosition;
    dlg.m_carriedValue = bounce.labelType;
    dlg.m_unitFactor = ContentOf(doc).ShownUnitFactor();
}

void ApplyContactBouncePropDlg(CTimingDoc& doc, Edge* copy, const ContactBouncePropFields& dlg) {
    copy->state = kStateBounce;
    auto typed = [&](const std::string& text, const std::string& shown, double stored) {
        return text == shown ? stored : Femtoseconds(doc, text);
    };
    copy->duration = typed(dlg.m_bounceTime, dlg.m_shownBounceTime, copy->duration);
    copy->minUncertainty = typed(dlg.m_endJitter, dlg.m_shownEndJitter, copy->minUncertainty);
    copy->maxUncertainty = typed(dlg.m_startJitter, dlg.m_shownStartJitter, copy->maxUncertainty);
    // The peak count is reparsed on every apply, without comparing it to the shown text.
    copy->peakCount = LeadingInt(dlg.m_peaks.c_str());
    copy->gridPosition = dlg.m_carriedMark;
    copy->labelType = dlg.m_carriedValue;
    // The defaults are written on every apply, even when the copy proves unchanged and is freed.
    DialogDefaultsOf(doc).bouncePeaks = copy->peakCount;
    DialogDefaultsOf(doc).bounceTime = copy->duration;
    DialogDefaultsOf(doc).bounceEndJitter = copy->minUncertainty;
    DialogDefaultsOf(doc).bounceStartJitter = copy->maxUncertainty;
}

// Builds a bounce from the dialog defaults; the caller owns the returned edge, and allocation
// failure throws -3.
Edge* NewDefaultBounce(const CTimingDoc& doc, std::int32_t index) {
    Edge* e = NewEdge(nullptr, -1, kStateBounce, DialogDefaultsOf(doc).bounceTime);
    if (!e) throw -3;
    e->index = index;
    e->peakCount = DialogDefaultsOf(doc).bouncePeaks;
    e->minUncertainty = DialogDefaultsOf(doc).bounceEndJitter;
    e->maxUncertainty = DialogDefaultsOf(doc).bounceStartJitter;
    return e;
}

void EditContactBounceProperties(CTimingDoc& doc, Waveform* w, std::int32_t edgeIndex) {
    Edge* live = w ? FindEdgeByIndex(w, edgeIndex) : nullptr;
    // Only an edge in the bounce state opens this dialog.
    if (!live || live->state != kStateBounce) return;
    RunPropertyDialog<ContactBouncePropFields>(
        doc, kContactBouncePropTemplate,
        [&](ContactBouncePropFields& f) {
            FillContactBouncePropDlg(doc, *live, f);
            f.m_waveform = w;
            // The edge two indices on is given as the state after the bounce; it is null when
            // there is none.
            f.m_nextEdge = FindEdgeByIndex(w, edgeIndex + 2);
            f.m_ownLength = live->duration;
        },
        [&](CTimingDoc& d, const ContactBouncePropFields& f) {
            // Each apply copies the live edge afresh, so the copy starts from what is stored.
            Edge* copy = CopyEdge(live);
            if (!copy) throw -3;
            ApplyContactBouncePropDlg(d, copy, f);
            if (StoredAlike(copy, live)) {
                FreeEdge(copy);
                return true;
            }
            // The edit names the waveform by its name and carries the edited copy.
            Commit(d).Stage(EditRequest(kActEditBounce).TargetName(w->name).With(copy)).Push();
            return true;
        },
        false);
}

// ---- clock cycles ----

ClockCyclesRequest ClockCyclesDefaults(const CTimingDoc& doc) {
    // The request is zero-initialised, and the fields set below come from the stored defaults.
    ClockCyclesRequest r{};
    r.periods = DialogDefaultsOf(doc).cyclesPeriods;
    r.period = DialogDefaultsOf(doc).cyclesPeriod;
    r.duty = DialogDefaultsOf(doc).cyclesDuty;
    r.risingJitter = DialogDefaultsOf(doc).cyclesRisingJitter;
    r.fallingJitter = DialogDefaultsOf(doc).cyclesFallingJitter;
    return r;
}

// Femtoseconds per period unit: index 0 is microseconds (1e9), 1 nanoseconds (1e6), 2 picoseconds
// (1e3), and any other index falls back to the display unit; index 1 with "2.5" gives 2.5e6.
double ClockCyclesPeriodUnit(int unitIndex, double displayUnitFactor) {
    switch (unitIndex) {
        case 0: return 1e9;
        case 1: return 1e6;
        case 2: return 1e3;
        default: return displayUnitFactor;
    }
}

void FillClockCyclesPropDlg(CTimingDoc& doc, const ClockCyclesRequest& r, ClockCyclesPropFields& dlg) {
    dlg.m_periods = FormatInt(r.periods);
    dlg.m_duty = FormatInt(r.duty);
    dlg.m_risingJitter = WholeUnits(ContentOf(doc), r.risingJitter);
    dlg.m_fallingJitter = WholeUnits(ContentOf(doc), r.fallingJitter);
    dlg.m_displayUnitFactor = ContentOf(doc).ShownUnitFactor();
    // Only ps, ns and us display units get a period unit; any other unit leaves the index at -1.
    switch (ContentOf(doc).m_diagramSettings.shownUnit) {
        case kUnitPs: dlg.m_unitIndex = 2; break;
        case kUnitNs: dlg.m_unitIndex = 1; break;
        case kUnitUs: dlg.m_unitIndex = 0; break;
        default: dlg.m_unitIndex = -1; break;
    }
    // The period last given, as it was typed (a frequency's period is rarely whole).
    dlg.m_period = FormatExactIn(r.period, ClockCyclesPeriodUnit(dlg.m_unitIndex, dlg.m_displayUnitFactor));
}

void ApplyClockCyclesPropDlg(CTimingDoc& doc, ClockCyclesRequest& r, const ClockCyclesPropFields& dlg) {
    r.periods = LeadingInt(dlg.m_periods.c_str());
    r.duty = LeadingInt(dlg.m_duty.c_str());
    // Unlike the other fields, the period is read as a double, so a fractional period typed in the
    // dialog is kept.
    r.period = LeadingDouble(dlg.m_period.c_str()) * ClockCyclesPeriodUnit(dlg.m_unitIndex, ContentOf(doc).ShownUnitFactor());
    r.risingJitter = Femtoseconds(doc, dlg.m_risingJitter);
    r.fallingJitter = Femtoseconds(doc, dlg.m_fallingJitter);
    DialogDefaultsOf(doc).cyclesPeriods = r.periods;
    DialogDefaultsOf(doc).cyclesDuty = r.duty;
    DialogDefaultsOf(doc).cyclesPeriod = r.period;
    DialogDefaultsOf(doc).cyclesRisingJitter = r.risingJitter;
    DialogDefaultsOf(doc).cyclesFallingJitter = r.fallingJitter;
}

// ---- drawings ----

const char* DrawingCaption(int drawingKind) {
    // Any kind other than brace or box is captioned as a line.
    switch (drawingKind) {
        case kDrawBrace: return "Brace Properties";
        case kDrawBox: return "Box Properties";
        default: return "Line Properties";
    }
}

void FillDrawingPropDlg(CTimingDoc&, const Drawing& d, DrawingPropFields& dlg) {
    dlg.m_label = d.labelText ? d.labelText : "";
    dlg.m_colour = d.lineColour;
    dlg.m_fontColour = d.colour;
    dlg.m_font = d.font;
    dlg.m_drawingKind = d.drawingKind;
    dlg.m_startArrow = d.startArrow;
    dlg.m_endArrow = d.endArrow;
    dlg.m_style = d.lineStyle;
    dlg.m_widthText = FormatInt(d.lineWidth);
    // The brace side is inverted between record and dialog: a nonzero stored side shows as 0, and
    // Apply turns 0 back into 1.
    dlg.m_braceSide = d.braceSide ? 0 : 1;
    dlg.m_hidden = d.hidden;
    dlg.m_filled = d.filled;
    // Set when both points lie at one depth, which decides whether the brace opens left or right.
    dlg.m_horizontal = d.y1 == d.y2;
    dlg.m_caption = DrawingCaption(d.drawingKind);
}

void ApplyDrawingPropDlg(CTimingDoc&, Drawing* copy, const DrawingPropFields& dlg) {
    // An empty label is stored as no text rather than an empty string.
    SetHeapText(&copy->labelText, dlg.m_label.empty() ? nullptr : dlg.m_label.c_str());
    copy->lineColour = dlg.m_colour;
    copy->colour = dlg.m_fontColour;
    copy->font = dlg.m_font;
    copy->drawingKind = dlg.m_drawingKind;
    copy->startArrow = dlg.m_startArrow;
    copy->endArrow = dlg.m_endArrow;
    copy->lineStyle = dlg.m_style;
    // The line width is at least 1, so typing 0 or a negative number stores 1.
    copy->lineWidth = std::max(1, LeadingInt(dlg.m_widthText.c_str()));
    copy->braceSide = dlg.m_braceSide == 0 ? 1 : 0;
    copy->hidden = dlg.m_hidden;
    copy->filled = dlg.m_filled;
}

// Copies the edited drawing, applies the dialog and hands live and copy to EditDrawing (live
// first) only when they differ; otherwise the copy is freed.
void CommitDrawingPropDlg(CTimingDoc& doc, const DrawingPropFields& dlg) {
    Drawing* copy = CopyDrawing(dlg.m_drawing);
    if (!copy) throw -3;
    ApplyDrawingPropDlg(doc, copy, dlg);
    if (StoredAlike(copy, dlg.m_drawing)) {
        FreeDrawing(copy);
        return;
    }
    EditsOf(doc).EditDrawing(dlg.m_drawing, copy);
}

void EditDrawingProperties(CTimingDoc& doc, Drawing* d) {
    if (!d) return;
    RunPropertyDialog<DrawingPropFields>(
        doc, kDrawingPropTemplate,
        [&](DrawingPropFields& f) {
            FillDrawingPropDlg(doc, *d, f);
            // Fill does not set the drawing, so it is attached here for the commit.
            f.m_drawing = d;
        },
        [&](CTimingDoc& dc, const DrawingPropFields& f) {
            // The commit returns nothing, so this apply always reports success.
            CommitDrawingPropDlg(dc, f);
            return true;
        },
        false);
}
