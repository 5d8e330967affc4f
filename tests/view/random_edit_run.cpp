// A random edit run: the document and its view, the mouse and keys, the dialogs, and one step
// with its checks (see random_edit_run.h).
#include "random_edit_run.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "document/action_history.h"
#include "document/doc_commands.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/model/lookups.h"
#include "document/model/name_match.h"
#include "platform/number_format.h"
#include "tests/unique_temp.h"
#include "view/interaction/in_place_edit.h"
#include "view/interaction/open_properties.h"

namespace random_edits {

std::string Number(double v) {
    std::ostringstream out;
    out.precision(6);
    out << v;
    return out.str();
}

// ---- dialogs ----

DriverDialogs::DriverDialogs(Random& random) : m_random(random), m_previous(GetDialogHost()) { SetDialogHost(this); }
// Puts back the host that was active at construction, so hosts nest and must be destroyed in the
// reverse order they were made.
DriverDialogs::~DriverDialogs() { SetDialogHost(m_previous); }

// Clears everything one step gathers: the queued fills, the captions logged, both counters, and
// the answer, which goes back to kChanged.
void DriverDialogs::NewStep() {
    m_fills.clear();
    m_answer = DialogAnswer::kChanged;
    opened = refused = 0;
    done.clear();
}

// Only a dialog opened directly by the step gets the step's answer and is counted and logged; one
// opened from inside it is pressed OK or Cancel at random. Either way the dialog is closed before
// its result is returned.
int DriverDialogs::RunModal(Dialog& d) {
    d.Open();
    if (m_depth > 0) {
        // A dialog of a dialog (a font, a grid, a question): OK or Cancel as it opens.
        d.Press(m_random.OneIn(2) ? kIdOk : kIdCancel);
        // An OK that the nested dialog refuses would leave it open, so it is ended with Cancel.
        if (d.IsOpen()) d.EndDialog(kIdCancel);
        return d.Result();
    }
    // Counts only top-level dialogs; nested ones are never counted in opened or refused.
    ++opened;
    ++m_depth;
    // The caption is logged first so ChangeFields and the endings below can append to done.back().
    done.push_back(d.Caption());
    DialogAnswer answer = m_answer;
    // Queued fills are used first in, first out, one per dialog; after a fill the dialog is always
    // pressed OK, whatever answer was set.
    if (!m_fills.empty()) {
        Fill fill = std::move(m_fills.front());
        m_fills.erase(m_fills.begin());
        fill(d);
        answer = DialogAnswer::kChanged;
    } else if (answer == DialogAnswer::kChanged || answer == DialogAnswer::kWrong) {
        ChangeFields(d, answer == DialogAnswer::kWrong);
    }
    // A fill or a pressed button may already have closed the dialog.
    if (d.IsOpen()) {
        if (answer == DialogAnswer::kCancel) {
            done.back() += ": Cancel";
            d.Cancel();
        } else {
            if (answer == DialogAnswer::kAsOpened) done.back() += ": as opened";
            d.Press(kIdOk);
            // Still open after OK means the dialog turned its values down; this is counted and the
            // dialog is cancelled so the step can go on.
            if (d.IsOpen()) {
                ++refused;
                done.back() += ", OK refused";
                d.Cancel();
            }
        }
    }
    // Whatever path was taken, the dialog is closed before its result is read.
    if (d.IsOpen()) d.EndDialog(kIdCancel);
    --m_depth;
    return d.Result();
}

// Joins the logged captions for the step's log line, for example {"Edge: Time '5'", "Font:
// Cancel"} gives " {Edge: Time '5'; Font: Cancel}". With no dialog it adds nothing.
std::string DriverDialogs::Done() const {
    if (done.empty()) return "";
    std::string out = " {";
    for (std::size_t i = 0; i < done.size(); ++i) out += (i ? "; " : "") + done[i];
    return out + "}";
}

// Always accepts, with each of the three channels drawn from Below(256).
bool DriverDialogs::PickColour(Colour& colour) {
    colour = Rgb(m_random.Below(256), m_random.Below(256), m_random.Below(256));
    return true;
}

// The text counts as a number only if strtod consumes all of it: "2.5" does, while "2.5ns" stops
// at 'n' and is treated as a name. Empty text is not a number and reads as 0.
std::string DriverDialogs::NewText(const std::string& was, bool wrong) {
    char* end = nullptr;
    const double value = was.empty() ? 0.0 : std::strtod(was.c_str(), &end);
    const bool number = !was.empty() && end && *end == '\0';
    // With no names to choose from, the old text is typed back.
    auto name = [&](const std::vector<std::string>& names) { return names.empty() ? was : names[m_random.Below(static_cast<int>(names.size()))]; };
    if (wrong) {
        // Nine kinds of bad input: empty, letters, negative (3 gives "-4"), huge, a reversed range
        // (3 gives "3,8" only when numeric), a list, a duplicate name, an over-long name, an
        // unbalanced bracket.
        switch (m_random.Below(9)) {
            case 0: return "";
            case 1: return "abc";
            case 2: return number ? Number(-value - 1) : was + ",";
            case 3: return "1e15";
            case 4: return number ? Number(value) + "," + Number(value + 5) : "#" + was;
            case 5: return "1,2,3";
            case 6: return name(m_rows);  // a name already in use
            case 7: return std::string(90, 'n');
            default: return "(";
        }
    }
    // Plausible numbers, rounded to hundredths where scaled; for example 3.337 in case 2 gives
    // round(166.85) / 100 = 1.67.
    if (number) {
        switch (m_random.Below(5)) {
            case 0: return Number(std::round(value * m_random.Between(0.5, 1.5) * 100) / 100);
            case 1: return Number(value + m_random.Below(5) + 1);
            case 2: return Number(std::round(value * 50) / 100);
            // Doubling zero would change nothing, so zero becomes a fresh value from 1 to 20.
            case 3: return value == 0 ? Number(m_random.Below(20) + 1) : Number(value * 2);
            // A range from the value up by 1 to 4, for example "4,6".
            default: return Number(value) + "," + Number(value + m_random.Below(4) + 1);  // a range
        }
    }
    // Text that is not a number becomes a changed name, a parameter, an expression on a parameter,
    // the text less its last character, or a fresh name.
    switch (m_random.Below(5)) {
        case 0: return was.empty() ? Number(m_random.Below(30) + 1) : was + "x";
        case 1: return name(m_parameters);
        case 2: return m_parameters.empty() ? was + "2" : name(m_parameters) + "*2";
        // was is not empty on this branch, so size() - 1 cannot wrap.
        case 3: return was.empty() ? "t" + std::to_string(m_random.Below(100)) : was.substr(0, was.size() - 1);
        default: return "n" + std::to_string(m_random.Below(1000));
    }
}

// Collects the fields a user could change right now, then changes a random one of them one to
// three times and logs each change after the dialog's caption. Colour swatches and buttons that
// open another dialog are only sometimes candidates, one time in four.
void DriverDialogs::ChangeFields(Dialog& d, bool wrong) {
    std::vector<const ControlSpec*> fields;
    for (const ControlSpec& c : d.Template().controls) {
        if (!d.IsEnabled(c.id) || !d.IsShown(c.id)) continue;
        switch (c.kind) {
            case ControlKind::kEdit:
            case ControlKind::kCombo:
            case ControlKind::kCheck:
            case ControlKind::kRadio:
            case ControlKind::kDropList:
            case ControlKind::kLineStyle:
            case ControlKind::kSpin: fields.push_back(&c); break;
            case ControlKind::kColourSwatch:
                if (m_random.OneIn(4)) fields.push_back(&c);
                break;
            case ControlKind::kButton:
                // The buttons that open a dialog of their own ("Grid ...", "Font ...").
                if (c.role == ButtonRole::kNone && c.caption.size() > 3 &&
                    c.caption.compare(c.caption.size() - 3, 3, "...") == 0 && m_random.OneIn(4))
                    fields.push_back(&c);
                break;
            default: break;
        }
    }
    // With nothing to change, the dialog is left as it opened for RunModal to finish.
    if (fields.empty()) return;
    // Bad input makes one or two changes, a valid one from one to three.
    const int changes = 1 + m_random.Below(wrong ? 2 : 3);
    // A change can close the dialog, which ends the loop.
    for (int k = 0; k < changes && d.IsOpen(); ++k) {
        const ControlSpec& c = *fields[m_random.Below(static_cast<int>(fields.size()))];
        // An earlier change may have disabled or hidden this field, so it is checked again before
        // use.
        if (!d.IsEnabled(c.id) || !d.IsShown(c.id)) continue;
        std::string what = c.caption.empty() ? "field " + std::to_string(c.id) : c.caption;
        switch (c.kind) {
            case ControlKind::kEdit:
            case ControlKind::kCombo: {
                const std::string typed = NewText(d.Text(c.id), wrong);
                d.Type(c.id, typed);
                what += " '" + typed + "'";
                break;
            }
            case ControlKind::kCheck:
            case ControlKind::kRadio: d.Click(c.id); what += " clicked"; break;
            case ControlKind::kDropList:
            case ControlKind::kLineStyle: {
                const int items = static_cast<int>(d.State(c.id).items.size());
                // A list with fewer than two items offers no choice; continue also leaves this
                // change out of the log.
                if (items < 2) continue;
                const int at = m_random.Below(items);
                d.Select(c.id, at);
                what += " #" + std::to_string(at);
                break;
            }
            case ControlKind::kSpin:
                d.Notify(c.id, m_random.OneIn(2) ? Notification::kSpinUp : Notification::kSpinDown);
                what += " spun";
                break;
            // Only buttons reach here, since the other kinds are handled above.
            default: d.Press(c.id); what += " pressed"; break;
        }
        // The first change follows the caption after ": ", later ones after ", ", for example
        // "Edge: Time '5', Locked clicked".
        done.back() += (k == 0 ? ": " : ", ") + what;
    }
}

// ---- the run ----

EditRun::EditRun(const fs::path& file, std::uint64_t seed) : random(seed) {
    // Everything the run writes lives under this folder, which the destructor removes.
    folder = UniqueTempPath("random-edits");
    fs::create_directories(folder);
    app.programFolder = (folder / "program").string() + "/";  // the clipboard's file, our own
    fs::create_directories(app.programFolder);
    // The run edits a copy, so the file passed in is never written.
    const fs::path copy = folder / file.filename();
    fs::copy_file(file, copy);
    // Merged: a diagram whose values read in a unit of their own.
    const fs::path merged = fs::path(VELMORA_TEST_DATA) / "sram_read.vld";
    mergeSource = folder / "merged" / merged.filename();
    fs::create_directories(mergeSource.parent_path());
    fs::copy_file(merged, mergeSource);
    // If the copy does not open, the rest of the setup is skipped and opened stays false.
    opened = doc.Files().OnOpenDocument(copy.string());
    if (!opened) return;
    doc.SetTitle(copy.filename().string());
    // Snapshots are written in this unit, so switching the shown unit alone never changes their
    // bytes.
    homeUnit = doc.m_diagramSettings.shownUnit;
    // A zoom that is not positive is replaced by 1.0.
    Make(doc.m_diagramSettings.zoom > 0 ? doc.m_diagramSettings.zoom : 1.0);
    painting = std::make_unique<viewtest::PaintingView>(*this);
    doc.AddView(painting.get());
    // The file as this program writes it is the save point every later state is held to.
    file_ = viewtest::SaveDiagram(doc);
    // The history is keyed by sequence; states maps each known sequence to the bytes a save would
    // write there.
    savedAt = Sequence();
    states[savedAt] = file_;
    KeepBitRowFields();
    // A non-empty result means the diagram already fails its checks as opened, and Run and Chase
    // report it before any step.
    atStart = Whole(doc.GetPathName(), file_);
}

EditRun::~EditRun() {
    // The painting view is taken off the document before the temporary folder goes.
    if (painting) doc.RemoveView(painting.get());
    fs::remove_all(folder);
}

// Stops at the first failing step and returns its text; an empty result means every step passed.
std::string EditRun::Run(int steps) {
    if (!atStart.empty()) return "as opened: " + atStart;
    for (int i = 0; i < steps; ++i) {
        const std::string failure = Step();
        if (!failure.empty()) return failure;
    }
    return "";
}

// One indented, numbered line per step, counting from 1, for example "  1. Undo".
std::string EditRun::Steps() const {
    std::string out;
    for (std::size_t i = 0; i < log.size(); ++i) out += "  " + std::to_string(i + 1) + ". " + log[i] + "\n";
    return out;
}

double EditRun::Unit() const { return doc.ShownUnitFactor(); }
double EditRun::ValueUnit() const { return doc.ValueUnitFactor(); }
double EditRun::End() const { return doc.m_diagramSettings.endOfDiagram; }
std::int32_t EditRun::Sequence() const { return doc.History().CurrentSequence(); }

// Visible waveform rows only; with editable set, locked rows and clocks are left out as well.
std::vector<Waveform*> EditRun::Rows(bool editable) {
    std::vector<Waveform*> out;
    for (void* item : SItems<void>(doc.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        if (w->hidden) continue;
        if (editable && (w->locked || w->kind == kKindClock)) continue;
        out.push_back(w);
    }
    return out;
}

std::vector<Waveform*> EditRun::Clocks() {
    std::vector<Waveform*> out;
    for (Waveform* w : Rows(false))
        if (w->kind == kKindClock) out.push_back(w);
    return out;
}

// Hidden rulers and separators are skipped; items of any other kind are all returned, hidden or
// not.
std::vector<void*> EditRun::RowsOfKind(std::int32_t kind) {
    std::vector<void*> out;
    for (void* item : SItems<void>(doc.m_waveforms)) {
        if (KindOf(item) != kind) continue;
        if (kind == kKindCustomRuler && static_cast<CustomRuler*>(item)->hidden) continue;
        if (kind == kKindSeparator && static_cast<WaveformSeparator*>(item)->hidden) continue;
        out.push_back(item);
    }
    return out;
}

// Each edge's end time is the row's start plus the running sum of durations, kept only before the
// diagram's end. With start 0, durations 10 and 20 and an end at 25, only (first index, 10) is
// kept.
std::vector<std::pair<std::int32_t, double>> EditRun::Ends(const Waveform* w) const {
    std::vector<std::pair<std::int32_t, double>> out;
    double t = GetWaveformStartTime(w);
    for (const Edge* e : SItems<const Edge>(w->edges)) {
        t += e->duration;
        if (t < End()) out.push_back({e->index, t});
    }
    return out;
}

// The start time of each state that lasts some time and starts before the end. For the same row
// this gives (first, 0) and (second, 10).
std::vector<std::pair<std::int32_t, double>> EditRun::States(const Waveform* w) const {
    std::vector<std::pair<std::int32_t, double>> out;
    double t = GetWaveformStartTime(w);
    for (const Edge* e : SItems<const Edge>(w->edges)) {
        if (t < End() && e->duration > 0) out.push_back({e->index, t});
        t += e->duration;
    }
    return out;
}

std::vector<Relationship*> EditRun::Relationships(bool delaysOnly) {
    std::vector<Relationship*> out;
    for (Relationship* r : SItems<Relationship>(doc.m_relationships))
        if (!delaysOnly || r->relKind == kRelDelay) out.push_back(r);
    return out;
}

// Takes half the row's height off the depth the view's cache holds for it; any item that is
// neither a waveform nor a custom ruler is read as a separator.
double EditRun::Middle(const void* row) {
    const double height = IsWaveformKind(KindOf(row))           ? static_cast<const Waveform*>(row)->height
                          : KindOf(row) == kKindCustomRuler ? static_cast<const CustomRuler*>(row)->height
                                                                : static_cast<const WaveformSeparator*>(row)->height;
    return view->Caches().Depths().Of(row) - height / 2.0;
}

// Idle runs any paint asked for before the event, as would happen between real events, and
// flags.left reports whether the button is held.
void EditRun::MouseTo(double t, double depth, bool held, view::MouseFlags flags) {
    Idle();
    const view::DevPoint p = ui->ToClient(t, depth);
    flags.left = held;
    ui->OnMouseMove(p.x, p.y, flags);
}
// The pointer first arrives with the button up, then the button goes down at the same point.
void EditRun::Press(double t, double depth, view::MouseFlags flags) {
    MouseTo(t, depth, false, flags);
    const view::DevPoint p = ui->ToClient(t, depth);
    flags.left = true;
    ui->OnLButtonDown(p.x, p.y, flags);
}
void EditRun::Release(double t, double depth, view::MouseFlags flags) {
    Idle();
    const view::DevPoint p = ui->ToClient(t, depth);
    flags.left = false;
    ui->OnLButtonUp(p.x, p.y, flags);
}
void EditRun::Click(double t, double depth, view::MouseFlags flags) {
    Press(t, depth, flags);
    Release(t, depth, flags);
}
// A press, a few moves and the release.
void EditRun::DragTo(double t0, double d0, double t1, double d1) {
    Press(t0, d0);
    const int moves = 1 + random.Below(3);
    for (int m = 1; m <= moves; ++m) MouseTo(t0 + (t1 - t0) * m / moves, d0 + (d1 - d0) * m / moves, true);
    Release(t1, d1);
}
// The selection the drag leaves is cleared so the next step starts without it.
void EditRun::Drag(double from, double to, double depth) {
    DragTo(from, depth, to, depth);
    ClearSelection();
}

// The host records the targets the view asks to open; the last one is opened as the window would.
// It returns false when nothing was asked for, or when the target is the reference time or the
// headers and footers, which are left unopened.
bool EditRun::DoubleClick(double t, double depth) {
    MouseTo(t, depth, false);
    const view::DevPoint p = ui->ToClient(t, depth);
    host.opened.clear();
    ui->OnLButtonDblClk(p.x, p.y, {});
    if (host.opened.empty()) return false;
    // What the window does with the target the core found.
    const view::PropertyTarget target = host.opened.back();
    host.opened.clear();
    if (target.kind == view::PropertyTarget::ReferenceTime || target.kind == view::PropertyTarget::HeadersFooters) return false;
    view::OpenProperties(doc, target);
    return true;
}

namespace {
// A client point in the name column, on the row at depth.
view::DevPoint NamePoint(const viewtest::InteractionTest& t, double depth, int nameWidth) {
    view::DevPoint p = t.ui->ToClient(0, depth);
    p.x = nameWidth * 3 / 10;
    return p;
}
}  // namespace

void EditRun::NameClick(const void* row, view::MouseFlags flags) {
    Idle();
    const view::DevPoint p = NamePoint(*this, Middle(row), doc.m_diagramSettings.nameColumnWidth);
    ui->OnMouseMove(p.x, p.y, flags);
    flags.left = true;
    ui->OnLButtonDown(p.x, p.y, flags);
    flags.left = false;
    ui->OnLButtonUp(p.x, p.y, flags);
}

// Unlike DoubleClick, any target found on a name is opened.
bool EditRun::NameDoubleClick(const void* row) {
    Idle();
    const view::DevPoint p = NamePoint(*this, Middle(row), doc.m_diagramSettings.nameColumnWidth);
    ui->OnMouseMove(p.x, p.y, {});
    host.opened.clear();
    ui->OnLButtonDblClk(p.x, p.y, {});
    if (host.opened.empty()) return false;
    const view::PropertyTarget target = host.opened.back();
    host.opened.clear();
    view::OpenProperties(doc, target);
    return true;
}

// choose picks an item while the menu is up; it is cleared afterwards so a later menu cannot reuse
// it.
void EditRun::RightClick(double t, double depth, std::function<int(const std::vector<MenuItem>&)> choose) {
    MouseTo(t, depth, false);
    const view::DevPoint p = ui->ToClient(t, depth);
    host.choose = std::move(choose);
    ui->OnRButtonUp(p.x, p.y);
    host.choose = nullptr;
}

bool EditRun::Command(int id) {
    Idle();
    CommandState state;
    // A command the menus grey out is not one a user can give.
    if (ui->OnUpdateCommand(id, state) && !state.enabled) return false;
    ui->OnCommand(id);
    return true;
}

// Each key is sent as a down followed by an up.
void EditRun::Key(view::ViewKey key) {
    Idle();
    ui->OnKeyDown(key);
    ui->OnKeyUp(key);
}

// Both the object selection and the selected rows are cleared.
void EditRun::ClearSelection() {
    view->Selection().ClearSelection();
    view->Selection().ClearSelectedWaveforms();
}

// The reference points to the view's hover state and holds only until the next mouse move.
const view::HitResult& EditRun::HoverAt(double t, double depth) {
    MouseTo(t, depth, false);
    return ui->Hover();
}

// Builds candidate points on the object, or on its label, and hovers over each in turn. The first
// point whose hit is that object, on the label or off it as asked, is written out; if none
// matches, false is returned and t and depth are left untouched.
bool EditRun::PointOn(const void* object, bool label, double* t, double* depth) {
    std::vector<std::pair<double, double>> candidates;
    if (label) {
        if (const view::LabelExtent* e = view->Caches().Labels().Find(object))
            for (double depth : {e->depth - e->extentHeight / 2, e->depth - e->height / 2, e->depth - 20})
                for (double f : {0.5, 0.25, 0.75, 0.95}) candidates.push_back({e->t + e->width * f, depth});
    } else {
        // Without a painted place, relationships, samples and flags get no candidates and the call
        // returns false.
        const view::PaintedPlace* place = view->Caches().Places().Find(object);
        switch (KindOf(object)) {
            case kKindRelationship:
                // The arrow runs rightwards from the earlier end, whichever way it points.
                if (place)
                    for (double f : {0.5, 0.3, 0.7, 0.15, 0.85})
                        for (double dy : {0.0, -40.0, 40.0}) candidates.push_back({place->t + std::fabs(place->span) * f, place->depth + dy});
                break;
            case kKindSampleEvent: {
                const auto* e = static_cast<const SampleEvent*>(object);
                if (place)
                    for (double dy : {0.0, 50.0, -50.0, 150.0}) candidates.push_back({e->time, place->depth + dy});
                break;
            }
            case kKindFlagEvent: {
                // The flag stands above its top, at its time and offset.
                const auto* f = static_cast<const FlagEvent*>(object);
                // The offset shifts the flag only when it is above 1.0.
                const double t = f->time + (f->startOffset > 1.0 ? f->startOffset : 0.0);
                if (place)
                    for (double dy : {-250.0, -150.0, -350.0}) candidates.push_back({t, place->depth + dy});
                break;
            }
            case kKindAnnotation: {
                const auto* a = static_cast<const Annotation*>(object);
                // Points at 50%, 20% and 80% along the diagonal of the annotation's box from its
                // corner.
                const view::DiagPoint box = view->Caches().AnnotationBox(const_cast<Annotation*>(a));
                for (double f : {0.5, 0.2, 0.8}) candidates.push_back({a->x + box.t * f, a->y + box.depth * f});
                break;
            }
            case kKindDrawing: {
                const auto* d = static_cast<const Drawing*>(object);
                // A box is tried on its outline: the middle of its left, top and right sides.
                // Other drawings are tried along the line from the first point to the second.
                if (d->drawingKind == kDrawBox) {
                    candidates.push_back({d->x1, (d->y1 + d->y2) / 2});
                    candidates.push_back({(d->x1 + d->x2) / 2, d->y1});
                    candidates.push_back({d->x2, (d->y1 + d->y2) / 2});
                } else {
                    for (double f : {0.5, 0.3, 0.7}) candidates.push_back({d->x1 + (d->x2 - d->x1) * f, d->y1 + (d->y2 - d->y1) * f});
                }
                break;
            }
            default: break;
        }
    }
    for (const auto& [ct, cd] : candidates) {
        const view::HitResult& h = HoverAt(ct, cd);
        // A drawing counts only when the hit is on its body, not on one of its handles.
        if (h.Object() == object && (h.onLabel != 0) == label && (!h.drawing || h.handle == view::kHandleBody)) {
            *t = ct, *depth = cd;
            return true;
        }
    }
    return false;
}

// Tries the edge's time and then offsets of 0.2, -0.2 and 0.5 shown units on the row's middle,
// accepting only a hover on an edge of this row with this transition's index.
bool EditRun::PointOnEdge(Waveform* w, std::int32_t transition, double* t) {
    const double at = GetEdgeTime(w, transition + 1);
    for (double dt : {0.0, 0.2, -0.2, 0.5}) {
        const double x = at + dt * Unit();
        const view::HitResult& h = HoverAt(x, Middle(w));
        if (h.kind == view::kHoverEdge && h.row == w && h.index == transition) {
            *t = x;
            return true;
        }
    }
    return false;
}

// The shown unit is set back to the one the file opened in while writing and restored afterwards.
std::vector<char> EditRun::Snapshot(const std::string& name) {
    const int shown = doc.m_diagramSettings.shownUnit;
    doc.m_diagramSettings.shownUnit = homeUnit;
    std::vector<char> bytes = viewtest::WouldSave(doc, folder / name);
    doc.m_diagramSettings.shownUnit = shown;
    return bytes;
}

// Keeps the bytes and the name of an edit that a step made midway, so a later undo or redo to that
// place can be checked; nothing is kept when the sequence did not move.
void EditRun::Known(std::int32_t sequence, const std::string& what) {
    Idle();
    const std::int32_t at = Sequence();
    if (at == sequence) return;
    states[at] = Snapshot("between.vld");
    actions[at] = what;
}

void EditRun::NoteBitRowDialog() {
    // The Edge and State dialogs on a bit row, and the context menu's label commands there.
    const std::string step = log.empty() ? "" : log.back();
    // The last log line must name Properties or begin with the context menu, and mention a
    // transition or a state.
    const bool dialog = (step.find("Properties") != std::string::npos || step.rfind("context menu on", 0) == 0) &&
                        (step.find("transition") != std::string::npos || step.find("state") != std::string::npos);
    // Once set, the flag stays set for the rest of the run.
    if (dialog)
        for (Waveform* w : Rows(false))
            if (w->bitRow && step.find("'" + std::string(w->name) + "'") != std::string::npos) bitRowDialogSeen = true;
}

// Passes the failure through unless a bit-row Edge or State dialog has been seen during the run.
// Then the failure, cut to 300 characters, goes to knownFaults and an empty string is returned.
std::string EditRun::Borne(const std::string& failure) {
    if (failure.empty() || kDeleteStateMended) return failure;
    // The Edge and State dialogs on a bit row: fields the bus decides, an OK that changes nothing
    // recorded, the bus's values rewritten (and what follows from them in later steps).
    if (!bitRowDialogSeen) return failure;
    knownFaults.push_back("delete-state: the Edge or State dialog on a bit row (after step " + std::to_string(log.size()) +
                          ": " + failure.substr(0, 300) + ")");
    return "";
}

// Checks the one pending demand and clears it, so each demand is checked once.
std::string EditRun::LeftAsItMust(const std::vector<char>& now) {
    if (mustLeaveAt < 0) return "";
    const std::int32_t at = mustLeaveAt;
    mustLeaveAt = -1;
    const std::string marked = std::move(mustLeaveMarked);
    mustLeaveMarked.clear();
    // With a parameter marked and the history moved, only that parameter may differ; OnlyMarked
    // decides.
    if (!marked.empty() && Sequence() != at) {
        const std::string failure = OnlyMarked(now, at, marked);
        return failure.empty() ? "" : mustLeaveWhy + " " + failure;
    }
    if (Sequence() != at)
        return mustLeaveWhy + " recorded a step" + (states.count(at) ? ": " + Explain(now, states[at]) : std::string());
    // The history stayed put, so the bytes must match those kept for that place, when any were
    // kept.
    if (states.count(at) && now != states[at]) return mustLeaveWhy + " changed the diagram: " + Explain(now, states[at]);
    return "";
}

void EditRun::HoldToMustLeave() {
    if (mustLeaveAt < 0) return;
    // The ask is done either way: left pending, it would be held to the edits after it.
    std::string failure = LeftAsItMust(Snapshot("between.vld"));
    // Only the step's first failure is kept.
    if (stepFailure.empty()) stepFailure = std::move(failure);
}

void EditRun::MustLeaveAsAt(std::int32_t sequence, const std::string& why) {
    if (mustLeaveAt >= 0) return;  // the first one holds: it comes earlier
    mustLeaveAt = sequence;
    mustLeaveWhy = why;
}

// Like MustLeaveAsAt, but the named parameter may change; it is also ignored when a demand is
// already pending.
void EditRun::MustOnlyMarkAsAt(std::int32_t sequence, const std::string& parameter, const std::string& why) {
    if (mustLeaveAt >= 0) return;
    MustLeaveAsAt(sequence, why);
    mustLeaveMarked = parameter;
}

void EditRun::Idle() {
    if (painting) painting->PaintIfAsked();
}

void EditRun::SwitchUnit(int unit) { ui->OnSelchangeTimeUnit(unit); }

int EditRun::NextUnit() const {
    const int unit = doc.m_diagramSettings.shownUnit;
    // Steps to the next unit, and from kUnitS or any later one back to kUnitMs.
    return unit >= kUnitS ? kUnitMs : unit + 1;
}

// Returns the view to the pointer tool: an open text edit is cancelled, a name edit is committed
// with empty text, Escape is tried first, and the pointer command is sent only if a mode remains.
// Timers and the selection are cleared last.
void EditRun::BackToPointer() {
    if (ui->TextEditOpen()) ui->CancelTextEdit();
    if (ui->NameEditOpen()) ui->CommitNameEdit("");
    if (ui->Mode() != view::ToolPointer) Key(view::ViewKey::Escape);
    if (ui->Mode() != view::ToolPointer) ui->OnCommand(view::view_cmd::kPointer);
    host.timers.clear();
    ClearSelection();
}

// The records the history gained since the last call, counted by kind: those newer than any seen,
// found back from the current one (an undo moves back, a new record goes after it). The places a
// step passed through without keeping what a save writes there are noted, so that an undo or redo
// to them checks all but the bytes.
void EditRun::CountDrawn() {
    std::int32_t newest = newestSeen;
    const EditAction* current = doc.History().Current();
    for (const DListNode* n = doc.History().CurrentNode(); n; n = n->prev) {
        const auto* act = static_cast<const EditAction*>(n->item);
        // Records at or below newestSeen were counted before, so the walk stops at the first of
        // them.
        if (act->sequence <= newestSeen) break;
        newest = std::max(newest, act->sequence);
        ++drawn[act->doCode];
        for (const auto& follower : act->followers) ++drawn[follower->doCode];
        // The current record is checked by Step itself; any other new record without kept bytes is
        // noted as unknown.
        if (act != current && !states.count(act->sequence)) unknown.insert(act->sequence);
    }
    newestSeen = newest;
}

// The same backward walk as CountDrawn, counting the records newer than any seen.
int EditRun::NewRecords() const {
    int count = 0;
    for (const DListNode* n = doc.History().CurrentNode(); n; n = n->prev) {
        if (static_cast<const EditAction*>(n->item)->sequence <= newestSeen) break;
        ++count;
    }
    return count;
}

// Edits are drawn from a deck holding each kind as many times as its cards say, shuffled, so over
// one deck each kind runs exactly that often. With cards of 3 and 1 the deck has 4 draws; it is
// rebuilt when empty.
std::string EditRun::Edit() {
    const std::vector<StepKind>& kinds = StepKinds();
    std::vector<int>& cards = deck;
    if (cards.empty()) {
        for (std::size_t k = 0; k < kinds.size(); ++k)
            for (int c = 0; c < kinds[k].cards; ++c) cards.push_back(static_cast<int>(k));
        // Fisher-Yates: each place from the last down is swapped with a random place at or before
        // it.
        for (std::size_t i = cards.size() - 1; i > 0; --i) std::swap(cards[i], cards[random.Below(static_cast<int>(i) + 1)]);
    }
    const StepKind& kind = kinds[cards.back()];
    cards.pop_back();
    lastKind = kind.name;
    return kind.run(*this);
}

// For each code, runs forced steps of every kind that lists it until the code has been counted or
// tries steps of that kind have run, stopping at the first failure.
std::string EditRun::Chase(const std::set<std::int32_t>& codes, int tries) {
    if (!atStart.empty()) return "as opened: " + atStart;
    for (std::int32_t code : codes) {
        for (const StepKind& kind : StepKinds()) {
            if (std::find(kind.codes.begin(), kind.codes.end(), code) == kind.codes.end()) continue;
            for (int k = 0; k < tries && !drawn.count(code); ++k) {
                const std::string failure = Step(&kind);
                if (!failure.empty()) return failure;
            }
        }
    }
    return "";
}

std::string EditRun::Step(const StepKind* forced) {
    // The destructor counts the new records on every return from the step.
    struct Count {
        EditRun& run;
        ~Count() { run.CountDrawn(); }
    } count{*this};
    const std::int32_t sequence = Sequence();
    const EditAction* current = doc.History().Current();
    std::vector<std::string> rowNames, parameterNames;
    for (Waveform* w : Rows(false)) rowNames.push_back(w->name);
    // A parameter without a name is passed on as an empty name.
    for (const Parameter* p : DItems<const Parameter>(doc.m_parameters)) parameterNames.push_back(p->name ? p->name : "");
    dialogs.NewStep();
    dialogs.SetNames(std::move(rowNames), std::move(parameterNames));
    messages.Clear();
    // A demand from an earlier step must not be checked against this one.
    mustLeaveAt = -1;
    mustLeaveWhy.clear();
    mustLeaveMarked.clear();
    stepFailure.clear();
    enum Kind { kEdit, kUndo, kRedo, kSave } kind = kEdit;
    // Out of 100: 0 to 15 undoes, 16 to 24 redoes, 25 to 28 saves, the rest edits. A forced step
    // rolls 100 and is always an edit.
    const int roll = forced ? 100 : random.Below(100);
    std::string what, action;  // the step, and the edit it did, undid or redid
    if (roll < 16) {
        kind = kUndo;
        what = "Undo";
        // The edit being undone is the one recorded at the place the history stands on now.
        action = actions[sequence];
        Idle();
        doc.OnCommand(doc_cmd::kEditUndo);
    } else if (roll < 25) {
        kind = kRedo;
        what = "Redo";
        doc.OnCommand(doc_cmd::kEditRedo);
        // After a redo, the edit is the one recorded at the place it moved to.
        action = actions[Sequence()];
    } else if (roll < 29) {
        kind = kSave;
        // The save itself happens after the checks, below.
        what = "File/Save";
    } else {
        if (forced) lastKind = forced->name;
        what = action = forced ? forced->run(*this) : Edit();
        BackToPointer();
        // A step that found nothing to do is checked too: it must have left the diagram as it was.
        if (what.empty()) what = action = "(" + lastKind + ": nothing done)";
    }
    Idle();
    if (what.empty()) return "";  // nothing to do it on
    what += dialogs.Done();
    if (!messages.Messages().empty()) what += " (said: " + messages.Texts().front() + ")";
    log.push_back(what);
    NoteBitRowDialog();
    stepAction = kind == kEdit ? "" : action;

    const fs::path scratch = folder / "scratch.vld";
    // The bytes a save would write now are what every check below compares.
    const std::vector<char> now = viewtest::WouldSave(doc, scratch);
    const std::int32_t at = Sequence();
    // An edit that moved the history names the place it reached.
    if (kind == kEdit && at != sequence) actions[at] = action;
    std::string failure = Whole(scratch, now);
    // Bit-row failures may be known faults, and Borne decides.
    if (failure.rfind("bit row '", 0) == 0) failure = Borne(failure);
    if (failure.empty()) failure = LanesAsLaidOutAfresh();
    if (failure.empty()) failure = BitRowFieldChanged();
    // Runs whether or not a failure was found, so the next step compares with this state.
    KeepBitRowFields();
    if (failure.empty()) failure = stepFailure;  // found within the step, before what follows
    if (failure.empty()) failure = Borne(LeftAsItMust(now));
    if (!failure.empty()) return failure;
    // Saving moves the save point; the written file must be the diagram checked just above.
    if (kind == kSave) {
        file_ = viewtest::SaveDiagram(doc);
        savedAt = at;
        if (file_ != now) failure = "the save wrote another diagram than the one shown: " + Explain(file_, now);
    } else if (kind == kEdit && (at != sequence || doc.History().Current() != current)) {
        ++recorded;
        states[at] = now;
    } else {
        // Undo and Redo come back to the state recorded at that place; an edit that recorded
        // nothing leaves the diagram as it was.
        const auto known = states.find(at);
        if (known == states.end()) {
            // A place a step passed through has no bytes, and only then is a missing state
            // accepted.
            if (!unknown.count(at)) failure = "no state known for step " + std::to_string(at);
        } else if (!viewtest::Difference(now, known->second).empty()) {
            failure = std::string(kind == kEdit ? "an edit that recorded nothing changed the diagram: "
                                                : "the diagram is not the one of its place in the history: ") +
                      Explain(now, known->second);
            // The undo of a shown bus's rename leaves references on its new names.
            if (!kBusReferencesMended && kind == kUndo)
                for (const std::string& name : formerBitRows)
                    if (failure.find("Row: ") != std::string::npos && FoldedName(failure).find(" -> " + name + "\n") != std::string::npos) {
                        knownFaults.push_back("bus-refs: the undo of a shown bus's rename (after step " +
                                              std::to_string(log.size()) + ")");
                        failure.clear();
                        break;
                    }
        }
    }
    // The "*" shows whenever the diagram differs from its file, and never at the place in the
    // history the file was saved at. Elsewhere, edits that happen to cancel out may leave it.
    const bool differs = now != file_;
    if (!failure.empty()) return failure;
    if (differs && !viewtest::Starred(doc)) return "no \"*\" while the diagram differs from its file: " + Explain(now, file_);
    if (at == savedAt && viewtest::Starred(doc)) return "a \"*\" at the place the file was saved at";
    // (A step of several records, as edits in another unit and back, may cancel out.)
    if (kind == kEdit && at != sequence && NewRecords() == 1 && states.count(sequence) && states[sequence] == now)
        return Borne("an edit recorded a step that changes nothing");
    // Between any two steps the shown unit may change, and changes nothing.
    if (random.OneIn(3)) return UnitSwitchRewritesNothing(now);
    return "";
}

}  // namespace random_edits
