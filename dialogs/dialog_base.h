#pragma once
// The dialog base: every dialog is data plus one class, with no window of its own.
//
// How a dialog is written (see grid_prop_dlg.h for a small complete one):
//  1. Data. A DialogTemplate gives the title, every control (id, kind, caption, flags) and the
//     layout: sections (an optional group caption and rows of control ids) in one or two columns,
//     plus the bottom buttons with their roles (OK, Cancel, Apply, Help). Ids are the dialog's
//     own control ids; 1 is OK and 2 Cancel unless the template says otherwise.
//  2. Members. The dialog class derives from Dialog and keeps its values as plain members
//     (std::string texts, int checks, radio and list positions). The members are its whole
//     interface: whoever runs it writes them, calls DoModal and reads them back on kIdOk. A
//     dialog that the document's drivers run takes its members from a field struct declared in
//     document/drivers/ (the class derives from both, e.g. CClockPropDlg : Dialog, ClockPropFields)
//     and is registered by template number in property_dialogs.cpp.
//  3. Exchange. Override Exchange(DataExchange&) and call dx.Text / dx.Check / dx.Radio /
//     dx.ListIndex once per member, in the order the values are to be read. UpdateData(true)
//     moves the controls into the members, UpdateData(false) the members into the controls.
//  4. Handlers. In the constructor, Route(id, notification, [this] { OnSomething(); }) for each
//     control notification the dialog answers (kClicked, kChanged, kSelChange, kKillFocus).
//     Handlers work on the control states (Text, SetText, IsChecked, Enable, SetItems ...) and
//     on the members.
//  5. Checks. A ValidateFields member runs the checks of dialog_checks.h one field after the
//     other and stops at the first failure (its message is already shown under "Error found").
//  6. OnInitDialog / OnOK. Override OnInitDialog to fill the drop lists, then call
//     Dialog::OnInitDialog (it puts the members into the controls), then set enabled states.
//     OnOK checks and ends with EndDialog(kIdOk); returning without EndDialog keeps it open.
//
// Apply: a dialog with an Apply button checks its fields and then calls ApplyChanges(), which
// runs the callback its runner was handed by the driver (the driver applies through the edit
// path); OK only ends the dialog and the driver applies after the run.
//
// Running: a driver runs a dialog through the document's DialogRunner (HostDialogRunner, in
// property_dialogs.h, knows the dialog classes by template); a dialog that opens another (Grid ...,
// Font) calls DoModal. Both hand the dialog to the installed DialogHost (the wx binding renders
// it; tests install a ScriptedDialogHost that types into controls and presses buttons). Without
// a host a dialog answers kIdCancel. Tests may also drive a dialog directly: Open(), then Type /
// Click / Select / Press, then read Result() and the members.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/unrun_steps.h"
#include "platform/font_colour.h"
#include "platform/modal_dialog.h"

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

enum class ControlKind {
    kStatic,      // a label; its caption can change
    kEdit,        // a one-line text field
    kCheck,       // a check box
    kRadio,       // a radio button; kGroupStart begins a group
    kDropList,    // a drop-down list of texts (no typing)
    kButton,      // a push button
    kLineStyle,   // an owner-drawn drop list of line pictures (line_style_items.h)
    kColourSwatch,  // a button that shows a colour
    kSpin,        // up and down arrows beside a field (kSpinUp, kSpinDown)
    kCombo,       // a drop-down list whose text can also be typed
};

enum ControlFlags : int {
    kCtlDisabled = 1,      // disabled when the dialog opens
    kCtlHidden = 2,        // hidden when the dialog opens
    kCtlGroupStart = 4,    // first radio button of a group
    kCtlWide = 8,          // a field that takes the rest of its row
    kCtlUnitLabel = 16,    // a short label after a field (units)
    kCtlNoneEntry = 32,    // a line-style list whose first item is "None"
    kCtlMultiLine = 64,    // an edit of several lines, CR LF between them; Enter starts a new line
    kCtlLongList = 128,    // a drop list that may hold every row (or parameter) of the diagram
};

// Where a button sits: among the controls, or with the dialog's standard buttons.
enum class ButtonRole { kNone, kOk, kCancel, kApply, kHelp };

struct ControlSpec {
    int id = 0;
    ControlKind kind = ControlKind::kStatic;
    std::string caption;
    int flags = 0;
    ButtonRole role = ButtonRole::kNone;
    int widthChars = 0;  // a field's width in characters; 0 lets the renderer choose
    int lineMode = 1;    // a line-style list's pictures (LineStyleMode)
};

// A block of rows; each row is a list of control ids laid out as grid columns (0 leaves a cell
// empty). With a caption, the block is framed as a group.
struct DialogSection {
    std::string caption;
    int column = 0;  // 0 left, 1 right
    std::vector<std::vector<int>> rows;
};

struct DialogTemplate {
    int resourceId = 0;
    std::string title;
    std::vector<ControlSpec> controls;
    std::vector<DialogSection> sections;
    const ControlSpec* Find(int id) const;
};

enum class Notification { kClicked, kChanged, kSelChange, kKillFocus, kSpinUp, kSpinDown };

// What each control holds while the dialog is open.
struct ControlState {
    std::string text;  // edit text, label or button caption, or the drop list's selected text
    int checked = 0;
    std::vector<std::string> items;
    int selection = -1;
    bool enabled = true;
    bool shown = true;
    Colour colour = 0;  // a swatch's colour, or an edit's text colour when it has a font
    bool hasFont = false;  // an edit shown in its own font
    LogFont font{};
};

class Dialog;

// Told of every change the dialog makes to its controls, so that a window can follow.
class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void ControlChanged(int id) = 0;
    virtual void DialogEnded(int result) = 0;
    // Takes a task to run once the user's input pauses, in place of one still waiting; false
    // when the observer runs nothing later (the dialog then runs it at once).
    virtual bool RunWhenInputPauses(std::function<void()>& task) { return false; }
};

// Runs dialogs modally: the wx binding shows them, tests script them.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Opens the dialog (Open), lets the user work, and returns its result.
    virtual int RunModal(Dialog& dialog) = 0;
    // The colour dialog; true with the choice in colour.
    virtual bool PickColour(Colour& colour) { return false; }
};
void SetDialogHost(DialogHost* host);
DialogHost* GetDialogHost();

// Moves members to controls (saving false) or controls to members (saving true).
class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saving) : m_dialog(dialog), m_saving(saving) {}
    bool Saving() const { return m_saving; }
    void Text(int id, std::string& value);
    void Check(int id, int& value);
    // A radio group given by its buttons in order: the position of the one that is on, -1 none.
    void Radio(const std::vector<int>& ids, int& value);
    // A drop list's selected position (-1 none).
    void ListIndex(int id, int& value);

private:
    Dialog& m_dialog;
    bool m_saving;
};

class Dialog : public ModalDialog {
public:
    explicit Dialog(const DialogTemplate& dialogTemplate);
    ~Dialog() override = default;

    const DialogTemplate& Template() const { return m_template; }
    // The window's caption: the template's title unless the dialog was given another.
    const std::string& Caption() const { return m_windowCaption.empty() ? m_template.title : m_windowCaption; }
    void SetCaption(const std::string& caption) { m_windowCaption = caption; }
    int TemplateId() const override { return m_template.resourceId; }

    // What the dialog's Apply button does once its checks passed (the runner hands it over);
    // false when the values could not be applied.
    void SetApplyCallback(std::function<bool()> apply) { m_apply = std::move(apply); }
    bool CanApply() const { return static_cast<bool>(m_apply); }

    // Runs the dialog through the installed host; kIdOk or kIdCancel (or what EndDialog gave).
    int DoModal();
    // Puts every control in its template state, the members into them, then OnInitDialog.
    void Open();
    bool IsOpen() const { return m_open; }
    int Result() const { return m_result; }

    // The user's side: what a window (or a test) does to a control. Each tells the dialog's
    // handler of it, as the window system would.
    void Type(int id, const std::string& text);    // kChanged
    void Click(int id);                            // a check or radio toggles; kClicked
    void Select(int id, int position);             // kSelChange
    void Press(int id);                            // a button: OK and Cancel end the dialog
    void Notify(int id, Notification what);
    // Escape, the window's close box.
    void Cancel() { Press(kIdCancel); }

    // ---- control states (for handlers, the window binding and tests) ----
    const ControlState& State(int id) const;
    const std::string& Text(int id) const { return State(id).text; }
    bool IsChecked(int id) const { return State(id).checked != 0; }
    bool IsEnabled(int id) const { return State(id).enabled; }
    bool IsShown(int id) const { return State(id).shown; }
    int Selection(int id) const { return State(id).selection; }
    // Changes a control without telling its handler (as the window system's own setters).
    void SetText(int id, const std::string& text);
    void SetCheck(int id, int checked);
    void SetItems(int id, const std::vector<std::string>& items);
    void SetSelection(int id, int position);
    void Enable(int id, bool enabled);
    void Show(int id, bool shown);
    void SetColour(int id, Colour colour);
    // Shows an edit's text in a font (heights in points) and colour.
    void SetFont(int id, const LogFont& font, Colour colour);
    // Sets the control's state straight from the window, before the window tells of a change.
    void SetStateFromWindow(int id, const ControlState& state);

    void UpdateData(bool save);
    void EndDialog(int result);

    // Runs task once the user's input pauses, so that work that follows typing (measuring what a
    // value typed asks for) waits until the typing stops: the window runs it when no input has
    // come for a moment, a later call replacing one still waiting, and drops it when the dialog
    // ends; without a window it runs at once.
    void WhenInputPauses(std::function<void()> task);

    // Routes a control's notification to a handler (dialogs do this in their constructors).
    void Route(int id, Notification what, std::function<void()> handler);

    void SetObserver(ControlObserver* observer) { m_observer = observer; }
    ControlObserver* Observer() const { return m_observer; }

protected:
    virtual void Exchange(DataExchange& dx) {}
    virtual void OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Runs the Apply callback; false without one.
    bool ApplyChanges() { return m_apply ? m_apply() : false; }

private:
    std::function<bool()> m_apply;
    ControlState& MutableState(int id);
    void Changed(int id);
    const DialogTemplate& m_template;
    std::string m_windowCaption;
    std::map<int, ControlState> m_states;
    std::map<std::pair<int, Notification>, std::function<void()>> m_handlers;
    ControlObserver* m_observer = nullptr;
    bool m_open = false;
    int m_result = kIdCancel;
};

// Runs dialogs for tests: each script step gets the open dialog (and may press its buttons);
// a dialog no step ended is cancelled. A step or colour answer still queued when the host goes
// is reported where it was queued (document/unrun_steps.h): the dialog it waited for never opened.
class ScriptedDialogHost : public DialogHost {
public:
    using Step = std::function<void(Dialog&)>;
    ScriptedDialogHost();
    ~ScriptedDialogHost() override;
    ScriptedDialogHost(const ScriptedDialogHost&) = delete;
    ScriptedDialogHost& operator=(const ScriptedDialogHost&) = delete;

    void Then(Step step, StepSource where = {__builtin_FILE(), __builtin_LINE()}) {
        m_steps.push_back({std::move(step), where});
    }
    void AnswerColour(Colour colour, StepSource where = {__builtin_FILE(), __builtin_LINE()}) {
        m_colours.push_back({colour, where});
    }
    int RunModal(Dialog& dialog) override;
    bool PickColour(Colour& colour) override;
    int RunCount() const { return m_runs; }
    // Steps and colour answers queued and not yet used.
    std::size_t Pending() const { return m_steps.size() + m_colours.size(); }
    // Captions of the dialogs run, in order.
    const std::vector<std::string>& Titles() const { return m_titles; }

private:
    template <class T>
    struct Queued {
        T value;
        StepSource where;
    };
    DialogHost* m_previous;
    std::deque<Queued<Step>> m_steps;
    std::deque<Queued<Colour>> m_colours;
    std::vector<std::string> m_titles;
    int m_runs = 0;
};
