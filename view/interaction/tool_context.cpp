/*
 * Implements the pane-wide helpers every tool calls through ToolContext. These are conversions
 * between client pixels, pane logical units and diagram time and depth, the snap to whole shown
 * units, mode and cursor changes, and the status line with its refusals. In a second-column pane
 * the coordinate methods shift x by the name column's width, both into and out of the diagram.
 * Status text is cached in status, so a repeated hint never reaches the host. A refusal stays
 * shown by ShowHint while the hover stays on the refused row.
 */
#include "view/interaction/tool_context.h"

#include "document/diagram_content.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "document/relationship_layout.h"
#include "platform/number_format.h"

namespace view {

// Rounds each coordinate separately with RoundHalf.
LPoint RoundedPoint(double x, double y) { return {RoundHalf(x), RoundHalf(y)}; }

ToolContext::ToolContext(CTimingView& v, CTimingDoc& d, ViewHost& h)
    : view(v), transform(v.Transform()), doc(d), content(ContentOf(d)), edits(EditsOf(d)), host(h), marks(*this) {}

double ToolContext::Unit() const { return transform.ShownUnitFactor(); }
// Bit 0 of the pane position marks the second column.
bool ToolContext::SecondColumn() const { return (transform.GetPanePosition(nullptr) & 1) != 0; }
int ToolContext::NameWidth() const { return transform.Doc().NameColumnWidth(); }

// Rounds to the nearest multiple of Unit(): with a unit of 1000, 2600 gives RoundHalf(2.6) * 1000
// = 3000.
double ToolContext::SnapTime(double t) const {
    const double f = Unit();
    return RoundHalf(t / f) * f;
}

DiagPoint ToolContext::Snapped(DiagPoint d) const { return {SnapTime(d.t), static_cast<double>(RoundHalf(d.depth))}; }

// k is pixels per logical unit. The scroll is added in pixels before dividing, and y is negated
// because logical y grows upwards.
LogicalPoint ToolContext::ClientToLogical(int x, int y) const {
    const double k = transform.ScreenDpi() / 2540.0;
    return {(x + transform.LogicalScrollPx()) / k, -(y + transform.GetVScrollPos()) / k};
}

DiagPoint ToolContext::ToDiagram(LogicalPoint l) const {
    const double x = l.x + (SecondColumn() ? NameWidth() : 0);
    return transform.LogicalToDiagram({x, l.y});
}

// Takes the horizontal scroll back out of ClientToLogical's x, so the result stays fixed to the
// window's left edge.
double ToolContext::ColumnX(LogicalPoint l) const {
    const double k = transform.ScreenDpi() / 2540.0;
    return l.x - transform.LogicalScrollPx() / k + (SecondColumn() ? NameWidth() : 0);
}

// The reverse of ClientToLogical: the name column comes off x before scaling, and the scroll is
// subtracted in whole pixels after rounding.
DevPoint ToolContext::ToClient(double t, double depth) const {
    const DPoint2 l = transform.ToLogical({t, depth});
    const double k = transform.ScreenDpi() / 2540.0;
    const double x = l.x - (SecondColumn() ? NameWidth() : 0);
    return {RoundHalf(x * k) - transform.LogicalScrollPx(), RoundHalf(-l.y * k) - transform.GetVScrollPos()};
}

int ToolContext::ScaleHeightBelowTop(int y) const { return transform.PixelsToLogical(y); }

LPoint ToolContext::PaneLogical(DiagPoint p) const {
    const DPoint2 l = transform.ToLogical(p);
    return RoundedPoint(l.x - (SecondColumn() ? NameWidth() : 0), l.y);
}

void ToolContext::SetMode(ToolMode m) {
    mode = m;
    view.m_toolMode = m;
}

void ToolContext::ToPointer() {
    buttonDown = false;
    mode = ToolPointer;
}

void ToolContext::SetCursorIfChanged(int c) {
    if (c == cursor) return;
    cursor = c;
    host.SetCursor(c);
}

// Writes status directly instead of through ShowStatus, so the notice always reaches the host even
// when its text is already cached.
void ToolContext::ShowRefusal(const char* reason, const void* row) {
    refusal = reason;
    refusalRow = row;
    // A notice: the hints of what the mouse passes over next leave it readable for a while.
    status = reason;
    host.ShowNotice(status);
}

// Returns false and shows nothing for null, for an item that is not a waveform, and for a waveform
// that is not a bit row. If the bit's node or its owner bus cannot be found, the message names an
// empty bus.
bool ToolContext::RefuseBitRow(const void* row, const char* why) {
    if (!row || !IsWaveformKind(KindOf(row)) || !static_cast<const Waveform*>(row)->bitRow) return false;
    const auto* bit = static_cast<const Waveform*>(row);
    SListNode* own = content.FindWaveformNode(bit->name);
    SListNode* bus = own ? FindOwnerBusNode(own) : nullptr;
    const char* busName = bus && KindOf(bus->item) == kKindBus ? static_cast<const Waveform*>(bus->item)->name : "";
    ShowRefusal(StringPrintf("%s is bit %d of bus %s: %s", bit->name, bit->bitIndex, busName, why).c_str(), row);
    return true;
}

bool ToolContext::RefuseBitRowName(const void* row) {
    return RefuseBitRow(row, "its name has no properties, menu or move; use the bus's name");
}

bool ToolContext::RefuseEventEndOnBitRow(const void* row) {
    return RefuseBitRow(row, "an event ends on the bus, not on its bit rows");
}

// The depth is snapped to the layout's vertical positions before the row is looked up; an empty
// host name means no row, so nothing is refused.
bool ToolContext::RefuseDropOnBitRow(double depth) {
    std::int32_t lane = 0;
    char host[kNameSize] = "";
    LayoutOf(doc).GetRowAndLaneAtY(edits.SnapVerticalPosition(RoundHalf(depth)), &lane, host);
    const SListNode* row = host[0] ? content.FindWaveformNode(host) : nullptr;
    return row && RefuseBitRow(row->item, "nothing is placed on its lanes; use the bus");
}

// The comparison with the cached text keeps a repeated hover hint from reaching the host on every
// move.
void ToolContext::ShowStatus(const char* text, bool hover) {
    if (status == text) return;
    status = text;
    if (hover)
        host.SetHoverText(status);
    else
        host.SetStatusText(status);
}

void ToolContext::ShowHint() {
    // A null refusalRow matches when the hover is off every row, so a refusal made there lasts
    // until the mouse reaches one.
    if (!refusal.empty() && hover.row == refusalRow) {
        ShowStatus(refusal.c_str());
        return;
    }
    // Once the hover leaves the refused row, the refusal is dropped for good.
    refusal.clear();
    if (mode == ToolRelationEnd) {
        // The edges a relation tool passes over once its first end is taken are ends to pick,
        // not edges to edit.
        ShowStatus((std::string("Click the edge where the ") + RelationNoun(relationTool) + " ends (Escape cancels)").c_str());
        return;
    }
    ShowStatus(hover.hint, true);
}

void ToolContext::ToggleShapes(const std::vector<FeedbackShape>& shapes) {
    for (const FeedbackShape& s : shapes) feedback.Toggle(s);
    // The host repaints only when something was toggled.
    if (!shapes.empty()) host.RepaintFeedback();
}

void ToolContext::Finish() {
    view.Selection().ClearSelectedWaveforms();
    host.RepaintFeedback();
}

}  // namespace view
