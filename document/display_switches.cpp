// View/Show Hidden and View/Show Locked Edges: application-wide display settings that every open
// diagram follows at its next redraw. Neither changes the diagram itself.
#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/diagram_views.h"
#include "document/diagram_zoom.h"
#include "document/doc_commands.h"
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
    // Shown again as a view option: neither recorded nor a modification of the diagram.
    for (void* item : SItems<void>(ContentOf(doc).m_waveforms))
        if (IsWaveformKind(KindOf(item))) static_cast<Waveform*>(item)->hidden = 0;
    LayoutOf(doc).RecalcLayout(1);
    ViewsOf(doc).RedrawAll();
}
