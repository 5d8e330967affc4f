/*
 * Shows two label boxes as feedback shapes: a tip that comes up 500 ms after Restart over a
 * derived clock's name or a state's label, and a strip that ShowStrip builds from the hit test's
 * information text. Each box is drawn by toggling its shape into the feedback and erased with
 * Remove. The shown flags record whether a shape is in the feedback, so erasing twice, or before
 * anything was shown, does nothing.
 */
#include "view/interaction/hover_tips.h"

#include "view/interaction/hover_info.h"

namespace view {

void HoverTips::EraseTip() {
    m_ctx.host.KillTimer(kHoverTipEndTimer);
    if (!m_tipShown) return;
    m_ctx.feedback.Remove(m_tipShape);
    m_tipShown = false;
    m_ctx.host.RepaintFeedback();
}

void HoverTips::Restart() {
    Hide();
    m_ctx.host.StartTimer(kHoverTipTimer, 500);
}

void HoverTips::Hide() {
    m_ctx.host.KillTimer(kHoverTipTimer);
    EraseTip();
}

void HoverTips::OnTimer(int id) {
    // The end timer erases the tip and then reaches the id check, which returns because it is not
    // the tip timer.
    if (id == kHoverTipEndTimer) EraseTip();
    if (id != kHoverTipTimer) return;
    // The tip timer fires once: it is killed first, and a new tip needs another Restart.
    m_ctx.host.KillTimer(kHoverTipTimer);
    if (m_ctx.hoverX < 0) return;
    const HitResult& hover = m_ctx.hover;
    std::string text;
    LogFont font;
    const SettingsRecord& set = m_ctx.transform.Settings();
    if (hover.kind == kHoverName) {
        const Waveform* w = hover.Wave();
        if (w && w->kind == kKindClock && w->sourceClock[0]) {
            text = std::string("Derived from '") + w->sourceClock + "'";
            font = GetZoomedFont(SettingsDefaultFont("Arial", 11), 1.0);
        }
    } else if (hover.kind == kHoverState && hover.edge) {
        // What the window shows of the label; the document's text where the paint drew none.
        const FittedLabel* fitted = m_ctx.view.Caches().Fitted().Find(hover.edge);
        const char* shown = fitted ? fitted->text.c_str() : hover.edge->ShownLabel();
        if (shown && shown[0]) {
            text = shown;
            font = GetZoomedFont(set.LabelFont, 1.0);
        }
    }
    if (text.empty()) return;
    const TextExtent e = m_ctx.host.MeasureText(text, font);
    if (m_tipShown) m_ctx.feedback.Remove(m_tipShape);
    m_tipShape = {};
    m_tipShape.kind = FeedbackKind::LabelBox;
    // The a corner has the larger y and b lies e.cy + 150 lower, so the box begins 400 past the
    // mouse's y: with e.cy = 300, a.y = y + 850 and b.y = y + 400.
    m_tipShape.a = RoundedPoint(m_ctx.hoverLogical.x + 400, m_ctx.hoverLogical.y + 400 + e.cy + 150);
    m_tipShape.b = {m_tipShape.a.x + e.cx + 150, m_tipShape.a.y - (e.cy + 150)};
    m_tipShape.fill = set.TextLimitWindowColor;
    m_tipShape.colour = Rgb(0, 0, 0);
    m_tipShape.text = text;
    m_ctx.feedback.Toggle(m_tipShape);
    m_tipShown = true;
    // The tip stays up for kHoverTipShownMs wherever the mouse goes, and OnTimer erases it when
    // that timer runs out.
    m_ctx.host.StartTimer(kHoverTipEndTimer, kHoverTipShownMs);
    m_ctx.host.RepaintFeedback();
}

void HoverTips::ShowStrip(int x, int y) {
    EraseStrip();
    m_ctx.hoverX = x, m_ctx.hoverY = y;
    m_ctx.hoverLogical = m_ctx.ClientToLogical(x, y);
    const LogicalPoint l = m_ctx.hoverLogical;
    const DiagPoint d = m_ctx.ToDiagram(l);
    const HitResult hit = HitTest(m_ctx.view, {d.t, d.depth, m_ctx.ColumnX(l), true}, m_ctx.mode);
    const std::string text = HoverInfoText(m_ctx.transform, hit);
    if (text.empty()) return;
    const LogFont font = GetZoomedFont(SettingsDefaultFont("Arial", 10), 1.0);
    const TextExtent e = m_ctx.host.MeasureText(text, font);
    m_stripShape = {};
    m_stripShape.kind = FeedbackKind::LabelBox;
    // The strip's y values run from 700 below the mouse's y to a further e.cy + 150 below, on the
    // side opposite the tip.
    const int left = RoundHalf(l.x) + 400, top = RoundHalf(l.y) - 700;
    m_stripShape.a = {left, top};
    m_stripShape.b = {left + e.cx + 150, top - (e.cy + 150)};
    m_stripShape.fill = m_ctx.transform.Settings().TextLimitWindowColor;
    m_stripShape.colour = Rgb(0, 0, 0);
    m_stripShape.text = text;
    m_ctx.feedback.Toggle(m_stripShape);
    m_stripShown = true;
    m_ctx.host.RepaintFeedback();
}

void HoverTips::EraseStrip() {
    if (!m_stripShown) return;
    m_ctx.feedback.Remove(m_stripShape);
    m_stripShown = false;
    m_ctx.host.RepaintFeedback();
}

}  // namespace view
