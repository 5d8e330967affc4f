// The steps of a random edit run, each reached the way a user reaches it: the view's mouse code,
// the menus' commands, the Delete key, the context menu, the property dialogs through their
// drivers and the parameters spreadsheet. A step that needs an object the diagram lacks makes one
// first, as a user would (that too is a step of the history, kept with Known).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dialogs/clock_prop_dlg.h"
#include "dialogs/delay_prop_dlg.h"
#include "dialogs/edge_prop_dlg.h"
#include "dialogs/param_sheet.h"
#include "dialogs/print_options_dlg.h"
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

std::string Quoted(const char* name) { return "'" + std::string(name ? name : "") + "'"; }
std::string At(EditRun& r, double t) { return Number(t / r.Unit()); }

// ---- answers of the property dialogs ----

// How a property dialog of an object that stands is answered: as it opened and cancelled must
// leave the diagram as it was; changed fields and wrong ones are left to the program.
DialogAnswer PickAnswer(EditRun& r) {
    const int k = r.random.Below(20);
    return k < 5 ? DialogAnswer::kAsOpened : k < 14 ? DialogAnswer::kChanged : k < 19 ? DialogAnswer::kWrong : DialogAnswer::kCancel;
}
// Runs open (which opens a property dialog, false when it opened nothing), answered as picked, and
// holds the step to what the answer allows.
std::string Properties(EditRun& r, const std::string& what, const std::function<bool()>& open) {
    const DialogAnswer answer = PickAnswer(r);
    r.dialogs.Answer(answer);
    const std::int32_t sequence = r.Sequence();
    if (!open() || r.dialogs.opened == 0) return what.empty() ? "" : what + " (no dialog)";
    if (answer == DialogAnswer::kAsOpened) r.MustLeaveAsAt(sequence, what + " OK'd as it opened");
    if (answer == DialogAnswer::kCancel) r.MustLeaveAsAt(sequence, what + " cancelled");
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
    return what;
}
// The same for a dialog that adds something: as opened or changed; a refusal adds nothing.
std::string Adding(EditRun& r, const std::string& what, const std::function<void()>& open) {
    r.dialogs.Answer(r.random.OneIn(3) ? DialogAnswer::kAsOpened : r.random.OneIn(8) ? DialogAnswer::kWrong : DialogAnswer::kChanged);
    const std::int32_t sequence = r.Sequence();
    open();
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
    return what;
}

// ---- finding things ----

Waveform* PickRow(EditRun& r, bool editable, bool signalsAndBuses = false) {
    std::vector<Waveform*> rows;
    for (Waveform* w : r.Rows(editable))
        if (!signalsAndBuses || w->kind != kKindClock) rows.push_back(w);
    return rows.empty() ? nullptr : r.random.Pick(rows);
}
// A transition of a shown row under the mouse: {row, transition, time}; no row when none found.
struct EdgePoint {
    Waveform* row = nullptr;
    std::int32_t transition = 0;
    double t = 0.0;
};
EdgePoint PickEdge(EditRun& r, bool editable, bool noBitRows = false) {
    for (int tries = 0; tries < 4; ++tries) {
        Waveform* w = PickRow(r, editable);
        if (!w || (noBitRows && w->bitRow)) continue;
        auto ends = r.Ends(w);
        if (ends.empty()) continue;
        const std::int32_t transition = r.random.Pick(ends).first + 1;
        double t = 0.0;
        if (r.PointOnEdge(w, transition, &t)) return {w, transition, t};
    }
    return {};
}
// A state of a row under the mouse: {row, record, time inside it}.
struct StatePoint {
    Waveform* row = nullptr;
    std::int32_t record = 0;
    double t = 0.0;
};
StatePoint PickState(EditRun& r, bool editable) {
    for (int tries = 0; tries < 4; ++tries) {
        Waveform* w = PickRow(r, editable, true);
        if (!w) return {};
        auto states = r.States(w);
        if (states.empty()) continue;
        const auto [record, start] = r.random.Pick(states);
        const Edge* e = FindEdgeByIndex(w, record);
        const double end = std::min(start + e->duration, r.End());
        for (double f : {0.5, 0.3, 0.7}) {
            const double t = start + (end - start) * f;
            const view::HitResult& h = r.HoverAt(t, r.Middle(w));
            if (h.kind == view::kHoverState && h.row == w && h.index == record) return {w, record, t};
        }
    }
    return {};
}
template <class T>
std::vector<T*> All(const ListHeader* list) {
    std::vector<T*> out;
    for (T* item : SItems<T>(list)) out.push_back(item);
    return out;
}
// An object of the list under the mouse (on its label when label), with the point.
template <class T>
T* PickObject(EditRun& r, const ListHeader* list, bool label, double* t, double* depth) {
    std::vector<T*> objects = All<T>(list);
    for (int tries = 0; tries < 3 && !objects.empty(); ++tries) {
        T* object = r.random.Pick(objects);
        if (r.PointOn(object, label, t, depth)) return object;
    }
    return nullptr;
}
// Clicks an object to select it.
void Select(EditRun& r, double t, double depth) { r.Click(t, depth); }
// The Delete key, Edit/Delete, or the context menu's Delete at the point.
std::string Delete(EditRun& r, double t, double depth, bool menu) {
    switch (r.random.Below(menu ? 3 : 2)) {
        case 0: r.Key(ViewKey::Delete); return "Delete key";
        case 1: r.ui->OnCommand(edit_cmd::kDelete); return "Edit/Delete";
        default:
            r.RightClick(t, depth, [](const std::vector<MenuItem>&) { return context_cmd::kDelete; });
            return "context menu Delete";
    }
}

// ---- edges and states ----

std::string DragEdge(EditRun& r) {
    Waveform* w = PickRow(r, true);
    if (!w) return "";
    auto ends = r.Ends(w);
    if (ends.empty()) return "";
    const double from = r.random.Pick(ends).second;
    const double to = from + r.random.Between(-0.05, 0.05) * r.End();
    r.Drag(from, to, r.Middle(w));
    return "drag on " + Quoted(w->name) + " from " + At(r, from) + " to " + At(r, to);
}

std::string DragAnywhere(EditRun& r) {
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    const double from = r.random.Between(0, 1) * r.End();
    const double to = from + r.random.Between(-0.1, 0.1) * r.End();
    const double depth = r.Middle(w) + r.random.Between(-1.5, 1.5) * w->height;
    r.Drag(from, to, depth);
    return "drag at depth " + Number(depth) + " (by " + Quoted(w->name) + ") from " + At(r, from) + " to " + At(r, to);
}

// A click in a row's background past its last edge appends a state there.
std::string AppendState(EditRun& r) {
    Waveform* w = PickRow(r, true, true);
    if (!w || w->bitRow) return "";
    double last = GetWaveformStartTime(w);
    for (const Edge* e : SItems<const Edge>(w->edges)) last += e->duration;
    if (last >= r.End() * 0.97) return "";
    const double t = last + r.random.Between(0.05, 0.6) * (r.End() - last);
    r.Click(t, r.Middle(w));
    return "click past the last edge of " + Quoted(w->name) + " at " + At(r, t);
}

std::string DeleteState(EditRun& r) {
    const StatePoint s = PickState(r, true);
    if (!s.row) return "";
    const std::string row = Quoted(s.row->name);
    Select(r, s.t, r.Middle(s.row));
    // Shift and a second state: a range of states.
    std::string range;
    if (r.random.OneIn(4)) {
        auto states = r.States(s.row);
        const auto other = r.random.Pick(states);
        const Edge* e = FindEdgeByIndex(s.row, other.first);
        const double t = other.second + std::min(e->duration, r.End() - other.second) / 2;
        r.Click(t, r.Middle(s.row), {false, false, true});
        range = " to state " + std::to_string(other.first);
    }
    return "select state " + std::to_string(s.record) + range + " of " + row + ", " + Delete(r, s.t, r.Middle(s.row), false);
}

// Delete State of a state whose start or end two or more relationships stand on.
std::string DeleteStateBesideRelationships(EditRun& r) {
    std::vector<std::pair<Waveform*, std::int32_t>> candidates;
    std::vector<Relationship*> all = r.Relationships(false);
    for (Waveform* w : r.Rows(true)) {
        for (const auto& ends : r.Ends(w)) {
            const std::int32_t record = ends.first;
            int beside = 0;
            for (const Relationship* rel : all) {
                auto at = [&](const char* row, std::int32_t edge) {
                    return NamesEqual(row, w->name) && (edge == record - 1 || edge == record + 1);
                };
                if (at(rel->startRow, rel->startEdge) || at(rel->endRow, rel->endEdge)) ++beside;
            }
            if (beside >= 2) candidates.push_back({w, record});
        }
    }
    if (candidates.empty()) return "";
    const auto [w, record] = r.random.Pick(candidates);
    for (const auto& [index, start] : r.States(w)) {
        if (index != record) continue;
        const Edge* e = FindEdgeByIndex(w, record);
        const double t = start + std::min(e->duration, r.End() - start) / 2;
        const view::HitResult& h = r.HoverAt(t, r.Middle(w));
        if (h.kind != view::kHoverState || h.row != w || h.index != record) return "";
        Select(r, t, r.Middle(w));
        return "select state " + std::to_string(record) + " of " + Quoted(w->name) + " beside two or more relationships, " +
               Delete(r, t, r.Middle(w), false);
    }
    return "";
}

// Ctrl+click on the selected state gives it the next level; a State tool gives it its own.
std::string StateLevel(EditRun& r) {
    const StatePoint s = PickState(r, true);
    if (!s.row) return "";
    const double depth = r.Middle(s.row);
    if (r.random.OneIn(2)) {
        Select(r, s.t, depth);
        r.Click(s.t, depth, {false, true, false});
        return "ctrl+click on selected state " + std::to_string(s.record) + " of " + Quoted(s.row->name);
    }
    static const int tools[] = {tool_cmd::kStateHigh, tool_cmd::kStateLow, tool_cmd::kStateHighZ, tool_cmd::kStateValid,
                                tool_cmd::kStateInvalid};
    static const char* const names[] = {"High", "Low", "HighZ", "Valid", "Invalid"};
    const int k = r.random.Below(5);
    r.ui->OnCommand(tools[k]);
    r.Click(s.t, depth);
    return std::string("State ") + names[k] + " tool on state " + std::to_string(s.record) + " of " + Quoted(s.row->name);
}

std::string Pulse(EditRun& r) {
    const StatePoint s = PickState(r, true);
    if (!s.row) return "";
    r.ui->OnCommand(tool_cmd::kInsertPulse);
    r.Click(s.t, r.Middle(s.row));
    return "Insert Pulse in state " + std::to_string(s.record) + " of " + Quoted(s.row->name) + " at " + At(r, s.t);
}

// Edge Properties by a double click on the edge: a time typed, or the fields answered as picked.
std::string EdgeProperties(EditRun& r) {
    const EdgePoint e = PickEdge(r, true);
    if (!e.row) return "";
    const std::string what = "Edge Properties of transition " + std::to_string(e.transition) + " of " + Quoted(e.row->name);
    if (r.random.OneIn(2)) {
        const std::string typed =
            Number(std::round((e.t / r.Unit() + r.random.Between(-0.03, 0.03) * r.End() / r.Unit()) * 100) / 100);
        r.dialogs.Next([typed](Dialog& d) { d.Type(edge_dlg::kTime, typed); });
        const std::int32_t sequence = r.Sequence();
        if (!r.DoubleClick(e.t, r.Middle(e.row))) return what + " (no dialog)";
        if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
        return what + ": time " + typed;
    }
    return Properties(r, what, [&] { return r.DoubleClick(e.t, r.Middle(e.row)); });
}

std::string StateProperties(EditRun& r) {
    const StatePoint s = PickState(r, true);
    if (!s.row) return "";
    return Properties(r, "State Properties of state " + std::to_string(s.record) + " of " + Quoted(s.row->name),
                      [&] { return r.DoubleClick(s.t, r.Middle(s.row)); });
}

std::string ContactBounce(EditRun& r) {
    // On a signal's edge, or Properties of a bounce there is.
    for (Waveform* w : r.Rows(true))
        for (const auto& [record, start] : r.States(w))
            if (FindEdgeByIndex(w, record)->state == kStateBounce && r.random.OneIn(2)) {
                const view::HitResult& h = r.HoverAt(start + FindEdgeByIndex(w, record)->duration / 2, r.Middle(w));
                if (h.kind != view::kHoverState || h.row != w) continue;
                const double t = start + FindEdgeByIndex(w, record)->duration / 2;
                return Properties(r, "Contact Bounce Properties of state " + std::to_string(record) + " of " + Quoted(w->name),
                                  [&] { return r.DoubleClick(t, r.Middle(w)); });
            }
    std::vector<Waveform*> signals;
    for (Waveform* w : r.Rows(true))
        if (w->kind == kKindSignal && !w->bitRow) signals.push_back(w);
    if (signals.empty()) return "";
    Waveform* w = r.random.Pick(signals);
    auto ends = r.Ends(w);
    if (ends.empty()) return "";
    const std::int32_t transition = r.random.Pick(ends).first + 1;
    double t = 0.0;
    if (!r.PointOnEdge(w, transition, &t)) return "";
    return Adding(r, "Insert Contact Bounce on transition " + std::to_string(transition) + " of " + Quoted(w->name), [&] {
        r.ui->OnCommand(tool_cmd::kInsertContactBounce);
        r.Click(t, r.Middle(w));
    });
}

std::string ClockCycles(EditRun& r) {
    const StatePoint s = PickState(r, true);
    if (!s.row) return "";
    return Adding(r, "Insert Clock Cycles in state " + std::to_string(s.record) + " of " + Quoted(s.row->name), [&] {
        r.ui->OnCommand(tool_cmd::kInsertClockCycles);
        r.Click(s.t, r.Middle(s.row));
    });
}

// The end of the diagram dragged, in or out, or typed in Modify End Event.
std::string EndOfDiagram(EditRun& r) {
    if (r.random.OneIn(3)) {
        const std::string typed = Number(std::round(r.End() / r.Unit() * r.random.Between(0.8, 1.2)));
        r.dialogs.Next([typed](Dialog& d) { d.Type(d.Template().controls.front().id, typed); });
        r.ui->OnCommand(edit_cmd::kModifyEndEvent);
        return "Modify End Event: " + typed;
    }
    const double to = r.End() * r.random.Between(0.8, 1.2);
    const double from = r.End();
    r.Drag(from, to, 300);
    return "drag the end from " + At(r, from) + " to " + At(r, to);
}

// ---- rows ----

std::string AddRow(EditRun& r) {
    static const int commands[] = {tool_cmd::kAddSignal, tool_cmd::kAddClock, tool_cmd::kAddBus};
    static const char* const names[] = {"Add Signal", "Add Clock", "Add Bus"};
    const int k = r.random.Below(3);
    return Adding(r, names[k], [&] { r.ui->OnCommand(commands[k]); });
}

std::string RowProperties(EditRun& r) {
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
    if (w->sourceClock[0]) {
        static const char* const factors[] = {"2", "3", "0.5", "0.25", "1.5", "0.125", "2.75"};
        typed = factors[r.random.Below(7)];
        r.dialogs.Next([typed](Dialog& d) { d.Type(derived_dlg::kFactor, typed); });
    } else {
        typed = Number(std::round(w->clockPeriod / r.Unit() * r.random.Between(0.5, 1.5) * 100) / 100);
        r.dialogs.Next([typed](Dialog& d) { d.Type(clock_dlg::kPeriod, typed); });
    }
    const std::string what = "Clock Properties of " + Quoted(w->name) + ": " + (w->sourceClock[0] ? "factor " : "period ") + typed;
    const std::int32_t sequence = r.Sequence();
    if (!r.NameDoubleClick(w)) return what + " (no dialog)";
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
    return what;
}

// The Derived Clock Properties of a derived clock (one with an offset of its own when withOffset)
// OK'd as they open: nothing may change.
std::string DerivedOk(EditRun& r) {
    std::vector<Waveform*> derived;
    for (Waveform* w : r.Clocks())
        if (w->sourceClock[0]) derived.push_back(w);
    if (derived.empty()) return "";
    Waveform* w = r.random.Pick(derived);
    r.dialogs.Answer(DialogAnswer::kAsOpened);
    const std::string what = "Derived Clock Properties of " + Quoted(w->name) + " (factor " + Number(w->frequencyFactor) +
                             ", offset " + At(r, w->clockOffset) + ")";
    r.MustLeaveAsAt(r.Sequence(), what + " OK'd as they opened");
    r.NameDoubleClick(w);
    return what;
}

// A second press on a selected name opens its editor once the double-click time has passed.
std::string RenameInPlace(EditRun& r) {
    Waveform* w = PickRow(r, false);
    if (!w || w->bitRow) return "";
    const std::string was = w->name;
    r.NameClick(w);
    r.NameClick(w);
    if (!r.RunOut(view::kEditorTimer) || !r.ui->NameEditOpen()) return "";
    std::vector<Waveform*> rows = r.Rows(false);
    const int k = r.random.Below(4);
    const std::string typed = k == 0 ? was + "_r" : k == 1 ? r.random.Pick(rows)->name : k == 2 ? "" : "n" + std::to_string(r.random.Below(100));
    const std::int32_t sequence = r.Sequence();
    r.host.TypeIntoEditor(view::InPlaceEditor::Name, typed);
    r.ui->OnEditorKeyUp(view::InPlaceEditor::Name, ViewKey::Enter);
    if (!r.messages.Messages().empty()) r.MustLeaveAsAt(sequence, "a refused rename");
    return "rename " + Quoted(was.c_str()) + " in place to " + Quoted(typed.c_str());
}

// Rows selected by their names (one, or two with Ctrl), for the commands on rows.
std::vector<Waveform*> SelectRows(EditRun& r, std::vector<Waveform*> rows, int most) {
    std::vector<Waveform*> out;
    if (rows.empty()) return out;
    for (int k = 0; k < most && !rows.empty(); ++k) {
        Waveform* w = r.random.Pick(rows);
        if (w->bitRow) continue;
        r.NameClick(w, {false, k > 0, false});
        out.push_back(w);
        rows.erase(std::find(rows.begin(), rows.end(), w));
    }
    return out;
}
std::string Names(const std::vector<Waveform*>& rows) {
    std::string out;
    for (Waveform* w : rows) out += (out.empty() ? "" : ", ") + Quoted(w->name);
    return out;
}

std::string DeleteRows(EditRun& r) {
    std::vector<Waveform*> rows = SelectRows(r, r.Rows(false), 1 + r.random.Below(2));
    if (rows.empty()) return "";
    const std::string names = Names(rows);
    const double depth = r.Middle(rows.front());
    return "select " + names + ", " + Delete(r, -1, depth, false);
}

// Rows an annotation is tied to, or stands right under, selected and deleted or cut.
std::string DeleteRowBesideAnnotation(EditRun& r) {
    std::vector<Waveform*> out;
    for (const Annotation* a : SItems<const Annotation>(r.doc.m_annotations)) {
        Waveform* over = nullptr;
        for (Waveform* w : r.Rows(false)) {
            if (a->attachMode != 0 && NamesEqual(a->rowName, w->name)) out.push_back(w);
            if (r.view->Caches().Depths().Of(w) <= a->y) over = w;
        }
        if (over) out.push_back(over);
    }
    std::vector<Waveform*> rows = SelectRows(r, out, 1);
    if (rows.empty()) return "";
    const std::string names = Names(rows);
    if (r.random.OneIn(2)) {
        r.ui->OnCommand(view_cmd::kEditCutWaveform);
        return "select " + names + " (beside an annotation), Cut";
    }
    const double depth = r.Middle(rows.front());
    return "select " + names + " (beside an annotation), " + Delete(r, -1, depth, false);
}

std::string CopyPaste(EditRun& r) {
    std::vector<Waveform*> rows = SelectRows(r, r.Rows(false), 1 + r.random.Below(2));
    if (rows.empty()) return "";
    const std::string names = Names(rows);
    const bool cut = r.random.OneIn(3);
    r.ui->OnCommand(cut ? view_cmd::kEditCutWaveform : view_cmd::kEditCopyWaveform);
    r.ClearSelection();
    const std::int32_t sequence = r.Sequence();
    if (cut) r.Known(sequence - 1, "Cut " + names);
    std::vector<Waveform*> all = r.Rows(false);
    if (all.empty()) return (cut ? "Cut " : "Copy ") + names;
    Waveform* at = r.random.Pick(all);
    r.MouseTo(r.random.Between(0, 1) * r.End(), r.Middle(at), false);
    r.ui->OnCommand(view_cmd::kEditPasteWaveform);
    return (cut ? "Cut " : "Copy ") + names + ", Paste at " + Quoted(at->name);
}

// A name pressed and dragged to another row's name.
std::string MoveRow(EditRun& r) {
    std::vector<Waveform*> rows = r.Rows(false);
    std::vector<void*> all;
    for (void* item : SItems<void>(r.doc.m_waveforms)) {
        if (IsWaveformKind(KindOf(item)) && static_cast<Waveform*>(item)->hidden) continue;
        all.push_back(item);
    }
    if (all.size() < 2) return "";
    void* moved = r.random.Pick(all);
    void* onto = r.random.Pick(all);
    if (moved == onto || (IsWaveformKind(KindOf(moved)) && static_cast<Waveform*>(moved)->bitRow)) return "";
    const int x = r.doc.m_diagramSettings.nameColumnWidth * 3 / 10;
    const int y0 = r.ui->ToClient(0, r.Middle(moved)).y;
    const int y1 = r.ui->ToClient(0, r.Middle(onto) + r.random.Between(-0.4, 0.4) * 400).y;
    r.ui->OnMouseMove(x, y0, {});
    r.ui->OnLButtonDown(x, y0, {true});
    for (int m = 1; m <= 3; ++m) r.ui->OnMouseMove(x, y0 + (y1 - y0) * m / 3, {true});
    r.ui->OnLButtonUp(x, y1, {});
    return "drag name " + Quoted(GetObjectNamePtr(static_cast<const void*>(moved))) + " onto " +
           Quoted(GetObjectNamePtr(static_cast<const void*>(onto)));
}

std::string Convert(EditRun& r) {
    std::vector<Waveform*> rows;
    for (Waveform* w : r.Rows(false))
        if ((w->kind == kKindSignal || w->kind == kKindClock) && !w->bitRow && !w->locked) rows.push_back(w);
    if (rows.empty()) return "";
    Waveform* w = r.random.Pick(rows);
    const std::string name = Quoted(w->name);
    r.NameClick(w);
    if (w->kind == kKindSignal) {
        r.ui->OnCommand(view_cmd::kEditConvertWaveform);
        return "Convert signal " + name + " to a bus";
    }
    const bool ruler = r.random.OneIn(3);
    r.ui->OnCommand(ruler ? view_cmd::kConvertToCustomRuler : view_cmd::kConvertToSignal);
    return "Convert clock " + name + (ruler ? " to a custom ruler" : " to a signal");
}

std::string HideOrLock(EditRun& r) {
    const bool lock = r.random.OneIn(2);
    std::vector<Waveform*> rows;
    for (Waveform* w : r.Rows(false))
        if (!lock || w->kind != kKindClock) rows.push_back(w);
    rows = SelectRows(r, rows, 1 + r.random.Below(2));
    if (rows.empty()) return "";
    r.ui->OnCommand(lock ? edit_cmd::kLockWaveform : edit_cmd::kHide);
    return std::string(lock ? "Lock" : "Hide") + " " + Names(rows);
}

std::string Smooth(EditRun& r) {
    if (r.random.OneIn(3)) {
        r.ui->OnCommand(edit_cmd::kSmoothLevels);
        return "Smooth Levels of every row";
    }
    std::vector<Waveform*> rows = SelectRows(r, r.Rows(true), 1 + r.random.Below(2));
    if (rows.empty()) return "";
    r.ui->OnCommand(edit_cmd::kSmoothLevels);
    return "Smooth Levels of " + Names(rows);
}

// Search & Replace of a row's whole name: another name, or the name less its last character.
std::string SearchAndReplace(EditRun& r) {
    std::vector<Waveform*> rows = r.Rows(false);
    if (rows.empty()) return "";
    const std::string name = r.random.Pick(rows)->name;
    const std::string replacement = name.size() > 1 && r.random.Below(2) ? name.substr(0, name.size() - 1) : name + "_R";
    constexpr int kSearchText = 1056, kReplaceText = 1057;
    r.dialogs.Next([name, replacement](Dialog& d) {
        d.Type(kSearchText, name);
        d.Type(kReplaceText, replacement);
    });
    const std::int32_t sequence = r.Sequence();
    r.doc.OnCommand(doc_cmd::kEditSearchReplaceWaveformName);
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, "a refused Search & Replace");
    return "Search & Replace " + Quoted(name.c_str()) + " with " + Quoted(replacement.c_str());
}

std::string Merge(EditRun& r) {
    if (ListCount(r.doc.m_waveforms) > 40) return "";  // the diagram stays small enough to step through
    r.app.fileNameAnswers.push_back(r.mergeSource.string());
    r.ui->OnCommand(view_cmd::kFileMergeDiagrams);
    r.app.fileNameAnswers.clear();
    return "File/Merge Diagrams with " + r.mergeSource.filename().string();
}

std::string Repeat(EditRun& r) {
    if (!r.doc.History().CanRepeat()) return "";
    r.doc.OnCommand(doc_cmd::kEditRepeat);
    return "Edit/Repeat";
}

// ---- custom rulers, separators and graduations ----

// A row of the kind, made by its Add command when the diagram has none.
void* EnsureRowOfKind(EditRun& r, std::int32_t kind) {
    std::vector<void*> rows = r.RowsOfKind(kind);
    if (rows.empty()) {
        const std::int32_t sequence = r.Sequence();
        r.dialogs.Answer(DialogAnswer::kAsOpened);
        r.ui->OnCommand(kind == kKindCustomRuler ? tool_cmd::kAddCustomRuler : tool_cmd::kAddWaveformSeparator);
        r.Known(sequence, kind == kKindCustomRuler ? "Add Custom Ruler" : "Add Separator");
        r.dialogs.NewStep();
        rows = r.RowsOfKind(kind);
    }
    return rows.empty() ? nullptr : r.random.Pick(rows);
}

std::string AddRulerOrSeparator(EditRun& r) {
    const bool ruler = r.random.OneIn(2);
    return Adding(r, ruler ? "Add Custom Ruler" : "Add Separator",
                  [&] { r.ui->OnCommand(ruler ? tool_cmd::kAddCustomRuler : tool_cmd::kAddWaveformSeparator); });
}

std::string RulerOrSeparatorProperties(EditRun& r) {
    void* row = EnsureRowOfKind(r, r.random.OneIn(2) ? kKindCustomRuler : kKindSeparator);
    if (!row) return "";
    return Properties(r, "Properties of " + Quoted(GetObjectNamePtr(static_cast<const void*>(row))),
                      [&] { return r.NameDoubleClick(row); });
}

std::string DeleteRulerOrSeparator(EditRun& r) {
    void* row = EnsureRowOfKind(r, r.random.OneIn(2) ? kKindCustomRuler : kKindSeparator);
    if (!row) return "";
    const std::string name = Quoted(GetObjectNamePtr(static_cast<const void*>(row)));
    r.NameClick(row);
    const double depth = r.Middle(row);
    return "select " + name + ", " + Delete(r, -1, depth, false);
}

// A graduation of a custom ruler under the mouse: {ruler, number, time}.
bool PickGraduation(EditRun& r, CustomRuler** ruler, int* number, double* t) {
    auto* c = static_cast<CustomRuler*>(EnsureRowOfKind(r, kKindCustomRuler));
    if (!c) return false;
    std::vector<std::pair<int, double>> graduations;
    int k = 0;
    for (const RulerGraduation* g : SItems<const RulerGraduation>(c->graduations)) graduations.push_back({k++, g->time});
    if (graduations.empty()) return false;
    const auto [n, time] = r.random.Pick(graduations);
    for (double f : {0.5, 0.2, 0.8, 0.05}) {
        const double depth = r.view->Caches().Depths().Of(c) - c->height * f;
        const view::HitResult& h = r.HoverAt(time, depth);
        if (h.kind == view::kHoverGraduation && h.ruler == c) {
            *ruler = c, *number = h.graduation, *t = time;
            return true;
        }
    }
    return false;
}

std::string Graduation(EditRun& r) {
    CustomRuler* ruler = nullptr;
    int number = 0;
    double t = 0.0;
    if (!PickGraduation(r, &ruler, &number, &t)) return "";
    const double depth = r.ui->MousePoint().depth;
    const std::string what = "graduation " + std::to_string(number) + " of " + Quoted(ruler->name);
    if (r.random.OneIn(2)) return Properties(r, "Properties of " + what, [&] { return r.DoubleClick(t, depth); });
    const double to = t + r.random.Between(-0.05, 0.05) * r.End();
    r.Drag(t, to, depth);
    return "drag " + what + " to " + At(r, to);
}

// ---- time breaks ----

std::string TimeBreaks(EditRun& r) {
    std::vector<TimeBreak*> breaks = All<TimeBreak>(r.doc.m_timeBreaks);
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    const double depth = r.Middle(w);
    if (breaks.empty() || r.random.OneIn(3)) {
        const double t = r.random.Between(0.05, 0.95) * r.End();
        r.ui->OnCommand(tool_cmd::kInsertTimeBreak);
        r.Click(t, depth);
        return "Insert Time Break at " + At(r, t);
    }
    TimeBreak* b = r.random.Pick(breaks);
    const double t = b->time;
    switch (r.random.Below(3)) {
        case 0: {
            const double to = t + r.random.Between(-0.05, 0.05) * r.End();
            r.Drag(t, to, depth);
            return "drag the time break at " + At(r, t) + " to " + At(r, to);
        }
        case 1: return Properties(r, "Properties of the time break at " + At(r, t), [&] { return r.DoubleClick(t, depth); });
        default:
            r.RightClick(t, depth, [](const std::vector<MenuItem>&) { return context_cmd::kDelete; });
            return "context menu Delete of the time break at " + At(r, t);
    }
}

// ---- relationships ----

// A value a user types for a relationship: a number or a range (either side of zero), a new
// parameter's name, or one the diagram has.
std::string RelationshipValue(EditRun& r) {
    auto value = [&] { return std::round(r.random.Between(-0.01, 0.03) * r.End() / r.Unit()); };
    switch (r.random.Below(6)) {
        case 0: {
            const double low = value();
            return Number(low) + "," + Number(low + std::round(r.random.Between(0, 0.01) * r.End() / r.Unit()));
        }
        case 1: return "tR" + std::to_string(r.random.Below(1000));
        case 2: {
            std::vector<Parameter*> parameters;
            for (Parameter* p : DItems<Parameter>(r.doc.m_parameters))
                if (p->name && !std::strchr(p->name, '(')) parameters.push_back(p);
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
    const int k = r.random.Below(4) == 0 ? 1 + r.random.Below(2) : 0;
    const EdgePoint from = PickEdge(r, false, true);
    const EdgePoint to = PickEdge(r, false, true);
    if (!from.row || !to.row || (from.row == to.row && from.transition == to.transition)) return "";
    const std::string what = std::string("Insert ") + names[k] + " from " + Quoted(from.row->name) + " " +
                             std::to_string(from.transition) + " to " + Quoted(to.row->name) + " " + std::to_string(to.transition);
    const std::int32_t sequence = r.Sequence();
    std::string typed = "(as opened)";
    if (r.random.OneIn(4)) {
        r.dialogs.Answer(DialogAnswer::kChanged);
    } else {
        typed = RelationshipValue(r);
        r.dialogs.Next([typed](Dialog& d) { d.Type(delay_dlg::kValue, typed); });
    }
    r.ui->OnCommand(tools[k]);
    r.Click(from.t, r.Middle(from.row));
    r.Click(to.t, r.Middle(to.row));
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
    return what + ": value " + typed;
}

Relationship* PickRelationship(EditRun& r, bool label, double* t, double* depth) {
    return PickObject<Relationship>(r, r.doc.m_relationships, label, t, depth);
}

std::string RelationshipProperties(EditRun& r) {
    double t = 0, depth = 0;
    Relationship* rel = PickRelationship(r, r.random.OneIn(3), &t, &depth);
    if (!rel) return "";
    return Properties(r, "Properties of relationship " + Quoted(rel->name), [&] { return r.DoubleClick(t, depth); });
}

// The delays that end on a shown bus or a bit row, or start on a bit row; every delay when none
// does.
std::vector<Relationship*> DelaysOnBuses(EditRun& r) {
    auto busOrBits = [&](const char* name) {
        SListNode* n = FindWaveformByName(name, r.doc.m_waveforms);
        if (!n) return false;
        const auto* w = static_cast<const Waveform*>(n->item);
        if (w->bitRow) return true;
        SListNode* above = FindPreviousNode(r.doc.m_waveforms, n);
        return w->kind == kKindBus && above && IsWaveformKind(KindOf(above->item)) && static_cast<Waveform*>(above->item)->bitRow;
    };
    std::vector<Relationship*> all = r.Relationships(true), out;
    for (Relationship* rel : all)
        if (busOrBits(rel->endRow) || busOrBits(rel->startRow)) out.push_back(rel);
    return out.empty() ? all : out;
}
// A delay's next value: a range when it has a single one, a single one when it has a range (either
// may be negative).
std::string NextDelayValue(EditRun& r, const Relationship* rel) {
    double minimum = 0.0, maximum = 0.0;
    const bool range =
        rel->valueExpr && r.doc.Parameters().EvaluateParameterValue(rel->valueExpr, &minimum, &maximum) == kEvalCouple;
    auto value = [&] { return std::round(r.random.Between(-0.01, 0.03) * r.End() / r.Unit() * 100) / 100; };
    const double low = value();
    if (range) return Number(low);
    return Number(low) + "," + Number(low + std::round(r.random.Between(0, 0.01) * r.End() / r.Unit() * 100) / 100);
}

// Delay Properties: a single value, a range or a negative one, on a bus or its bits; opened by a
// double click on the arrow, or through the Properties of the delay where the arrow is not found.
std::string DelayValueOnBuses(EditRun& r) {
    std::vector<Relationship*> delays = DelaysOnBuses(r);
    if (delays.empty()) return "";
    Relationship* rel = r.random.Pick(delays);
    const std::string typed = NextDelayValue(r, rel);
    const std::string what = "Delay Properties of " + Quoted(rel->name) + " (to " + Quoted(rel->endRow) + "): value " + typed;
    r.dialogs.Next([typed](Dialog& d) { d.Type(delay_dlg::kValue, typed); });
    const std::int32_t sequence = r.Sequence();
    double t = 0, depth = 0;
    if (r.PointOn(rel, false, &t, &depth))
        r.DoubleClick(t, depth);
    else
        view::OpenProperties(r.doc, {view::PropertyTarget::Relationship, rel});
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, what + " refused");
    return what;
}

std::string DeleteRelationship(EditRun& r) {
    double t = 0, depth = 0;
    Relationship* rel = PickRelationship(r, r.random.OneIn(3), &t, &depth);
    if (!rel) return "";
    const std::string name = Quoted(rel->name);
    Select(r, t, depth);
    return "select relationship " + name + ", " + Delete(r, t, depth, true);
}

// An arrow dragged up or down to another lane, or its label dragged.
std::string MoveRelationship(EditRun& r) {
    const bool label = r.random.OneIn(2);
    double t = 0, depth = 0;
    Relationship* rel = PickRelationship(r, label, &t, &depth);
    if (!rel) return "";
    const double dt = label ? r.random.Between(-0.03, 0.03) * r.End() : 0;
    const double dd = r.random.Between(-600, 600);
    r.DragTo(t, depth, t + dt, depth + dd);
    return std::string("drag ") + (label ? "the label of " : "") + "relationship " + Quoted(rel->name) + " by " +
           At(r, dt) + ", " + Number(dd);
}

// ---- sample events and flags ----

std::string InsertSampleEvent(EditRun& r) {
    const EdgePoint from = PickEdge(r, false, true);
    Waveform* to = PickRow(r, false);
    if (!from.row || !to) return "";
    const double t = from.t + r.random.Between(0.0, 0.2) * r.End();
    return Adding(r, "Insert Sample Event from " + Quoted(from.row->name) + " " + std::to_string(from.transition) + " to " +
                         Quoted(to->name) + " at " + At(r, t),
                  [&] {
                      r.ui->OnCommand(tool_cmd::kInsertSampleEvent);
                      r.Click(from.t, r.Middle(from.row));
                      r.Click(t, r.Middle(to));
                  });
}

std::string SampleEvents(EditRun& r) {
    if (!ListCount(r.doc.m_sampleEvents)) return InsertSampleEvent(r);
    const int k = r.random.Below(4);
    double t = 0, depth = 0;
    SampleEvent* e = PickObject<SampleEvent>(r, r.doc.m_sampleEvents, k == 3, &t, &depth);
    if (!e) return "";
    const std::string name = "sample event " + Quoted(e->name);
    switch (k) {
        case 0: return Properties(r, "Properties of " + name, [&] { return r.DoubleClick(t, depth); });
        case 1: Select(r, t, depth); return "select " + name + ", " + Delete(r, t, depth, true);
        default: {
            // Its body to another time and row, or its label.
            Waveform* w = PickRow(r, false);
            if (!w) return "";
            const double to = t + r.random.Between(-0.05, 0.05) * r.End();
            const double d = k == 3 ? depth + r.random.Between(-400, 400) : r.Middle(w);
            r.DragTo(t, depth, to, d);
            return std::string("drag ") + (k == 3 ? "the label of " : "") + name + " to " + At(r, to);
        }
    }
}

std::string InsertFlag(EditRun& r) {
    const StatePoint s = PickState(r, false);
    if (!s.row || s.row->bitRow) return "";
    // The flag ends on its row or one below.
    std::vector<Waveform*> below;
    bool seen = false;
    for (Waveform* w : r.Rows(false)) {
        if (w == s.row) seen = true;
        if (seen) below.push_back(w);
    }
    Waveform* to = r.random.Pick(below);
    return Adding(r, "Insert Flag on " + Quoted(s.row->name) + " at " + At(r, s.t) + " to " + Quoted(to->name), [&] {
        r.ui->OnCommand(tool_cmd::kInsertFlagEvent);
        r.Click(s.t, r.Middle(s.row));
        r.Click(s.t + r.random.Between(0, 0.05) * r.End(), r.Middle(to));
    });
}

std::string Flags(EditRun& r) {
    if (!ListCount(r.doc.m_flagEvents)) return InsertFlag(r);
    const int k = r.random.Below(4);
    double t = 0, depth = 0;
    FlagEvent* f = PickObject<FlagEvent>(r, r.doc.m_flagEvents, k == 3, &t, &depth);
    if (!f) return "";
    const std::string name = "flag " + Quoted(f->name);
    switch (k) {
        case 0: return Properties(r, "Properties of " + name, [&] { return r.DoubleClick(t, depth); });
        case 1: Select(r, t, depth); return "select " + name + ", " + Delete(r, t, depth, true);
        default: {
            const double dt = k == 3 ? r.random.Between(-0.03, 0.03) * r.End() : 0;
            const double dd = r.random.Between(-300, 900);
            r.DragTo(t, depth, t + dt, depth + dd);
            return std::string("drag ") + (k == 3 ? "the label of " : "") + name + " by " + At(r, dt) + ", " + Number(dd);
        }
    }
}

// ---- annotations ----

std::string InsertAnnotation(EditRun& r) {
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    const double t = r.random.Between(0.05, 0.9) * r.End();
    const double depth = r.view->Caches().Depths().Of(w) + r.random.Between(20, 300);
    const std::string text = "note " + std::to_string(r.random.Below(100));
    r.dialogs.Next([&r, text](Dialog& d) {
        for (const ControlSpec& c : d.Template().controls)
            if (c.kind == ControlKind::kEdit && (c.flags & kCtlMultiLine)) d.Type(c.id, text);
        if (r.random.OneIn(2)) {
            // Tied to its row: one of the attachment radio buttons.
            std::vector<int> radios;
            for (const ControlSpec& c : d.Template().controls)
                if (c.kind == ControlKind::kRadio && d.IsEnabled(c.id)) radios.push_back(c.id);
            if (!radios.empty()) d.Click(r.random.Pick(radios));
        }
    });
    return Adding(r, "Insert Annotation " + Quoted(text.c_str()) + " at " + At(r, t) + " under " + Quoted(w->name), [&] {
        r.ui->OnCommand(tool_cmd::kInsertAnnotation);
        r.Click(t, depth);
    });
}

std::string Annotations(EditRun& r) {
    if (!ListCount(r.doc.m_annotations) || r.random.OneIn(5)) return InsertAnnotation(r);
    double t = 0, depth = 0;
    Annotation* a = PickObject<Annotation>(r, r.doc.m_annotations, false, &t, &depth);
    if (!a) return "";
    const std::string name = "annotation " + Quoted(a->text);
    switch (r.random.Below(4)) {
        case 0: return Properties(r, "Properties of " + name, [&] { return r.DoubleClick(t, depth); });
        case 1: Select(r, t, depth); return "select " + name + ", " + Delete(r, t, depth, true);
        case 2: {
            // A click on the selected note opens its text in place.
            Select(r, t, depth);
            r.Click(t, depth);
            if (!r.RunOut(view::kEditorTimer) || !r.ui->TextEditOpen()) return "";
            const std::string typed = r.random.OneIn(4) ? "" : "typed " + std::to_string(r.random.Below(100));
            r.host.TypeIntoEditor(view::InPlaceEditor::Text, typed);
            r.ui->CommitTextEdit();
            return "text of " + name + " typed in place: " + Quoted(typed.c_str());
        }
        default: {
            const double to = t + r.random.Between(-0.05, 0.05) * r.End();
            const double d = depth + r.random.Between(-500, 500);
            r.DragTo(t, depth, to, d);
            return "drag " + name + " to " + At(r, to) + ", " + Number(d);
        }
    }
}

// ---- drawings ----

std::string InsertDrawing(EditRun& r) {
    static const int tools[] = {tool_cmd::kDrawLine, tool_cmd::kDrawBrace, tool_cmd::kDrawBox};
    static const char* const names[] = {"Line", "Brace", "Box"};
    const int k = r.random.Below(3);
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    const double t0 = r.random.Between(0.05, 0.8) * r.End(), t1 = t0 + r.random.Between(0.02, 0.15) * r.End();
    const double d0 = r.view->Caches().Depths().Of(w) + r.random.Between(50, 400);
    const double d1 = k == 1 ? d0 : d0 + r.random.Between(-400, 400);
    return Adding(r, std::string("Draw ") + names[k] + " from " + At(r, t0) + " to " + At(r, t1), [&] {
        r.ui->OnCommand(tools[k]);
        r.Click(t0, d0);
        r.Click(t1, d1);
    });
}

std::string Drawings(EditRun& r) {
    if (!ListCount(r.doc.m_drawings) || r.random.OneIn(5)) return InsertDrawing(r);
    const int k = r.random.Below(5);
    double t = 0, depth = 0;
    Drawing* d = PickObject<Drawing>(r, r.doc.m_drawings, k == 4, &t, &depth);
    if (!d) return "";
    const std::string name = "drawing " + Quoted(d->name);
    switch (k) {
        case 0: return Properties(r, "Properties of " + name, [&] { return r.DoubleClick(t, depth); });
        case 1: Select(r, t, depth); return "select " + name + ", " + Delete(r, t, depth, true);
        case 2: {
            // An end of it: its handle.
            const double ht = r.random.OneIn(2) ? d->x1 : d->x2, hd = ht == d->x1 ? d->y1 : d->y2;
            const view::HitResult& h = r.HoverAt(ht, hd);
            if (h.drawing != d || h.handle == view::kHandleBody) return "";
            const double to = ht + r.random.Between(-0.05, 0.05) * r.End();
            r.DragTo(ht, hd, to, hd + r.random.Between(-300, 300));
            return "drag an end of " + name + " to " + At(r, to);
        }
        default: {
            const double to = t + r.random.Between(-0.05, 0.05) * r.End();
            r.DragTo(t, depth, to, depth + r.random.Between(-300, 300));
            return std::string("drag ") + (k == 4 ? "the label of " : "") + name + " to " + At(r, to);
        }
    }
}

// ---- settings of the diagram ----

std::string NameColumn(EditRun& r) {
    Waveform* w = PickRow(r, false);
    if (!w) return "";
    // The border lies at time 0's left: the names' width, as a client x.
    const int border = r.doc.m_diagramSettings.nameColumnWidth - 40;
    const int y = r.ui->ToClient(0, r.Middle(w)).y;
    const int to = border + r.random.Below(2001) - 1000;
    r.ui->OnMouseMove(border, y, {});
    r.ui->OnLButtonDown(border, y, {true});
    r.ui->OnMouseMove((border + to) / 2, y, {true});
    r.ui->OnMouseMove(to, y, {true});
    r.ui->OnLButtonUp(to, y, {});
    return "drag the name column's border by " + std::to_string(to - border);
}

std::string SnapToClock(EditRun& r) {
    std::vector<Waveform*> clocks = r.Clocks();
    if (!clocks.empty() && r.random.OneIn(2)) r.NameClick(r.random.Pick(clocks));
    return Adding(r, "Options/Snap to Clock", [&] { r.ui->OnCommand(view_cmd::kOptionsSnapToClock); });
}

std::string PrintOptions(EditRun& r) {
    CPrintOptionsDlg dlg(&r.doc, {});
    view::FillPrintOptions(dlg, *r.view, r.doc, r.settings);
    std::string typed;
    if (r.random.OneIn(2)) {
        typed = std::to_string(50 + 10 * r.random.Below(16));
        r.dialogs.Next([typed](Dialog& d) { d.Type(print_dlg::kFontRatio, typed); });
    } else {
        r.dialogs.Answer(r.random.OneIn(2) ? DialogAnswer::kAsOpened : DialogAnswer::kChanged);
    }
    // The print dialog's Preview and printing are not the diagram's: its OK applies the options.
    if (dlg.DoModal() == kIdOk) view::ApplyPrintOptions(dlg, *r.view, r.doc, r.settings);
    return "File/Print options" + (typed.empty() ? "" : ": font ratio " + typed);
}

// ---- the parameters spreadsheet ----

// A value the spreadsheet marks "!" (a relationship it would break) is refused: the diagram
// stays as it was. (Until the spreadsheet keeps it out of the diagram, a known fault.)
void RefusedInSheet(EditRun& r, CVarView& sheet, int row, std::int32_t sequence) {
    if (!kRefusedValuesMended || row >= sheet.Grid().GetRowCount()) return;
    if (sheet.Grid().Cell(row, param_grid::kFlag).text == "!") r.MustLeaveAsAt(sequence, "a value the spreadsheet marked '!'");
}

// The parameter a delay's value names, typed another value in the parameters spreadsheet.
std::string ParameterValueInSheet(EditRun& r) {
    std::vector<Relationship*> delays;
    for (Relationship* rel : DelaysOnBuses(r))
        if (rel->valueExpr && FindParameterByName(rel->valueExpr, r.doc.m_parameters)) delays.push_back(rel);
    if (delays.empty()) return "";
    Relationship* rel = r.random.Pick(delays);
    const std::string name = rel->valueExpr, typed = NextDelayValue(r, rel);
    CVarView sheet(r.doc);
    for (int row = 1; row < sheet.Grid().GetRowCount(); ++row) {
        if (sheet.Grid().Cell(row, param_grid::kVariable).text != name) continue;
        const std::int32_t sequence = r.Sequence();
        const std::size_t said = r.messages.Messages().size();
        sheet.Grid().OnEndEditCell(row, param_grid::kExpression, typed);
        if (r.messages.Messages().size() > said) r.MustLeaveAsAt(sequence, "a value the spreadsheet refused");
        RefusedInSheet(r, sheet, row, sequence);
        return "spreadsheet: parameter " + Quoted(name.c_str()) + " of " + Quoted(rel->name) + " typed " + typed;
    }
    ADD_FAILURE() << "the spreadsheet shows no row of '" << name << "'";
    return "";
}

// The spreadsheet: a parameter added, renamed, given another expression (good or wrong), unit or
// description, deleted, or the rows sorted or moved.
std::string Spreadsheet(EditRun& r) {
    CVarView sheet(r.doc);
    CParamGrid& grid = sheet.Grid();
    const int rows = grid.GetRowCount();
    const int last = rows - 1;  // the empty row a new parameter is typed in
    const std::int32_t sequence = r.Sequence();
    const std::size_t said = r.messages.Messages().size();
    std::string what;
    const int k = rows > 2 ? r.random.Below(7) : 0;
    const int row = rows > 2 ? 1 + r.random.Below(rows - 2) : last;
    const std::string name = grid.Cell(row, param_grid::kVariable).text;
    auto type = [&](int column, const std::string& text) {
        grid.OnEndEditCell(row, column, text);
        what = "spreadsheet: row " + std::to_string(row) + " (" + Quoted(name.c_str()) + ") column " + std::to_string(column) +
               " typed " + Quoted(text.c_str());
    };
    switch (k) {
        case 0: {
            const std::string typed = "p" + std::to_string(r.random.Below(1000));
            grid.OnEndEditCell(last, param_grid::kVariable, typed);
            what = "spreadsheet: new parameter " + Quoted(typed.c_str());
            if (r.Sequence() != sequence && r.random.OneIn(2)) {
                r.Known(sequence, what);
                CVarView again(r.doc);
                const int at = again.Grid().GetRowCount() - 2;
                const std::string value = Number(r.random.Below(50)) + (r.random.OneIn(3) ? ",60" : "");
                again.Grid().OnEndEditCell(at, param_grid::kExpression, value);
                what += ", expression " + value;
            }
            break;
        }
        case 1: type(param_grid::kVariable, r.random.OneIn(3) ? grid.Cell(1, param_grid::kVariable).text : name + "r"); break;
        case 2: {
            static const char* const wrong[] = {"", "abc", "(", "1,2,3", "1e15", "40,45", "-5"};
            type(param_grid::kExpression, r.random.OneIn(2) ? wrong[r.random.Below(7)]
                                                            : Number(r.random.Below(100)) + (r.random.OneIn(2) ? ",80" : ""));
            break;
        }
        case 3: type(param_grid::kUnit, r.random.OneIn(2) ? "ns" : "counts"); break;
        case 4: type(param_grid::kDescription, "said " + std::to_string(r.random.Below(100))); break;
        case 5: {
            grid.SetSelection({row, param_grid::kVariable, row, param_grid::kVariable});
            sheet.OnDelete();
            what = "spreadsheet: delete row " + std::to_string(row) + " (" + Quoted(name.c_str()) + ")";
            break;
        }
        default: {
            grid.SetSelection({row, param_grid::kVariable, row, param_grid::kVariable});
            const int button = r.random.OneIn(3) ? param_sheet::kSort : r.random.OneIn(2) ? param_sheet::kUp : param_sheet::kDown;
            sheet.OnToolButton(button);
            what = "spreadsheet: button " + std::to_string(button) + " on row " + std::to_string(row);
            break;
        }
    }
    if (r.messages.Messages().size() > said && r.Sequence() == sequence) r.MustLeaveAsAt(sequence, "what the spreadsheet refused");
    if (k == 2) RefusedInSheet(r, sheet, row, sequence);
    return what;
}

// ---- the shown unit ----

// The unit switched one up or down, one to three clock, edge or delay edits made in it, and the
// unit switched back. Each switch is a step of its own today: every place in the history the run
// reaches is known by its save.
std::string EditsInAnotherUnit(EditRun& r) {
    const int unit = r.doc.m_diagramSettings.displayUnit;
    const int other = unit == kUnitPs ? kUnitNs : unit == kUnitS ? kUnitMs : unit + (r.random.Below(2) ? 1 : -1);
    static const char* const kUnitNames[] = {"ps", "ns", "us", "ms", "s"};
    std::string text = std::string("unit to ") + kUnitNames[other];
    std::int32_t sequence = r.Sequence();
    r.SwitchUnit(other);
    r.Known(sequence, text);
    const int edits = 1 + r.random.Below(3);
    for (int k = 0; k < edits; ++k) {
        static std::string (*const kinds[])(EditRun&) = {EdgeProperties, DelayValueOnBuses, ClockPeriod, InsertRelationship,
                                                         ParameterValueInSheet};
        sequence = r.Sequence();
        r.dialogs.NewStep();
        const std::string edit = kinds[r.random.Below(5)](r) + r.dialogs.Done();
        r.BackToPointer();
        r.HoldToMustLeave();
        if (edit.empty() || edit[0] == ' ') continue;
        text += "; " + edit;
        r.Known(sequence, edit);
    }
    sequence = r.Sequence();
    r.SwitchUnit(unit);
    r.dialogs.NewStep();
    return text + "; unit back to " + kUnitNames[unit];
}

// ---- the context menu ----

// A right click on something in the diagram, and one of its commands (not Undo, not Move).
std::string ContextMenu(EditRun& r) {
    double t = 0, depth = 0;
    std::string on;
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
            Relationship* rel = PickRelationship(r, false, &t, &depth);
            if (!rel) return "";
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
    Random& random = r.random;
    const DialogAnswer answer = PickAnswer(r);
    r.dialogs.Answer(answer);
    const std::int32_t sequence = r.Sequence();
    r.RightClick(t, depth, [&](const std::vector<MenuItem>& items) {
        std::vector<const MenuItem*> commands;
        std::function<void(const std::vector<MenuItem>&)> collect = [&](const std::vector<MenuItem>& list) {
            for (const MenuItem& m : list) {
                if (m.IsSubmenu()) collect(m.submenu);
                else if (m.id && m.enabled && m.id != context_cmd::kUndo && m.id != context_cmd::kMove) commands.push_back(&m);
            }
        };
        collect(items);
        if (commands.empty()) return 0;
        const MenuItem* m = commands[random.Below(static_cast<int>(commands.size()))];
        chosen = m->text;
        return m->id;
    });
    // (Font ... OK'd gives a note its own font, the one it showed: a change of its own.)
    if (r.dialogs.opened && (answer == DialogAnswer::kCancel || (answer == DialogAnswer::kAsOpened && chosen != "Font ...")))
        r.MustLeaveAsAt(sequence, "context menu " + chosen + " answered " + (answer == DialogAnswer::kCancel ? "Cancel" : "as opened"));
    if (r.dialogs.refused) r.MustLeaveAsAt(sequence, "context menu " + chosen + " refused");
    return "context menu on " + on + ": " + (chosen.empty() ? "(nothing)" : chosen);
}

}  // namespace

const std::vector<StepKind>& StepKinds() {
    static const std::vector<StepKind> kinds = {
        // Edges and states.
        {"drag an edge", 4, DragEdge},
        {"drag anywhere", 1, DragAnywhere},
        {"click past a row's last edge", 2, AppendState},
        {"Delete State", 2, DeleteState},
        {"Delete State beside relationships", 1, DeleteStateBesideRelationships},
        {"state level", 2, StateLevel},
        {"pulse", 1, Pulse},
        {"Edge Properties", 3, EdgeProperties},
        {"State Properties", 1, StateProperties},
        {"contact bounce", 1, ContactBounce},
        {"clock cycles", 1, ClockCycles},
        {"end of the diagram", 1, EndOfDiagram},
        // Rows.
        {"add a row", 2, AddRow},
        {"row properties", 2, RowProperties},
        {"clock period or factor", 1, ClockPeriod},
        {"derived clock OK'd as opened", 1, DerivedOk},
        {"rename in place", 1, RenameInPlace},
        {"delete rows", 1, DeleteRows},
        {"delete a row beside an annotation", 1, DeleteRowBesideAnnotation},
        {"copy or cut, paste", 2, CopyPaste},
        {"move a row", 2, MoveRow},
        {"convert", 1, Convert},
        {"hide or lock", 1, HideOrLock},
        {"smooth levels", 1, Smooth},
        {"Search & Replace", 1, SearchAndReplace},
        {"Merge Diagrams", 1, Merge},
        {"Repeat", 1, Repeat},
        // Rulers, separators, breaks.
        {"add a ruler or separator", 1, AddRulerOrSeparator},
        {"ruler or separator properties", 1, RulerOrSeparatorProperties},
        {"delete a ruler or separator", 1, DeleteRulerOrSeparator},
        {"graduation", 2, Graduation},
        {"time breaks", 2, TimeBreaks},
        // Relationships.
        {"insert a relationship", 3, InsertRelationship},
        {"relationship properties", 1, RelationshipProperties},
        {"delay value on buses", 2, DelayValueOnBuses},
        {"delete a relationship", 1, DeleteRelationship},
        {"move a relationship", 2, MoveRelationship},
        // Events, notes, drawings.
        {"insert a sample event", 1, InsertSampleEvent},
        {"sample events", 2, SampleEvents},
        {"insert a flag", 1, InsertFlag},
        {"flags", 2, Flags},
        {"annotations", 3, Annotations},
        {"drawings", 3, Drawings},
        // The diagram's settings, the parameters, the unit, the context menu.
        {"name column", 1, NameColumn},
        {"snap to clock", 1, SnapToClock},
        {"print options", 1, PrintOptions},
        {"parameter of a delay in the spreadsheet", 1, ParameterValueInSheet},
        {"spreadsheet", 2, Spreadsheet},
        {"edits in another unit", 1, EditsInAnotherUnit},
        {"context menu", 2, ContextMenu},
    };
    return kinds;
}

}  // namespace random_edits
