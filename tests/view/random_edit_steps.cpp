// The steps of a random edit run, each reached the way a user reaches it: the view's mouse code,
// the menus' commands, the Delete key, the context menu, the property dialogs through their
// drivers and the parameters spreadsheet. A step that needs an object the diagram lacks makes one
// first, as a user would (that too is a step of the history, kept with Known).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dialogs/clock_prop_dlg.h"
#include "document/action_history.h"
#include "dialogs/delay_prop_dlg.h"
#include "dialogs/edge_prop_dlg.h"
#include "dialogs/param_sheet.h"
#include "dialogs/print_options_dlg.h"
#include "dialogs/shape_prop_dlgs.h"
#include "document/diagram_content.h"
#include "document/doc_commands.h"
#include "document/drivers/object_drivers.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "random_edit_run.h"
#include "view/commands/context_menu.h"
#include "view/commands/edit_commands.h"
#include "view/commands/tool_commands.h"
#include "view/commands/waveform_commands.h"
#include "view/interaction/in_place_edit.h"
#include "view/interaction/open_properties.h"
#include "view/print/print_options_exchange.h"

namespace random_edits {
namespace {

using view::ViewKey;
namespace tool_cmd = view::tool_cmd;
namespace edit_cmd = view::edit_cmd;
namespace view_cmd = view::view_cmd;
namespace context_cmd = view::context_cmd;

// Wraps a name in single quotes for the log; a null name logs as two quotes, so an unnamed object
// still reads clearly in the step text.
std::string Quoted(const char* name) { return "'" + std::string(name ? name : "") + "'"; }
// These overloads give ObjectStep's template one spelling for each kind's name, so the log line is
// built the same way for every object; an annotation has no name field and is logged by its text
// instead.
const char* NameOf(const SampleEvent* e) { return e->name; }
const char* NameOf(const FlagEvent* f) { return f->name; }
const char* NameOf(const Drawing* d) { return d->name; }
const char* NameOf(const Annotation* a) { return a->text; }
// Turns a time in femtoseconds into the unit the diagram shows, for the log; with Unit() at 1e6
// fs, a time of 2,500,000 fs logs as Number(2.5).
std::string At(EditRun& r, double t) { return Number(t / r.Unit()); }

// ---- answers of the property dialogs ----

// How a property dialog of an object that stands is answered: as it opened and cancelled must
// leave the diagram as it was; changed fields and wrong ones are left to the program.
DialogAnswer PickAnswer(EditRun& r) {
    // Draws 0 to 19: 0–4 give kAsOpened (a quarter), 5–13 kChanged (nine in twenty), 14–18 kWrong
    // (a quarter) and 19 alone kCancel (one in twenty).
    const int k = r.random.Below(20);
    // The bounds only split the twenty values, so changing one shifts the odds of every answer and
    // also changes what any seed replays.
    return k < 5 ? DialogAnswer::kAsOpened : k < 14 ? DialogAnswer::kChanged : k < 19 ? DialogAnswer::kWrong : DialogAnswer::kCancel;
}
// Runs open (which opens a property dialog, false when it opened nothing), answered as picked, and
// holds the step to what the answer allows.
std::string Properties(EditRun& r, const std::string& what, const std::function<bool()>& open) {
    // The answer is set before open() runs so that the dialog host already holds it when the
    // window's code opens the dialog inside open().
    const DialogAnswer answer = PickAnswer(r);
    r.dialogs.Answer(answer);
    // Taken before anything opens, so it is the history's place without any record this dialog
    // might add; the asks below compare the saved diagram with the state kept there.
    const std::int32_t sequence = r.Sequence();
    // Nothing is asked of the step when open() found nothing to double click or no outermost
    // dialog ran; an empty what stays empty, and any other is marked "(no dialog)" in the log.
    if (!open() || r.dialogs.opened == 0) return what.empty() ? "" : what + " (no dialog)";
    // A dialog OK'd with every field as it opened, or cancelled, must change nothing; the changed
    // and wrong answers are left to the program, as the comment above says.
    if (answer == DialogAnswer::kAsOpened) r.MustLeaveAsAt(sequence, what + " OK'd as it opened");
    if (answer == DialogAnswer::kCancel) r.MustLeaveAsAt(sequence, what + " cancelled");
    // The driver cancels a dialog whose OK the program kept open, so a refusal too must leave the
    // diagram as it was.
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
    return what;
}
// The same for a dialog that adds something: as opened or changed; a refusal adds nothing.
std::string Adding(EditRun& r, const std::string& what, const std::function<void()>& open) {
    // Nested ternary: while providing, the answer is always kAsOpened and no number is drawn;
    // otherwise one in three is kAsOpened, and of the rest one in eight kWrong, the others
    // kChanged.
    r.dialogs.Answer(r.providing || r.random.OneIn(3) ? DialogAnswer::kAsOpened
                     : r.random.OneIn(8)             ? DialogAnswer::kWrong
                                                     : DialogAnswer::kChanged);
    // Unlike Properties, an add dialog OK'd as it opened still adds, so only a refusal is held to
    // the earlier place.
    const std::int32_t sequence = r.Sequence();
    open();
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
    return what;
}

// Makes one object of the list by insert (its dialog as it opens) when the diagram has none, as a
// user would before editing one: a step of the history of its own, kept with Known. False when
// none could be made.
bool Provide(EditRun& r, ListHeader* DiagramContent::*list, std::string (*insert)(EditRun&), std::string* text,
             bool another = false) {
    // With objects already in the list and another false, nothing is made and the step goes on;
    // another forces one more even when some exist, which PickOrProvide uses when none of them
    // could be found under the mouse.
    if (ListCount(r.doc.*list) && !another) return true;
    // The place before the insert, handed to Known below so the save after the insert is kept for
    // that history place.
    const std::int32_t sequence = r.Sequence();
    // The flag makes the insert answer its dialog as it opens and lets some inserts fill fields so
    // that the object can be found afterwards; it is cleared before anything else runs.
    r.providing = true;
    const std::string made = insert(r);
    r.providing = false;
    // The insert may leave a tool active, an editor open or a selection, and the edit that follows
    // must start from the pointer.
    r.BackToPointer();
    // Checks whatever the insert asked through MustLeaveAsAt now, before the real edit of the step
    // adds records of its own.
    r.HoldToMustLeave();
    r.Known(sequence, made);
    *text += made + r.dialogs.Done() + "; ";
    r.dialogs.NewStep();
    // True whenever the list now holds anything, so with another set it can be true even when the
    // insert itself added nothing.
    return ListCount(r.doc.*list) > 0;
}

// ---- finding things ----

Waveform* PickRow(EditRun& r, bool editable, bool signalsAndBuses = false) {
    // Rows(editable) leaves out locked rows and clocks when editable is true; signalsAndBuses
    // drops the clocks that a call with editable false would keep.
    std::vector<Waveform*> rows;
    for (Waveform* w : r.Rows(editable))
        if (!signalsAndBuses || w->kind != kKindClock) rows.push_back(w);
    // Null when no row passes; callers take a null row as a step that did nothing.
    return rows.empty() ? nullptr : r.random.Pick(rows);
}
// A transition of a shown row under the mouse: {row, transition, time}; no row when none found.
struct EdgePoint {
    // The row the hover found the transition on; null means no transition was found.
    Waveform* row = nullptr;
    // The transition's index, one past the record that ends there.
    std::int32_t transition = 0;
    // The time in femtoseconds where PointOnEdge found the transition under the mouse.
    double t = 0.0;
};
// Up to four tries, each with a freshly drawn row; a try that draws a bit row (when noBitRows), a
// row without ends or a transition the mouse cannot hit moves on to the next.
EdgePoint PickEdge(EditRun& r, bool editable, bool noBitRows = false) {
    for (int tries = 0; tries < 4; ++tries) {
        Waveform* w = PickRow(r, editable);
        if (!w || (noBitRows && w->bitRow)) continue;
        auto ends = r.Ends(w);
        if (ends.empty()) continue;
        // Ends gives the records that end inside the diagram; the transition after record n is n +
        // 1, so a record 2 that ends inside gives transition 3.
        const std::int32_t transition = r.random.Pick(ends).first + 1;
        double t = 0.0;
        // PointOnEdge writes the time where the hover lands on that transition; a failed try still
        // used up its random draws.
        if (r.PointOnEdge(w, transition, &t)) return {w, transition, t};
    }
    return {};
}
// A state of a row under the mouse: {row, record, time inside it}.
struct StatePoint {
    // The row whose state was found; null when none was.
    Waveform* row = nullptr;
    // The index of the state's record in the row.
    std::int32_t record = 0;
    // A time, in femtoseconds, where the hover lands on that state.
    double t = 0.0;
};
// Four tries; a null row ends the search at once, since PickRow only fails when no row qualifies
// at all.
StatePoint PickState(EditRun& r, bool editable) {
    for (int tries = 0; tries < 4; ++tries) {
        // True keeps the clocks out, so the states picked lie on signals and buses.
        Waveform* w = PickRow(r, editable, true);
        if (!w) return {};
        auto states = r.States(w);
        if (states.empty()) continue;
        const auto [record, start] = r.random.Pick(states);
        const Edge* e = FindEdgeByIndex(w, record);
        // The state's end is cut at the diagram's end so the points tried stay inside what is
        // drawn.
        const double end = std::min(start + e->duration, r.End());
        // Tries the middle first, then 30% and 70%; a state from 100 to 300 is tried at 200, 160
        // and 240.
        for (double f : {0.5, 0.3, 0.7}) {
            const double t = start + (end - start) * f;
            const view::HitResult& h = r.HoverAt(t, r.Middle(w));
            // The point is kept only when the hover reports a state of this very row and record,
            // not a label or an object lying over it.
            if (h.kind == view::kHoverState && h.row == w && h.index == record) return {w, record, t};
        }
    }
    return {};
}
// Copies the list's items into a vector so they can be shuffled or picked at random.
template <class T>
std::vector<T*> All(const ListHeader* list) {
    std::vector<T*> out;
    for (T* item : SItems<T>(list)) out.push_back(item);
    return out;
}
// An object of the list under the mouse (on its label when label), with the point.
template <class T>
T* PickObject(EditRun& r, const ListHeader* list, bool label, double* t, double* depth) {
    // Every object of the list is a candidate, in a shuffled order so that no object is always the
    // one found first.
    std::vector<T*> objects = All<T>(list);
    // Every one in a random order: some lie under others, or show no label.
    for (std::size_t i = objects.size(); i > 1; --i) std::swap(objects[i - 1], objects[r.random.Below(static_cast<int>(i))]);
    // PointOn writes the point into t and depth; the first object it finds is returned with that
    // point.
    for (T* object : objects)
        if (r.PointOn(object, label, t, depth)) return object;
    return nullptr;
}
// An object of the list under the mouse (on its label when label); when none is found there, one
// more is made first (its label shown).
template <class T>
T* PickOrProvide(EditRun& r, ListHeader* DiagramContent::*list, std::string (*insert)(EditRun&), bool label, double* t,
                 double* depth, std::string* made) {
    // Objects that are present but hidden under others, or without a label when one is wanted, are
    // passed over here; only when none is found under the mouse is one more made.
    if (T* object = PickObject<T>(r, r.doc.*list, label, t, depth)) return object;
    // another is true so Provide inserts one even though the list already has items; made collects
    // its log.
    if (!Provide(r, list, insert, made, true)) return nullptr;
    // The search runs again over the whole list, so the object found need not be the one just
    // made.
    return PickObject<T>(r, r.doc.*list, label, t, depth);
}

// What every object's step begins and its first two operations: the object under the mouse (one
// made first where none is found), then its properties (op 0) or its deletion (1); any other op is
// left to drag (the object, its point and its name).
template <class T>
std::string ObjectStep(EditRun& r, ListHeader* DiagramContent::*list, std::string (*insert)(EditRun&), const char* noun,
                       int op, bool label, const std::function<std::string(T*, double, double, const std::string&)>& drag);

// Clicks an object to select it.
void Select(EditRun& r, double t, double depth) { r.Click(t, depth); }
// The Delete key, Edit/Delete, or the context menu's Delete at the point.
std::string Delete(EditRun& r, double t, double depth, bool menu) {
    // Without menu only the key and the Edit command are drawn; the t and depth are used only for
    // the right click, so callers that pass menu false may give a t of -1.
    switch (r.random.Below(menu ? 3 : 2)) {
        case 0: r.Key(ViewKey::Delete); return "Delete key";
        case 1: r.Command(edit_cmd::kDelete); return "Edit/Delete";
        default:
            // The chooser ignores the items offered and always answers the menu's Delete.
            r.RightClick(t, depth, [](const std::vector<MenuItem>&) { return context_cmd::kDelete; });
            return "context menu Delete";
    }
}

// Shared by sample events, flags, annotations and drawings: op picks the operation, label asks for
// a point on the object's label, and drag is called for ops 2 and up.
template <class T>
std::string ObjectStep(EditRun& r, ListHeader* DiagramContent::*list, std::string (*insert)(EditRun&), const char* noun,
                       int op, bool label, const std::function<std::string(T*, double, double, const std::string&)>& drag) {
    std::string made;
    double t = 0, depth = 0;
    // made receives the log of an object made first, so it prefixes every result below.
    T* object = PickOrProvide<T>(r, list, insert, label, &t, &depth, &made);
    // When none could be found or made, the step is only what was made, possibly nothing.
    if (!object) return made;
    const std::string name = std::string(noun) + " " + Quoted(NameOf(object));
    switch (op) {
        // The double click at the found point opens the object's own properties; Properties holds
        // the step to what its answer allows.
        case 0: return made + Properties(r, "Properties of " + name, [&] { return r.DoubleClick(t, depth); });
        // The object is clicked to select it before it is deleted, the context menu being one of
        // the three ways.
        case 1: Select(r, t, depth); return made + "select " + name + ", " + Delete(r, t, depth, true);
        default: return made + drag(object, t, depth, name);
    }
}

// ---- edges and states ----

std::string DragEdge(EditRun& r) {
    // Only editable rows: a drag on a locked row or a clock is left to DragAnywhere.
    Waveform* w = PickRow(r, true);
    if (!w) return "";
    auto ends = r.Ends(w);
    if (ends.empty()) return "";
    // The end time of a record is where its closing edge stands, so the drag starts on an edge.
    const double from = r.random.Pick(ends).second;
    // The drag moves up to 5% of the diagram either way; with End() at 1000 units, by up to 50
    // units.
    const double to = from + r.random.Between(-0.05, 0.05) * r.End();
    r.Drag(from, to, r.Middle(w));
    return "drag on " + Quoted(w->name) + " from " + At(r, from) + " to " + At(r, to);
}

std::string DragAnywhere(EditRun& r) {
    // Any shown row, locked rows and clocks included, only to have a depth to start from.
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    // Start anywhere along the diagram, end up to 10% of its length away.
    const double from = r.random.Between(0, 1) * r.End();
    const double to = from + r.random.Between(-0.1, 0.1) * r.End();
    // Up to one and a half row heights above or below the row's middle, so the press may land on a
    // neighbour, an object over the rows or empty space.
    const double depth = r.Middle(w) + r.random.Between(-1.5, 1.5) * w->height;
    r.Drag(from, to, depth);
    return "drag at depth " + Number(depth) + " (by " + Quoted(w->name) + ") from " + At(r, from) + " to " + At(r, to);
}

// A click in a row's background past its last edge appends a state there; when every row reaches
// the diagram's end, the end is dragged out first (a step of its own).
std::string AppendState(EditRun& r) {
    // The end of a row's last record: its start time plus every record's duration.
    auto last = [](const Waveform* w) {
        double t = GetWaveformStartTime(w);
        for (const Edge* e : SItems<const Edge>(w->edges)) t += e->duration;
        return t;
    };
    // Candidates are editable signals and buses whose last edge lies before 97% of the diagram,
    // leaving room for a click past it.
    std::vector<Waveform*> rows;
    for (Waveform* w : r.Rows(true))
        if (w->kind != kKindClock && !w->bitRow && last(w) < r.End() * 0.97) rows.push_back(w);
    std::string made;
    // When no row has room, the end is dragged 15% further out at depth 300, and that drag is a
    // step of the history of its own, kept with Known.
    if (rows.empty()) {
        const std::int32_t sequence = r.Sequence();
        const double from = r.End(), to = r.End() * 1.15;
        r.Drag(from, to, 300);
        made = "drag the end from " + At(r, from) + " to " + At(r, to) + "; ";
        r.Known(sequence, made);
        // The same filter again against the new end; when still nothing qualifies, the step is
        // only the end's drag.
        for (Waveform* w : r.Rows(true))
            if (w->kind != kKindClock && !w->bitRow && last(w) < r.End() * 0.97) rows.push_back(w);
        if (rows.empty()) return made;
    }
    Waveform* w = r.random.Pick(rows);
    // The click lands between 5% and 60% of the room left; with the last edge at 800 and the end
    // at 1000, between 810 and 920.
    const double t = last(w) + r.random.Between(0.05, 0.6) * (r.End() - last(w));
    r.Click(t, r.Middle(w));
    return made + "click past the last edge of " + Quoted(w->name) + " at " + At(r, t);
}

std::string DeleteState(EditRun& r) {
    // Only editable rows, so locked rows and clocks never lose a state here.
    const StatePoint s = PickState(r, true);
    if (!s.row) return "";
    const std::string row = Quoted(s.row->name);
    // A plain click on the state selects it, which is what Delete acts on.
    Select(r, s.t, r.Middle(s.row));
    // Shift and a second state: a range of states.
    std::string range;
    // One time in four a shift-click on another state of the same row selects a range; the other
    // state may be the first one again.
    if (r.random.OneIn(4)) {
        auto states = r.States(s.row);
        const auto other = r.random.Pick(states);
        const Edge* e = FindEdgeByIndex(s.row, other.first);
        // The middle of the other state's visible part: its duration cut at the diagram's end,
        // halved.
        const double t = other.second + std::min(e->duration, r.End() - other.second) / 2;
        r.Click(t, r.Middle(s.row), {false, false, true});
        range = " to state " + std::to_string(other.first);
    }
    // The context menu is left out here (menu false), so only the Delete key or Edit/Delete
    // removes the states.
    return "select state " + std::to_string(s.record) + range + " of " + row + ", " + Delete(r, s.t, r.Middle(s.row), false);
}

// Delete State of a state whose start or end two or more relationships stand on.
std::string DeleteStateBesideRelationships(EditRun& r) {
    // Collects, over every editable row, the records that end inside the diagram and have two or
    // more relationships standing on the transitions either side of them.
    std::vector<std::pair<Waveform*, std::int32_t>> candidates;
    std::vector<Relationship*> all = r.Relationships(false);
    for (Waveform* w : r.Rows(true)) {
        for (const auto& ends : r.Ends(w)) {
            const std::int32_t record = ends.first;
            int beside = 0;
            for (const Relationship* rel : all) {
                // A relationship stands beside the record when one of its ends names this row and
                // sits on transition record − 1 or record + 1; record 4 counts those on
                // transitions 3 and 5.
                auto at = [&](const char* row, std::int32_t edge) {
                    return NamesEqual(row, w->name) && (edge == record - 1 || edge == record + 1);
                };
                // Both ends are tested, so a relationship with both ends beside the same record
                // counts twice.
                if (at(rel->startRow, rel->startEdge) || at(rel->endRow, rel->endEdge)) ++beside;
            }
            // Two or more are required, so the deletion has several relationships to deal with at
            // once.
            if (beside >= 2) candidates.push_back({w, record});
        }
    }
    if (candidates.empty()) return "";
    const auto [w, record] = r.random.Pick(candidates);
    // Only the record drawn is looked at; its start comes from States, so a record that ends
    // inside but does not lie inside gives nothing.
    for (const auto& [index, start] : r.States(w)) {
        if (index != record) continue;
        const Edge* e = FindEdgeByIndex(w, record);
        // The middle of the state's visible part, its duration cut at the diagram's end.
        const double t = start + std::min(e->duration, r.End() - start) / 2;
        const view::HitResult& h = r.HoverAt(t, r.Middle(w));
        // When the hover does not land on this state (something lies over it), the step does
        // nothing rather than trying another candidate.
        if (h.kind != view::kHoverState || h.row != w || h.index != record) return "";
        Select(r, t, r.Middle(w));
        return "select state " + std::to_string(record) + " of " + Quoted(w->name) + " beside two or more relationships, " +
               Delete(r, t, r.Middle(w), false);
    }
    return "";
}

// Ctrl+click on the selected state gives it the next level; a State tool gives it its own.
std::string StateLevel(EditRun& r) {
    // Two ways, one in two each: the Ctrl+click on the selected state, or one of the five State
    // tools.
    const StatePoint s = PickState(r, true);
    if (!s.row) return "";
    const double depth = r.Middle(s.row);
    if (r.random.OneIn(2)) {
        Select(r, s.t, depth);
        // The flags set Ctrl alone; the state must already be selected, hence the plain click
        // before it.
        r.Click(s.t, depth, {false, true, false});
        return "ctrl+click on selected state " + std::to_string(s.record) + " of " + Quoted(s.row->name);
    }
    static const int tools[] = {tool_cmd::kStateHigh, tool_cmd::kStateLow, tool_cmd::kStateHighZ, tool_cmd::kStateValid,
                                tool_cmd::kStateInvalid};
    static const char* const names[] = {"High", "Low", "HighZ", "Valid", "Invalid"};
    // tools and names are read at the same index, so they must stay in the same order and length.
    const int k = r.random.Below(5);
    // The tool stays active after the click; the run's code after the step returns to the pointer.
    r.Command(tools[k]);
    r.Click(s.t, depth);
    return std::string("State ") + names[k] + " tool on state " + std::to_string(s.record) + " of " + Quoted(s.row->name);
}

std::string Pulse(EditRun& r) {
    const StatePoint s = PickState(r, true);
    if (!s.row) return "";
    // The pulse is inserted at the point found inside the state, so it lands inside that record.
    r.Command(tool_cmd::kInsertPulse);
    r.Click(s.t, r.Middle(s.row));
    return "Insert Pulse in state " + std::to_string(s.record) + " of " + Quoted(s.row->name) + " at " + At(r, s.t);
}

// Edge Properties by a double click on the edge: a time typed, or the fields answered as picked.
// Edge Properties by a double click on the edge: a time typed (op 0, whole display units as the
// field takes them), an uncertainty typed (1), or the fields answered as picked (2).
std::string EdgeProperties(EditRun& r, int op) {
    // Only editable rows, so the transition belongs to a row the dialog can change.
    const EdgePoint e = PickEdge(r, true);
    if (!e.row) return "";
    const std::string what = "Edge Properties of transition " + std::to_string(e.transition) + " of " + Quoted(e.row->name);
    // op 2 is left to Properties and the answer it picks, with all that answer asks of the step.
    if (op == 2) return Properties(r, what, [&] { return r.DoubleClick(e.t, r.Middle(e.row)); });
    std::string typed;
    if (op == 0) {
        // The current time in display units, moved by up to 3% of the diagram and rounded to whole
        // units; at 50 units on a 200-unit diagram, a draw of 0.01 types 52.
        typed = Number(std::round(e.t / r.Unit() + r.random.Between(-0.03, 0.03) * r.End() / r.Unit()));
        // The fill is kept for the next dialog only; typed is captured by value because the fill
        // runs later, inside the double click.
        r.dialogs.Next([typed](Dialog& d) { d.Type(edge_dlg::kTime, typed); });
    } else {
        // Up to 1% of the diagram in tenths of a unit: on a 200-unit diagram between 0 and 2, such
        // as 1.3.
        typed = Number(std::round(r.random.Between(0, 0.01) * r.End() / r.Unit() * 10) / 10);
        // One in two types the earliest time, else the latest.
        const int field = r.random.OneIn(2) ? edge_dlg::kEarliest : edge_dlg::kLatest;
        r.dialogs.Next([typed, field](Dialog& d) { d.Type(field, typed); });
    }
    const std::int32_t sequence = r.Sequence();
    // A typed value is held only when refused: the program may take it, or it may equal what the
    // field held.
    if (!r.DoubleClick(e.t, r.Middle(e.row))) return what + " (no dialog)";
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
    return what + (op == 0 ? ": time " : ": uncertainty ") + typed;
}

std::string StateProperties(EditRun& r) {
    // True keeps locked rows and clocks out; the state is found by PickState's hover check.
    const StatePoint s = PickState(r, true);
    if (!s.row) return "";
    return Properties(r, "State Properties of state " + std::to_string(s.record) + " of " + Quoted(s.row->name),
                      [&] { return r.DoubleClick(s.t, r.Middle(s.row)); });
}

std::string InsertContactBounce(EditRun& r) {
    // Only signals that are not bit rows take a contact bounce here.
    std::vector<Waveform*> signals;
    for (Waveform* w : r.Rows(true))
        if (w->kind == kKindSignal && !w->bitRow) signals.push_back(w);
    if (signals.empty()) return "";
    Waveform* w = r.random.Pick(signals);
    auto ends = r.Ends(w);
    if (ends.empty()) return "";
    // As in PickEdge, the transition after a record that ends inside the diagram.
    const std::int32_t transition = r.random.Pick(ends).first + 1;
    double t = 0.0;
    if (!r.PointOnEdge(w, transition, &t)) return "";
    // A bounce made only so another step can edit it gets two peaks and a bounce time of 3% of the
    // diagram, whole units, so that a hover can land on it; 1000 units give 30.
    if (r.providing) {
        // Long enough to be clicked on.
        const std::string length = Number(std::round(0.03 * r.End() / r.Unit()));
        r.dialogs.Next([length](Dialog& d) {
            d.Type(bounce_dlg::kPeaks, "2");
            d.Type(bounce_dlg::kBounceTime, length);
        });
    }
    // Adding answers the dialog as opened while providing, so only the fill above changes its
    // fields.
    return Adding(r, "Insert Contact Bounce on transition " + std::to_string(transition) + " of " + Quoted(w->name), [&] {
        r.Command(tool_cmd::kInsertContactBounce);
        r.Click(t, r.Middle(w));
    });
}

// The properties of a contact bounce there is (one made first when there is none).
std::string ContactBounceProperties(EditRun& r) {
    // Two rounds: the first looks for a bounce already there, and when none is found under the
    // mouse one is inserted and the search runs once more.
    std::string made;
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (Waveform* w : r.Rows(true))
            for (const auto& [record, start] : r.States(w)) {
                const Edge* e = FindEdgeByIndex(w, record);
                // Only bounce records; durations are not cut at the diagram's end here, so a point
                // past the end is simply not hit.
                if (e->state != kStateBounce) continue;
                // Five places inside the state, from its middle outwards, since a narrow or
                // covered bounce may be hit at only some of them.
                for (double f : {0.5, 0.3, 0.7, 0.15, 0.85}) {
                    const double t = start + e->duration * f;
                    const view::HitResult& h = r.HoverAt(t, r.Middle(w));
                    // The hover must report a state of this row whose record is a bounce; its
                    // index need not equal record.
                    if (h.kind != view::kHoverState || h.row != w || !h.edge || h.edge->state != kStateBounce) continue;
                    return made + Properties(r, "Contact Bounce Properties of state " + std::to_string(record) + " of " + Quoted(w->name),
                                             [&] { return r.DoubleClick(t, r.Middle(w)); });
                }
            }
        // After the second round the search gives up; the result is then what was made, if
        // anything.
        if (attempt) break;
        const std::int32_t sequence = r.Sequence();
        // Made as a step of its own, as Provide does: its dialog answered as it opens, its asks
        // checked and its state kept with Known before the properties are opened.
        r.providing = true;
        made = InsertContactBounce(r);
        r.providing = false;
        r.BackToPointer();
        r.HoldToMustLeave();
        r.Known(sequence, made);
        made += r.dialogs.Done() + "; ";
        r.dialogs.NewStep();
    }
    // made is exactly "; " when the insert found nothing to act on and no dialog ran; that counts
    // as no step at all.
    return made == "; " ? "" : made;
}

std::string ClockCycles(EditRun& r) {
    // Inside an editable signal or bus state, since PickState keeps clocks out.
    const StatePoint s = PickState(r, true);
    if (!s.row) return "";
    // Adding answers the cycles dialog one in three as opened; the cycles are added either way, so
    // only a refusal is held.
    return Adding(r, "Insert Clock Cycles in state " + std::to_string(s.record) + " of " + Quoted(s.row->name), [&] {
        r.Command(tool_cmd::kInsertClockCycles);
        r.Click(s.t, r.Middle(s.row));
    });
}

// The end of the diagram dragged, in or out, or typed in Modify End Event.
std::string EndOfDiagram(EditRun& r) {
    // One time in three the end is typed: 80% to 120% of the present end, in whole units, into the
    // first control of the dialog's template.
    if (r.random.OneIn(3)) {
        const std::string typed = Number(std::round(r.End() / r.Unit() * r.random.Between(0.8, 1.2)));
        // The control is taken from the template when the dialog opens rather than named in
        // advance.
        r.dialogs.Next([typed](Dialog& d) { d.Type(d.Template().controls.front().id, typed); });
        r.Command(edit_cmd::kModifyEndEvent);
        return "Modify End Event: " + typed;
    }
    // Otherwise the end is dragged at depth 300 to a point between 80% and 120% of itself, in or
    // out.
    const double to = r.End() * r.random.Between(0.8, 1.2);
    const double from = r.End();
    r.Drag(from, to, 300);
    return "drag the end from " + At(r, from) + " to " + At(r, to);
}

// ---- rows ----

std::string AddRow(EditRun& r) {
    // commands and names are read at the same index, so their orders must agree.
    static const int commands[] = {tool_cmd::kAddSignal, tool_cmd::kAddClock, tool_cmd::kAddBus};
    static const char* const names[] = {"Add Signal", "Add Clock", "Add Bus"};
    const int k = r.random.Below(3);
    // Adding answers the new row's dialog as picked; the row is added either way, so only a
    // refusal is held.
    return Adding(r, names[k], [&] { r.Command(commands[k]); });
}

std::string RowProperties(EditRun& r) {
    // Any shown row, locked ones and clocks included, opened by a double click on its name.
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    return Properties(r, "Properties of row " + Quoted(w->name), [&] { return r.NameDoubleClick(w); });
}

// Clock Properties: a period or a factor typed.
std::string ClockPeriod(EditRun& r) {
    std::vector<Waveform*> clocks = r.Clocks();
    if (clocks.empty()) return "";
    Waveform* w = r.random.Pick(clocks);
    std::string typed;
    // A clock with a source clock named is edited by its factor, one without by its period.
    if (w->sourceClock[0]) {
        // Factors above and below one, both whole and fractional.
        static const char* const factors[] = {"2", "3", "0.5", "0.25", "1.5", "0.125", "2.75"};
        typed = factors[r.random.Below(7)];
        r.dialogs.Next([typed](Dialog& d) { d.Type(derived_dlg::kFactor, typed); });
    } else {
        // 50% to 150% of the period, in hundredths of the shown unit; a period of 10 units with a
        // draw of 1.234 types 12.34.
        typed = Number(std::round(w->clockPeriod / r.Unit() * r.random.Between(0.5, 1.5) * 100) / 100);
        r.dialogs.Next([typed](Dialog& d) { d.Type(clock_dlg::kPeriod, typed); });
    }
    // Built before the dialog runs, so it logs the clock's kind as it stood.
    const std::string what = "Clock Properties of " + Quoted(w->name) + ": " + (w->sourceClock[0] ? "factor " : "period ") + typed;
    const std::int32_t sequence = r.Sequence();
    // A typed value is held only when refused; otherwise the program decides what it makes of it.
    if (!r.NameDoubleClick(w)) return what + " (no dialog)";
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
    return what;
}

// The Derived Clock Properties of a derived clock (one with an offset of its own when withOffset)
// OK'd as they open: nothing may change.
std::string DerivedOk(EditRun& r) {
    // Clocks with a source clock named, of any offset.
    std::vector<Waveform*> derived;
    for (Waveform* w : r.Clocks())
        if (w->sourceClock[0]) derived.push_back(w);
    if (derived.empty()) return "";
    Waveform* w = r.random.Pick(derived);
    // Every dialog this step opens is OK'd with its fields as they opened.
    r.dialogs.Answer(DialogAnswer::kAsOpened);
    const std::string what = "Derived Clock Properties of " + Quoted(w->name) + " (factor " + Number(w->frequencyFactor) +
                             ", offset " + At(r, w->clockOffset) + ")";
    // Asked before the dialog opens, at the place the step starts from; the name is double clicked
    // even when nothing opens.
    r.MustLeaveAsAt(r.Sequence(), what + " OK'd as they opened");
    r.NameDoubleClick(w);
    return what;
}

// A second press on a selected name opens its editor once the double-click time has passed.
std::string RenameInPlace(EditRun& r) {
    // Bit rows are left out: their names are not renamed here.
    Waveform* w = PickRow(r, false);
    if (!w || w->bitRow) return "";
    const std::string was = w->name;
    // Two clicks on the name: the first selects the row, the second on the selected name starts
    // the editor's timer.
    r.NameClick(w);
    r.NameClick(w);
    // The timer is run out by hand; when it could not run or no name editor opened, the step did
    // nothing.
    if (!r.RunOut(view::kEditorTimer) || !r.ui->NameEditOpen()) return "";
    std::vector<Waveform*> rows = r.Rows(false);
    const int k = r.random.Below(4);
    // One in four each: the old name with "_r", a shown row's name (possibly this row's own, or a
    // name already taken), an empty name, or "n" with a number below 100.
    const std::string typed = k == 0 ? was + "_r" : k == 1 ? r.random.Pick(rows)->name : k == 2 ? "" : "n" + std::to_string(r.random.Below(100));
    const std::int32_t sequence = r.Sequence();
    r.host.TypeIntoEditor(view::InPlaceEditor::Name, typed);
    // Enter commits the editor's text as a user would.
    r.ui->OnEditorKeyUp(view::InPlaceEditor::Name, ViewKey::Enter);
    // Any message captured means the name was refused, and the diagram must then be as it was.
    if (!r.messages.Messages().empty()) r.MustLeaveAsAt(sequence, "a refused rename");
    return "rename " + Quoted(was.c_str()) + " in place to " + Quoted(typed.c_str());
}

// Rows selected by their names (one, or two with Ctrl), for the commands on rows.
std::vector<Waveform*> SelectRows(EditRun& r, std::vector<Waveform*> rows, int most) {
    // Up to most rows, each picked at random from those left.
    std::vector<Waveform*> out;
    // A bit row's name selects nothing: the bus's does.
    std::erase_if(rows, [](const Waveform* w) { return w->bitRow != 0; });
    for (int k = 0; k < most && !rows.empty(); ++k) {
        Waveform* w = r.random.Pick(rows);
        // The first name is clicked plainly, each later one with Ctrl so that it joins the
        // selection.
        r.NameClick(w, {false, k > 0, false});
        // A press on the name may take something lying over it instead.
        if (!r.view->Selection().IsWaveformSelected(w, nullptr)) continue;
        out.push_back(w);
        rows.erase(std::find(rows.begin(), rows.end(), w));
    }
    return out;
}
std::string Names(const std::vector<Waveform*>& rows) {
    // Quoted names joined with commas, for the log.
    std::string out;
    for (Waveform* w : rows) out += (out.empty() ? "" : ", ") + Quoted(w->name);
    return out;
}

std::string DeleteRows(EditRun& r, int count) {
    // Any shown rows; count 2 selects up to two with Ctrl.
    std::vector<Waveform*> rows = SelectRows(r, r.Rows(false), count);
    if (rows.empty()) return "";
    const std::string names = Names(rows);
    // The depth is passed for form only: Delete without the menu uses neither it nor the -1 time.
    const double depth = r.Middle(rows.front());
    return "select " + names + ", " + Delete(r, -1, depth, false);
}

// Rows an annotation is tied to, or stands right under, selected and deleted or cut.
std::string DeleteRowBesideAnnotation(EditRun& r) {
    // Candidates for each annotation: rows tied to it by name when its attachMode is not 0, and
    // the row the view lays out at or above its top.
    std::vector<Waveform*> out;
    for (const Annotation* a : SItems<const Annotation>(r.doc.m_annotations)) {
        Waveform* over = nullptr;
        for (Waveform* w : r.Rows(false)) {
            if (a->attachMode != 0 && NamesEqual(a->rowName, w->name)) out.push_back(w);
            // Among the shown rows in the order Rows gives them, the last whose depth is at or
            // above the note's y is kept.
            if (r.view->Caches().Depths().Of(w) <= a->y) over = w;
        }
        if (over) out.push_back(over);
    }
    // One row is selected; the candidates may repeat, which only raises that row's odds.
    std::vector<Waveform*> rows = SelectRows(r, out, 1);
    if (rows.empty()) return "";
    const std::string names = Names(rows);
    // One in two cuts the row, the other deletes it.
    if (r.random.OneIn(2)) {
        r.Command(view_cmd::kEditCutWaveform);
        return "select " + names + " (beside an annotation), Cut";
    }
    const double depth = r.Middle(rows.front());
    return "select " + names + " (beside an annotation), " + Delete(r, -1, depth, false);
}

std::string CopyPaste(EditRun& r) {
    // One or two rows, picked by name with Ctrl for the second.
    std::vector<Waveform*> rows = SelectRows(r, r.Rows(false), 1 + r.random.Below(2));
    if (rows.empty()) return "";
    const std::string names = Names(rows);
    // Cut one time in three, copy otherwise.
    const bool cut = r.random.OneIn(3);
    r.Command(cut ? view_cmd::kEditCutWaveform : view_cmd::kEditCopyWaveform);
    // The selection is cleared so that Paste is not applied over the rows just selected.
    r.ClearSelection();
    const std::int32_t sequence = r.Sequence();
    // A cut has already made its record, so the place before it is taken as one less than now;
    // this counts on the cut making exactly one record.
    if (cut) r.Known(sequence - 1, "Cut " + names);
    std::vector<Waveform*> all = r.Rows(false);
    // When the cut left no shown row to paste at, the step ends after the cut or copy.
    if (all.empty()) return (cut ? "Cut " : "Copy ") + names;
    Waveform* at = r.random.Pick(all);
    // Paste goes where the mouse is: somewhere along a random shown row's middle.
    r.MouseTo(r.random.Between(0, 1) * r.End(), r.Middle(at), false);
    const int before = ListCount(r.doc.m_waveforms);
    r.Command(view_cmd::kEditPasteWaveform);
    return (cut ? "Cut " : "Copy ") + names + ", Paste at " + Quoted(at->name);
}

// A name pressed and dragged to another row's name.
std::string MoveRow(EditRun& r) {
    // The list of every row kind, hidden waveforms excepted, so rulers and separators can be moved
    // or moved onto too.
    std::vector<Waveform*> rows = r.Rows(false);
    std::vector<void*> all;
    for (void* item : SItems<void>(r.doc.m_waveforms)) {
        if (IsWaveformKind(KindOf(item)) && static_cast<Waveform*>(item)->hidden) continue;
        all.push_back(item);
    }
    // Needs two rows to drag one onto another.
    if (all.size() < 2) return "";
    void* moved = r.random.Pick(all);
    void* onto = r.random.Pick(all);
    // The same row drawn twice, or a bit row to move, gives no step.
    if (moved == onto || (IsWaveformKind(KindOf(moved)) && static_cast<Waveform*>(moved)->bitRow)) return "";
    // The press is 30% of the way into the name column, inside the names.
    const int x = r.doc.m_diagramSettings.nameColumnWidth * 3 / 10;
    const int y0 = r.ui->ToClient(0, r.Middle(moved)).y;
    // The drop lands up to 160 depth units above or below the target's middle, which varies
    // whether it falls before or after it.
    const int y1 = r.ui->ToClient(0, r.Middle(onto) + r.random.Between(-0.4, 0.4) * 400).y;
    r.ui->OnMouseMove(x, y0, {});
    // A press with the held flag, then three moves a third of the way each, then the release: a
    // drag the view sees step by step.
    r.ui->OnLButtonDown(x, y0, {true});
    for (int m = 1; m <= 3; ++m) r.ui->OnMouseMove(x, y0 + (y1 - y0) * m / 3, {true});
    r.ui->OnLButtonUp(x, y1, {});
    return "drag name " + Quoted(GetObjectNamePtr(static_cast<const void*>(moved))) + " onto " +
           Quoted(GetObjectNamePtr(static_cast<const void*>(onto)));
}

std::string Convert(EditRun& r) {
    // Signals and clocks that are neither bit rows nor locked.
    std::vector<Waveform*> rows;
    for (Waveform* w : r.Rows(false))
        if ((w->kind == kKindSignal || w->kind == kKindClock) && !w->bitRow && !w->locked) rows.push_back(w);
    if (rows.empty()) return "";
    Waveform* w = r.random.Pick(rows);
    const std::string name = Quoted(w->name);
    // The command acts on the selected row, so the name is clicked first.
    r.NameClick(w);
    // A signal becomes a bus; a clock becomes a custom ruler one time in three and a signal
    // otherwise.
    if (w->kind == kKindSignal) {
        r.Command(view_cmd::kEditConvertWaveform);
        return "Convert signal " + name + " to a bus";
    }
    const bool ruler = r.random.OneIn(3);
    r.Command(ruler ? view_cmd::kConvertToCustomRuler : view_cmd::kConvertToSignal);
    return "Convert clock " + name + (ruler ? " to a custom ruler" : " to a signal");
}

std::string HideOrLock(EditRun& r, bool lock) {
    std::vector<Waveform*> rows;
    // Clocks are left out of locking; every shown row may be hidden.
    for (Waveform* w : r.Rows(false))
        if (!lock || w->kind != kKindClock) rows.push_back(w);
    // One or two rows selected by name.
    rows = SelectRows(r, rows, 1 + r.random.Below(2));
    if (rows.empty()) return "";
    r.Command(lock ? edit_cmd::kLockWaveform : edit_cmd::kHide);
    return std::string(lock ? "Lock" : "Hide") + " " + Names(rows);
}

// Smooth Levels of every row, or of the selected ones; first, a state given its neighbour's level
// with a State tool (a step of its own), so that there is something to smooth.
std::string Smooth(EditRun& r, bool all) {
    std::string made;
    // PickState already skips clocks and locked rows; record 0 has no state before it to copy.
    const StatePoint s = PickState(r, true);
    if (s.row && !s.row->bitRow && s.record > 0) {
        // States and transitions alternate in a row's records, so the state before record n is n −
        // 2; it is null when absent.
        const Edge* before = FindEdgeByIndex(s.row, s.record - 2);
        // Only high, low and high-Z states are given their neighbour's level here; any other level
        // skips the preparation.
        static const std::pair<std::int32_t, int> tools[] = {{kStateHigh, tool_cmd::kStateHigh}, {kStateLow, tool_cmd::kStateLow},
                                                              {kStateHighZ, tool_cmd::kStateHighZ}};
        for (const auto& [level, tool] : tools) {
            // At most one tool matches the level before, so at most one edit is made, a step of
            // its own kept with Known.
            if (!before || before->state != level) continue;
            const std::int32_t sequence = r.Sequence();
            r.Command(tool);
            r.Click(s.t, r.Middle(s.row));
            r.BackToPointer();
            r.Known(sequence, "State tool");
            made = "State tool on state " + std::to_string(s.record) + " of " + Quoted(s.row->name) + "; ";
        }
    }
    // Every row is smoothed without a selection.
    if (all) {
        r.Command(edit_cmd::kSmoothLevels);
        return made + "Smooth Levels of every row";
    }
    // After the preparation only the row just changed is selected; otherwise one or two editable
    // rows are.
    std::vector<Waveform*> rows = SelectRows(r, !made.empty() ? std::vector<Waveform*>{s.row} : r.Rows(true),
                                             made.empty() ? 1 + r.random.Below(2) : 1);
    // When no name could be selected, the step is only the preparation, if any.
    if (rows.empty()) return made;
    r.Command(edit_cmd::kSmoothLevels);
    return made + "Smooth Levels of " + Names(rows);
}

// Search & Replace of a row's whole name: another name, or the name less its last character.
std::string SearchAndReplace(EditRun& r) {
    std::vector<Waveform*> rows;
    // Bit rows are left out; the name of any other shown row is the search text.
    for (Waveform* w : r.Rows(false))
        if (!w->bitRow) rows.push_back(w);
    if (rows.empty()) return "";
    const std::string name = r.random.Pick(rows)->name;
    // One in three the name loses its last character, which may leave a name another row already
    // has; otherwise "_R" and a digit are added. A one-character name is never shortened.
    const std::string replacement = name.size() > 1 && r.random.OneIn(3) ? name.substr(0, name.size() - 1)
                                                                         : name + "_R" + std::to_string(r.random.Below(10));
    constexpr int kSearchText = 1056, kReplaceText = 1057;
    // The fill types the whole name as the search text and the replacement as its replacement,
    // then the dialog is OK'd.
    r.dialogs.Next([name, replacement](Dialog& d) {
        d.Type(kSearchText, name);
        d.Type(kReplaceText, replacement);
    });
    const std::int32_t sequence = r.Sequence();
    // Sent to the document's command handler rather than through the view's menus.
    r.doc.OnCommand(doc_cmd::kEditSearchReplaceWaveformName);
    // A refusal must leave the diagram as it was.
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, "a refused Search & Replace");
    return "Search & Replace " + Quoted(name.c_str()) + " with " + Quoted(replacement.c_str());
}

std::string Merge(EditRun& r) {
    // Merging is skipped once the list holds more than 40 items, since each merge adds rows.
    if (ListCount(r.doc.m_waveforms) > 40) return "";  // the diagram stays small enough to step through
    // The file dialog the command opens takes its answer from this queue.
    r.app.fileNameAnswers.push_back(r.mergeSource.string());
    r.Command(view_cmd::kFileMergeDiagrams);
    // Cleared at once, so no later file dialog takes the name.
    r.app.fileNameAnswers.clear();
    return "File/Merge Diagrams with " + r.mergeSource.filename().string();
}

std::string Repeat(EditRun& r) {
    // No step when the history has nothing to repeat.
    if (!r.doc.History().CanRepeat()) return "";
    r.doc.OnCommand(doc_cmd::kEditRepeat);
    return "Edit/Repeat";
}

// ---- custom rulers, separators and graduations ----

// A row of the kind, made by its Add command when the diagram has none.
void* EnsureRowOfKind(EditRun& r, std::int32_t kind) {
    // Rows of the kind shown; when there are none, one is added with its dialog OK'd as it opens
    // and kept with Known as a step of its own.
    std::vector<void*> rows = r.RowsOfKind(kind);
    if (rows.empty()) {
        const std::int32_t sequence = r.Sequence();
        r.dialogs.Answer(DialogAnswer::kAsOpened);
        r.Command(kind == kKindCustomRuler ? tool_cmd::kAddCustomRuler : tool_cmd::kAddWaveformSeparator);
        r.Known(sequence, kind == kKindCustomRuler ? "Add Custom Ruler" : "Add Separator");
        // Clears the counts so the step's own dialog is counted alone.
        r.dialogs.NewStep();
        rows = r.RowsOfKind(kind);
    }
    // Null when even the Add command made none.
    return rows.empty() ? nullptr : r.random.Pick(rows);
}

std::string AddRulerOrSeparator(EditRun& r, bool ruler) {
    // Adding answers the row's dialog as picked; only a refusal must leave the diagram unchanged.
    return Adding(r, ruler ? "Add Custom Ruler" : "Add Separator",
                  [&] { r.Command(ruler ? tool_cmd::kAddCustomRuler : tool_cmd::kAddWaveformSeparator); });
}

std::string RulerOrSeparatorProperties(EditRun& r, bool ruler) {
    // A ruler or separator made first when there is none, then its properties opened by its name.
    void* row = EnsureRowOfKind(r, ruler ? kKindCustomRuler : kKindSeparator);
    if (!row) return "";
    return Properties(r, "Properties of " + Quoted(GetObjectNamePtr(static_cast<const void*>(row))),
                      [&] { return r.NameDoubleClick(row); });
}

std::string DeleteRulerOrSeparator(EditRun& r, bool ruler) {
    // As for properties: one made first when none is shown.
    void* row = EnsureRowOfKind(r, ruler ? kKindCustomRuler : kKindSeparator);
    if (!row) return "";
    const std::string name = Quoted(GetObjectNamePtr(static_cast<const void*>(row)));
    // Selected by its name before the deletion.
    r.NameClick(row);
    const double depth = r.Middle(row);
    // Delete without the menu; the -1 time and the depth go unused.
    return "select " + name + ", " + Delete(r, -1, depth, false);
}

// A graduation of a custom ruler under the mouse: {ruler, number, time}.
bool PickGraduation(EditRun& r, CustomRuler** ruler, int* number, double* t) {
    // A custom ruler, made first when none is shown.
    auto* c = static_cast<CustomRuler*>(EnsureRowOfKind(r, kKindCustomRuler));
    if (!c) return false;
    std::vector<std::pair<int, double>> graduations;
    int k = 0;
    // Graduations numbered in list order, each with its time.
    for (const RulerGraduation* g : SItems<const RulerGraduation>(c->graduations)) graduations.push_back({k++, g->time});
    if (graduations.empty()) return false;
    const auto [n, time] = r.random.Pick(graduations);
    // Tries points at half, a fifth, four fifths and a twentieth of the ruler's height above the
    // depth the caches give it.
    for (double f : {0.5, 0.2, 0.8, 0.05}) {
        const double depth = r.view->Caches().Depths().Of(c) - c->height * f;
        const view::HitResult& h = r.HoverAt(time, depth);
        // The hover must land on a graduation of this very ruler.
        if (h.kind == view::kHoverGraduation && h.ruler == c) {
            *ruler = c, *number = h.graduation, *t = time;
            return true;
        }
    }
    // False when none of the four depths hit a graduation.
    return false;
}

std::string Graduation(EditRun& r, bool properties) {
    CustomRuler* ruler = nullptr;
    int number = 0;
    double t = 0.0;
    if (!PickGraduation(r, &ruler, &number, &t)) return "";
    // The depth where the hover found the graduation, read back from the mouse.
    const double depth = r.ui->MousePoint().depth;
    const std::string what = "graduation " + std::to_string(number) + " of " + Quoted(ruler->name);
    // A double click on the graduation opens its properties.
    if (properties) return Properties(r, "Properties of " + what, [&] { return r.DoubleClick(t, depth); });
    // A drag moves it up to 5% of the diagram either way, at the same depth.
    const double to = t + r.random.Between(-0.05, 0.05) * r.End();
    r.Drag(t, to, depth);
    return "drag " + what + " to " + At(r, to);
}

// ---- time breaks ----

std::string InsertTimeBreak(EditRun& r) {
    // Any shown row, only for a depth to click at.
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    // Between 5% and 95% of the diagram, away from its two ends.
    const double t = r.random.Between(0.05, 0.95) * r.End();
    r.Command(tool_cmd::kInsertTimeBreak);
    r.Click(t, r.Middle(w));
    return "Insert Time Break at " + At(r, t);
}

// A time break dragged (op 0), its properties (1), or deleted from the context menu (2).
std::string TimeBreaks(EditRun& r, int op) {
    std::string made;
    // Only made when the diagram has no time break.
    if (!Provide(r, &DiagramContent::m_timeBreaks, InsertTimeBreak, &made)) return "";
    // A shown row gives the depth for the break's point.
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    const double depth = r.Middle(w);
    std::vector<TimeBreak*> breaks = All<TimeBreak>(r.doc.m_timeBreaks);
    // A random break's time; the point at that time on the row is where it is dragged, opened or
    // right-clicked.
    const double t = r.random.Pick(breaks)->time;
    switch (op) {
        case 0: {
            // Up to 5% of the diagram either way.
            const double to = t + r.random.Between(-0.05, 0.05) * r.End();
            r.Drag(t, to, depth);
            return made + "drag the time break at " + At(r, t) + " to " + At(r, to);
        }
        // The double click on the break opens its properties, answered as PickAnswer draws.
        case 1: return made + Properties(r, "Properties of the time break at " + At(r, t), [&] { return r.DoubleClick(t, depth); });
        default:
            // The context menu's Delete is chosen whatever items it offers.
            r.RightClick(t, depth, [](const std::vector<MenuItem>&) { return context_cmd::kDelete; });
            return made + "context menu Delete of the time break at " + At(r, t);
    }
}

// ---- relationships ----

// A value a user types for a relationship: a number or a range (either side of zero), a new
// parameter's name, or one the diagram has.
std::string RelationshipValue(EditRun& r) {
    // A whole number of value units between −1% and 3% of the diagram; with End() at 1000 value
    // units, a draw of −0.005 gives −5.
    auto value = [&] { return std::round(r.random.Between(-0.01, 0.03) * r.End() / r.ValueUnit()); };
    // Six cases: a range, a new parameter's name, an existing parameter, an empty value, or (cases
    // 4 and 5) one number.
    switch (r.random.Below(6)) {
        case 0: {
            const double low = value();
            // A range from the value drawn up to 1% of the diagram more.
            return Number(low) + "," + Number(low + std::round(r.random.Between(0, 0.01) * r.End() / r.ValueUnit()));
        }
        // "tR" and a number below 1000, which may or may not name a parameter already there.
        case 1: return "tR" + std::to_string(r.random.Below(1000));
        case 2: {
            std::vector<Parameter*> parameters;
            for (Parameter* p : DItems<Parameter>(r.doc.m_parameters))
                if (p->name && !std::strchr(p->name, '(')) parameters.push_back(p);
            // Without such a parameter a plain number is typed instead.
            if (!parameters.empty()) return r.random.Pick(parameters)->name;
            return Number(value());
        }
        case 3: return "";
        default: return Number(value());
    }
}

std::string InsertRelationship(EditRun& r) {
    static const int tools[] = {tool_cmd::kInsertDelay, tool_cmd::kInsertRelationship, tool_cmd::kInsertMeasure};
    static const char* const names[] = {"Delay", "Relationship", "Measure"};
    // One in four picks Relationship or Measure (one in two each); otherwise a Delay.
    const int k = r.random.Below(4) == 0 ? 1 + r.random.Below(2) : 0;
    // Both ends are transitions under the mouse on rows that are not bit rows, locked rows and
    // clocks included.
    const EdgePoint from = PickEdge(r, false, true);
    const EdgePoint to = PickEdge(r, false, true);
    // Both ends found, and not the same transition of the same row.
    if (!from.row || !to.row || (from.row == to.row && from.transition == to.transition)) return "";
    const std::string what = std::string("Insert ") + names[k] + " from " + Quoted(from.row->name) + " " +
                             std::to_string(from.transition) + " to " + Quoted(to.row->name) + " " + std::to_string(to.transition);
    const std::int32_t sequence = r.Sequence();
    std::string typed = "(as opened)";
    // Three ways to answer: as opened while providing; one in four the fields changed by the
    // driver; otherwise a value of RelationshipValue typed.
    if (r.providing) {
        r.dialogs.Answer(DialogAnswer::kAsOpened);
    } else if (r.random.OneIn(4)) {
        r.dialogs.Answer(DialogAnswer::kChanged);
    } else {
        typed = RelationshipValue(r);
        // The fill types the value into the dialog's value field before OK.
        r.dialogs.Next([typed](Dialog& d) { d.Type(delay_dlg::kValue, typed); });
    }
    // The tool, then a click on each end, as a user draws the relationship.
    r.Command(tools[k]);
    r.Click(from.t, r.Middle(from.row));
    r.Click(to.t, r.Middle(to.row));
    // A refusal must leave the diagram as before the tool.
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
    return what + ": value " + typed;
}

// A relationship under the mouse (one drawn first when the diagram has none); made says so.
Relationship* PickRelationship(EditRun& r, bool label, double* t, double* depth, std::string* made) {
    // Up to three tries to make one when the diagram has none; Provide returns true at once when
    // relationships exist, and the loop has no body.
    for (int tries = 0; tries < 3 && !Provide(r, &DiagramContent::m_relationships, InsertRelationship, made); ++tries) {
    }
    // Any relationship under the mouse, on its label when label; null when none is found.
    return PickObject<Relationship>(r, r.doc.m_relationships, label, t, depth);
}

std::string RelationshipProperties(EditRun& r) {
    double t = 0, depth = 0;
    std::string made;
    // One in three the point is on the label.
    Relationship* rel = PickRelationship(r, r.random.OneIn(3), &t, &depth, &made);
    if (!rel) return made;
    // Any made relationship's log goes before the properties step.
    return made + Properties(r, "Properties of relationship " + Quoted(rel->name), [&] { return r.DoubleClick(t, depth); });
}

// The delays that end on a shown bus or a bit row, or start on a bit row; every delay when none
// does.
std::vector<Relationship*> DelaysOnBuses(EditRun& r) {
    // True for a bit row, or for a bus that the list's node before it shows to be a bit row.
    auto busOrBits = [&](const char* name) {
        SListNode* n = FindWaveformByName(name, r.doc.m_waveforms);
        // A name that matches no row is neither.
        if (!n) return false;
        const auto* w = static_cast<const Waveform*>(n->item);
        if (w->bitRow) return true;
        SListNode* above = FindPreviousNode(r.doc.m_waveforms, n);
        return w->kind == kKindBus && above && IsWaveformKind(KindOf(above->item)) && static_cast<Waveform*>(above->item)->bitRow;
    };
    std::vector<Relationship*> all = r.Relationships(true), out;
    // Delays whose end row or start row passes, on either end.
    for (Relationship* rel : all)
        if (busOrBits(rel->endRow) || busOrBits(rel->startRow)) out.push_back(rel);
    // When none do, every delay is a candidate.
    return out.empty() ? all : out;
}
// A delay's next value: a range when it has a single one, a single one when it has a range (either
// may be negative).
std::string NextDelayValue(EditRun& r, const Relationship* rel) {
    double minimum = 0.0, maximum = 0.0;
    // A range is a value expression that evaluates to two values; an empty expression or one that
    // evaluates otherwise counts as single.
    const bool range =
        rel->valueExpr && r.doc.Parameters().EvaluateParameterValue(rel->valueExpr, &minimum, &maximum) == kEvalCouple;
    // Between −1% and 3% of the diagram in value units, to hundredths.
    auto value = [&] { return std::round(r.random.Between(-0.01, 0.03) * r.End() / r.ValueUnit() * 100) / 100; };
    const double low = value();
    // A range is replaced by a single value.
    if (range) return Number(low);
    // A single value is replaced by a range from low up to 1% more; with low −2.5 and a width of
    // 1.3 it types "-2.5,-1.2".
    return Number(low) + "," + Number(low + std::round(r.random.Between(0, 0.01) * r.End() / r.ValueUnit() * 100) / 100);
}

// Delay Properties: a single value, a range or a negative one, on a bus or its bits; opened by a
// double click on the arrow, or through the Properties of the delay where the arrow is not found.
std::string DelayValueOnBuses(EditRun& r) {
    // Delays on buses or bit rows, else every delay.
    std::vector<Relationship*> delays = DelaysOnBuses(r);
    if (delays.empty()) return "";
    Relationship* rel = r.random.Pick(delays);
    // The value is chosen before anything opens, from what the delay holds now.
    const std::string typed = NextDelayValue(r, rel);
    const std::string what = "Delay Properties of " + Quoted(rel->name) + " (to " + Quoted(rel->endRow) + "): value " + typed;
    // The fill types the value into the value field of the next dialog.
    r.dialogs.Next([typed](Dialog& d) { d.Type(delay_dlg::kValue, typed); });
    const std::int32_t sequence = r.Sequence();
    double t = 0, depth = 0;
    // The double click is used when the arrow is found under the mouse; otherwise the properties
    // are opened directly for the relationship.
    if (r.PointOn(rel, false, &t, &depth))
        r.DoubleClick(t, depth);
    else
        view::OpenProperties(r.doc, {view::PropertyTarget::Relationship, rel});
    // A refusal must leave the diagram as it was.
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
    return what;
}

std::string DeleteRelationship(EditRun& r) {
    double t = 0, depth = 0;
    std::string made;
    // One in three found by its label.
    Relationship* rel = PickRelationship(r, r.random.OneIn(3), &t, &depth, &made);
    if (!rel) return made;
    const std::string name = Quoted(rel->name);
    // A click selects it before the deletion, the context menu being one of the three ways.
    Select(r, t, depth);
    return made + "select relationship " + name + ", " + Delete(r, t, depth, true);
}

// An arrow dragged up or down to another lane, or its label dragged.
std::string MoveRelationship(EditRun& r, bool label) {
    double t = 0, depth = 0;
    std::string made;
    Relationship* rel = PickRelationship(r, label, &t, &depth, &made);
    if (!rel) return made;
    // Only the label moves in time, up to 3% of the diagram; the arrow keeps its time.
    const double dt = label ? r.random.Between(-0.03, 0.03) * r.End() : 0;
    // The sign is drawn first, then a distance of 300 to 1200 depth units.
    const double dd = (r.random.OneIn(2) ? -1 : 1) * r.random.Between(300, 1200);
    // The drag goes from the point found to the point shifted by both.
    r.DragTo(t, depth, t + dt, depth + dd);
    return made + "drag " + (label ? "the label of " : "") + "relationship " + Quoted(rel->name) + " by " + At(r, dt) + ", " +
           Number(dd);
}

// ---- sample events and flags ----

std::string InsertSampleEvent(EditRun& r) {
    // The start is a transition on a row that is not a bit row; the target row may be any shown
    // row.
    const EdgePoint from = PickEdge(r, false, true);
    Waveform* to = PickRow(r, false);
    if (!from.row || !to) return "";
    // The sample point lies up to 20% of the diagram after the start.
    const double t = from.t + r.random.Between(0.0, 0.2) * r.End();
    return Adding(r, "Insert Sample Event from " + Quoted(from.row->name) + " " + std::to_string(from.transition) + " to " +
                         Quoted(to->name) + " at " + At(r, t),
                  [&] {
                      // The tool, a click on the start transition, then one on the target row at
                      // the later time.
                      r.Command(tool_cmd::kInsertSampleEvent);
                      r.Click(from.t, r.Middle(from.row));
                      r.Click(t, r.Middle(to));
                  });
}

// A sample event's properties (op 0), its deletion (1), its body dragged (2) or its label (3).
std::string SampleEvents(EditRun& r, int op) {
    // label is true only for op 3, so ops 0 to 2 find the event by its body.
    return ObjectStep<SampleEvent>(r, &DiagramContent::m_sampleEvents, InsertSampleEvent, "sample event", op, op == 3,
                                   [&](SampleEvent*, double t, double depth, const std::string& name) -> std::string {
                                       // Its body to another time and row, or its label.
                                       Waveform* w = PickRow(r, false);
                                       // The body's drag needs a row to drop onto.
                                       if (!w) return "";
                                       const double to = t + r.random.Between(-0.05, 0.05) * r.End();
                                       // The label moves up to 400 depth units either way; the
                                       // body goes to the middle of the row drawn.
                                       const double d = op == 3 ? depth + r.random.Between(-400, 400) : r.Middle(w);
                                       r.DragTo(t, depth, to, d);
                                       return "drag " + std::string(op == 3 ? "the label of " : "") + name + " to " + At(r, to);
                                   });
}

std::string InsertFlag(EditRun& r) {
    // Any shown row; bit rows are refused just below.
    const StatePoint s = PickState(r, false);
    if (!s.row || s.row->bitRow) return "";
    // The flag ends on its row or one below.
    std::vector<Waveform*> below;
    bool seen = false;
    // The row itself and every shown row after it in Rows order; the list always holds at least
    // the flag's own row.
    for (Waveform* w : r.Rows(false)) {
        if (w == s.row) seen = true;
        if (seen) below.push_back(w);
    }
    Waveform* to = r.random.Pick(below);
    return Adding(r, "Insert Flag on " + Quoted(s.row->name) + " at " + At(r, s.t) + " to " + Quoted(to->name), [&] {
        r.Command(tool_cmd::kInsertFlagEvent);
        r.Click(s.t, r.Middle(s.row));
        // The second click lies up to 5% of the diagram later, on the row the flag ends on.
        r.Click(s.t + r.random.Between(0, 0.05) * r.End(), r.Middle(to));
    });
}

// A flag's properties (op 0), its deletion (1), the flag dragged (2) or its label (3).
std::string Flags(EditRun& r, int op) {
    // label is true only for op 3.
    return ObjectStep<FlagEvent>(r, &DiagramContent::m_flagEvents, InsertFlag, "flag", op, op == 3,
                                 [&](FlagEvent*, double t, double depth, const std::string& name) {
                                     // A flag goes below its row's bottom, where it is dropped lower.
                                     const double dt = op == 3 ? r.random.Between(-0.03, 0.03) * r.End() : 0;
                                     // The label moves up to 300 depth units either way; the flag
                                     // moves 200 to 1500 down only.
                                     const double dd = op == 3 ? r.random.Between(-300, 300) : r.random.Between(200, 1500);
                                     r.DragTo(t, depth, t + dt, depth + dd);
                                     return "drag " + std::string(op == 3 ? "the label of " : "") + name + " by " + At(r, dt) +
                                            ", " + Number(dd);
                                 });
}

// ---- annotations ----

std::string InsertAnnotation(EditRun& r) {
    // A shown row only to place the note near.
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    // Between 5% and 90% of the diagram.
    const double t = r.random.Between(0.05, 0.9) * r.End();
    // Where nothing lies: below the rows, or right under one of them.
    const double depth = r.random.OneIn(2) ? r.view->Caches().Depths().below + r.random.Between(200, 1500)
                                           : r.view->Caches().Depths().Of(w) + r.random.Between(20, 300);
    // A short text with a number, so each note can be told apart in the log.
    const std::string text = "note " + std::to_string(r.random.Below(100));
    // The fill types the text into every multi-line edit field of the dialog.
    r.dialogs.Next([&r, text](Dialog& d) {
        for (const ControlSpec& c : d.Template().controls)
            if (c.kind == ControlKind::kEdit && (c.flags & kCtlMultiLine)) d.Type(c.id, text);
        // One in two, one of the enabled radio buttons is clicked too, which ties the note to its
        // row.
        if (r.random.OneIn(2)) {
            // Tied to its row: one of the attachment radio buttons.
            std::vector<int> radios;
            for (const ControlSpec& c : d.Template().controls)
                if (c.kind == ControlKind::kRadio && d.IsEnabled(c.id)) radios.push_back(c.id);
            // Nothing is clicked when no radio button is enabled.
            if (!radios.empty()) d.Click(r.random.Pick(radios));
        }
    });
    // Adding answers as opened one in three; the fill still types the text then.
    return Adding(r, "Insert Annotation " + Quoted(text.c_str()) + " at " + At(r, t) + " under " + Quoted(w->name), [&] {
        r.Command(tool_cmd::kInsertAnnotation);
        r.Click(t, depth);
    });
}

// A note's properties (op 0), its deletion (1), its text typed in place (2) or the note dragged (3).
std::string Annotations(EditRun& r, int op) {
    // No op uses a label: the note is found by its body.
    return ObjectStep<Annotation>(r, &DiagramContent::m_annotations, InsertAnnotation, "annotation", op, false,
                                  [&](Annotation*, double t, double depth, const std::string& name) -> std::string {
                                      // A click on a note already selected starts the text
                                      // editor's timer, run out by hand below.
                                      if (op == 2) {
                                          // A click on the selected note opens its text in place.
                                          Select(r, t, depth);
                                          r.Click(t, depth);
                                          // When the timer could not run or no text editor opened,
                                          // the step did nothing.
                                          if (!r.RunOut(view::kEditorTimer) || !r.ui->TextEditOpen()) return "";
                                          // One in four the text is emptied.
                                          const std::string typed = r.random.OneIn(4) ? "" : "typed " + std::to_string(r.random.Below(100));
                                          r.host.TypeIntoEditor(view::InPlaceEditor::Text, typed);
                                          // The text is committed as the editor would on leaving
                                          // it.
                                          r.ui->CommitTextEdit();
                                          return "text of " + name + " typed in place: " + Quoted(typed.c_str());
                                      }
                                      // Up to 5% of the diagram in time and 500 depth units either
                                      // way.
                                      const double to = t + r.random.Between(-0.05, 0.05) * r.End();
                                      const double d = depth + r.random.Between(-500, 500);
                                      r.DragTo(t, depth, to, d);
                                      return "drag " + name + " to " + At(r, to) + ", " + Number(d);
                                  });
}

// ---- drawings ----

std::string InsertDrawing(EditRun& r) {
    // tools and names are read at the same index.
    static const int tools[] = {tool_cmd::kDrawLine, tool_cmd::kDrawBrace, tool_cmd::kDrawBox};
    static const char* const names[] = {"Line", "Brace", "Box"};
    const int k = r.random.Below(3);
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    // The drawing starts between 5% and 80% of the diagram and runs 2% to 15% further.
    const double t0 = r.random.Between(0.05, 0.8) * r.End(), t1 = t0 + r.random.Between(0.02, 0.15) * r.End();
    // Below the rows one in two, otherwise a little under the row's own depth.
    const double d0 = r.random.OneIn(2) ? r.view->Caches().Depths().below + r.random.Between(300, 1500)
                                        : r.view->Caches().Depths().Of(w) + r.random.Between(50, 400);
    // A brace keeps both ends at the same depth; a line or box ends up to 400 depth units higher
    // or lower.
    const double d1 = k == 1 ? d0 : d0 + r.random.Between(-400, 400);
    // A label is typed half the time, and always while providing, so that a drawing made for op 4
    // has a label to drag.
    if (r.random.OneIn(2) || r.providing) {
        const std::string label = "drawn " + std::to_string(r.random.Below(100));
        r.dialogs.Next([label](Dialog& d) { d.Type(drawing_dlg::kLabel, label); });
    }
    // Adding answers as picked; the tool and two clicks draw it.
    return Adding(r, std::string("Draw ") + names[k] + " from " + At(r, t0) + " to " + At(r, t1), [&] {
        r.Command(tools[k]);
        r.Click(t0, d0);
        r.Click(t1, d1);
    });
}

// A drawing's properties (op 0), its deletion (1), an end dragged (2), the drawing dragged (3) or
// its label (4).
std::string Drawings(EditRun& r, int op) {
    // label is true only for op 4.
    return ObjectStep<Drawing>(r, &DiagramContent::m_drawings, InsertDrawing, "drawing", op, op == 4,
                               [&](Drawing* d, double t, double depth, const std::string& name) -> std::string {
                                   if (op == 2) {
                                       // End 0 is tried at x2, y2, end 1 at x1, y1.
                                       for (int end = 0; end < 2; ++end) {
                                           const double ht = end ? d->x1 : d->x2, hd = end ? d->y1 : d->y2;
                                           const view::HitResult& h = r.HoverAt(ht, hd);
                                           // The hover must be on this drawing and on a handle,
                                           // not its body.
                                           if (h.drawing != d || h.handle == view::kHandleBody) continue;
                                           const double to = ht + r.random.Between(-0.05, 0.05) * r.End();
                                           // The end moves up to 5% of the diagram in time and 300
                                           // depth units either way.
                                           r.DragTo(ht, hd, to, hd + r.random.Between(-300, 300));
                                           return "drag an end of " + name + " to " + At(r, to);
                                       }
                                       // No end under the mouse: nothing dragged.
                                       return "";
                                   }
                                   const double to = t + r.random.Between(-0.05, 0.05) * r.End();
                                   // Ops 3 and 4 drag from the point found, on the body or on the
                                   // label.
                                   r.DragTo(t, depth, to, depth + r.random.Between(-300, 300));
                                   return "drag " + std::string(op == 4 ? "the label of " : "") + name + " to " + At(r, to);
                               });
}

// ---- settings of the diagram ----

std::string NameColumn(EditRun& r) {
    // A shown row gives the height at which the border is dragged.
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    // The border lies at time 0's left: the names' width, as a client x.
    const int border = r.doc.m_diagramSettings.nameColumnWidth - 40;
    const int y = r.ui->ToClient(0, r.Middle(w)).y;
    // A drag of −1000 to 1000 client pixels from the border.
    const int to = border + r.random.Below(2001) - 1000;
    r.ui->OnMouseMove(border, y, {});
    // A press, two moves (halfway, then all the way) and the release.
    r.ui->OnLButtonDown(border, y, {true});
    r.ui->OnMouseMove((border + to) / 2, y, {true});
    r.ui->OnMouseMove(to, y, {true});
    r.ui->OnLButtonUp(to, y, {});
    return "drag the name column's border by " + std::to_string(to - border);
}

// Options/Snap to Clock (a clock added first when the diagram has none: only a clock is the
// reference).
std::string SnapToClock(EditRun& r) {
    // The diagram's clocks; snapping needs one.
    std::vector<Waveform*> clocks = r.Clocks();
    std::string made;
    // With none, a clock is added with its dialog as opened, as a step of its own kept with Known.
    if (clocks.empty()) {
        const std::int32_t sequence = r.Sequence();
        r.dialogs.Answer(DialogAnswer::kAsOpened);
        r.Command(tool_cmd::kAddClock);
        r.Known(sequence, "Add Clock");
        made = "Add Clock" + r.dialogs.Done() + "; ";
        r.dialogs.NewStep();
        clocks = r.Clocks();
    }
    // A clock is selected by its name one in two, or always just after one was made.
    if (!clocks.empty() && (r.random.OneIn(2) || !made.empty())) r.NameClick(r.random.Pick(clocks));
    // Adding answers the snap dialog as picked; only a refusal must leave the diagram unchanged.
    return made + Adding(r, "Options/Snap to Clock", [&] { r.Command(view_cmd::kOptionsSnapToClock); });
}

std::string PrintOptions(EditRun& r) {
    // The print dialog is built and filled from the view directly, not through the File menu.
    CPrintOptionsDlg dlg(&r.doc, {});
    view::FillPrintOptions(dlg, *r.view, r.doc, r.settings);
    std::string typed;
    if (r.random.OneIn(2)) {
        // A font ratio from 50 to 200 in steps of ten.
        typed = std::to_string(50 + 10 * r.random.Below(16));
        r.dialogs.Next([typed](Dialog& d) { d.Type(print_dlg::kFontRatio, typed); });
    } else {
        // Otherwise the dialog is OK'd as opened or with fields changed, one in two each.
        r.dialogs.Answer(r.random.OneIn(2) ? DialogAnswer::kAsOpened : DialogAnswer::kChanged);
    }
    // The print dialog's Preview and printing are not the diagram's: its OK applies the options.
    if (dlg.DoModal() == kIdOk) view::ApplyPrintOptions(dlg, *r.view, r.doc, r.settings);
    // The ratio appears in the log only when typed.
    return "File/Print options" + (typed.empty() ? "" : ": font ratio " + typed);
}

// ---- the parameters spreadsheet ----

// A value the spreadsheet marks "!" (a relationship it would break) is refused: the parameter
// keeps the text typed and the mark, in a step of its own, and nothing else changes. (Until the
// spreadsheet keeps it out of the diagram, a known fault.)
void RefusedInSheet(EditRun& r, CVarView& sheet, int row, std::int32_t sequence) {
    // Does nothing while kRefusedValuesMended is false, or when the row is past the grid.
    if (!kRefusedValuesMended || row >= sheet.Grid().GetRowCount()) return;
    // A value the sheet marks "!" may mark only the parameter named in that row; MustOnlyMarkAsAt
    // allows that one change besides the place before.
    if (sheet.Grid().Cell(row, param_grid::kFlag).text == "!")
        r.MustOnlyMarkAsAt(sequence, sheet.Grid().Cell(row, param_grid::kVariable).text, "a value the spreadsheet marked '!'");
}

// The parameter a delay's value names, typed another value in the parameters spreadsheet.
std::string ParameterValueInSheet(EditRun& r) {
    std::vector<Relationship*> delays;
    // Delays whose value expression names a parameter of the diagram.
    for (Relationship* rel : DelaysOnBuses(r))
        if (rel->valueExpr && FindParameterByName(rel->valueExpr, r.doc.m_parameters)) delays.push_back(rel);
    if (delays.empty()) return "";
    Relationship* rel = r.random.Pick(delays);
    // The new value is a range for a single value and a single value for a range.
    const std::string name = rel->valueExpr, typed = NextDelayValue(r, rel);
    CVarView sheet(r.doc);
    // Row 0 is skipped; the parameter is found by its name in the variable column.
    for (int row = 1; row < sheet.Grid().GetRowCount(); ++row) {
        if (sheet.Grid().Cell(row, param_grid::kVariable).text != name) continue;
        const std::int32_t sequence = r.Sequence();
        // The count of messages before, so that only a message this edit adds means a refusal.
        const std::size_t said = r.messages.Messages().size();
        sheet.Grid().OnEndEditCell(row, param_grid::kExpression, typed);
        if (r.messages.Messages().size() > said) r.MustLeaveAsAt(sequence, "a value the spreadsheet refused");
        // Then the "!" mark, when the sheet set one, is allowed in place of no change.
        RefusedInSheet(r, sheet, row, sequence);
        return "spreadsheet: parameter " + Quoted(name.c_str()) + " of " + Quoted(rel->name) + " typed " + typed;
    }
    // The sheet must show every parameter a delay names; a missing row fails the test.
    ADD_FAILURE() << "the spreadsheet shows no row of '" << name << "'";
    return "";
}

// The spreadsheet: a parameter added, renamed, given another expression (good or wrong), unit or
// description, deleted, or the rows sorted or moved.
std::string Spreadsheet(EditRun& r) {
    CVarView sheet(r.doc);
    CParamGrid& grid = sheet.Grid();
    // The grid's last row is the empty one where a new parameter is typed, so a sheet with a
    // parameter has three rows or more.
    const int rows = grid.GetRowCount();
    const int last = rows - 1;  // the empty row a new parameter is typed in
    const std::int32_t sequence = r.Sequence();
    const std::size_t said = r.messages.Messages().size();
    std::string what;
    // With no parameter (two rows or fewer) only case 0 can run; otherwise one of seven
    // operations.
    const int k = rows > 2 ? r.random.Below(7) : 0;
    // A parameter's row between 1 and rows − 2; with five rows, 1, 2 or 3.
    const int row = rows > 2 ? 1 + r.random.Below(rows - 2) : last;
    const std::string name = grid.Cell(row, param_grid::kVariable).text;
    // Types text into a column of that row and logs it.
    auto type = [&](int column, const std::string& text) {
        grid.OnEndEditCell(row, column, text);
        what = "spreadsheet: row " + std::to_string(row) + " (" + Quoted(name.c_str()) + ") column " + std::to_string(column) +
               " typed " + Quoted(text.c_str());
    };
    switch (k) {
        case 0: {
            const std::string typed = "p" + std::to_string(r.random.Below(1000));
            // A new parameter's name typed into the empty last row.
            grid.OnEndEditCell(last, param_grid::kVariable, typed);
            what = "spreadsheet: new parameter " + Quoted(typed.c_str());
            // When that made a record, one in two it is kept with Known as a step of its own and
            // given an expression.
            if (r.Sequence() != sequence && r.random.OneIn(2)) {
                r.Known(sequence, what);
                // A new sheet is opened so its rows show the parameter just added.
                CVarView again(r.doc);
                // The row above the empty one, where the new parameter is taken to be.
                const int at = again.Grid().GetRowCount() - 2;
                // A number below 50, one in three as a range up to 60.
                const std::string value = Number(r.random.Below(50)) + (r.random.OneIn(3) ? ",60" : "");
                again.Grid().OnEndEditCell(at, param_grid::kExpression, value);
                what += ", expression " + value;
            }
            break;
        }
        // One in three the name of row 1 (a duplicate, or the same name), else the name with "r".
        case 1: type(param_grid::kVariable, r.random.OneIn(3) ? grid.Cell(1, param_grid::kVariable).text : name + "r"); break;
        case 2: {
            // Values a user may type by mistake: empty, a word, an unclosed parenthesis, three
            // values, a huge number, a range and a negative number.
            static const char* const wrong[] = {"", "abc", "(", "1,2,3", "1e15", "40,45", "-5"};
            type(param_grid::kExpression, r.random.OneIn(2) ? wrong[r.random.Below(7)]
                                                            : Number(r.random.Below(100)) + (r.random.OneIn(2) ? ",80" : ""));
            break;
        }
        case 3: type(param_grid::kUnit, r.random.OneIn(2) ? "ns" : "counts"); break;
        case 4: type(param_grid::kDescription, "said " + std::to_string(r.random.Below(100))); break;
        case 5: {
            // The name's cell is selected for Delete and the tool buttons to act on.
            grid.SetSelection({row, param_grid::kVariable, row, param_grid::kVariable});
            sheet.OnDelete();
            what = "spreadsheet: delete row " + std::to_string(row) + " (" + Quoted(name.c_str()) + ")";
            break;
        }
        default: {
            grid.SetSelection({row, param_grid::kVariable, row, param_grid::kVariable});
            // Sort one in three; otherwise Up or Down, one in two each.
            const int button = r.random.OneIn(3) ? param_sheet::kSort : r.random.OneIn(2) ? param_sheet::kUp : param_sheet::kDown;
            sheet.OnToolButton(button);
            what = "spreadsheet: button " + std::to_string(button) + " on row " + std::to_string(row);
            break;
        }
    }
    // A new message with no new record means the sheet refused the edit and left the diagram as it
    // was.
    if (r.messages.Messages().size() > said && r.Sequence() == sequence) r.MustLeaveAsAt(sequence, "what the spreadsheet refused");
    // An expression typed may be kept with a "!" mark instead.
    if (k == 2) RefusedInSheet(r, sheet, row, sequence);
    return what;
}

// ---- the shown unit ----

// The unit switched one up or down, one to three clock, edge or delay edits made in it, and the
// unit switched back. A switch is no step: every place in the history an edit reaches is known by
// its save, as it is once the unit is back.
std::string EditsInAnotherUnit(EditRun& r) {
    const int unit = r.doc.m_diagramSettings.shownUnit;
    // Ps can only go up and s only down; any other unit goes one up or down at random.
    const int other = unit == kUnitPs ? kUnitNs : unit == kUnitS ? kUnitMs : unit + (r.random.Below(2) ? 1 : -1);
    // Indexed by the unit's value, so the names are in the order of the unit constants.
    static const char* const kUnitNames[] = {"ps", "ns", "us", "ms", "s"};
    std::string text = std::string("unit to ") + kUnitNames[other];
    std::int32_t sequence = r.Sequence();
    // The switch is no step; the checks see the diagram saved in the unit it shows back.
    r.SwitchUnit(other);
    const int edits = 1 + r.random.Below(3);
    for (int k = 0; k < edits; ++k) {
        // The edits that depend on the unit: an edge time, a delay value, a clock period, a
        // relationship, and a delay's parameter in the sheet.
        static std::string (*const kinds[])(EditRun&) = {[](EditRun& e) { return EdgeProperties(e, 0); }, DelayValueOnBuses,
                                                         ClockPeriod, InsertRelationship, ParameterValueInSheet};
        // Each edit starts at its own place and with the dialog counts cleared.
        sequence = r.Sequence();
        r.dialogs.NewStep();
        const std::string edit = kinds[r.random.Below(5)](r) + r.dialogs.Done();
        r.BackToPointer();
        // Checks this edit's asks before the next edit.
        r.HoldToMustLeave();
        // An empty result means no edit; a result starting with a space is only a dialog log, so
        // none was made either.
        if (edit.empty() || edit[0] == ' ') continue;
        text += "; " + edit;
        // Kept with Known so each history place this reaches can be undone and redone.
        r.Known(sequence, edit);
    }
    // The unit comes back before the step ends, so the run's checks see it as between steps.
    r.SwitchUnit(unit);
    r.dialogs.NewStep();
    return text + "; unit back to " + kUnitNames[unit];
}

// ---- the context menu ----

// A right click on something in the diagram, and one of its commands (not Undo, not Move).
std::string ContextMenu(EditRun& r) {
    double t = 0, depth = 0;
    std::string on;
    // Six targets, one each: a transition, a state, a relationship, a sample event, a flag or an
    // annotation.
    switch (r.random.Below(6)) {
        case 0: {
            const EdgePoint e = PickEdge(r, false);
            if (!e.row) return "";
            t = e.t, depth = r.Middle(e.row), on = "transition " + std::to_string(e.transition) + " of " + Quoted(e.row->name);
            break;
        }
        case 1: {
            const StatePoint s = PickState(r, false);
            if (!s.row) return "";
            t = s.t, depth = r.Middle(s.row), on = "state " + std::to_string(s.record) + " of " + Quoted(s.row->name);
            break;
        }
        case 2: {
            std::string made;
            Relationship* rel = PickRelationship(r, false, &t, &depth, &made);
            // When a relationship had to be made first, the step ends there and no menu is opened.
            if (!rel || !made.empty()) return made;
            on = "relationship " + Quoted(rel->name);
            break;
        }
        case 3: {
            SampleEvent* e = PickObject<SampleEvent>(r, r.doc.m_sampleEvents, false, &t, &depth);
            if (!e) return "";
            on = "sample event " + Quoted(e->name);
            break;
        }
        case 4: {
            FlagEvent* f = PickObject<FlagEvent>(r, r.doc.m_flagEvents, false, &t, &depth);
            if (!f) return "";
            on = "flag " + Quoted(f->name);
            break;
        }
        default: {
            Annotation* a = PickObject<Annotation>(r, r.doc.m_annotations, false, &t, &depth);
            if (!a) return "";
            on = "annotation " + Quoted(a->text);
            break;
        }
    }
    std::string chosen;
    // A reference to the run's generator, captured by the menu chooser below.
    Random& random = r.random;
    // The answer is set before the menu, for any dialog its command opens.
    const DialogAnswer answer = PickAnswer(r);
    r.dialogs.Answer(answer);
    const std::int32_t sequence = r.Sequence();
    r.RightClick(t, depth, [&](const std::vector<MenuItem>& items) {
        std::vector<const MenuItem*> commands;
        // Walks submenus recursively, keeping items that have an id and are enabled, apart from
        // Undo and Move.
        std::function<void(const std::vector<MenuItem>&)> collect = [&](const std::vector<MenuItem>& list) {
            for (const MenuItem& m : list) {
                if (m.IsSubmenu()) collect(m.submenu);
                else if (m.id && m.enabled && m.id != context_cmd::kUndo && m.id != context_cmd::kMove) commands.push_back(&m);
            }
        };
        collect(items);
        // Returning 0 closes the menu without a command.
        if (commands.empty()) return 0;
        const MenuItem* m = commands[random.Below(static_cast<int>(commands.size()))];
        // The item's text is kept for the log and the Font check below.
        chosen = m->text;
        return m->id;
    });
    // (Font ... OK'd gives a note its own font, the one it showed: a change of its own.)
    if (r.dialogs.opened && (answer == DialogAnswer::kCancel || (answer == DialogAnswer::kAsOpened && chosen != "Font ...")))
        r.MustLeaveAsAt(sequence, "context menu " + chosen + " answered " + (answer == DialogAnswer::kCancel ? "Cancel" : "as opened"));
    // A refusal must leave the diagram as it was.
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, "context menu " + chosen + " refused");
    return "context menu on " + on + ": " + (chosen.empty() ? "(nothing)" : chosen);
}

}  // namespace

// The table of step kinds the deck is dealt from, built once on first use.
const std::vector<StepKind>& StepKinds() {
    // Each entry gives its name, how many cards it has in a deck, the function run, and the action
    // kinds it is expected to record.
    static const std::vector<StepKind> kinds = {
        // Edges and states.
        {"drag an edge", 4, DragEdge, {kActDragEdge}},
        {"drag anywhere", 1, DragAnywhere, {kActDragEdge, kActMoveAnnotation, kActMoveDrawing}},
        {"click past a row's last edge", 2, AppendState, {kActAddState}},
        {"Delete State", 2, DeleteState, {kActDelState}},
        {"Delete State beside relationships", 1, DeleteStateBesideRelationships, {kActDelState}},
        {"state level", 2, StateLevel, {kActStateLevel}},
        {"pulse", 1, Pulse, {kActAddPulse}},
        {"Edge Properties: time", 2, [](EditRun& r) { return EdgeProperties(r, 0); }, {kActEditEdgeTime}},
        {"Edge Properties: uncertainty", 1, [](EditRun& r) { return EdgeProperties(r, 1); }, {kActEditEdge}},
        {"Edge Properties", 1, [](EditRun& r) { return EdgeProperties(r, 2); }, {kActEditEdge, kActEditEdgeTime}},
        {"State Properties", 1, StateProperties, {kActEditState}},
        {"contact bounce", 1, InsertContactBounce, {kActAddBounce}},
        {"contact bounce properties", 2, ContactBounceProperties, {kActEditBounce}},
        {"clock cycles", 1, ClockCycles, {kActAddClockCycles}},
        {"end of the diagram", 1, EndOfDiagram, {kActFixEndDiagram}},
        // Rows.
        {"add a row", 2, AddRow, {kActAddSignal}},
        {"row properties", 2, RowProperties, {kActEditSignal}},
        {"clock period or factor", 1, ClockPeriod, {kActEditSignal}},
        {"derived clock OK'd as opened", 1, DerivedOk, {}},
        {"rename in place", 1, RenameInPlace, {kActEditSignal}},
        {"delete a row", 1, [](EditRun& r) { return DeleteRows(r, 1); }, {kActDelSignal}},
        {"delete two rows", 1, [](EditRun& r) { return DeleteRows(r, 2); }, {kActDelWaveforms}},
        {"delete a row beside an annotation", 1, DeleteRowBesideAnnotation, {kActDelSignal, kActCut}},
        {"copy or cut, paste", 2, CopyPaste, {kActCut, kActPaste}},
        {"move a row", 2, MoveRow, {kActMove}},
        {"convert", 1, Convert, {kActConvertSignal}},
        {"hide", 1, [](EditRun& r) { return HideOrLock(r, false); }, {kActHide}},
        {"lock", 1, [](EditRun& r) { return HideOrLock(r, true); }, {kActLock}},
        {"smooth rows", 1, [](EditRun& r) { return Smooth(r, false); }, {kActSmoothSignal}},
        {"smooth every row", 1, [](EditRun& r) { return Smooth(r, true); }, {kActSmoothAll}},
        {"Search & Replace", 1, SearchAndReplace, {kActSearchReplace}},
        {"Merge Diagrams", 1, Merge, {kActMerge}},
        {"Repeat", 1, Repeat, {kActAddState, kActAddSignal, kActInsertBreak}},
        // Rulers, separators, breaks.
        {"add a ruler", 1, [](EditRun& r) { return AddRulerOrSeparator(r, true); }, {kActAddCustomRuler}},
        {"add a separator", 1, [](EditRun& r) { return AddRulerOrSeparator(r, false); }, {kActAddSeparator}},
        {"ruler properties", 1, [](EditRun& r) { return RulerOrSeparatorProperties(r, true); }, {kActEditRuler}},
        {"separator properties", 1, [](EditRun& r) { return RulerOrSeparatorProperties(r, false); }, {kActEditSeparator}},
        {"delete a ruler", 1, [](EditRun& r) { return DeleteRulerOrSeparator(r, true); }, {kActDelRuler}},
        {"delete a separator", 1, [](EditRun& r) { return DeleteRulerOrSeparator(r, false); }, {kActDeleteSeparator}},
        {"drag a graduation", 1, [](EditRun& r) { return Graduation(r, false); }, {kActMoveRulerGrad}},
        {"graduation properties", 1, [](EditRun& r) { return Graduation(r, true); }, {kActEditRulerGrad}},
        {"insert a time break", 1, InsertTimeBreak, {kActInsertBreak}},
        {"drag a time break", 1, [](EditRun& r) { return TimeBreaks(r, 0); }, {kActEditBreak}},
        {"time break properties", 1, [](EditRun& r) { return TimeBreaks(r, 1); }, {kActEditBreak}},
        {"delete a time break", 1, [](EditRun& r) { return TimeBreaks(r, 2); }, {kActDeleteBreak}},
        // Relationships.
        {"insert a relationship", 3, InsertRelationship, {kActInsertRelationship, kActAddParameters}},
        {"relationship properties", 1, RelationshipProperties, {kActEditRelationship}},
        {"delay value on buses", 2, DelayValueOnBuses, {kActEditRelationship, kActAddParameters}},
        {"delete a relationship", 1, DeleteRelationship, {kActDeleteRelationship}},
        {"move a relationship", 1, [](EditRun& r) { return MoveRelationship(r, false); }, {kActMoveRelationship}},
        {"move a relationship's label", 1, [](EditRun& r) { return MoveRelationship(r, true); }, {kActMoveRelationshipText}},
        // Events, notes, drawings.
        {"insert a sample event", 1, InsertSampleEvent, {kActAddSampleEvent}},
        {"sample event properties", 1, [](EditRun& r) { return SampleEvents(r, 0); }, {kActEditSampleEvent}},
        {"delete a sample event", 1, [](EditRun& r) { return SampleEvents(r, 1); }, {kActDeleteSampleEvent}},
        {"drag a sample event", 1, [](EditRun& r) { return SampleEvents(r, 2); }, {kActEditSampleEvent}},
        {"drag a sample event's label", 1, [](EditRun& r) { return SampleEvents(r, 3); }, {kActMoveSampleEventText}},
        {"insert a flag", 1, InsertFlag, {kActAddFlag}},
        {"flag properties", 1, [](EditRun& r) { return Flags(r, 0); }, {kActEditFlag}},
        {"delete a flag", 1, [](EditRun& r) { return Flags(r, 1); }, {kActDeleteFlag}},
        {"drag a flag", 1, [](EditRun& r) { return Flags(r, 2); }, {kActMoveFlag}},
        {"drag a flag's label", 1, [](EditRun& r) { return Flags(r, 3); }, {kActMoveFlagText}},
        {"insert an annotation", 1, InsertAnnotation, {kActAddAnnotation}},
        {"annotation properties", 1, [](EditRun& r) { return Annotations(r, 0); }, {kActEditAnnotation}},
        {"delete an annotation", 1, [](EditRun& r) { return Annotations(r, 1); }, {kActDeleteAnnotation}},
        {"annotation text in place", 1, [](EditRun& r) { return Annotations(r, 2); }, {kActEditAnnotation}},
        {"drag an annotation", 1, [](EditRun& r) { return Annotations(r, 3); }, {kActMoveAnnotation}},
        {"insert a drawing", 1, InsertDrawing, {kActInsertDrawing}},
        {"drawing properties", 1, [](EditRun& r) { return Drawings(r, 0); }, {kActEditDrawing}},
        {"delete a drawing", 1, [](EditRun& r) { return Drawings(r, 1); }, {kActDeleteDrawing}},
        {"drag a drawing's end", 1, [](EditRun& r) { return Drawings(r, 2); }, {kActResizeDrawing}},
        {"drag a drawing", 1, [](EditRun& r) { return Drawings(r, 3); }, {kActMoveDrawing}},
        {"drag a drawing's label", 1, [](EditRun& r) { return Drawings(r, 4); }, {kActMoveDrawingText}},
        // The diagram's settings, the parameters, the unit, the context menu.
        {"name column", 1, NameColumn, {kActResizeNameColumn}},
        {"snap to clock", 1, SnapToClock, {kActSnapToClock}},
        {"print options", 1, PrintOptions, {kActPrintFontRatio}},
        {"parameter of a delay in the spreadsheet", 1, ParameterValueInSheet, {kActModifParameters}},
        {"spreadsheet", 2, Spreadsheet, {kActModifParameters}},
        {"edits in another unit", 1, EditsInAnotherUnit, {}},
        {"context menu", 2, ContextMenu, {kActEditRelationship, kActEditAnnotation, kActEditEdge}},
    };
    // The same static table on every call, so the kinds keep their order.
    return kinds;
}

}  // namespace random_edits
