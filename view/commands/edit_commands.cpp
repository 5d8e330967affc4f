/*
 * Runs the view's Edit commands on the current selection. OnCommand carries out Lock, Hide,
 * Delete, Properties, Smooth Levels, Grow Region and Modify End Event, and OnUpdateCommand greys
 * them and sets their texts. Selected rows reach the document operations as a ListHeader that
 * RowList builds and that is freed after the call. Selected objects are resolved one at a time
 * through ViewSelectionState. SelectedPropertyTarget picks the dialog target for both the
 * Properties command and its greying. LockOrHide keeps the texts it last applied in m_lockText and
 * m_hideText, and OnUpdateCommand shows them on the next update.
 */
#include "view/commands/edit_commands.h"

#include "document/diagram_content.h"
#include "document/dialog_runner.h"
#include "document/drivers/command_dialogs.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "platform/message_service.h"
#include "platform/number_format.h"
#include "view/interaction/open_properties.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
namespace {

// A list of the rows for the document's row operations; the caller frees it with ListDestroy.
ListHeader* RowList(const std::vector<void*>& rows) {
    // Rows are appended in the order the vector gives them, which is the selection's order.
    ListHeader* list = ListCreate();
    for (void* row : rows) ListAppend(list, row);
    return list;
}

// Reads the locked flag (lock true) or the hidden flag of a row, chosen by its kind. A separator
// is read as never locked. Any kind other than custom ruler or separator is read as a Waveform.
bool RowFlag(void* row, bool lock) {
    switch (KindOf(row)) {
        case kKindCustomRuler: {
            auto* r = static_cast<CustomRuler*>(row);
            return (lock ? r->locked : r->hidden) != 0;
        }
        case kKindSeparator: return !lock && static_cast<WaveformSeparator*>(row)->hidden != 0;
        default: {
            auto* w = static_cast<Waveform*>(row);
            return (lock ? w->locked : w->hidden) != 0;
        }
    }
}

// Maps an object's kind to its dialog kind. Any kind not listed, the waveform kinds included,
// falls to Waveform.
PropertyTarget::Kind TargetKindOf(const void* object) {
    switch (KindOf(object)) {
        case kKindAnnotation: return PropertyTarget::Annotation;
        case kKindRelationship: return PropertyTarget::Relationship;
        case kKindSampleEvent: return PropertyTarget::SampleEvent;
        case kKindFlagEvent: return PropertyTarget::FlagEvent;
        case kKindDrawing: return PropertyTarget::Drawing;
        case kKindSeparator: return PropertyTarget::Separator;
        case kKindCustomRuler: return PropertyTarget::CustomRuler;
        default: return PropertyTarget::Waveform;
    }
}

}  // namespace

// A single selected row wins over everything else. Otherwise the first selection item that still
// resolves and passes its checks gives the target, and items that fail are skipped in turn.
PropertyTarget SelectedPropertyTarget(const ViewSelectionState& selection) {
    if (void* row = selection.GetSingleSelectedWaveform()) return {TargetKindOf(row), row};
    for (const SelectionItem& item : selection.GetSelection()) {
        void* object = selection.ResolveSelection(item);
        if (!object) continue;
        switch (item.kind) {
            // A graduation is identified by its object and the item's index.
            case kHoverGraduation: return {PropertyTarget::Graduation, object, item.ref.index};
            // A time break carries no object, only its time.
            case kHoverTimeBreak: return {PropertyTarget::TimeBreak, nullptr, 0, item.ref.time};
            case kHoverEdge: {
                // An edge is held by the record before it (-2 before the row's first one); its
                // dialog edits the record it starts. The trailing edge starts none.
                if (!IsWaveformKind(KindOf(object))) continue;
                // Example: ref.index -2, the edge before the row's first record, looks up record
                // index 0.
                Edge* starts = FindEdgeByIndex(static_cast<Waveform*>(object), item.ref.index + 2);
                if (!starts) continue;
                return {PropertyTarget::Edge, object, starts->index};
            }
            case kHoverState: {
                // A state whose record is a bounce opens the Contact Bounce dialog instead of the
                // State one.
                Edge* record = selection.ResolveSelectedRecord(item);
                if (!record) continue;
                return {record->state == kStateBounce ? PropertyTarget::ContactBounce : PropertyTarget::State, object,
                        record->index};
            }
            default: return {TargetKindOf(object), object};
        }
    }
    // When nothing is selected or nothing resolves, the kind is None, which greys Properties.
    return {};
}

// Any selected row is enough. Otherwise an object counts only if it still resolves, and a state
// only if its record resolves, so stale items leave Delete greyed.
bool EditCommands::CanDelete() const {
    if (!m_view.Selection().SelectedWaveforms().empty()) return true;
    for (const SelectionItem& item : m_view.Selection().GetSelection()) {
        switch (item.kind) {
            case kHoverAnnotation:
            case kHoverRelationship:
            case kHoverSampleEvent:
            case kHoverFlagEvent:
            case kHoverDrawing:
                if (m_view.Selection().ResolveSelection(item)) return true;
                break;
            case kHoverState:
                if (m_view.Selection().ResolveSelectedRecord(item)) return true;
                break;
            default: break;
        }
    }
    return false;
}

EditCommands::EditCommands(CTimingView& view, CTimingDoc& doc, ViewInteraction& interaction)
    : m_view(view), m_doc(doc), m_interaction(interaction) {}

// Returns true for every id it owns, even when nothing was done, and false to hand other ids on.
bool EditCommands::OnCommand(int id) {
    switch (id) {
        case edit_cmd::kLockWaveform: LockOrHide(true); return true;
        case edit_cmd::kHide: LockOrHide(false); return true;
        case edit_cmd::kDelete:
            // The command is consumed but does nothing while an in-place editor is open, matching
            // the greyed state OnUpdateCommand gives it.
            if (!(m_interaction.NameEditOpen() || m_interaction.TextEditOpen())) DeleteSelectedItems();
            return true;
        case edit_cmd::kProperties: {
            const PropertyTarget target = SelectedPropertyTarget(m_view.Selection());
            if (target.kind != PropertyTarget::None) OpenProperties(m_doc, target);
            return true;
        }
        case edit_cmd::kSmoothLevels: {
            const std::vector<void*> rows = m_view.Selection().SelectedWaveforms();
            // With no selected rows, a null list goes to SmoothWaveforms and then to ListDestroy.
            ListHeader* list = rows.empty() ? nullptr : RowList(rows);
            EditsOf(m_doc).SmoothWaveforms(list);
            ListDestroy(list, nullptr);
            return true;
        }
        // Grow Region only switches the tool here; no document change happens yet.
        case edit_cmd::kGrowRegion: m_interaction.SetTool(ToolGrowRegion); return true;
        case edit_cmd::kModifyEndEvent: ModifyEndEvent(); return true;
        default: return false;
    }
}

bool EditCommands::OnUpdateCommand(int id, CommandState& state) const {
    switch (id) {
        case edit_cmd::kLockWaveform:
        case edit_cmd::kHide: {
            const std::vector<void*> rows = m_view.Selection().SelectedWaveforms();
            bool ok = !rows.empty();
            // Enabled only when every selected row can take the command. Separators never can, and
            // clocks can be hidden but not locked. Example: a signal and a clock selected enables
            // Hide and greys Lock.
            for (void* row : rows)
                ok = ok && KindOf(row) != kKindSeparator && (id == edit_cmd::kHide || KindOf(row) != kKindClock);
            state.enabled = ok;
            // The text reflects the last LockOrHide call, not the flags of the rows selected now.
            state.text = id == edit_cmd::kHide ? m_hideText : m_lockText;
            return true;
        }
        case edit_cmd::kDelete:
            // While a name or a text is typed in place, Delete belongs to the editor.
            // Greyed too when only what it leaves alone (edges, breaks, graduations) is selected.
            state.enabled = !(m_interaction.NameEditOpen() || m_interaction.TextEditOpen()) && CanDelete();
            return true;
        case edit_cmd::kProperties:
            // Properties needs the pointer tool as well as a target that SelectedPropertyTarget
            // finds.
            state.enabled = m_interaction.Mode() == ToolPointer &&
                            SelectedPropertyTarget(m_view.Selection()).kind != PropertyTarget::None;
            return true;
        case edit_cmd::kSmoothLevels:
        case edit_cmd::kModifyEndEvent:
        // These three are always enabled here.
        case edit_cmd::kGrowRegion: state.enabled = true; return true;
        default: return false;
    }
}

void EditCommands::LockOrHide(bool lock) {
    const std::vector<void*> rows = m_view.Selection().SelectedWaveforms();
    if (rows.empty()) return;
    // The first selected row decides: all end up as it was not.
    const int set = RowFlag(rows.front(), lock) ? 0 : 1;
    ListHeader* list = RowList(rows);
    if (lock) {
        EditsOf(m_doc).LockWaveforms(list, set);
        // After locking (set 1) the menu offers Unlock, and after unlocking it offers Lock again.
        m_lockText = set ? "Unloc&k Waveform" : "&Lock Waveform";
    } else {
        EditsOf(m_doc).HideWaveforms(list, set);
        m_hideText = set ? "Un&hide Waveform" : "&Hide Waveform";
    }
    ListDestroy(list, nullptr);
}

void EditCommands::DeleteSelectedItems() {
    // When any row is selected, only the rows are deleted and the selected objects are left alone
    // in this call.
    if (const std::vector<void*> rows = m_view.Selection().SelectedWaveforms(); !rows.empty()) {
        ListHeader* list = RowList(rows);
        EditsOf(m_doc).DeleteSelection(&list);  // frees the list
        return;
    }
    const Selection items = m_view.Selection().GetSelection();  // a copy: each delete changes the document
    if (items.empty()) return;
    // Only the first item is checked. If it is an edge or a state on a clock, the whole delete is
    // refused with a message and nothing changes.
    if (void* first = m_view.Selection().ResolveSelection(items.front());
        first && (items.front().kind == kHoverEdge || items.front().kind == kHoverState) &&
        KindOf(first) == kKindClock) {
        ShowMessage("Not possible with Clock !", "Delete Items", kMsgOk | kMsgIconError);
        return;
    }
    // The selection is cleared before the deletes. Each item is resolved again just before its own
    // delete, and an item that no longer resolves is skipped.
    m_view.Selection().ClearSelection();
    for (const SelectionItem& item : items) {
        void* object = m_view.Selection().ResolveSelection(item);
        if (!object) continue;
        switch (item.kind) {
            case kHoverAnnotation: EditsOf(m_doc).DeleteAnnotation(static_cast<Annotation*>(object)); break;
            case kHoverRelationship: EditsOf(m_doc).DeleteRelationship(static_cast<Relationship*>(object)); break;
            case kHoverSampleEvent: EditsOf(m_doc).DeleteSampleEvent(static_cast<SampleEvent*>(object)); break;
            case kHoverFlagEvent: EditsOf(m_doc).DeleteFlagEvent(static_cast<FlagEvent*>(object)); break;
            case kHoverDrawing: EditsOf(m_doc).DeleteDrawing(static_cast<Drawing*>(object)); break;
            case kHoverState:
                if (Edge* record = m_view.Selection().ResolveSelectedRecord(item))
                    EditsOf(m_doc).DeleteState(static_cast<Waveform*>(object), record->index);
                break;
            default: break;  // edges and the rest are not deleted one by one
        }
    }
}

void EditCommands::ModifyEndEvent() {
    auto dialog = Dialogs().Make<EndEventValueFields>(kEndEventValueTemplate);
    if (!dialog) return;
    const DiagramContent& content = ContentOf(m_doc);
    const double unit = content.ShownUnitFactor();
    // The stored end is divided by the shown unit's factor for the text, and the typed value is
    // multiplied back. Example: an end of 2000 with a factor of 1000 gives text made from 2, and
    // typing 3 sets 3000.
    dialog.fields->m_time = FormatShown(content.m_diagramSettings.endOfDiagram / unit, NumberFormat{0});
    dialog.fields->m_unitText = TimeUnitLabel(content.m_diagramSettings.shownUnit);
    const std::string shown = dialog.fields->m_time;
    if (Dialogs().Run(*dialog.dialog) != kDialogOk) return;
    // A time left as shown keeps the end where it is, even where the text rounds it.
    if (dialog.fields->m_time == shown) return;
    double value = 0.0;
    // Text that does not parse as a number leaves the end unchanged.
    if (ParseDouble(dialog.fields->m_time, &value)) m_interaction.SetReferenceTime(value * unit, 1);
}

}  // namespace view
