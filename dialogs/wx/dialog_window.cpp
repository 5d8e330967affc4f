/*
 * Builds a wxWidgets window for any dialog from its template and keeps the window and the dialog
 * in step. The DialogWindow constructor has DialogControls lay out the template's sections in one
 * or two columns, with the standard button row below. Each control is stored by its id and bound
 * so that user input reaches the dialog as Type, Click, Select, Press or Notify. The other way,
 * the dialog calls ControlChanged, which copies a control's state into its window while m_pushing
 * keeps the echo handlers quiet. Run sets the observer, opens the dialog and pushes every state
 * before sizing and showing the window, and ending the dialog stops the pause timer and marks the
 * controls ended.
 */
#include "dialogs/wx/dialog_window.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/fontenum.h>
#include <wx/gbsizer.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/font_dialog.h"
#include "dialogs/wx/enter_presses_default.h"
#include "dialogs/wx/help_key.h"
#include "dialogs/wx/line_style_combo.h"
#include "dialogs/wx/name_list_combo.h"
#include "dialogs/wx/open_list_keys.h"
#include "platform/line_breaks.h"

namespace {
// GNOME's spacing: 12 px borders, 6 px gaps.
constexpr int kBorder = 12;
constexpr int kGap = 6;
// What waits for a pause in the typing runs this long after the last key.
constexpr int kInputPauseMs = 300;

// Stock ids let the standard button sizer recognise these buttons and arrange the row in the
// platform's order; a role with no stock id gets wxID_ANY.
wxWindowID StandardId(ButtonRole role) {
    switch (role) {
        case ButtonRole::kOk: return wxID_OK;
        case ButtonRole::kCancel: return wxID_CANCEL;
        case ButtonRole::kApply: return wxID_APPLY;
        case ButtonRole::kHelp: return wxID_HELP;
        default: return wxID_ANY;
    }
}

// Template texts are UTF-8 and are converted explicitly, so the result does not depend on the
// current locale.
wxString Label(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// A multi-line edit shows "\n" where the dialog's text holds CR LF.
std::string FromEdit(const ControlSpec& spec, const wxString& value) {
    // A one-line edit's text passes through unchanged; only multi-line edits go through the
    // line-break conversion.
    std::string text = value.utf8_string();
    if (!(spec.flags & kCtlMultiLine)) return text;
    return FromEditLines(text);
}
wxString ToEdit(const ControlSpec& spec, const std::string& text) {
    if (!(spec.flags & kCtlMultiLine)) return Label(text);
    return Label(ToEditLines(text));
}
// Room for four lines of text plus 12 px for the frame; with a character height of 17 px that is
// 80 px.
int EditLinesHeight(wxWindow* parent) { return parent->GetCharHeight() * 4 + 12; }
// The width a drop list's template asks for.
int ListWidth(const wxWindow& list, const ControlSpec& spec) { return list.GetCharWidth() * (spec.widthChars + 4); }

// GTK draws a greyed field almost as white as one that takes typing: it shows in a grey of the
// dialog's own instead, so that nobody types into it unawares.
void ShowGreyed(wxWindow& edit, bool greyed) {
    // ChangeLightness below 100 darkens, so a greyed edit is 8% darker than the parent's
    // background, and wxNullColour gives the theme's own colour back when it is enabled again.
    edit.SetBackgroundColour(greyed ? edit.GetParent()->GetBackgroundColour().ChangeLightness(92) : wxNullColour);
    edit.Refresh();
}

wxFont FontOf(const LogFont& font) {
    // A LogFont height may be negative, so its absolute value is taken as the point size and
    // clamped to at least 1: -12 gives 12, and 0 gives 1.
    wxFontInfo info(std::max(1, static_cast<int>(std::abs(font.height))));
    // The face name need not be terminated within its array, so strnlen stops at kFaceNameSize.
    const std::string face(font.faceName, strnlen(font.faceName, kFaceNameSize));
    if (!face.empty()) info.FaceName(face);
    // Weights above 400 count as bold: 700 is bold, 400 is regular.
    info.Bold(font.weight > 400).Italic(font.italic != 0).Underlined(font.underline != 0)
        .Strikethrough(font.strikeOut != 0);
    wxFont f(info);
    // Falls back to the normal GUI font when the toolkit cannot build the requested one.
    return f.IsOk() ? f : *wxNORMAL_FONT;
}
}  // namespace

DialogWindow::DialogWindow(wxWindow* parent, Dialog& dialog)
    : wxDialog(parent, wxID_ANY, Label(dialog.Template().title), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_dialog(dialog),
      m_controls(dialog) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The sections take proportion 1, so spare height goes to them and not to the button row.
    top->Add(m_controls.BuildSections(this), 1, wxEXPAND | wxALL, kBorder);
    top->Add(m_controls.BuildStandardButtons(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    SetSizer(top);
    // Escape sends wxID_CANCEL, which reaches the Cancel button's binding, so the dialog decides
    // what Escape does.
    SetEscapeId(wxID_CANCEL);
    // The event is not skipped, so wxDialog's own close handling never ends the modal loop; the
    // dialog's Cancel decides instead.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_dialog.Cancel(); });
    // Sends the timer's ticks to this window, where the wxEVT_TIMER binding below handles them.
    m_pause.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // The task is taken and the member cleared before it runs, so a task that schedules
        // another through RunWhenInputPauses keeps that new one; a tick that arrives after the
        // dialog has closed runs nothing.
        std::function<void()> task = std::move(m_waitingTask);
        m_waitingTask = nullptr;
        if (task && m_dialog.IsOpen()) task();
    });
    // These key hooks are bound to the dialog window; its default item, set among the standard
    // buttons, is looked up at each press of Enter.
    PressDefaultOnEnter(*this);
    EscapeClosesOpenList(*this);
    F1PressesHelp(*this);
}

DialogWindow::~DialogWindow() {
    // No tick may reach the window once it is being destroyed, and the dialog must stop calling
    // ControlChanged on it.
    m_pause.Stop();
    m_dialog.SetObserver(nullptr);
    // The controls go while their binding is still here (a field may lose the focus as it goes).
    m_controls.SetEnded();
    DestroyChildren();
}

wxSizer* DialogControls::BuildSections(wxWindow* parent) {
    const DialogTemplate& t = m_dialog.Template();
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* column[2] = {new wxBoxSizer(wxVERTICAL), nullptr};
    // The labels of a column's unframed sections, so that their fields start at one edge.
    std::vector<wxWindow*> labels[2];
    // Each section goes to column 0 unless it asks for column 1; the second column's sizer is only
    // made when some section asks for it.
    for (const DialogSection& section : t.sections) {
        int c = section.column == 1 ? 1 : 0;
        if (!column[c]) column[c] = new wxBoxSizer(wxVERTICAL);
        // Sections in one column are kept 12 px apart.
        if (column[c]->GetItemCount() > 0) column[c]->AddSpacer(kGap * 2);
        SectionLayout layout = BuildSection(parent, section);
        // A section with a text of several lines takes the height the other column leaves.
        column[c]->Add(layout.sizer, layout.grows ? 1 : 0, wxEXPAND);
        // Only unframed sections pool their labels; a framed section's labels line up only among
        // themselves.
        if (section.caption.empty()) labels[c].insert(labels[c].end(), layout.labels.begin(), layout.labels.end());
    }
    // Every label in a column's pool gets the widest one's width, so with labels of 60 and 90 px
    // both become 90 px.
    for (const auto& list : labels) {
        int widest = 0;
        for (wxWindow* label : list) widest = std::max(widest, label->GetBestSize().x);
        for (wxWindow* label : list) label->SetMinSize(wxSize(widest, -1));
    }
    columns->Add(column[0], 1, wxEXPAND);
    // The second column sits 24 px from the first, and both take proportion 1, so they share spare
    // width equally.
    if (column[1]) {
        columns->AddSpacer(kBorder * 2);
        columns->Add(column[1], 1, wxEXPAND);
    }
    return columns;
}

wxStdDialogButtonSizer* DialogControls::BuildStandardButtons(wxWindow* parent) {
    auto* buttons = new wxStdDialogButtonSizer();
    // Only controls with a role become standard buttons; they are registered by id and bound by
    // their kind, like any other control.
    for (const ControlSpec& spec : m_dialog.Template().controls) {
        if (spec.role == ButtonRole::kNone) continue;
        auto* button = new wxButton(parent, StandardId(spec.role), Label(spec.caption));
        buttons->AddButton(button);
        m_windows[spec.id] = button;
        BindControl(button, spec);
        // This default button is what Enter presses through PressDefaultOnEnter.
        if (spec.role == ButtonRole::kOk) button->SetDefault();
    }
    // Realize places the added buttons in the platform's order.
    buttons->Realize();
    return buttons;
}

namespace {
// A one-line edit not marked wide; only these are evened out in width by BuildSection.
bool IsShortEdit(const ControlSpec& spec) {
    return spec.kind == ControlKind::kEdit && !(spec.flags & (kCtlMultiLine | kCtlWide));
}
// Controls that stretch to their grid cell; anything else is centred vertically instead.
bool FillsItsCell(const ControlSpec& spec) {
    return spec.kind == ControlKind::kEdit || spec.kind == ControlKind::kDropList ||
           spec.kind == ControlKind::kLineStyle || spec.kind == ControlKind::kCombo || (spec.flags & kCtlWide);
}
}  // namespace

DialogControls::SectionLayout DialogControls::BuildSection(wxWindow* parent, const DialogSection& section) {
    SectionLayout layout;
    wxSizer* outer;
    // A captioned section is framed, and its controls are made children of the static box.
    if (!section.caption.empty()) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, Label(section.caption));
        parent = box->GetStaticBox();
        outer = box;
    } else {
        outer = new wxBoxSizer(wxVERTICAL);
    }
    // The 6 px inset applies only inside a frame; unframed sections sit flush.
    const int inset = section.caption.empty() ? 0 : kGap;
    const DialogTemplate& t = m_dialog.Template();
    // Gives null past the end of a short row and for an id of 0, which leaves a cell empty.
    auto spec = [&t](const std::vector<int>& row, std::size_t c) {
        return c < row.size() && row[c] ? t.Find(row[c]) : nullptr;
    };
    std::size_t columns = 1;
    // The grid is as wide as the longest row, and at least one column.
    for (const auto& row : section.rows) columns = std::max(columns, row.size());
    // Lines of one control before or after the grid (the edge an object starts from, say) span
    // its width instead of widening its first column.
    auto alone = [&](const std::vector<int>& row) {
        // With a single column, no row counts as alone, so everything stays in the grid.
        if (columns < 2 || !spec(row, 0)) return false;
        for (std::size_t c = 1; c < row.size(); ++c)
            if (row[c]) return false;
        return true;
    };
    // Alone rows are peeled off both ends: with rows [A], [L, E], [C] in two columns, first
    // becomes 1 and end 2, so A goes above the grid, C below it, and only [L, E] forms the grid.
    std::size_t first = 0, end = section.rows.size();
    while (first < end && alone(section.rows[first])) ++first;
    while (end > first && alone(section.rows[end - 1])) --end;
    if (first == end) first = end = section.rows.size();  // all alone: one column after all
    for (std::size_t r = 0; r < first; ++r) {
        // Each leading line sits above the grid, with a 6 px gap after it.
        outer->Add(CreateControl(parent, *spec(section.rows[r], 0)), 0, wxLEFT | wxRIGHT | wxTOP, inset);
        outer->AddSpacer(kGap);
    }
    // Rows are 6 px apart and columns 12 px apart.
    auto* grid = new wxGridBagSizer(kGap, kGap * 2);
    grid->SetCols(static_cast<int>(columns));  // so that its columns can grow before they are filled
    // Columns holding lists or wide fields take the section's spare width; short fields and
    // checks stay beside their labels.
    std::vector<bool> grows(columns, false);
    // Column 0 holds the labels and never grows; another column grows if any grid row puts a
    // filling control there other than a short edit.
    for (std::size_t c = 1; c < columns; ++c) {
        for (std::size_t r = first; r < end; ++r) {
            const ControlSpec* s = spec(section.rows[r], c);
            if (s && FillsItsCell(*s) && !IsShortEdit(*s)) grows[c] = true;
        }
        if (grows[c]) grid->AddGrowableCol(c, 1);
    }
    // Indexed by template row rather than grid row, so that the width pass below can use r
    // directly.
    std::vector<std::vector<wxWindow*>> cells(section.rows.size(), std::vector<wxWindow*>(columns, nullptr));
    for (std::size_t r = first; r < end; ++r) {
        const auto& row = section.rows[r];
        // Rows peeled off above the grid are skipped, so the grid starts at row 0.
        const int gridRow = static_cast<int>(r - first);
        if (alone(row)) {
            // A line between rows (a check of its own, say) spans the grid.
            grid->Add(CreateControl(parent, *spec(row, 0)), wxGBPosition(gridRow, 0),
                      wxGBSpan(1, static_cast<int>(columns)), wxALIGN_CENTER_VERTICAL);
            continue;
        }
        for (std::size_t c = 0; c < columns; ++c) {
            const ControlSpec* s = spec(row, c);
            if (!s) continue;
            wxWindow* window = CreateControl(parent, *s);
            cells[r][c] = window;
            grid->Add(window, wxGBPosition(gridRow, static_cast<int>(c)), wxDefaultSpan,
                      FillsItsCell(*s) ? int{wxEXPAND} : int{wxALIGN_CENTER_VERTICAL});
            // A multi-line edit makes its row grow, and marks the section so that BuildSections
            // gives it proportion 1 in its column.
            if (s->kind == ControlKind::kEdit && (s->flags & kCtlMultiLine)) {
                grid->AddGrowableRow(static_cast<std::size_t>(gridRow), 1);
                layout.grows = true;
            }
            // Only static texts in the first column of a grid of several columns count as labels
            // to be aligned.
            if (c == 0 && columns > 1 && s->kind == ControlKind::kStatic) layout.labels.push_back(window);
        }
    }
    // The columns of short fields are as wide as each other, so that fields side by side (the
    // earliest and latest of an edge, say) look alike whatever the labels around them.
    int widest = 0;
    std::vector<std::size_t> fieldColumns;
    // The columns found are those that do not grow and hold at least one short edit; each one's
    // width is the widest minimum width of any control in it.
    for (std::size_t c = 0; c < columns; ++c) {
        if (grows[c]) continue;
        bool hasField = false;
        int width = 0;
        for (std::size_t r = first; r < end; ++r) {
            const ControlSpec* s = spec(section.rows[r], c);
            if (!s || !cells[r][c]) continue;
            hasField = hasField || IsShortEdit(*s);
            width = std::max(width, cells[r][c]->GetEffectiveMinSize().x);
        }
        if (!hasField) continue;
        fieldColumns.push_back(c);
        widest = std::max(widest, width);
    }
    // Evening out needs two or more such columns; with widths of 80 and 120 px, every short edit
    // in them becomes 120 px wide and keeps its height.
    if (fieldColumns.size() > 1)
        for (std::size_t c : fieldColumns)
            for (std::size_t r = first; r < end; ++r) {
                const ControlSpec* s = spec(section.rows[r], c);
                if (s && IsShortEdit(*s)) cells[r][c]->SetMinSize(wxSize(widest, cells[r][c]->GetMinSize().y));
            }
    // The grid takes proportion 1, so it absorbs the section's extra height.
    outer->Add(grid, 1, wxEXPAND | (section.caption.empty() ? 0 : wxALL), inset);
    // Trailing lines go below the grid, each after a 6 px gap.
    for (std::size_t r = end; r < section.rows.size(); ++r) {
        outer->AddSpacer(kGap);
        outer->Add(CreateControl(parent, *spec(section.rows[r], 0)), 0, wxLEFT | wxRIGHT | wxBOTTOM, inset);
    }
    layout.sizer = outer;
    return layout;
}

wxWindow* DialogControls::CreateControl(wxWindow* parent, const ControlSpec& spec) {
    wxWindow* window = nullptr;
    switch (spec.kind) {
        case ControlKind::kStatic: {
            // A wide text the dialog writes while it is open (a value's preview) keeps the room
            // it had when the dialog opened, so that typing never moves the fields; it fills its
            // cell, so the room is the whole width of its column.
            const bool runtime = spec.caption.empty() && (spec.flags & kCtlWide);
            // wxST_NO_AUTORESIZE stops SetLabel from resizing the text, and a label longer than
            // its room is cut off with an ellipsis.
            window = new wxStaticText(parent, wxID_ANY, Label(spec.caption), wxDefaultPosition, wxDefaultSize,
                                      runtime ? wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END : 0);
            if (runtime) m_runtimeTexts.push_back(window);
            break;
        }
        case ControlKind::kEdit: {
            const bool lines = (spec.flags & kCtlMultiLine) != 0;
            auto* edit = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                        lines ? wxSize(-1, EditLinesHeight(parent)) : wxDefaultSize,
                                        lines ? wxTE_MULTILINE : 0);
            // The width is the template's characters plus two, plus 16 px for the frame; at 8 px a
            // character, 10 characters give 112 px.
            if (spec.widthChars > 0) edit->SetMinSize(wxSize(edit->GetCharWidth() * (spec.widthChars + 2) + 16, -1));
            window = edit;
            break;
        }
        case ControlKind::kCombo: {
            auto* combo = new NameListCombo(parent);
            if (spec.widthChars > 0) combo->SetMinSize(wxSize(combo->GetCharWidth() * (spec.widthChars + 4), -1));
            window = combo;
            break;
        }
        case ControlKind::kCheck: window = new wxCheckBox(parent, wxID_ANY, Label(spec.caption)); break;
        case ControlKind::kRadio:
            window = new wxRadioButton(parent, wxID_ANY, Label(spec.caption), wxDefaultPosition, wxDefaultSize,
                                       (spec.flags & kCtlGroupStart) ? wxRB_GROUP : 0);
            break;
        case ControlKind::kDropList: {
            // Long lists use a NameListCombo, and short ones a plain wxChoice.
            if (spec.flags & kCtlLongList) {
                auto* list = new NameListCombo(parent, NameListCombo::Text::kChosen);
                if (spec.widthChars > 0) list->SetMinSize(wxSize(ListWidth(*list, spec), -1));
                window = list;
                break;
            }
            window = new wxChoice(parent, wxID_ANY);
            if (spec.widthChars > 0) window->SetMinSize(wxSize(ListWidth(*window, spec), -1));
            break;
        }
        case ControlKind::kButton: window = new wxButton(parent, wxID_ANY, Label(spec.caption)); break;
        case ControlKind::kLineStyle:
            window = new LineStyleCombo(parent, static_cast<LineStyleMode>(spec.lineMode), (spec.flags & kCtlNoneEntry) != 0);
            break;
        case ControlKind::kColourSwatch: window = new ColourSwatch(parent); break;
        case ControlKind::kSpin: {
            // Kept in the middle of a wide range, so that both arrows always answer.
            auto* spin = new wxSpinButton(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
            spin->SetRange(-1000, 1000);
            spin->SetValue(0);
            window = spin;
            break;
        }
    }
    // Every control is registered under its id; a later control with the same id replaces the
    // earlier one in m_windows.
    m_windows[spec.id] = window;
    BindControl(window, spec);
    return window;
}

void DialogControls::BindControl(wxWindow* window, const ControlSpec& spec) {
    const int id = spec.id;
    switch (spec.kind) {
        case ControlKind::kEdit:
            // spec is captured by copy, so the handler keeps its own flags for the line-break
            // conversion.
            window->Bind(wxEVT_TEXT, [this, id, window, spec](wxCommandEvent&) {
                // Text events raised while ControlChanged writes into the window are not reported
                // back to the dialog as typing.
                if (m_pushing) return;
                m_dialog.Type(id, FromEdit(spec, static_cast<wxTextCtrl*>(window)->GetValue()));
            });
            window->Bind(wxEVT_KILL_FOCUS, [this, id](wxFocusEvent& e) {
                // Skipped, so the toolkit still does its own focus handling.
                e.Skip();
                // Once the controls are marked ended, losing the focus (for instance while the
                // window is destroyed) is not reported to the dialog.
                if (!m_ended) m_dialog.Notify(id, Notification::kKillFocus);
            });
            break;
        case ControlKind::kCheck:
            window->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent&) { m_dialog.Click(id); });
            break;
        case ControlKind::kRadio:
            window->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) { m_dialog.Click(id); });
            break;
        case ControlKind::kDropList:
            if (spec.flags & kCtlLongList)
                window->Bind(wxEVT_COMBOBOX, [this, id](wxCommandEvent& e) {
                    // Long lists also check m_pushing, so their own SetItems and SetSelection
                    // inside ControlChanged are not reported as choices.
                    if (!m_pushing) m_dialog.Select(id, e.GetSelection());
                });
            else
                window->Bind(wxEVT_CHOICE, [this, id](wxCommandEvent& e) { m_dialog.Select(id, e.GetSelection()); });
            break;
        case ControlKind::kLineStyle:
            window->Bind(wxEVT_COMBOBOX, [this, id](wxCommandEvent& e) { m_dialog.Select(id, e.GetSelection()); });
            break;
        case ControlKind::kCombo:
            window->Bind(wxEVT_TEXT, [this, id, window](wxCommandEvent&) {
                if (m_pushing) return;
                m_dialog.Type(id, static_cast<NameListCombo*>(window)->GetValue().utf8_string());
            });
            window->Bind(wxEVT_COMBOBOX, [this, id](wxCommandEvent& e) {
                if (!m_pushing) m_dialog.Select(id, e.GetSelection());
            });
            break;
        case ControlKind::kButton:
        case ControlKind::kColourSwatch:
            // The dialog decides what every button does, OK and Cancel included.
            window->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { m_dialog.Press(id); });
            break;
        case ControlKind::kSpin:
            window->Bind(wxEVT_SPIN_UP, [this, id, window](wxSpinEvent& e) {
                // The veto stops the button from changing its own value, and the reset to 0 keeps
                // it away from both ends of its range; the dialog is told only the direction.
                e.Veto();
                static_cast<wxSpinButton*>(window)->SetValue(0);
                m_dialog.Notify(id, Notification::kSpinUp);
            });
            window->Bind(wxEVT_SPIN_DOWN, [this, id, window](wxSpinEvent& e) {
                e.Veto();
                static_cast<wxSpinButton*>(window)->SetValue(0);
                m_dialog.Notify(id, Notification::kSpinDown);
            });
            break;
        case ControlKind::kStatic: break;
    }
}

wxWindow* DialogControls::ControlWindow(int id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second;
}

// A linear search over the map; 0 when the window is not one of the registered controls.
int DialogControls::ControlId(const wxWindow* window) const {
    for (const auto& [id, shown] : m_windows)
        if (shown == window) return id;
    return 0;
}

void DialogControls::ControlChanged(int id) {
    wxWindow* window = ControlWindow(id);
    // Ids that have no window are ignored.
    if (!window) return;
    const ControlState& s = m_dialog.State(id);
    const ControlSpec* spec = m_dialog.Template().Find(id);
    // Kept set for the whole push, so every handler that checks it ignores the events the updates
    // cause.
    m_pushing = true;
    bool relayout = false;
    switch (spec->kind) {
        case ControlKind::kStatic: {
            wxString text = Label(s.text);
            // The label is only set, and layout only redone, when the text actually differs.
            if (window->GetLabel() != text) {
                static_cast<wxStaticText*>(window)->SetLabel(text);
                relayout = true;
            }
            break;
        }
        case ControlKind::kEdit: {
            auto* edit = static_cast<wxTextCtrl*>(window);
            // The comparison is made in the dialog's form, so an edit that already shows the text
            // is not rewritten; ChangeValue sends no text event.
            if (FromEdit(*spec, edit->GetValue()) != s.text) edit->ChangeValue(ToEdit(*spec, s.text));
            if (s.hasFont) {
                // The key is the font's bytes plus the colour's number, so the font is applied
                // again only when either changes: the same font with a new colour gives a new key
                // and is applied.
                std::string key(reinterpret_cast<const char*>(&s.font), sizeof s.font);
                key += std::to_string(s.colour);
                if (m_fonts[id] != key) {
                    m_fonts[id] = key;
                    edit->SetFont(FontOf(s.font));
                    edit->SetForegroundColour(wxColour(RedOf(s.colour), GreenOf(s.colour), BlueOf(s.colour)));
                    edit->Refresh();
                }
            }
            break;
        }
        case ControlKind::kCombo: {
            auto* combo = static_cast<NameListCombo*>(window);
            // Items and text are compared first, so an unchanged combo is left alone.
            if (combo->Items() != s.items) combo->SetItems(s.items);
            if (combo->GetValue().utf8_string() != s.text) combo->ChangeValue(Label(s.text));
            break;
        }
        case ControlKind::kCheck: static_cast<wxCheckBox*>(window)->SetValue(s.checked != 0); break;
        case ControlKind::kRadio:
            // A radio group always has one button on; one turned off by the dialog stays as the
            // window shows it until another is turned on.
            if (s.checked) static_cast<wxRadioButton*>(window)->SetValue(true);
            break;
        case ControlKind::kDropList:
            if (spec->flags & kCtlLongList) {
                auto* list = static_cast<NameListCombo*>(window);
                if (list->Items() != s.items) list->SetItems(s.items);
                if (list->GetSelection() != s.selection) list->SetSelection(s.selection);
                break;
            }
            // Short drop lists go on to the shared path for wxChoice and LineStyleCombo.
            [[fallthrough]];
        case ControlKind::kLineStyle: {
            // Compared with what was pushed, not read back item by item from the toolkit, and
            // filled in one call.
            std::vector<std::string>& pushed = m_listItems[id];
            if (pushed != s.items) {
                wxArrayString names;
                names.reserve(s.items.size());
                for (const std::string& item : s.items) names.push_back(Label(item));
                // Fills the list through the item container interface in a single call.
                dynamic_cast<wxItemContainer*>(window)->Set(names);
                pushed = s.items;
                relayout = true;
                // As wide as the template asks, and never narrower than its widest item.
                if (spec->kind == ControlKind::kDropList && spec->widthChars > 0) {
                    // The old minimum is cleared first, so that GetBestSize measures the new
                    // items; with a template width of 120 px and a best width of 150 px, the list
                    // gets 150 px.
                    window->SetMinSize(wxDefaultSize);
                    window->SetMinSize(wxSize(std::max(ListWidth(*window, *spec), window->GetBestSize().x), -1));
                }
            }
            // The selection is set each time, since it can change while the items stay the same.
            if (spec->kind == ControlKind::kDropList)
                static_cast<wxChoice*>(window)->SetSelection(s.selection);
            else
                static_cast<LineStyleCombo*>(window)->SetSelection(s.selection);
            break;
        }
        case ControlKind::kColourSwatch: static_cast<ColourSwatch*>(window)->SetColour(s.colour); break;
        case ControlKind::kButton:
            // An empty text keeps the button's current caption.
            if (window->GetLabel() != Label(s.text) && !s.text.empty()) window->SetLabel(Label(s.text));
            break;
        case ControlKind::kSpin: break;
    }
    if (window->IsEnabled() != s.enabled) {
        // A control greyed while it holds the focus would leave the focus nowhere, and the
        // dialog's keys (Escape, Enter) with it: the focus goes on to the next control first.
        if (!s.enabled && window->HasFocus()) window->Navigate(wxNavigationKeyEvent::IsForward);
        window->Enable(s.enabled);
        // Only edits are drawn in the dialog's grey when disabled.
        if (spec->kind == ControlKind::kEdit) ShowGreyed(*window, !s.enabled);
    }
    if (window->IsShown() != s.shown) {
        window->Show(s.shown);
        relayout = true;
    }
    // Cleared before layout, which needs no guarding.
    m_pushing = false;
    if (!relayout) return;
    // Nothing is laid out until the window is shown; before that, Run's Fit sizes everything.
    if (wxWindow* top = wxGetTopLevelParent(window); top && top->IsShown()) {
        // The nearer parent (a static box, say) is laid out first, then the top window.
        if (window->GetParent() != top) window->GetParent()->Layout();
        top->Layout();
    }
}

void DialogControls::PushAll() {
    // Pushes the state of every registered control; Run calls this before fitting, so the first
    // states decide the window's size.
    for (const auto& entry : m_windows) ControlChanged(entry.first);
    // The texts the dialog opened with count for its size; later ones do not move anything.
    for (wxWindow* text : m_runtimeTexts) text->InvalidateBestSize();
}

// Replaces any task already waiting, and restarts the timer, so the task runs 300 ms after the
// last call; the caller's function is moved out, and true says that it was taken.
bool DialogWindow::RunWhenInputPauses(std::function<void()>& task) {
    m_waitingTask = std::move(task);
    m_pause.StartOnce(kInputPauseMs);
    return true;
}

void DialogWindow::DialogEnded(int result) {
    m_pause.Stop();
    m_waitingTask = nullptr;
    // The controls are marked ended before EndModal, so focus lost as the window closes is not
    // reported.
    m_controls.SetEnded();
    // The dialog may end before ShowModal (while opening); then there is no modal loop to end, and
    // Run returns early.
    if (IsModal()) EndModal(result);
}

int DialogWindow::Run() {
    // The observer is set before Open, so changes made while opening reach the window too.
    m_dialog.SetObserver(this);
    m_dialog.Open();
    // The title is taken after Open, since the caption may change while opening.
    SetTitle(Label(m_dialog.Caption()));
    m_controls.PushAll();
    // A dialog that ended while opening returns its result without the window ever being shown.
    if (!m_dialog.IsOpen()) return m_dialog.Result();
    // The window's minimum size becomes what the sizers need.
    GetSizer()->SetSizeHints(this);
    Fit();
    CentreOnParent();
    ShowModal();
    // If the modal loop ended without the dialog ending, it is ended as a cancel.
    if (m_dialog.IsOpen()) m_dialog.EndDialog(kIdCancel);
    m_dialog.SetObserver(nullptr);
    return m_dialog.Result();
}

// ---- host ----

namespace {
// Fixed-pitch faces are listed separately and matched by name; the result is sorted by the names'
// UTF-8 bytes.
std::vector<FontFace> InstalledFaces() {
    std::vector<FontFace> faces;
    wxArrayString fixed = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true);
    for (const wxString& name : wxFontEnumerator::GetFacenames()) {
        FontFace f;
        f.name = name.utf8_string();
        f.fixedPitch = fixed.Index(name) != wxNOT_FOUND;
        faces.push_back(f);
    }
    std::sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) { return a.name < b.name; });
    return faces;
}
}  // namespace

WxDialogHost::WxDialogHost() {
    // Registers itself as the dialog host and as the source of the installed font faces.
    SetDialogHost(this);
    SetFontFaceSource(InstalledFaces);
}

WxDialogHost::~WxDialogHost() {
    // The host is cleared only while this one is still registered, so a newer host stays in place.
    if (GetDialogHost() == this) SetDialogHost(nullptr);
    SetFontFaceSource(nullptr);
}

int WxDialogHost::RunModal(Dialog& dialog) {
    // Parented to the active window, or else to the application's top window; parent may still be
    // null.
    wxWindow* parent = wxGetActiveWindow();
    if (!parent && wxTheApp) parent = wxTheApp->GetTopWindow();
    // The window lives only for this call and is destroyed when Run returns.
    DialogWindow window(parent, dialog);
    return window.Run();
}

bool WxDialogHost::PickColour(Colour& colour) {
    // The custom colours stay for as long as the program runs.
    static wxColourData data;
    // Asks for the full dialog, with its custom colours shown.
    data.SetChooseFull(true);
    data.SetColour(wxColour(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    wxColourDialog dialog(wxGetActiveWindow(), &data);
    // A cancelled pick returns false and leaves colour unchanged.
    if (dialog.ShowModal() != wxID_OK) return false;
    // The chosen data is copied back, so custom colours made in this dialog appear again next
    // time.
    data = dialog.GetColourData();
    wxColour c = data.GetColour();
    colour = Rgb(c.Red(), c.Green(), c.Blue());
    return true;
}
