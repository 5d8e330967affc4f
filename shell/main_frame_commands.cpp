/*
 * Carries out the Measure commands through a MeasureHost that the window layer implements, and
 * decides frame command states and help actions from plain values. OnMeasureFromRef either goes
 * back to zero through OnMeasureFromZero or asks for a time through AskReferenceTime.
 * AskReferenceTime itself falls back to OnMeasureFromZero when "0" is typed.
 */
#include "shell/main_frame_commands.h"

#include "document/app_services.h"
#include "document/model/records.h"
#include "platform/number_format.h"
#include "shell/help_topics.h"
#include "shell/menu_model.h"

namespace {

const char* UnitLabel(int unit) {
    switch (unit) {
        case kUnitPs: return "ps";
        case kUnitUs: return "us";
        case kUnitMs: return "ms";
        case kUnitS: return "s";
        // Any unit not listed is labelled "ns".
        default: return "ns";
    }
}

}  // namespace

void OnMeasureFromZero(MeasureHost& host) {
    // The menu checks and the global cursor setting change even without an active view; only the
    // reference time and the view's cursor need one.
    host.SetMenuCheck(cmd::kMeasureFromZero, true);
    host.SetMenuCheck(cmd::kMeasureFromRef, false);
    App().Settings().ShowCursor = 1;
    host.SetMenuCheck(cmd::kShowTimeCursor, true);
    if (!host.HasActiveView()) return;
    host.SetReferenceTime(0.0);
    host.ShowTimeCursor();
}

void OnMeasureFromRef(MeasureHost& host) {
    if (host.HasActiveView() && host.ReferenceTime() > 0.0) {
        OnMeasureFromZero(host);
        return;
    }
    AskReferenceTime(host);
}

void AskReferenceTime(MeasureHost& host) {
    if (!host.HasActiveView() || !host.HasActiveDiagram()) return;
    const int unit = host.DisplayUnit();
    const double unitFs = TimeUnitFemtoseconds(unit);
    MeasureRefRequest request;
    // The current reference is offered in whole display units: the reference time divided by the
    // unit's size in femtoseconds, rounded.
    request.timeText = FormatInt(RoundToInt64(host.ReferenceTime() / unitFs));
    request.unitLabel = UnitLabel(unit);
    request.snap = 0;
    const bool ok = host.RunMeasureRefDialog(request);
    // The diagram views are repainted whether the dialog was confirmed or cancelled.
    host.InvalidateDiagramViews();
    if (!ok) return;
    if (request.timeText == "0") {
        OnMeasureFromZero(host);
        return;
    }
    // Only the leading number of the text counts, scaled back to femtoseconds; snap 1 and 2 then
    // move it to the nearest edge with bound -1 or 1.
    double time = LeadingDouble(request.timeText.c_str()) * unitFs;
    if (request.snap == 1) time = host.FindNearestEdgeTime(time, -1);
    else if (request.snap == 2) time = host.FindNearestEdgeTime(time, 1);
    host.SetReferenceTime(time);
    // A reference time is read off the time cursor: it shows, as when the marker is dragged.
    if (time > 0.0) {
        App().Settings().ShowCursor = 1;
        host.ShowTimeCursor();
    }
}

bool UpdateFrameCommand(int command, const FrameFacts& facts, CommandState& state) {
    // Reset first, so fields that a case leaves alone keep their defaults.
    state = CommandState{};
    switch (command) {
        case cmd::kMeasureFromZero:
            state.enabled = facts.hasView;
            // The two Measure checks split at kMeasureFromZeroLimit: a reference of 100 fs checks
            // from Zero, while 101 fs checks from Ref.
            state.checked = facts.hasView && facts.referenceTime <= kMeasureFromZeroLimit;
            return true;
        case cmd::kMeasureFromRef:
            state.enabled = facts.hasView;
            state.checked = facts.hasView && facts.referenceTime > kMeasureFromZeroLimit;
            return true;
        case cmd::kToolPalette:
            state.checked = facts.paletteShown;
            return true;
        case cmd::kPaletteCustomization:
        case cmd::kHelpContents:
        case cmd::kContextHelp:
            return true;
        case cmd::kEditUndo:
        case cmd::kEditRedo: {
            // Reached only when no diagram answers: the last one's "Undo 'step'" must not stay.
            static const MenuBarModel menus = BuildMenuBarModel(MenuKind::Diagram);
            const MenuItem* item = FindMenuItem(menus, command);
            state.enabled = false;
            state.text = item ? item->text : std::string();
            return true;
        }
        default:
            if (command >= cmd::kMruFirst && command <= cmd::kMruLast) return true;
            return false;
    }
}

bool IsFrameCheckCommand(int command) {
    return command == cmd::kMeasureFromZero || command == cmd::kMeasureFromRef || command == cmd::kToolPalette;
}

int HelpContentsTopic(int buttonUnderMouse) {
    return buttonUnderMouse != 0 ? CommandHelpTopic(buttonUnderMouse) : kContentsTopic;
}

WhatsThisClick DecideWhatsThisClick(int buttonCommand, bool hasView) {
    WhatsThisClick click;
    // Pointer with a view only abandons the tool step, and restart stays false, so the mode ends.
    // Any other click restarts the mode. With no button, it shows hover info when there is a view.
    // With a button, it erases the hover info (with a view) and shows that button's popup.
    if (buttonCommand == cmd::kPointer && hasView) {
        click.abortToolStep = true;
        return click;
    }
    click.restart = true;
    if (buttonCommand == 0) {
        click.showHoverInfo = hasView;
        return click;
    }
    click.eraseHoverInfo = hasView;
    click.popupCommand = buttonCommand;
    return click;
}
