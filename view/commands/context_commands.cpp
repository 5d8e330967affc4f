/*
 * Implements ContextCommands. Open turns the menu's subject into an ObjectRef plus an edge or
 * state index, or a time for a time break. Each command calls Subject to resolve that reference
 * again at the moment it runs, and returns early when it no longer resolves. OnCommand routes menu
 * ids to Label, LockOrHide, Attach, Delete, Properties, CopyOrCutRow and Font, and clears target
 * after each handled command except Undo and Lock Edge. Changes go through EdgeFields, QuickEdit
 * and EditRow, which fill an object's property-dialog fields, change them and pass them to that
 * dialog's apply or commit function; removals go to the document's edit operations.
 */
#include "view/commands/context_commands.h"

#include "dialogs/dialog_checks.h"
#include "document/clipboard_transfer.h"
#include "document/diagram_content.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/shape_drivers.h"
#include "document/drivers/waveform_drivers.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "platform/number_format.h"
#include "view/commands/waveform_commands.h"
#include "view/interaction/open_properties.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
namespace {

using namespace context_cmd;

// Which label types each target's label commands set (others: nothing).
bool LabelApplies(int target, int labelType) {
    // Edges and rows take types 0 through 7; relationships take 0, 3, 5 and 8 and up; states take
    // 0, 1, 3, 5 and 6; sample and flag events take 0, 3, 5, 9 and 10. For example, type 8 on a
    // row gives false, and Label then does nothing.
    switch (target) {
        case kContextEdge:
        case kContextRow: return labelType <= 7;
        case kContextRelationship: return labelType == 0 || labelType == 3 || labelType == 5 || labelType >= 8;
        case kContextState: return labelType == 0 || labelType == 1 || labelType == 3 || labelType == 5 || labelType == 6;
        case kContextSampleEvent:
        case kContextFlagEvent: return labelType == 0 || labelType == 3 || labelType == 5 || labelType == 9 || labelType == 10;
        default: return false;
    }
}

// The edge dialog as a quick edit fills it: its time left at 0 against 0, so that applying moves
// nothing.
EdgePropFields EdgeFields(CTimingDoc& doc, Waveform* w, int index) {
    EdgePropFields f;
    // The label choices are set before filling, so the filled label index refers to them.
    f.m_labelTypes = EdgeLabelChoices();
    FillEdgePropDlg(doc, w, index, f);
    f.m_timeText.assign(1, '0');
    f.m_initialTime = 0;
    // The sum of the leading numbers of the filled earliest and latest texts; for example, texts
    // 1.5 and 2 give 3.5.
    f.m_initialUncertaintySum = LeadingDouble(f.m_earliestText.c_str()) + LeadingDouble(f.m_latestText.c_str());
    return f;
}

// An object's dialog fields filled as Properties fills them, changed by edit, applied by the
// dialog's own apply.
template <class Fields, class Object, class Fill, class Apply, class Edit>
void QuickEdit(CTimingDoc& doc, void* object, Fill fill, Apply apply, Edit edit) {
    // fill gets the object cast to Object, but apply gets only the fields, so it relies on what
    // fill stored in them; the drawing case sets m_drawing itself after filling.
    Fields f;
    fill(doc, static_cast<Object*>(object), f);
    edit(f);
    apply(doc, f);
}

// A row's dialog filled as Properties fills it, changed by edit, applied by its own apply.
template <class Edit>
void EditRow(CTimingDoc& doc, Waveform* w, Edit edit) {
    // The fields type follows the waveform's kind, and any kind other than clock or bus is handled
    // as a signal. edit sees only the shared RowPropFields part, so it can change common fields
    // such as the label index or the hidden and locked flags.
    switch (w->kind) {
        case kKindClock: {
            ClockPropFields f;
            f.m_labelTypes = ClockLabelChoices();
            FillClockPropDlg(doc, w, f);
            edit(static_cast<RowPropFields&>(f));
            ApplyClockChanges(doc, f);
            break;
        }
        case kKindBus: {
            BusPropFields f;
            f.m_labelTypes = BusLabelChoices();
            FillBusPropDlg(doc, w, f);
            edit(static_cast<RowPropFields&>(f));
            ApplyBusChanges(doc, f);
            break;
        }
        default: {
            SignalPropFields f;
            f.m_labelTypes = SignalLabelChoices();
            FillSignalPropDlg(doc, w, f);
            edit(static_cast<RowPropFields&>(f));
            ApplySignalChanges(doc, f);
            break;
        }
    }
}

}  // namespace

ContextCommands::ContextCommands(CTimingView& view, CTimingDoc& doc) : m_view(view), m_doc(doc) {}

void ContextCommands::Open(const ContextSubject& s, DiagPoint paste) {
    target = s.target;
    m_paste = paste;
    // The record's index is kept rather than the pointer, and edge and state targets find the
    // record again by that index in Subject.
    m_recordIndex = s.record ? s.record->index : 0;
    // A time break is referenced by its time alone, which is 0.0 when the subject carries none.
    if (s.target == kContextTimeBreak) {
        m_ref = {};
        m_ref.kind = RefKind::kTimeBreak;
        m_ref.time = s.timeBreak ? s.timeBreak->time : 0.0;
    } else if (s.target == kContextEdge || s.target == kContextState || s.target == kContextRow) {
        m_ref = RefToRow(s.object, ContentOf(m_doc).m_waveforms);
    } else {
        m_ref = RefToObject(s.object, m_view.Selection().SelectableLists());
    }
}

ContextSubject ContextCommands::Subject() const {
    // s starts with no target. Each path sets s.target only at its end, once everything it names
    // was found, so callers can test s.target alone.
    ContextSubject s;
    if (target == kContextNone) return s;
    if (target == kContextTimeBreak) {
        // The break is found again by its kept time; when none is found, the target stays none.
        s.timeBreak = ContentOf(m_doc).FindTimeBreakAt(m_ref.time);
        if (s.timeBreak) s.target = target;
        return s;
    }
    if (target == kContextEdge || target == kContextState || target == kContextRow)
        s.object = ResolveRow(m_ref, ContentOf(m_doc).m_waveforms);
    else
        s.object = Resolve(m_ref, m_view.Selection().SelectableLists());
    if (!s.object) return s;
    if (target == kContextEdge || target == kContextState) {
        // The edge or state is found again by its kept index in the resolved row; when no record
        // has that index, the target stays none.
        s.record = FindEdgeByIndex(static_cast<Waveform*>(s.object), m_recordIndex);
        if (!s.record) return s;
    }
    s.target = target;
    return s;
}

bool ContextCommands::OnCommand(int id) {
    // Undo acts on the document's history, not on the subject.
    if (id == kUndo) {
        HistoryOf(m_doc).Undo();
        return true;
    }
    if (id == kLockEdge) {
        // The edge's lock keeps the target, as Undo does.
        const ContextSubject s = Subject();
        if (s.target == kContextEdge) {
            EdgePropFields f = EdgeFields(m_doc, static_cast<Waveform*>(s.object), s.record->index);
            // The lock is set to the opposite of the record's current flag.
            f.m_locked = s.record->locked ? 0 : 1;
            ApplyToEdge(m_doc, f);
        }
        return true;
    }
    // A non-negative label type marks one of the Appearance label commands.
    if (const int labelType = LabelTypeOfCommand(id); labelType >= 0) {
        Label(labelType);
    } else if (id == kLock || id == kHide) {
        LockOrHide(id);
    } else if (id >= kAttachFree && id <= kAttachSnapToWaveform) {
        Attach(id);
    } else if (id >= kBreakCurve && id <= kBreakDotted) {
        const ContextSubject s = Subject();
        // The break is restyled in place with an unchanged time. The style is the id's offset from
        // kBreakCurve, so kBreakCurve + 2 gives style 2.
        if (s.target == kContextTimeBreak)
            EditsOf(m_doc).ModifyTimeBreak(s.timeBreak->time, s.timeBreak->time, id - kBreakCurve);
    } else if (id == kProperties) {
        Properties();
    } else if (id == kDelete) {
        Delete();
    } else if (id == kCut || id == kCopy) {
        CopyOrCutRow(id == kCut);
    } else if (id == kPaste) {
        // The paste point's time is scaled by the content's value unit factor; the depth passes
        // through unchanged.
        ClipboardOf(m_doc).Paste(m_paste.t * ContentOf(m_doc).ValueUnitFactor(), m_paste.depth);
    } else if (id == kFont) {
        Font();
    } else if (id == kMove || id == kSelectValue) {
        // Move is started by the view's interaction, which holds the tool state; Select Value
        // has no command behind it.
    } else {
        // Unhandled ids return false without clearing the target.
        return false;
    }
    // Handled commands end the context even when their subject had gone away and nothing was done.
    target = kContextNone;
    return true;
}

void ContextCommands::CopyOrCutRow(bool cut) {
    const ContextSubject s = Subject();
    if (s.target != kContextRow) return;
    // The clicked row joins the selection first, so it is included even when it was not selected.
    m_view.Selection().AddSelectedWaveform(s.object);
    ListHeader* rows = ListCreate();
    // When ListCreate fails, the command ends with nothing cut or copied.
    if (!rows) return;
    // The list is built from the whole selection, so other selected rows come along with the
    // clicked one.
    for (void* row : m_view.Selection().SelectedWaveforms()) ListAppend(rows, row);
    CutOrCopyObjects(m_view.Selection(), m_doc, rows, cut);
}

void ContextCommands::Font() {
    const ContextSubject s = Subject();
    if (s.target != kContextAnnotation) return;
    AnnotationPropFields f;
    // Filling first means every other annotation setting is applied back as it was.
    FillAnnotationPropDlg(m_doc, static_cast<Annotation*>(s.object), f);
    // A cancelled font dialog leaves the annotation as it was.
    if (!PickFont(f.m_font, f.m_color)) return;
    f.m_useDefaultFont = 0;
    ApplyAnnotationChanges(m_doc, f);
}

void ContextCommands::Label(int labelType) {
    const ContextSubject s = Subject();
    // "Measure" and "Margin" are offered on relationships only.
    if (!LabelApplies(s.target, labelType)) return;
    // One generic lambda serves every fields type, since each has m_labelTypes and m_labelIndex;
    // the type becomes an index in that dialog's own choice list.
    auto setLabel = [labelType](auto& f) { f.m_labelIndex = f.m_labelTypes.LabelTypeIndex(labelType); };
    switch (s.target) {
        case kContextEdge: {
            EdgePropFields f = EdgeFields(m_doc, static_cast<Waveform*>(s.object), s.record->index);
            setLabel(f);
            ApplyToEdge(m_doc, f);
            break;
        }
        case kContextState: {
            auto* w = static_cast<Waveform*>(s.object);
            StatePropFields f;
            // The state's label choices depend on whether it is a valid state on a bus, and they
            // are set before filling.
            f.m_labelTypes = StateLabelChoices(w->kind == kKindBus && s.record->state == kStateValid);
            FillStatePropDlg(m_doc, w, s.record->index, f);
            setLabel(f);
            ApplyToState(m_doc, f);
            break;
        }
        case kContextRow:
            if (!IsWaveformKind(KindOf(s.object))) return;  // rulers and separators are left alone
            EditRow(m_doc, static_cast<Waveform*>(s.object), setLabel);
            break;
        case kContextRelationship:
            QuickEdit<DelayPropFields, Relationship>(m_doc, s.object, FillDelayPropDlg, ApplyDelayChanges, setLabel);
            break;
        case kContextSampleEvent:
            QuickEdit<SampleEventPropFields, SampleEvent>(m_doc, s.object, FillSampleEventPropDlg,
                                                          CommitSampleEventPropDlg, setLabel);
            break;
        case kContextFlagEvent:
            QuickEdit<FlagEventPropFields, FlagEvent>(m_doc, s.object, FillFlagEventPropDlg, CommitFlagEventPropDlg,
                                                      setLabel);
            break;
        default: break;
    }
}

void ContextCommands::LockOrHide(int id) {
    const ContextSubject s = Subject();
    const bool hide = id == kHide;
    // flip toggles the filled hidden flag; the objects that can only be hidden use it.
    auto flip = [](auto& f) { f.m_hidden = f.m_hidden ? 0 : 1; };
    switch (s.target) {
        case kContextRow:
            switch (KindOf(s.object)) {
                // Separators take neither Lock nor Hide.
                case kKindSeparator: return;
                case kKindCustomRuler: {
                    auto* r = static_cast<CustomRuler*>(s.object);
                    CustomRulerPropFields f;
                    FillCustomRulerPropDlg(m_doc, r, f);
                    (hide ? f.m_hidden : f.m_locked) = (hide ? r->hidden : r->locked) ? 0 : 1;
                    ApplyCustomRulerChanges(m_doc, f);
                    return;
                }
                default: {
                    auto* w = static_cast<Waveform*>(s.object);
                    // Clocks are never locked here, and the menu offers no Lock for them.
                    if (!hide && w->kind == kKindClock) return;
                    EditRow(m_doc, w, [&](RowPropFields& f) {
                        if (hide) f.m_hidden = w->hidden ? 0 : 1;
                        else f.m_locked = w->locked ? 0 : 1;
                    });
                    return;
                }
            }
        // Relationships, annotations, events and drawings can only be hidden here; a Lock on them
        // does nothing.
        case kContextRelationship:
            if (hide) QuickEdit<DelayPropFields, Relationship>(m_doc, s.object, FillDelayPropDlg, ApplyDelayChanges, flip);
            return;
        case kContextAnnotation:
            if (hide)
                QuickEdit<AnnotationPropFields, Annotation>(m_doc, s.object, FillAnnotationPropDlg, ApplyAnnotationChanges,
                                                            flip);
            return;
        case kContextSampleEvent:
            if (hide)
                QuickEdit<SampleEventPropFields, SampleEvent>(m_doc, s.object, FillSampleEventPropDlg,
                                                              CommitSampleEventPropDlg, flip);
            return;
        case kContextFlagEvent:
            if (hide)
                QuickEdit<FlagEventPropFields, FlagEvent>(m_doc, s.object, FillFlagEventPropDlg, CommitFlagEventPropDlg,
                                                          flip);
            return;
        case kContextDrawing:
            if (hide)
                QuickEdit<DrawingPropFields, Drawing>(
                    m_doc, s.object,
                    [](CTimingDoc& doc, Drawing* d, DrawingPropFields& f) {
                        // Drawings are filled from a reference. m_drawing is set afterwards
                        // because the commit has only the fields to find the drawing.
                        FillDrawingPropDlg(doc, *d, f);
                        f.m_drawing = d;
                    },
                    CommitDrawingPropDlg, flip);
            return;
        default: return;
    }
}

void ContextCommands::Attach(int id) {
    const ContextSubject s = Subject();
    if (s.target != kContextAnnotation) return;
    const int n = id - kAttachFree;  // 0 free, 1-2 locked, 3-4 snap
    QuickEdit<AnnotationPropFields, Annotation>(m_doc, s.object, FillAnnotationPropDlg, ApplyAnnotationChanges,
                                                [n](AnnotationPropFields& f) {
                                                    // The mode is 0 for free, 1 for locked and 2 for
                                                    // snap. The target is 0 for the edge variants and 1
                                                    // for the waveform ones; for example, n = 4 (Snap To
                                                    // Waveform) gives mode 2 and target 1. Free keeps
                                                    // the target as filled.
                                                    f.m_mode = n == 0 ? 0 : n <= 2 ? 1 : 2;
                                                    if (n != 0) f.m_target = (n == 1 || n == 3) ? 0 : 1;
                                                });
}

void ContextCommands::Delete() {
    const ContextSubject s = Subject();
    switch (s.target) {
        case kContextRow: {
            // The row becomes the only selected waveform and a one-element list goes to
            // DeleteSelection, so other selected rows are not deleted with it.
            m_view.Selection().SelectSingleWaveform(s.object);
            ListHeader* list = ListCreate();
            ListAppend(list, s.object);
            EditsOf(m_doc).DeleteSelection(&list);
            break;
        }
        case kContextRelationship: EditsOf(m_doc).DeleteRelationship(static_cast<Relationship*>(s.object)); break;
        case kContextAnnotation: EditsOf(m_doc).DeleteAnnotation(static_cast<Annotation*>(s.object)); break;
        case kContextTimeBreak: EditsOf(m_doc).DeleteTimeBreak(s.timeBreak); break;
        case kContextSampleEvent: EditsOf(m_doc).DeleteSampleEvent(static_cast<SampleEvent*>(s.object)); break;
        case kContextFlagEvent: EditsOf(m_doc).DeleteFlagEvent(static_cast<FlagEvent*>(s.object)); break;
        case kContextDrawing: EditsOf(m_doc).DeleteDrawing(static_cast<Drawing*>(s.object)); break;
        default: break;  // edges and states are not deleted from here
    }
}

void ContextCommands::Properties() {
    const ContextSubject s = Subject();
    PropertyTarget t;
    switch (s.target) {
        case kContextEdge: t = {PropertyTarget::Edge, s.object, s.record->index}; break;
        case kContextState:
            // Contact-bounce states open their own property target instead of the state one.
            t = {s.record->state == kStateBounce ? PropertyTarget::ContactBounce : PropertyTarget::State, s.object,
                 s.record->index};
            break;
        case kContextRow:
            t.object = s.object;
            // Rows choose their target by kind; every kind but custom ruler and separator opens as
            // a waveform.
            t.kind = KindOf(s.object) == kKindCustomRuler ? PropertyTarget::CustomRuler
                     : KindOf(s.object) == kKindSeparator ? PropertyTarget::Separator
                                                          : PropertyTarget::Waveform;
            break;
        case kContextRelationship: t = {PropertyTarget::Relationship, s.object}; break;
        case kContextAnnotation: t = {PropertyTarget::Annotation, s.object}; break;
        // Time breaks are identified by their time, with no object.
        case kContextTimeBreak: t = {PropertyTarget::TimeBreak, nullptr, 0, s.timeBreak->time}; break;
        case kContextSampleEvent: t = {PropertyTarget::SampleEvent, s.object}; break;
        case kContextFlagEvent: t = {PropertyTarget::FlagEvent, s.object}; break;
        case kContextDrawing: t = {PropertyTarget::Drawing, s.object}; break;
        default: return;
    }
    OpenProperties(m_doc, t);
}

}  // namespace view
