/*
 * EveryActionSteps builds its table of named steps once, as a function-local static, and hands out
 * the same vector on every call. Each step edits the lane diagram through a StepContext. A step
 * with a revert function changes a setting outside the history; RunEveryStep then calls revert
 * where it would undo and edit again where it would redo. The table order matters, because later
 * steps look up objects that earlier steps created or renamed, such as c2, bb and Flag2.
 * RunEveryStep goes forward through every step, back through them with Undo or revert, and forward
 * again with Redo or edit, calling the caller's check after each one. It then requires that every
 * code in the standard action kind table was pushed by some history step.
 */
#pragma once
// One series of edits on the lane diagram (tests/document/lane_diagram.h) that takes every
// action kind (with drags, undo and redo reached through the history), plus the few edits
// outside the history that change what a layout reads: the unit, the zoom and whether hidden
// objects show; and the run of it that checks after each step, undo and redo.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/actions/action_kind.h"
#include "document/clipboard_transfer.h"
#include "document/commit.h"
#include "document/diagram_parameters.h"
#include "document/diagram_zoom.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/object_copies.h"
#include "document/parameter_edit.h"
#include "document/parameter_list.h"
#include "document/scripted_app_services.h"
#include "tests/document/lane_diagram.h"

namespace lane_steps {

// What a step may need besides the diagram: the scripted services (file chooser answers) and a
// private folder for the clipboard's temporary file and a merged design.
struct StepContext {
    // The diagram every step edits; the context holds only a reference, so it must not outlive the
    // document.
    CTimingDoc& doc;
    // Its queued file name answers reply to the file chooser in place of a user; the merge step
    // pushes its path here before MergeDiagrams asks.
    ScriptedAppServices& app;
    // File names are appended to it directly, as in folder + "merged.vld", which is why it needs
    // the trailing slash.
    std::string folder;  // ends with '/'
    // What a view does while a drag moves a row's edges (none: no view).
    std::function<void(Waveform*)> rowTimesChanged = nullptr;
};

// A named step of the run; name labels assertion failures and is the text given to check.
struct ActionStep {
    const char* name;
    // Makes the change; for a history step it must push at least one record, which RunEveryStep
    // asserts by comparing the history sequence before and after.
    std::function<void(StepContext&)> edit;
    // An edit outside the history is put back by this instead of Undo (and made again instead of
    // Redo); history steps leave it empty.
    std::function<void(StepContext&)> revert = nullptr;
};

// Every action kind, in an order that keeps what later steps use.
inline const std::vector<ActionStep>& EveryActionSteps() {
    using S = StepContext;
    // Copy of the edge record with the given index on the named row, staged as an edit's new value
    // so the live edge is untouched until the commit pushes.
    auto edgeCopy = [](S& s, const char* row, std::int32_t record) { return CopyEdge(FindEdgeByIndex(Row(s.doc, row), record)); };
    // The unit times are shown in, as the corner above the names sets it: no step of the history.
    auto showIn = [](std::int32_t unit) {
        // Returns a step body that sets the shown unit; the unit steps pair two of these, the new
        // unit as edit and the previous one as revert.
        return [unit](S& s) {
            s.doc.m_diagramSettings.shownUnit = unit;
            // No history record is made here, so the views are asked directly to refresh for the
            // new unit.
            s.doc.UpdateAllViews(nullptr);
        };
    };
    // Edits a copy of the named relationship with change, then pushes one edit relationship
    // request carrying the copy as target and the live record alongside it.
    auto editRelationship = [](S& s, const char* name, const std::function<void(Relationship*)>& change) {
        Relationship* live = Rel(s.doc, name);
        Relationship* edited = CopyRelationship(live);
        change(edited);
        Commit(s.doc).Stage(EditRequest(kActEditRelationship).Target(edited).WithLive(live)).Push();
    };
    static const std::vector<ActionStep> steps = {
        {"edge dragged live",
         [](S& s) {
             // The drag moves the end of a's record 2 as it goes, the views following; its
             // release pushes what it wrote. Lanes on a and b change.
             Waveform* w = Row(s.doc, "a");
             // Record 2 is the edge being dragged and record 4 is the one that gives up the time,
             // so the durations of the two always add up to the same total.
             Edge* dragged = FindEdgeByIndex(w, 2);
             Edge* after = FindEdgeByIndex(w, 4);
             // One commit stays open for the whole drag, and Modify is called on both records
             // before each write in every pass.
             Commit drag(s.doc);
             drag.Open();
             for (int step = 0; step < 3; ++step) {
                 drag.Modify(w, dragged);
                 drag.Modify(w, after);
                 // Each pass moves 4 ns from record 4 to record 2; after three passes record 2 is
                 // 12 ns longer and record 4 is 12 ns shorter.
                 dragged->duration += 4 * kNs;
                 after->duration -= 4 * kNs;
                 // Lets a view react between passes, as it would while the mouse moves; it is
                 // skipped when the context has no view callback.
                 if (s.rowTimesChanged) s.rowTimesChanged(w);
             }
             // The release: the still-open commit and the row go to the edit operations, which
             // push what the drag wrote.
             s.doc.Edits().EditEdgeDragged(drag, w);
         }},
        {"delay value",
         [=](S& s) { editRelationship(s, "D1", [](Relationship* r) { SetHeapText(&r->valueExpr, "27"); }); }},
        {"delay value as a new parameter",
         [](S& s) {
             // The parameter comes in the delay's own step, ahead of it.
             Relationship* live = Rel(s.doc, "D1");
             // The copy refers to a parameter named tNew that the diagram does not yet hold.
             Relationship* edited = CopyRelationship(live);
             SetHeapText(&edited->valueExpr, "tNew");
             Parameter* p = NewParameter();
             SetHeapText(&p->name, "tNew");
             SetHeapText(&p->expression, "26");
             // Marked as having a valid value, which matches the minimum and maximum that are
             // computed next from the same text as the expression.
             p->valueValid = 1;
             s.doc.Parameters().EvaluateParameterValue("26", &p->minimum, &p->maximum);
             // The relationship edit and the new parameter are given in a single call, so this one
             // step creates both.
             s.doc.Edits().EditRelationship(edited, live, p);
         }},
        // Edges and states.
        {"add state", [](S& s) { s.doc.Edits().AddState(Row(s.doc, "a"), 5 * kNs); }},
        {"state level", [](S& s) { s.doc.Edits().SetStateLevel(Row(s.doc, "a"), 2, -1); }},
        {"edge time",
         [=](S& s) {
             // 15 is typed in the unit shown at this point, ns; the later step that works in ps
             // types 13500 the same way.
             Commit(s.doc)
                 .Stage(EditRequest(kActEditEdgeTime)
                            .TargetName(Row(s.doc, "a")->name)
                            .With(edgeCopy(s, "a", 2))
                            .Numbers(15, -1))
                 .Push();
         }},
        {"edge uncertainty",
         [=](S& s) {
             // Only record 4's uncertainty changes, to between 2 and 3 ns.
             Edge* edited = edgeCopy(s, "a", 4);
             edited->minUncertainty = 2 * kNs;
             edited->maxUncertainty = 3 * kNs;
             Commit(s.doc).Stage(EditRequest(kActEditEdge).TargetName(Row(s.doc, "a")->name).With(edited)).Push();
         }},
        {"edge moved by the edit operation of a drag", [](S& s) { s.doc.Edits().EditEdge(Row(s.doc, "b"), 0, 14); }},
        {"pulse", [](S& s) { s.doc.Edits().AddPulse(Row(s.doc, "b"), 2, 10 * kNs); }},
        {"edit state",
         [=](S& s) {
             // Row b's record 2 has its uncertainty widened to between 1 and 6 ns, then the copy
             // is pushed as an edit state request.
             Edge* edited = edgeCopy(s, "b", 2);
             edited->minUncertainty = 1 * kNs;
             edited->maxUncertainty = 6 * kNs;
             Commit(s.doc).Stage(EditRequest(kActEditState).TargetName(Row(s.doc, "b")->name).With(edited)).Push();
         }},
        {"bounce",
         [](S& s) {
             // A 2 ns bounce edge with three peaks; its index, 2, chooses where on row b
             // AddContactBounce places it.
             Edge* bounce = NewEdge(nullptr, kLabelDefault, kStateBounce, 2 * kNs);
             bounce->index = 2;
             bounce->peakCount = 3;
             s.doc.Edits().AddContactBounce(Row(s.doc, "b"), bounce);
         }},
        {"edit bounce",
         [=](S& s) {
             // Row c here, not row b where the previous step added a bounce; record 2 of c is
             // stretched to 5 ns.
             Edge* edited = edgeCopy(s, "c", 2);
             edited->duration = 5 * kNs;
             Commit(s.doc).Stage(EditRequest(kActEditBounce).TargetName(Row(s.doc, "c")->name).With(edited)).Push();
         }},
        {"clock cycles",
         [](S& s) {
             // calloc leaves every field that is not set below at zero.
             auto* q = static_cast<ClockCyclesRequest*>(std::calloc(1, sizeof(ClockCyclesRequest)));
             q->periods = 2;
             q->period = 10 * kNs;
             // Two periods of 10 ns each, 20 ns of clock in all, added to row a.
             q->duty = 50;
             s.doc.Edits().AddClockCycles(Row(s.doc, "a"), q, 2, 0.0);
         }},
        {"bus state level", [](S& s) { s.doc.Edits().SetStateLevel(Row(s.doc, "D_1"), 0, -1); }},
        {"bus add state", [](S& s) { s.doc.Edits().AddState(Row(s.doc, "D[3:0]"), 5 * kNs); }},
        // Relationships.
        {"measure ends",
         [=](S& s) {
             // Moves M5's start to edge 3 and puts both its end and its host on row b.
             editRelationship(s, "M5", [](Relationship* r) {
                 r->startEdge = 3;
                 CopyName(r->endRow, "b");
                 CopyName(r->hostRow, "b");
             });
         }},
        {"relationship to a fixed lane", [](S& s) { s.doc.Edits().MoveRelationship(Rel(s.doc, "M6"), 3000); }},
        {"relationship to its automatic lane",
         [=](S& s) { editRelationship(s, "F1", [](Relationship* r) { r->fixedLane = kAutomaticLane; }); }},
        {"insert delay",
         [](S& s) {
             // D9 is a copy of D1 with both of its ends on edge 3; it is made before D1 is deleted
             // two steps later.
             Relationship* r = CopyRelationship(Rel(s.doc, "D1"));
             CopyName(r->name, "D9");
             r->startEdge = 3;
             r->endEdge = 3;
             SetHeapText(&r->valueExpr, "-16");  // c3 one unit later: a delay that can hold
             // The copy, with its new name, is handed to InsertRelationship as the record to add.
             s.doc.Edits().InsertRelationship(r);
         }},
        {"relationship text", [](S& s) { s.doc.Edits().MoveRelationshipText(Rel(s.doc, "M3"), 20 * kNs, 3000); }},
        {"delete delay", [](S& s) { s.doc.Edits().DeleteRelationship(Rel(s.doc, "D1")); }},
        {"parameter of a delay",
         [](S& s) {
             // Two copies of the parameter list: the first, with its first parameter set to 9, is
             // the target, and the second, left unchanged, is given through WithList.
             ListHeader* params = CopyParameterList(s.doc.m_parameters);
             auto* p = static_cast<Parameter*>(DFirst(params)->item);
             SetHeapText(&p->expression, "9");
             Commit(s.doc)
                 .Stage(EditRequest(kActModifParameters)
                            .TargetList(PayloadKind::kParameterList, params)
                            .WithList(PayloadKind::kParameterList, CopyParameterList(s.doc.m_parameters)))
                 .Push();
         }},
        {"parameter edited in place",
         [](S& s) {
             // The ParameterEdit is built before the live parameter is written and committed after
             // it, so that write in between becomes the step's history record.
             ParameterEdit edit(s.doc);
             SetHeapText(&static_cast<Parameter*>(DFirst(s.doc.m_parameters)->item)->expression, "12");
             edit.Commit();
         }},
        {"delete state", [](S& s) { s.doc.Edits().DeleteState(Row(s.doc, "a"), 2); }},
        {"smooth a row",
         [](S& s) {
             // A one-row list that lives only for the call; the row itself stays in the diagram.
             ListHeader* rows = ListOf({Row(s.doc, "c")});
             s.doc.Edits().SmoothWaveforms(rows);
             ListDestroy(rows, nullptr);
         }},
        {"smooth all", [](S& s) { s.doc.Edits().SmoothWaveforms(nullptr); }},
        // Events.
        {"add sample event",
         [](S& s) {
             // SampleEvent4 is copied from SampleEvent1 and set at 13 ns, before SampleEvent1 is
             // deleted.
             SampleEvent* e = CopySampleEvent(Sample(s.doc, "SampleEvent1"));
             CopyName(e->name, "SampleEvent4");
             e->time = 13 * kNs;
             s.doc.Edits().AddSampleEvent(e);
         }},
        {"edit sample event",
         [](S& s) {
             SampleEvent* live = Sample(s.doc, "SampleEvent2");
             SampleEvent* edited = CopySampleEvent(live);
             // SampleEvent2 goes back to its automatic lane and moves to 30 ns in the same edit.
             edited->fixedLane = kAutomaticLane;
             edited->time = 30 * kNs;
             Commit(s.doc).Stage(EditRequest(kActEditSampleEvent).Target(edited).WithLive(live)).Push();
         }},
        {"sample text", [](S& s) { s.doc.Edits().MoveSampleEventText(Sample(s.doc, "SampleEvent1"), 20 * kNs, 3000); }},
        {"delete sample event", [](S& s) { s.doc.Edits().DeleteSampleEvent(Sample(s.doc, "SampleEvent1")); }},
        {"add flag",
         [](S& s) {
             // Flag2 is a copy of Flag1 triggered from row c; the delete flag step removes it
             // again, leaving Flag1 for the move and text steps.
             FlagEvent* f = CopyFlagEvent(Flag(s.doc, "Flag1"));
             CopyName(f->name, "Flag2");
             CopyName(f->triggerRow, "c");
             s.doc.Edits().AddFlagEvent(f);
         }},
        {"edit flag",
         [](S& s) {
             FlagEvent* live = Flag(s.doc, "Flag1");
             FlagEvent* edited = CopyFlagEvent(live);
             CopyName(edited->displayName, "shown");
             Commit(s.doc).Stage(EditRequest(kActEditFlag).Target(edited).WithLive(live)).Push();
         }},
        {"move flag", [](S& s) { s.doc.Edits().MoveFlagEvent(Flag(s.doc, "Flag1"), 5000); }},
        {"flag text", [](S& s) { s.doc.Edits().MoveFlagText(Flag(s.doc, "Flag1"), 20 * kNs, 3000); }},
        {"delete flag", [](S& s) { s.doc.Edits().DeleteFlagEvent(Flag(s.doc, "Flag2")); }},
        // Annotations and drawings.
        {"add annotation",
         [](S& s) {
             // A new annotation in Arial 10, anchored to row b at a distance of 120.
             Annotation* a = NewAnnotation(s.doc.m_annotations, MakeLogFont("Arial", 10));
             SetHeapText(&a->text, "under b");
             a->anchorMode = 0;
             CopyName(a->anchorRow, "b");
             a->anchorDistance = 120;
             s.doc.Edits().AddAnnotation(a);
         }},
        {"edit annotation", [](S& s) { s.doc.Edits().SetAnnotationText(Note(s.doc, "free"), "free text"); }},
        {"move annotation", [](S& s) { s.doc.Edits().MoveAnnotation(Note(s.doc, "under c"), 7 * kNs, 2600); }},
        {"delete annotation", [](S& s) { s.doc.Edits().DeleteAnnotation(Note(s.doc, "free text")); }},
        {"insert drawing",
         [](S& s) {
             // Draw2 is an arrow copied from Draw1; the move, text, resize and edit steps work on
             // Draw1, and Draw2 is deleted at the end.
             Drawing* d = CopyDrawing(DrawingNamed(s.doc, "@&-Draw1"));
             CopyName(d->name, "@&-Draw2");
             d->drawingKind = kDrawArrow;
             s.doc.Edits().InsertDrawing(d);
         }},
        {"move drawing", [](S& s) { s.doc.Edits().MoveDrawing(DrawingNamed(s.doc, "@&-Draw1"), 5 * kNs, 100); }},
        {"drawing text", [](S& s) { s.doc.Edits().MoveDrawingText(DrawingNamed(s.doc, "@&-Draw1"), 20 * kNs, 3000); }},
        {"resize drawing", [](S& s) { s.doc.Edits().ResizeDrawing(DrawingNamed(s.doc, "@&-Draw1"), 200 * kNs, 1500, 1); }},
        {"edit drawing",
         [](S& s) {
             Drawing* edited = CopyDrawing(DrawingNamed(s.doc, "@&-Draw1"));
             edited->lineWidth = 4;
             // EditDrawing is given the live drawing, looked up again by name, together with the
             // edited copy.
             s.doc.Edits().EditDrawing(DrawingNamed(s.doc, "@&-Draw1"), edited);
         }},
        {"delete drawing", [](S& s) { s.doc.Edits().DeleteDrawing(DrawingNamed(s.doc, "@&-Draw2")); }},
        // Rulers, spacers, breaks and the end of the diagram.
        {"add ruler",
         [](S& s) {
             // FindCustomRulerByName finds the ruler in the row list, and ItemOf takes it out as a
             // CustomRuler; the copy is renamed Ruler2 and removed again by delete ruler.
             CustomRuler* r = CopyCustomRuler(ItemOf<CustomRuler>(FindCustomRulerByName("@&-Ruler1", s.doc.m_waveforms, 0), "@&-Ruler1"));
             CopyName(r->name, "@&-Ruler2");
             s.doc.Edits().AddCustomRuler(r);
         }},  // adding a row scrolls the views and redraws nothing: a view's kept lanes must see it
        {"move graduation", [](S& s) { s.doc.Edits().MoveRulerGraduation("@&-Ruler1", 1, 40); }},
        {"edit graduation",
         [](S& s) {
             CustomRuler* ruler = ItemOf<CustomRuler>(FindCustomRulerByName("@&-Ruler1", s.doc.m_waveforms, 0), "@&-Ruler1");
             // Graduation 1 of Ruler1 is copied and given the text g; Numbers(1) carries the same
             // index in the request.
             RulerGraduation* edited = CopyRulerGraduation(FindRulerGraduation(ruler, 1, nullptr));
             SetHeapText(&edited->text, "g");
             Commit(s.doc).Stage(EditRequest(kActEditRulerGrad).TargetName(ruler->name).With(edited).Numbers(1)).Push();
         }},
        {"edit ruler",
         [](S& s) {
             CustomRuler* live = ItemOf<CustomRuler>(FindCustomRulerByName("@&-Ruler1", s.doc.m_waveforms, 0), "@&-Ruler1");
             CustomRuler* edited = CopyCustomRuler(live);
             // The ruler copy gets 6 steps and a height of 900, and EditCustomRuler receives both
             // the copy and the live ruler.
             edited->steps = 6;
             edited->height = 900;
             s.doc.Edits().EditCustomRuler(edited, live, 1);
         }},
        {"delete ruler", [](S& s) { s.doc.Edits().DeleteCustomRuler("@&-Ruler2"); }},
        {"add spacer",
         [](S& s) {
             // Spacer2 is added with a height of 500 and deleted by the step after next; the edit
             // step in between works on Spacer1.
             WaveformSeparator* sep = NewWaveformSeparator();
             CopyName(sep->name, "@&-Spacer2");
             sep->height = 500;
             s.doc.Edits().AddWaveformSeparator(sep);
         }},
        {"edit spacer",
         [](S& s) {
             WaveformSeparator* edited =
                 CopyWaveformSeparator(ItemOf<WaveformSeparator>(FindSeparatorByName("@&-Spacer1", s.doc.m_waveforms), "@&-Spacer1"));
             edited->height = 1200;
             // Unlike the relationship and event edits, only the edited copy is staged, with no
             // live record.
             Commit(s.doc).Stage(EditRequest(kActEditSeparator).Target(edited)).Push();
         }},
        {"delete spacer",
         [](S& s) {
             s.doc.Edits().DeleteWaveformSeparator(
                 ItemOf<WaveformSeparator>(FindSeparatorByName("@&-Spacer2", s.doc.m_waveforms), "@&-Spacer2"));
         }},
        {"insert break", [](S& s) { s.doc.Edits().InsertTimeBreak(30 * kNs, 1); }},
        {"edit break", [](S& s) { s.doc.Edits().ModifyTimeBreak(600 * kNs, 500 * kNs, 2); }},
        {"delete break",
         [](S& s) { s.doc.Edits().DeleteTimeBreak(ItemOf<TimeBreak>(SFirst(s.doc.m_timeBreaks), "first break")); }},
        {"end of diagram", [](S& s) { s.doc.Edits().SetDiagramEnd(700); }},
        // The diagram's settings that the view and the print dialog change.
        {"name column width", [](S& s) { s.doc.Edits().SetNameColumnWidth(6100); }},
        {"snap to clock", [](S& s) { s.doc.Edits().SetSnapReference("a", 1); }},
        {"print font ratio", [](S& s) { s.doc.Edits().SetPrintFontRatio(150); }},
        // Edits outside the history. The unit times are shown in, and an edge's time typed in it.
        {"unit to ps", showIn(kUnitPs), showIn(kUnitNs)},
        {"edge time in ps",
         [=](S& s) {
             // 13500 ps is 13.5 ns, typed while ps is the shown unit; undo and redo of it run
             // while the unit steps around it hold ps.
             Commit(s.doc)
                 .Stage(EditRequest(kActEditEdgeTime)
                            .TargetName(Row(s.doc, "b")->name)
                            .With(edgeCopy(s, "b", 2))
                            .Numbers(13500, -1))
                 .Push();
         }},
        {"unit back to ns", showIn(kUnitNs), showIn(kUnitPs)},
        {"zoom in", [](S& s) { s.doc.Zoom().OnViewGrow(); }, [](S& s) { s.doc.Zoom().OnViewShrink(); }},
        {"show hidden", [](S& s) { s.doc.Zoom().OnViewShowHidden(); }, [](S& s) { s.doc.Zoom().OnViewShowHidden(); }},
        {"edit hidden row",
         [](S& s) {
             // Row h is edited while hidden objects show: the step before turns them on and the
             // step after toggles them off again, and each step's revert toggles the same way.
             Commit(s.doc)
                 .Stage(EditRequest(kActEditEdgeTime)
                            .TargetName(Row(s.doc, "h")->name)
                            .With(CopyEdge(FindEdgeByIndex(Row(s.doc, "h"), 2)))
                            .Numbers(40, -1))
                 .Push();
         }},
        {"hide again", [](S& s) { s.doc.Zoom().OnViewShowHidden(); }, [](S& s) { s.doc.Zoom().OnViewShowHidden(); }},
        {"zoom out", [](S& s) { s.doc.Zoom().OnViewShrink(); }, [](S& s) { s.doc.Zoom().OnViewGrow(); }},
        // Rows.
        {"clock offset",
         [](S& s) {
             // Row clk's copy gets a 3 ns offset; the last argument is 1 here, where the derived
             // clock's step passes 0.
             Waveform* edited = CopyWaveform(Row(s.doc, "clk"), 1);
             edited->clockOffset = 3 * kNs;
             s.doc.Edits().EditWaveform(edited, "clk", 1);
         }},
        {"derived clock offset",
         [](S& s) {
             // Only a clock's edges change: a local edit, the measure on it moving.
             Waveform* edited = CopyWaveform(Row(s.doc, "clk2"), 1);
             edited->clockOffset = 4 * kNs;
             s.doc.Edits().EditWaveform(edited, "clk2", 0);
         }},
        {"rename row",
         [](S& s) {
             // Row c becomes c2 at a height of 900; the merge and delete row steps find it under
             // the new name.
             Waveform* edited = CopyWaveform(Row(s.doc, "c"), 1);
             CopyName(edited->name, "c2");
             edited->height = 900;
             s.doc.Edits().EditWaveform(edited, "c", 1);
         }},
        {"add row",
         [](S& s) {
             // A new row, Sig1, with a height of 700.
             Waveform* w = NewWaveform();
             CopyName(w->name, "Sig1");
             w->height = 700;
             s.doc.Edits().AddWaveform(w);
         }},
        {"move row", [](S& s) { s.doc.Edits().MoveWaveform("a", "b"); }},
        {"search and replace", [](S& s) { s.doc.Edits().ReplaceWaveformNames("b", "bb", 0, 0); }},
        {"hide rows",
         [](S& s) {
             // Hides row a; the list lives only for the call.
             ListHeader* rows = ListOf({Row(s.doc, "a")});
             s.doc.Edits().HideWaveforms(rows, 1);
             ListDestroy(rows, nullptr);
         }},
        {"lock rows",
         [](S& s) {
             // bb exists only because the search and replace step renamed b.
             ListHeader* rows = ListOf({Row(s.doc, "bb")});
             s.doc.Edits().LockWaveforms(rows, 1);
             ListDestroy(rows, nullptr);
         }},
        {"convert", [](S& s) { s.doc.Edits().ConvertWaveform(Row(s.doc, "bb"), kKindBus); }},
        {"merge",
         [](S& s) {
             // Copying a and c2 writes the clipboard's temporary design, which is copied into the
             // folder as merged.vld.
             ListHeader* selection = ListOf({Row(s.doc, "a"), Row(s.doc, "c2")});
             s.doc.Clipboard().CopySelection(selection);
             ListDestroy(selection, nullptr);
             const std::string merged = s.folder + "merged.vld";
             std::filesystem::copy_file(s.doc.Clipboard().TempDesignPath(), merged,
                                        std::filesystem::copy_options::overwrite_existing);
             // The path is queued before MergeDiagrams runs, so that path is the answer it gets
             // when it asks for a file.
             s.app.fileNameAnswers.push_back(merged);
             s.doc.Clipboard().MergeDiagrams();
         }},
        {"cut",
         [](S& s) {
             // Unlike the lists above, this selection is passed by address and is not destroyed
             // here.
             ListHeader* selection = ListOf({Row(s.doc, "e"), Row(s.doc, "f")});
             s.doc.Clipboard().CutSelection(&selection);
         }},
        {"paste", [](S& s) { s.doc.Clipboard().Paste(0.0, 0.0); }},
        {"delete objects",
         [](S& s) {
             ListHeader* selection = ListOf({Row(s.doc, "a-1"), Note(s.doc, "under a bit")});
             s.doc.Edits().DeleteSelection(&selection);
         }},
        {"delete row", [](S& s) { s.doc.Edits().DeleteWaveform("c2"); }},
    };
    // The same static vector is returned on every call, so the table is built only once.
    return steps;
}

// Performs every step, then undoes them all, then redoes them all, calling check after each
// with what was just done and the step (none after loading); every action kind must have been
// performed.
inline void RunEveryStep(StepContext& context,
                         const std::function<void(const std::string&, const ActionStep*)>& check) {
    // Every step edits this document through the context.
    CTimingDoc& doc = context.doc;
    const auto& steps = EveryActionSteps();
    // check first sees the diagram as it was loaded, with no step.
    check("loading", nullptr);
    std::set<std::int32_t> performed;
    for (const auto& step : steps) {
        // The sequence before the step; a history step must leave a different one.
        const std::int32_t sequence = doc.History().CurrentSequence();
        ASSERT_NO_THROW(step.edit(context)) << step.name;
        if (!step.revert) {
            // ASSERT returns from RunEveryStep at once, so a step that records nothing stops the
            // whole run.
            ASSERT_NE(doc.History().CurrentSequence(), sequence) << step.name << " recorded nothing";
            // The code of the history's current record is counted; a step that pushes several
            // records counts only its last.
            performed.insert(static_cast<EditAction*>(doc.History().CurrentNode()->item)->doCode);
        }
        check(step.name, &step);
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        // Backward: history steps are undone and the others run revert, so each revert meets the
        // state its own edit left.
        ASSERT_NO_THROW(it->revert ? it->revert(context) : (void)doc.History().Undo()) << "undo of " << it->name;
        check(std::string("undo of ") + it->name, &*it);
    }
    for (const auto& step : steps) {
        // Forward again in table order: history steps are redone and the others run edit a second
        // time, as when zoom in grows the view again.
        ASSERT_NO_THROW(step.revert ? step.edit(context) : (void)doc.History().Redo()) << "redo of " << step.name;
        check(std::string("redo of ") + step.name, &step);
    }
    // A kind that no step pushed fails here without stopping the loop, so every missing code is
    // reported.
    for (const ActionKind* kind : ActionKindTable::Standard().Kinds())
        EXPECT_TRUE(performed.count(kind->code)) << "no step performs action " << kind->code;
}

}  // namespace lane_steps
