// Drivers of the Sample Event and Flag Event Properties dialogs. Their commit step edits the
// dialog's event, or creates a new one (the view's insert commands use it too).
#include "document/action_history.h"
#include "document/app_services.h"
#include "document/commit.h"
#include "document/diagram_content.h"
#include "document/drivers/driver_parts.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/run_property_dialog.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/model/unique_names.h"
#include "document/model/name_match.h"
#include "document/object_copies.h"
#include "document/stored_alike.h"
#include "document/relationship_layout.h"
#include "platform/number_format.h"

namespace {

// What both fillers and appliers share.
void FillEvent(CTimingDoc& doc, EventPropFields& dlg, const char* shownName, const char* comment, int labelType,
               const LogFont& font, Colour colour, int hidden, double labelOffsetY) {
    // Sets only the fields both dialogs have. Each filler then sets its own kind's fields and the
    // record pointer that makes a commit an edit rather than an add.
    dlg.m_document = &doc;
    dlg.m_labelTypes = EventLabelChoices();
    dlg.m_name = shownName;
    dlg.m_comment = comment ? comment : "";
    // If the event dialog does not offer this label type, the last choice is selected, because
    // LabelTypeIndex falls back to it.
    dlg.m_labelIndex = dlg.m_labelTypes.LabelTypeIndex(labelType);
    dlg.m_font = font;
    dlg.m_colour = colour;
    dlg.m_hidden = hidden;
    dlg.m_triggerName = "Unclocked";
    // Ticked only for an offset above the limit. When the box is ticked, ApplyEvent resets an
    // offset below the limit to the default, so an offset exactly at the limit is left as it is.
    dlg.m_defaultPosition = labelOffsetY > kLabelOffsetDefaultLimit ? 1 : 0;
}

template <class T>
void ApplyEvent(const EventPropFields& dlg, T* copy) {
    // A name left as shown keeps the event as it was: with no display name of its own, its name shows.
    if (dlg.m_name != ShownName(copy)) CopyName(copy->displayName, dlg.m_name.c_str());
    SetHeapText(&copy->comment, dlg.m_comment.c_str());
    // The formatted label goes with a new label type only.
    const std::int32_t labelType = dlg.m_labelTypes.LabelTypeAt(dlg.m_labelIndex);
    // The test runs before the assignment below. A changed type drops the stored label text; the
    // same type keeps it.
    if (labelType != copy->labelType) SetHeapText(&copy->labelText, nullptr);
    copy->labelType = labelType;
    copy->font = dlg.m_font;
    copy->colour = dlg.m_colour;
    copy->hidden = dlg.m_hidden;
    if (dlg.m_defaultPosition && copy->labelOffsetY < kLabelOffsetDefaultLimit) copy->labelOffsetY = kLabelOffsetDefaultY;
}

// What committing a dialog needs to know of its event kind.
template <class T, class Fields>
struct EventKind {
    // A member pointer, read again after the add, because the list may only exist once something
    // has been added to it.
    ListHeader* DiagramContent::*list;  // the document's list of the kind (made by the first add)
    std::int32_t editCode;
    std::int32_t objectKind;
    T* (*make)();
    T* (*copy)(const T*);
    std::int32_t (*free)(void*);
    const char* (*unique)(const char*, const ListHeader*, int*);
    SListNode* (*find)(const char*, const ListHeader*);
    void (EditOperations::*add)(T*);
    void (*apply)(CTimingDoc&, T*, const Fields&);
};

// Edits the live event through a copy; without one, adds a new event named uniquely and makes it
// the dialog's, so that a second Apply edits it instead of adding another.
template <class T, class Fields>
bool CommitEvent(CTimingDoc& doc, Fields& dlg, T*& live, const EventKind<T, Fields>& kind) {
    const ListHeader* list = ContentOf(doc).*kind.list;
    // The event's own record is passed so that its unchanged name does not count as taken. A new
    // event passes none, so any match rejects the name.
    if (ShownNameTaken<T>(list, dlg.m_name.c_str(), live)) {
        ShowNameInUse();
        return false;
    }
    if (live) {
        T* copy = kind.copy(live);
        // A failed copy or allocation throws the int -3 instead of returning false.
        if (!copy) throw -3;
        kind.apply(doc, copy, dlg);
        // Applying to a copy lets an unchanged dialog be detected. When the copy stores alike the
        // live record, the copy is freed and no action is recorded, yet the commit still succeeds.
        if (StoredAlike(copy, live)) {
            kind.free(copy);  // nothing changed: nothing to record
            return true;
        }
        // The staged request pairs the edited copy with the live record under the kind's edit
        // code, and Push records it as one action.
        Commit(doc).Stage(EditRequest(kind.editCode).Target(copy).WithLive(live)).Push();
        return true;
    }
    T* e = kind.make();
    if (!e) throw -3;
    // An empty name gets a fresh name for the kind. A typed name goes through the kind's
    // unique-name function against the same list.
    if (dlg.m_name.empty())
        MakeUniqueName(kind.objectKind, e->name, list);
    else
        CopyName(e->name, kind.unique(dlg.m_name.c_str(), list, nullptr));
    // Applied after naming, so ApplyEvent compares the typed name with the name the new event now
    // shows.
    kind.apply(doc, e, dlg);
    // The name is kept before the add. The added record is then found by that name in the list as
    // it stands afterwards, instead of going on with e.
    const std::string name = e->name;
    (EditsOf(doc).*kind.add)(e);
    SListNode* added = kind.find(name.c_str(), ContentOf(doc).*kind.list);
    // live is the dialog's own record pointer, so a second Apply edits this event. If the lookup
    // fails, live becomes none and the next Apply adds again.
    live = added ? static_cast<T*>(added->item) : nullptr;
    return true;
}

}  // namespace

// ---- sample events ----

int FillSampleEventPropDlg(CTimingDoc& doc, SampleEvent* e, SampleEventPropFields& dlg) {
    FillEvent(doc, dlg, ShownName(e), e->comment, e->labelType, e->font, e->colour, e->hidden, e->labelOffsetY);
    // Each text keeps a copy as shown, and TypedTime returns the stored time while the text is
    // untouched. Example: at 1000 fs per unit, 1499 fs shows as "1", and an untouched field keeps
    // 1499 fs instead of 1000.
    dlg.m_boxMin = dlg.m_shownBoxMin = WholeUnits(ContentOf(doc), e->boxMin);
    dlg.m_boxMax = dlg.m_shownBoxMax = WholeUnits(ContentOf(doc), e->boxMax);
    dlg.m_startOffset = dlg.m_shownOffset = WholeUnits(ContentOf(doc), e->startOffset);
    dlg.m_boxShape = e->boxShape;
    dlg.m_edgeKind = e->transitionsChoice;
    dlg.m_arrowHead = e->arrowHeadStyle;
    dlg.m_startWaveform = RowNamed(ContentOf(doc), e->triggerRow);
    dlg.m_endWaveform = RowNamed(ContentOf(doc), e->secondRow);
    dlg.m_startEdge = e->edge;
    dlg.m_endText = WholeUnits(ContentOf(doc), e->time);
    // The exact end time travels beside its rounded text, and the applier writes m_endTime, not
    // the text.
    dlg.m_endTime = dlg.m_filledEndTime = e->time;
    dlg.m_fixedLane = e->fixedLane;
    dlg.m_hostRow = e->hostRow;
    dlg.m_sampleEvent = e;
    return dlg.m_defaultPosition;
}

void ApplySampleEventPropDlg(CTimingDoc& doc, SampleEvent* copy, const SampleEventPropFields& dlg) {
    ApplyEvent(dlg, copy);
    copy->boxMin = TypedTime(ContentOf(doc), dlg.m_boxMin, dlg.m_shownBoxMin, copy->boxMin);
    copy->boxMax = TypedTime(ContentOf(doc), dlg.m_boxMax, dlg.m_shownBoxMax, copy->boxMax);
    copy->startOffset = TypedTime(ContentOf(doc), dlg.m_startOffset, dlg.m_shownOffset, copy->startOffset);
    copy->time = dlg.m_endTime;
    copy->transitionsChoice = dlg.m_edgeKind;
    copy->arrowHeadStyle = dlg.m_arrowHead;
    copy->boxShape = dlg.m_boxShape;
    CopyName(copy->triggerRow, dlg.m_startWaveform ? dlg.m_startWaveform->name : "");
    CopyName(copy->secondRow, dlg.m_endWaveform ? dlg.m_endWaveform->name : "");
    copy->edge = dlg.m_startEdge;
    copy->fixedLane = dlg.m_fixedLane;
    CopyName(copy->hostRow, dlg.m_hostRow.c_str());
}

bool CommitSampleEventPropDlg(CTimingDoc& doc, SampleEventPropFields& dlg) {
    // Built once on first use. It ties the sample-event list, codes, allocation, copy, naming,
    // lookup and add functions to the shared commit.
    static const EventKind<SampleEvent, SampleEventPropFields> kind{
        &DiagramContent::m_sampleEvents, kActEditSampleEvent, kKindSampleEvent, NewSampleEvent, CopySampleEvent, FreeSampleEvent,
        MakeUniqueSampleEventName,   FindNamedItem,       &EditOperations::AddSampleEvent, ApplySampleEventPropDlg};
    return CommitEvent(doc, dlg, dlg.m_sampleEvent, kind);
}

void EditSampleEventProperties(CTimingDoc& doc, SampleEvent* e) {
    if (!e) return;
    RunPropertyDialog<SampleEventPropFields>(
        doc, kSampleEventPropTemplate, [&](SampleEventPropFields& dlg) { FillSampleEventPropDlg(doc, e, dlg); },
        CommitSampleEventPropDlg);
}

bool ReplaceSampleEvent(CTimingDoc& doc, SampleEvent* e, double time, std::int32_t depth) {
    // The sample time stays after the edge the event starts from.
    const Waveform* trigger = RowNamed(ContentOf(doc), e->triggerRow);
    // Example: with the start edge at 40000 fs, a time of 40000 fs is refused and 40001 fs goes
    // on. A missing trigger row is refused as well.
    if (!trigger || time <= GetEdgeTime(trigger, e->edge)) return false;
    SampleEventPropFields dlg;
    FillSampleEventPropDlg(doc, e, dlg);
    dlg.m_endTime = time;
    dlg.m_endText = WholeUnits(ContentOf(doc), time);
    std::int32_t lane = 0;
    char host[kNameSize] = "";
    // The depth is snapped before the layout turns it into a lane and a host row name.
    LayoutOf(doc).GetRowAndLaneAtY(EditsOf(doc).SnapVerticalPosition(depth), &lane, host);
    dlg.m_fixedLane = lane;
    dlg.m_hostRow = host;
    // The filler set m_sampleEvent to e, so this commits as an edit of e. The name check still
    // passes unless another event shows the same name.
    return CommitSampleEventPropDlg(doc, dlg);
}

// ---- flags ----

int FillFlagEventPropDlg(CTimingDoc& doc, FlagEvent* f, FlagEventPropFields& dlg) {
    FillEvent(doc, dlg, ShownName(f), f->comment, f->labelType, f->font, f->colour, f->hidden, f->labelOffsetY);
    dlg.m_flagType = f->flagType;
    // The type list position always starts at 0; the type itself is carried by m_flagType.
    dlg.m_flagTypeIndex = 0;
    dlg.m_startOffset = dlg.m_shownOffset = WholeUnits(ContentOf(doc), f->startOffset);
    dlg.m_tackHead = f->tackHeadStyle;
    dlg.m_edgeKind = f->typeChoice;
    dlg.m_startWaveform = RowNamed(ContentOf(doc), f->triggerRow);
    // Unlike a sample event, a flag uses its host row as the second row.
    dlg.m_endWaveform = RowNamed(ContentOf(doc), f->hostRow);
    dlg.m_endText = WholeUnits(ContentOf(doc), f->time);
    dlg.m_time = f->time;
    dlg.m_flagEvent = f;
    return dlg.m_defaultPosition;
}

void ApplyFlagEventPropDlg(CTimingDoc& doc, FlagEvent* copy, const FlagEventPropFields& dlg) {
    ApplyEvent(dlg, copy);
    CopyName(copy->flagType, dlg.m_flagType.c_str());
    copy->oldFlagType = 0;
    // The next new flag starts with this type.
    App().Settings().DefaultFlagType = dlg.m_flagType;
    copy->startOffset = TypedTime(ContentOf(doc), dlg.m_startOffset, dlg.m_shownOffset, copy->startOffset);
    copy->time = dlg.m_time;
    copy->typeChoice = dlg.m_edgeKind;
    copy->tackHeadStyle = dlg.m_tackHead;
    CopyName(copy->triggerRow, dlg.m_startWaveform ? dlg.m_startWaveform->name : "");
    CopyName(copy->hostRow, dlg.m_endWaveform ? dlg.m_endWaveform->name : "");
}

bool CommitFlagEventPropDlg(CTimingDoc& doc, FlagEventPropFields& dlg) {
    static const EventKind<FlagEvent, FlagEventPropFields> kind{
        &DiagramContent::m_flagEvents, kActEditFlag,        kKindFlagEvent,           NewFlagEvent, CopyFlagEvent, FreeFlagEvent,
        MakeUniqueFlagName,        FindFlagEventByName, &EditOperations::AddFlagEvent, ApplyFlagEventPropDlg};
    return CommitEvent(doc, dlg, dlg.m_flagEvent, kind);
}

void EditFlagEventProperties(CTimingDoc& doc, FlagEvent* f) {
    if (!f) return;
    RunPropertyDialog<FlagEventPropFields>(
        doc, kFlagEventPropTemplate, [&](FlagEventPropFields& dlg) { FillFlagEventPropDlg(doc, f, dlg); },
        CommitFlagEventPropDlg);
}
