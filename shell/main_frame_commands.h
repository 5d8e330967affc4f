#pragma once
// The main window's own commands without the window: measuring from zero or from a reference
// time, which frame commands are enabled and checked, and what F1 and a What's This click do.
// The window layer answers the host's questions and carries out its requests.
#include <string>

#include "platform/doc_view.h"

// Reference times at or below this count as measuring from zero (femtoseconds).
constexpr double kMeasureFromZeroLimit = 100.0;

// The Measure from Reference dialog's fields.
struct MeasureRefRequest {
    std::string timeText;   // whole display units
    std::string unitLabel;  // "ps", "ns", "us", "ms" or "s"
    int snap = 0;           // 0 absolute position, 1 earliest edge, 2 latest edge
};

class MeasureHost {
public:
    virtual ~MeasureHost() = default;
    virtual bool HasActiveView() const = 0;
    virtual bool HasActiveDiagram() const = 0;
    // The active view's reference time (0: measuring from zero).
    virtual double ReferenceTime() const = 0;
    virtual void SetReferenceTime(double time) = 0;
    // The active view shows its time cursor (the setting is on): it keeps its own copy of the
    // setting, which the Measure commands turn on.
    virtual void ShowTimeCursor() = 0;
    // The active diagram's display unit (TimeUnit).
    virtual int DisplayUnit() const = 0;
    virtual double FindNearestEdgeTime(double time, int bound) const = 0;
    virtual void SetMenuCheck(int command, bool checked) = 0;
    // Runs the dialog; true on OK with the fields as typed.
    virtual bool RunMeasureRefDialog(MeasureRefRequest& request) = 0;
    virtual void InvalidateDiagramViews() = 0;
};

void OnMeasureFromZero(MeasureHost& host);
// Works as a toggle: a view measuring from a reference goes back to zero, else asks for a time.
void OnMeasureFromRef(MeasureHost& host);
void AskReferenceTime(MeasureHost& host);

// What the frame's update handlers need to know.
struct FrameFacts {
    bool hasView = false;
    double referenceTime = 0.0;
    bool paletteShown = true;
};
// The state of a command the frame answers for itself; false for any other command.
bool UpdateFrameCommand(int command, const FrameFacts& facts, CommandState& state);
// Whether the frame's command carries a check mark (its state's checked applies).
bool IsFrameCheckCommand(int command);

// F1 over a toolbar button opens the button's topic; anywhere else the contents.
int HelpContentsTopic(int buttonUnderMouse);

// What a click in What's This mode does: with the Pointer button and a view, the view's tool
// step is abandoned and the mode ends; elsewhere the view's information strip (no button) or the
// button's popup text is shown, and the mode goes on for the next click.
struct WhatsThisClick {
    bool abortToolStep = false;
    bool showHoverInfo = false;
    bool eraseHoverInfo = false;
    int popupCommand = 0;  // the command whose popup text shows; 0 none
    bool restart = false;
};
WhatsThisClick DecideWhatsThisClick(int buttonCommand, bool hasView);
