/*
 * Keeps every control's state in a map keyed by id and moves values between dialog members and
 * those states. A host's RunModal calls Open, which resets each state from the template and then
 * runs OnInitDialog. User actions (Type, Click, Select, Press) change the state and then Notify,
 * which calls a routed handler or, for OK and Cancel clicks, the default. EndDialog records the
 * result and tells the observer. One process-wide host pointer is shared; ScriptedDialogHost
 * installs itself while it lives and puts the previous host back.
 */
#include "dialogs/dialog_base.h"

#include <algorithm>

#include "document/unrun_steps.h"

namespace {
// Null until a host is set; DoModal then answers kIdCancel without opening the dialog.
DialogHost* g_host = nullptr;
}

void SetDialogHost(DialogHost* host) { g_host = host; }
DialogHost* GetDialogHost() { return g_host; }

// Linear search that returns the first control with that id, or null when there is none.
const ControlSpec* DialogTemplate::Find(int id) const {
    for (const ControlSpec& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

// ---- data exchange ----

void DataExchange::Text(int id, std::string& value) {
    if (m_saving)
        value = m_dialog.Text(id);
    else
        m_dialog.SetText(id, value);
}

void DataExchange::Check(int id, int& value) {
    if (m_saving)
        value = m_dialog.IsChecked(id) ? 1 : 0;
    else
        m_dialog.SetCheck(id, value != 0 ? 1 : 0);
}

// On save, the first button that is on gives the position, -1 when none is; on load, a value
// outside the list turns every button off.
void DataExchange::Radio(const std::vector<int>& ids, int& value) {
    if (m_saving) {
        value = -1;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (m_dialog.IsChecked(ids[i])) {
                value = static_cast<int>(i);
                break;
            }
    } else {
        for (std::size_t i = 0; i < ids.size(); ++i) m_dialog.SetCheck(ids[i], static_cast<int>(i) == value ? 1 : 0);
    }
}

// On load, SetSelection turns an out-of-range position into -1 with empty text.
void DataExchange::ListIndex(int id, int& value) {
    if (m_saving)
        value = m_dialog.Selection(id);
    else
        m_dialog.SetSelection(id, value);
}

// ---- dialog ----

Dialog::Dialog(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate) {}

// The result is reset before the run, so a host that never calls EndDialog still returns
// kIdCancel.
int Dialog::DoModal() {
    DialogHost* host = GetDialogHost();
    if (!host) return kIdCancel;
    m_result = kIdCancel;
    return host->RunModal(*this);
}

// The state map is cleared, so reopening the same dialog starts from the template. Edits and
// combos get no caption text, since their text is their content.
void Dialog::Open() {
    m_states.clear();
    for (const ControlSpec& c : m_template.controls) {
        ControlState& s = m_states[c.id];
        if (c.kind != ControlKind::kEdit && c.kind != ControlKind::kCombo) s.text = c.caption;
        s.enabled = (c.flags & kCtlDisabled) == 0;
        s.shown = (c.flags & kCtlHidden) == 0;
    }
    m_open = true;
    m_result = kIdCancel;
    OnInitDialog();
}

void Dialog::OnInitDialog() { UpdateData(false); }

void Dialog::OnOK() {
    UpdateData(true);
    EndDialog(kIdOk);
}

void Dialog::OnCancel() { EndDialog(kIdCancel); }

void Dialog::EndDialog(int result) {
    m_result = result;
    m_open = false;
    if (m_observer) m_observer->DialogEnded(result);
}

void Dialog::UpdateData(bool save) {
    DataExchange dx(*this, save);
    Exchange(dx);
}

void Dialog::WhenInputPauses(std::function<void()> task) {
    if (m_observer && m_observer->RunWhenInputPauses(task)) return;
    task();
}

void Dialog::Route(int id, Notification what, std::function<void()> handler) {
    m_handlers[{id, what}] = std::move(handler);
}

// A routed handler takes precedence, even for OK and Cancel; only unrouted clicks on those two
// fall back to OnOK and OnCancel.
void Dialog::Notify(int id, Notification what) {
    // A dialog that has ended takes no more input.
    if (!m_open) return;
    auto it = m_handlers.find({id, what});
    if (it != m_handlers.end()) {
        it->second();
        return;
    }
    if (what != Notification::kClicked) return;
    if (id == kIdOk)
        OnOK();
    else if (id == kIdCancel)
        OnCancel();
}

void Dialog::Type(int id, const std::string& text) {
    MutableState(id).text = text;
    Changed(id);
    Notify(id, Notification::kChanged);
}

// For radios A (group start), B and C, clicking C walks back to A, then forward over the run of
// radios up to the next group start, turning C on and A and B off.
void Dialog::Click(int id) {
    const ControlSpec* spec = m_template.Find(id);
    if (spec && spec->kind == ControlKind::kCheck) {
        MutableState(id).checked = IsChecked(id) ? 0 : 1;
        Changed(id);
    } else if (spec && spec->kind == ControlKind::kRadio) {
        // The radio turns on and the others of its group off.
        auto self = std::find_if(m_template.controls.begin(), m_template.controls.end(),
                                 [id](const ControlSpec& c) { return c.id == id; });
        auto first = self;
        while (first != m_template.controls.begin() && !(first->flags & kCtlGroupStart)) --first;
        for (auto it = first; it != m_template.controls.end() && it->kind == ControlKind::kRadio; ++it) {
            if (it != first && (it->flags & kCtlGroupStart)) break;
            SetCheck(it->id, it->id == id ? 1 : 0);
        }
    }
    Notify(id, Notification::kClicked);
}

void Dialog::Select(int id, int position) {
    SetSelection(id, position);
    Notify(id, Notification::kSelChange);
}

void Dialog::Press(int id) { Notify(id, Notification::kClicked); }

// A missing id returns a shared default state without inserting one, so const readers never add
// entries.
const ControlState& Dialog::State(int id) const {
    static const ControlState kNone;
    auto it = m_states.find(id);
    return it == m_states.end() ? kNone : it->second;
}

// Creates a default state on first use, so setters work on ids the template lacks.
ControlState& Dialog::MutableState(int id) { return m_states[id]; }

void Dialog::Changed(int id) {
    if (m_observer) m_observer->ControlChanged(id);
}

// For example, on a list with items "Middle" and "Top", text "Top" selects position 1, while text
// typed into a combo that matches no item keeps the text and sets the selection to -1.
void Dialog::SetText(int id, const std::string& text) {
    ControlState& s = MutableState(id);
    s.text = text;
    // A drop list's text is its selected item.
    if (!s.items.empty()) {
        s.selection = -1;
        for (std::size_t i = 0; i < s.items.size(); ++i)
            if (s.items[i] == text) {
                s.selection = static_cast<int>(i);
                break;
            }
    }
    Changed(id);
}

void Dialog::SetCheck(int id, int checked) {
    MutableState(id).checked = checked;
    Changed(id);
}

// The old selection and text are dropped, so callers restore the selection or text after
// refilling.
void Dialog::SetItems(int id, const std::vector<std::string>& items) {
    ControlState& s = MutableState(id);
    s.items = items;
    s.selection = -1;
    s.text.clear();
    Changed(id);
}

// Out-of-range positions, including -1, leave no selection and empty text.
void Dialog::SetSelection(int id, int position) {
    ControlState& s = MutableState(id);
    s.selection = position >= 0 && position < static_cast<int>(s.items.size()) ? position : -1;
    s.text = s.selection >= 0 ? s.items[static_cast<std::size_t>(s.selection)] : std::string();
    Changed(id);
}

void Dialog::Enable(int id, bool enabled) {
    MutableState(id).enabled = enabled;
    Changed(id);
}

void Dialog::Show(int id, bool shown) {
    MutableState(id).shown = shown;
    Changed(id);
}

void Dialog::SetColour(int id, Colour colour) {
    MutableState(id).colour = colour;
    Changed(id);
}

void Dialog::SetFont(int id, const LogFont& font, Colour colour) {
    ControlState& s = MutableState(id);
    s.hasFont = true;
    s.font = font;
    s.colour = colour;
    Changed(id);
}

// Replaces the whole state without calling Changed, so the window is not told back of a change it
// made itself.
void Dialog::SetStateFromWindow(int id, const ControlState& state) { MutableState(id) = state; }

// ---- scripted host ----

ScriptedDialogHost::ScriptedDialogHost() : m_previous(GetDialogHost()) { SetDialogHost(this); }

// Any step or colour still queued is reported at the place where it was queued.
ScriptedDialogHost::~ScriptedDialogHost() {
    SetDialogHost(m_previous);
    for (const auto& left : m_steps) ReportUnrunStep(left.where, "a scripted dialog step never ran: no dialog opened for it");
    for (const auto& left : m_colours) ReportUnrunStep(left.where, "a scripted colour was never asked for");
}

// Each run takes one queued step, first in first out. The title is recorded after Open, so a
// caption set in OnInitDialog is the one recorded; a dialog the step left open is cancelled.
int ScriptedDialogHost::RunModal(Dialog& dialog) {
    ++m_runs;
    dialog.Open();
    m_titles.push_back(dialog.Caption());
    if (!m_steps.empty()) {
        Step step = std::move(m_steps.front().value);
        m_steps.pop_front();
        step(dialog);
    }
    if (dialog.IsOpen()) dialog.EndDialog(kIdCancel);
    return dialog.Result();
}

// With nothing queued it answers false, as a cancelled colour dialog would.
bool ScriptedDialogHost::PickColour(Colour& colour) {
    if (m_colours.empty()) return false;
    colour = m_colours.front().value;
    m_colours.pop_front();
    return true;
}
