// View/Show Hidden and View/Show Locked Edges: application-wide display settings that every open
// diagram follows at its next redraw. Neither changes the diagram itself; Unhide All does, as a
// step of its history.
#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/diagram_views.h"
#include "document/diagram_zoom.h"
#include "document/doc_commands.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/relationship_layout.h"
#include "platform/doc_view.h"

namespace {
// Pictures of the toolbar's Show Hidden button.
constexpr int kHiddenShownBitmap = 194;
constexpr int kHiddenNotShownBitmap = 193;
}  // namespace

void DiagramZoom::OnViewShowHidden() {
    SettingsRecord& s = App().Settings();
    s.ShowHidden = App().AreHiddenObjectsShown() ? 0 : 1;
    const bool shown = s.ShowHidden != 0;
    App().SetMenuItemCheck(doc_cmd::kViewShowHidden, shown);
    App().SetToolBarButtonImage(doc_cmd::kViewShowHidden, shown ? kHiddenShownBitmap : kHiddenNotShownBitmap);
    // Hidden rows take room only while they show: rows and annotations move.
    m_layout.RecalcLayout(1);
    m_views.RedrawAll();
}

void DiagramZoom::OnUpdateViewShowHidden(CommandState& state) const {
    state.checked = App().Settings().ShowHidden != 0;
}

void DiagramZoom::OnViewShowLockedEdges() {
    SettingsRecord& s = App().Settings();
    s.ShowLockedEdge = s.ShowLockedEdge ? 0 : 1;
    App().SetMenuItemCheck(doc_cmd::kViewShowLockedEdges, s.ShowLockedEdge != 0);
    m_views.RedrawAll();
}

void DiagramZoom::OnUpdateViewShowLockedEdges(CommandState& state) const {
    state.checked = App().Settings().ShowLockedEdge != 0;
}

void UnhideAllWaveforms(CTimingDoc& doc) {
    // The rows' hidden flags are the diagram's (the file keeps them): one step of the history,
    // as Unhide of the rows hidden.
    ListHeader* hidden = ListCreate();
    if (!hidden) throw -3;
    for (void* item : SItems<void>(ContentOf(doc).m_waveforms))
        if (IsWaveformKind(KindOf(item)) && static_cast<Waveform*>(item)->hidden && !ListAppend(hidden, item)) {
            ListDestroy(hidden, nullptr);
            throw -3;
        }
    if (ListCount(hidden) > 0) EditsOf(doc).HideWaveforms(hidden, 0);
    ListDestroy(hidden, nullptr);
}
