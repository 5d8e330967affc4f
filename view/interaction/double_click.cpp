// Double click, the reference cursor and the end of the diagram, reach navigation, the view's
// option toggles and the information strip.
#include <algorithm>
#include <cmath>

#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "view/commands/waveform_commands.h"
#include "view/commands/edit_commands.h"
#include "view/interaction/hover_info.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
namespace {
constexpr int kTimeScaleHeight = 1400;
}

void ViewInteraction::OnLButtonDblClk(int x, int y, MouseFlags flags) {
    if (m_mode != ToolPointer || flags.ctrl || flags.shift) return;
    if (!HoverStillThere()) OnDocumentChanged();
    const Logical l = ClientToLogical(x, y);
    const int below = ScaleHeightBelowTop(y);
    PropertyTarget target;
    if (below > kTimeScaleHeight && ColumnX(l) > NameWidth()) {
        const HitResult& h = m_hover;
        Waveform* w = h.Wave();
        if (m_hoverBreakTime >= 0) {
            target = {PropertyTarget::TimeBreak, nullptr, 0, m_hoverBreakTime};
        } else if (h.annotation) {
            target = {PropertyTarget::Annotation, h.annotation};
        } else if (h.relationship) {
            target = {PropertyTarget::Relationship, h.relationship};
        } else if (h.sampleEvent) {
            target = {PropertyTarget::SampleEvent, h.sampleEvent};
        } else if (h.flagEvent) {
            target = {PropertyTarget::FlagEvent, h.flagEvent};
        } else if (h.drawing) {
            target = {PropertyTarget::Drawing, h.drawing};
        } else if (h.kind == kHoverGraduation) {
            target = {PropertyTarget::Graduation, h.ruler, h.graduation};
        } else if (w && !w->hidden && !w->locked) {
            if (h.kind == kHoverState && h.edge)
                target = {h.edge->state == kStateBounce ? PropertyTarget::ContactBounce : PropertyTarget::State, w, h.index};
            else if (h.next)
                // The record the transition starts: the first edge of a row has one too.
                target = {PropertyTarget::Edge, w, h.next->index};
        }
        if (target.kind != PropertyTarget::None && target.kind != PropertyTarget::TimeBreak && target.kind != PropertyTarget::State &&
            target.kind != PropertyTarget::ContactBounce && target.kind != PropertyTarget::Edge) {
            ClearSelectionMarks();
            m_view.ClearSelection();
        }
    } else if (below > kTimeScaleHeight) {
        int rowY = 0;
        void* row = RowAtLogicalY(m_view, RoundHalf(l.y), &rowY);
        if (row) {
            switch (KindOf(row)) {
                case kKindSeparator: target = {PropertyTarget::Separator, row}; break;
                case kKindCustomRuler: target = {PropertyTarget::CustomRuler, row}; break;
                default:
                    if (!static_cast<Waveform*>(row)->bitRow) target = {PropertyTarget::Waveform, row};
                    break;
            }
        }
    } else if (below > 750) {
        const double lx = l.x + (SecondColumn() ? NameWidth() : 0);
        auto near = [&](double t) {
            const double mx = m_view.ToLogical({t, 0}).x;
            return lx >= mx && lx <= mx + 600;
        };
        bool hit = false;
        if (m_view.m_refCursorTime > 0 && near(m_view.m_refCursorTime)) {
            m_host.OpenProperties(PropertyTarget{PropertyTarget::ReferenceTime});
            hit = true;
        }
        if (near(m_view.Doc().EndTime())) {
            m_host.OpenProperties(PropertyTarget{PropertyTarget::DiagramEnd});
            hit = true;
        }
        if (!hit && m_view.Settings().ShowPrintHeadersFooters) target = {PropertyTarget::HeadersFooters};
    }
    if (target.kind != PropertyTarget::None) m_host.OpenProperties(target);
}

void ViewInteraction::SetReferenceTime(double t, int flag) {
    if (flag == 1) {
        m_edits.SetDiagramEnd(RoundHalf(t / Unit()));
        return;
    }
    // The view keeps the reference time: the Measure commands set it there too.
    m_view.m_refCursorTime = t;
    if (t > 0) {
        m_view.m_showTimeCursor = true;
        if (m_settings) m_settings->ShowCursor = 1;
        int px = 0, py = 0;
        if (m_view.ScrollToTime(t, false, px, py)) m_host.ScrollTo(px, py);
    }
    m_host.RepaintAll();
}

// ---- reach navigation ----

bool ViewInteraction::CanReach() const {
    const Selection& sel = m_view.GetSelection();
    if (sel.size() != 1) return false;
    const SelectionItem& it = sel[0];
    const void* row = ResolveRow(it.ref, m_view.Doc().Waveforms());
    return row && (it.kind == kHoverState || it.kind == kHoverEdge) && IsWaveformKind(KindOf(row));
}

bool ViewInteraction::OnViewReach(Reach which) {
    if (!CanReach()) return false;
    const SelectionItem it = m_view.GetSelection()[0];
    auto* w = static_cast<Waveform*>(ResolveRow(it.ref, m_view.Doc().Waveforms()));
    const bool state = it.kind == kHoverState;
    // The first link's index: the state's record, or the record before the edge; the row's
    // first transition has none and stands before record 0 (-2), so Next reaches record 0's end.
    const int k = it.index;
    int i = 0;
    switch (which) {
        case Reach::First: i = state ? 0 : -2; break;
        case Reach::Last: i = GetLastEdgeIndex(w); break;
        case Reach::Next: i = k + 2; break;
        case Reach::Previous: i = k - 2; break;
    }
    ClearSelectionMarks();
    const bool ok = state ? m_view.SelectState(w, i) : m_view.SelectEdge(w, i);
    if (!ok) {
        // Past the row's first or last record: the selection stays where it was.
        m_view.GetSelection().assign(1, it);
        DrawSelectionMarks();
        return false;
    }
    int px = 0, py = 0;
    if (m_view.ScrollToTime(m_view.Doc().EdgeTime(w, std::max(0, state ? i : i + 2)), false, px, py)) m_host.ScrollTo(px, py);
    DrawSelectionMarks();
    return true;
}

void ViewInteraction::ToggleTimeCursor() {
    // The setting serves every view; this view's copy follows at once, the others at their
    // next update.
    const bool on = !(m_settings ? m_settings->ShowCursor != 0 : m_view.m_showTimeCursor);
    if (m_settings) m_settings->ShowCursor = on ? 1 : 0;
    m_view.m_showTimeCursor = on;
}

void ViewInteraction::ToggleAutoPan() {
    if (m_settings) m_settings->Autopan = m_settings->Autopan ? 0 : 1;
}

bool ViewInteraction::OnCommand(int id) {
    switch (id) {
        case view_cmd::kReachFirst: OnViewReach(Reach::First); return true;
        case view_cmd::kReachLast: OnViewReach(Reach::Last); return true;
        case view_cmd::kReachNext: OnViewReach(Reach::Next); return true;
        case view_cmd::kReachPrevious: OnViewReach(Reach::Previous); return true;
        case view_cmd::kShowTimeCursor: ToggleTimeCursor(); return true;
        case view_cmd::kAutoPan: ToggleAutoPan(); return true;
        case view_cmd::kPointer: AbortToolStep(); return true;
        default:
            if (OnToolCommand(id) || m_edit->OnCommand(id)) return true;
            // Pasted annotations and drawings land where the mouse last was in the diagram.
            return WaveformCommands(m_view, m_doc, m_host).OnCommand(id, m_mouse, m_mode == ToolPointer);
    }
}

bool ViewInteraction::OnUpdateCommand(int id, CommandState& state) const {
    switch (id) {
        case view_cmd::kReachFirst:
        case view_cmd::kReachLast:
        case view_cmd::kReachNext:
        case view_cmd::kReachPrevious: state.enabled = CanReach(); return true;
        case view_cmd::kShowTimeCursor: state.checked = m_view.m_showTimeCursor; return true;
        case view_cmd::kAutoPan: state.checked = m_view.Settings().Autopan != 0; return true;
        default:
            if (OnUpdateToolCommand(id, state) || m_edit->OnUpdateCommand(id, state)) return true;
            return WaveformCommands(m_view, m_doc, m_host).OnUpdateCommand(id, state, m_mode == ToolPointer);
    }
}

// ---- the information strip ----

void ViewInteraction::ShowHoverInfo(int x, int y) {
    EraseHoverInfo();
    m_hoverX = x, m_hoverY = y;
    m_hoverLogical = ClientToLogical(x, y);
    const DiagPoint d = ToDiagram(m_hoverLogical);
    const HitResult hit = HitTest(m_view, {d.t, d.depth, ColumnX(m_hoverLogical), true}, m_mode);
    const std::string text = HoverInfoText(m_view, hit);
    if (text.empty()) return;
    const LogFont font = GetZoomedFont(SettingsDefaultFont("Arial", 10), 1.0);
    const TextExtent e = m_host.MeasureText(text, font);
    m_stripShape = {};
    m_stripShape.kind = FeedbackKind::LabelBox;
    const int left = RoundHalf(m_hoverLogical.x) + 400, top = RoundHalf(m_hoverLogical.y) - 700;
    m_stripShape.a = {left, top};
    m_stripShape.b = {left + e.cx + 150, top - (e.cy + 150)};
    m_stripShape.fill = m_view.Settings().TextLimitWindowColor;
    m_stripShape.colour = Rgb(0, 0, 0);
    m_stripShape.text = text;
    m_feedback.Toggle(m_stripShape);
    m_stripShown = true;
    m_host.RepaintFeedback();
}

void ViewInteraction::EraseHoverInfo() {
    if (!m_stripShown) return;
    m_feedback.Remove(m_stripShape);
    m_stripShown = false;
    m_host.RepaintFeedback();
}

}  // namespace view
