// The paint of one whole diagram on the screen, a printed page or a picture.
#include <algorithm>
#include <climits>
#include <cmath>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/glyphs.h"
#include "view/timing_view.h"

namespace view {
void CTimingView::DrawNameColumn(DrawSurface& dc, const LRect& R, int N) {
    const SettingsRecord& set = m_transform.Settings();
    const Colour zone = m_renderer.PickColor(set.SignalNameZoneColor, true);
    dc.FillRect({R.left, R.top, N, R.bottom}, zone);
    // Names with a bar over them are sized as the others (which go through the rich text).
    const LogFont signalFont = GetZoomedFont(set.SignalFont, m_transform.Output().textScale);
    dc.SetFont(signalFont);
    dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
    const int px = dc.LogicalPixel();
    const bool printing = m_transform.Output().IsPrinting();
    // The rows far off the window show nothing: the walk starts at the first that comes near it.
    const RowDepths& depths = m_caches.Depths();
    const int pan = m_transform.GetFirstRowDepth(&dc) + GetDiagramTopY();  // a printed page's vertical pan
    for (std::size_t k = depths.FirstReaching(-static_cast<double>(R.top) - 2000 - pan); k < depths.ordered.size(); ++k) {
        void* item = depths.ordered[k].second;
        const int y = -depths.ordered[k].first - pan;
        if (y < R.bottom - 3000) break;
        const int kind = KindOf(item);
        // Icons.
        if (kind == kKindCustomRuler && !m_transform.Output().IsPicture() && !printing) {
            const auto* ruler = static_cast<const CustomRuler*>(item);
            dc.DrawGlyph(GetGlyph(ruler->hidden ? GlyphId::IconRulerHidden : GlyphId::IconRulerShown),
                         dc.ToDevice({R.left + 800, y + 300}), Rgb(0, 0, 0), GlyphBack::Transparent);
        }
        if (!m_transform.Output().clipboard && !printing && kind != kKindSeparator) {
            const bool locked = kind == kKindCustomRuler ? static_cast<const CustomRuler*>(item)->locked
                                                         : static_cast<const Waveform*>(item)->locked;
            if (locked)
                dc.DrawGlyph(GetGlyph(GlyphId::IconLock), dc.ToDevice({R.left + 50, y + 300}), Rgb(0, 0, 0), GlyphBack::Transparent);
            if (kind == kKindClock && static_cast<const Waveform*>(item)->sourceClock[0])
                dc.DrawGlyph(GetGlyph(GlyphId::IconDerivedClock), dc.ToDevice({R.left + 350, y + 300}), Rgb(0, 0, 0),
                             GlyphBack::Transparent);
        }
        // As the selection marks: the window's selection never shows on paper or in a picture.
        const bool selected = m_selection.IsWaveformSelected(item, nullptr) && m_transform.Output().IsWindow();
        const Colour frame = selected ? m_renderer.PickColor(set.SelectedSignalColor, false) : zone;
        if (kind == kKindSeparator) {
            const auto* sep = static_cast<const WaveformSeparator*>(item);
            const Colour grey = printing ? Rgb(0, 0, 0) : Rgb(100, 100, 100);
            const Colour white = printing ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
            m_renderer.DrawStyledLine(dc, {R.left + 800.0, static_cast<double>(y)}, {N - 400.0, static_cast<double>(y)},
                                      grey, sep->style + 1, 1, 2.0);
            m_renderer.DrawStyledLine(dc, {R.left + 800.0, static_cast<double>(y - px)},
                                      {N - 400.0, static_cast<double>(y - px)}, white, sep->style + 1, 1, 2.0);
            dc.SetPen({frame, 50});
            m_renderer.DrawOutlineBand(dc, R.left + 700, y + 200, N - 300, y - 100, true);
            continue;
        }
        if (kind == kKindCustomRuler) {
            dc.SetPen({frame, 50});
            m_renderer.DrawOutlineBand(dc, R.left + 700, y + 400, R.left + 2600, y - 100, true);
            continue;
        }
        const auto* w = static_cast<const Waveform*>(item);
        Colour tc = w->hidden ? set.HiddenObjectColor : selected ? set.SelectedSignalColor : set.UnselectedSignalColor;
        tc = m_renderer.PickColor(tc, false);
        dc.SetTextColour(tc);
        dc.SetFont(signalFont);
        dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
        if (w->activeLow) {
            const std::string plain = m_renderer.DrawPlainText(dc, R.left + 800, y, w->name);
            const TextExtent e = dc.Measure(plain);
            dc.SetPen({tc, 1});
            dc.Line({R.left + 800, y + e.cy}, {R.left + 800 + e.cx, y + e.cy});
        } else {
            m_renderer.DrawRichText(dc, R.left + 800, y, w->name, tc, set.SignalFont, false, nullptr, false);
        }
        if (!printing) {
            dc.SetPen({Rgb(100, 100, 100), 1, PenStyle::Dash});
            dc.Line({R.left + 800, y}, {N - 200, y});
            dc.SetPen({Rgb(255, 255, 255), 1, PenStyle::Dash});
            dc.Line({R.left + 800, y - px}, {N - 200, y - px});
        }
    }
    dc.SetTextAlign(HAlign::Left, VAlign::Top);
}

void CTimingView::DrawMarkerLine(DrawSurface& dc, int which, const LRect& R) {
    const SettingsRecord& set = m_transform.Settings();
    const double t = which == 0 ? m_refCursorTime : m_transform.Doc().EndTime();
    if (which == 0 && t <= 0.0) return;
    const Colour c = m_renderer.PickColor(which == 0 ? set.ReferenceCursorColor : set.EndDiagramColor, false);
    const DPoint2 p = m_transform.DiagramToLogical(&dc, {t, 0}, false);
    const int x = RoundHalf(p.x);
    if (x < R.left - 1000 || x > R.right + 1000) return;
    const int bottom = m_transform.Output().IsPrinting() ? m_footerY : R.bottom;
    dc.SetRasterOp(RasterOp::Xor);
    dc.SetPen({c, 1});
    dc.Line({x, R.top - 600}, {x, bottom});
    const Glyph& top = GetGlyph(GlyphId::MarkerTop);
    const DevPoint d = dc.ToDevice({x, R.top - 600});
    dc.DrawGlyph(top, {d.x - top.width / 2, d.y - top.height}, c, GlyphBack::Transparent);
    const Glyph& side = GetGlyph(which == 1 ? GlyphId::MarkerEnd : GlyphId::MarkerRef);
    dc.DrawGlyph(side, {d.x + MarkerLetterLeft(), d.y - top.height}, c, GlyphBack::Transparent);
    dc.SetRasterOp(RasterOp::Copy);
}

namespace {

constexpr int kNoNameColumn = INT_MIN;  // a page printed without the name column

// A printed page's frame lines as the settings ask for them, around R; the inside line at the
// name column's edge N.
void DrawPageFrame(DrawSurface& dc, const SettingsRecord& set, const DiagramLook& look, const PrintContext& out,
                   const LRect& R, int N) {
    const Pen thick{Rgb(0, 0, 0), 100}, thin{Rgb(0, 0, 0), 50};
    // The bottom line runs just under the rows' clip (100 under the page's rows): a row that
    // ends where a full page ends keeps a gap above it instead of sitting on the line.
    const int frameBottom = R.bottom - 100 - thin.width;
    dc.ClipReset();
    dc.ClipIntersect({R.left, R.top, R.right, frameBottom});
    // Each frame line lies wholly inside the page's rectangle: on its edge the clip would
    // take half of it (and all of a one-dot line on the right or at the top).
    if (set.PrintingTopFrame) {
        const Pen& pen = out.pageTopMm ? thin : thick;
        dc.SetPen(pen);
        dc.Line({R.left, R.top - pen.width / 2}, {R.right, R.top - pen.width / 2});
    }
    if (set.PrintingLeftFrame) {
        const Pen& pen = look.leftMarginMm ? thin : thick;
        dc.SetPen(pen);
        dc.Line({R.left + pen.width / 2, R.top}, {R.left + pen.width / 2, frameBottom});
    }
    if (set.PrintingRightFrame) {
        const Pen& pen = look.rightMarginMm ? thin : thick;
        dc.SetPen(pen);
        dc.Line({R.right - pen.width / 2, R.top}, {R.right - pen.width / 2, frameBottom});
    }
    if (set.PrintingBottomFrame) {
        dc.SetPen(thin);
        dc.Line({R.left, frameBottom + thin.width / 2}, {R.right, frameBottom + thin.width / 2});
    }
    if (set.PrintingInsideFrame && N != kNoNameColumn) {
        dc.SetPen(thin);
        dc.Line({N, R.top}, {N, frameBottom});
    }
}

}  // namespace

void CTimingView::OnDraw(DrawSurface& dc) { Paint(dc, nullptr); }

void CTimingView::OnDrawArea(DrawSurface& dc, const std::vector<LRect>& area) { Paint(dc, &area); }

void CTimingView::Paint(DrawSurface& dc, const std::vector<LRect>* area) {
    const SettingsRecord& set = m_transform.Settings();
    m_transform.BuildMatrices();  // the name-column width or print offset may have changed since the last paint
    if (!m_repaintRequested) m_hoverHighlight = -1;
    const int P = m_transform.GetPanePosition(&dc);
    dc.SetRasterOp(RasterOp::Copy);
    dc.SetBackground(false, Rgb(255, 255, 255));
    LRect R = m_transform.GetVisibleLogicalRect(&dc);
    if (!m_transform.InPicture()) dc.SetOrigin({R.left, R.top});
    const bool printing = m_transform.Output().IsPrinting();
    const int N = R.left + m_transform.Doc().NameColumnWidth();
    const bool screen = m_transform.Output().IsWindow();
    const double D = PaintedDiagramDepth(area != nullptr);
    int F = -RoundHalf(D + 1800) - 100 * m_transform.Output().pageTopMm;
    if (printing) {
        const double k = dc.DevicePerLogical();
        const int pageMm = RoundHalf(dc.DeviceSize().y / (k * 100.0));
        const int H = (pageMm - m_transform.Output().pageBottomMm - m_transform.Output().pageTopMm - 10) * 100;
        if (R.top - F > H) F = R.top - H;
        R.bottom = F;
    }
    m_footerY = F;
    const double paneSpan = m_scope.BeginPaint(R, P);
    if (printing) dc.ClipIntersect({R.left, R.top, R.right, R.bottom - 100});
    if (area && screen) {
        // Everything is painted as a whole paint would, clipped to the area; what lies wholly
        // outside it is passed over.
        const std::vector<LRect> rects = m_scope.SetPaintArea(*area, paneSpan);
        dc.ClipIntersectUnion(rects);
        for (const LRect& r : rects) dc.FillRect(r, Rgb(255, 255, 255));
    }

    bool names;
    if (printing) names = set.PrintingWhatSignalName || m_transform.Output().pageColumn == 0;
    else names = !(P & 1);
    if (names) DrawNameZone(dc, R, N);
    else dc.FillRect(R, Rgb(255, 255, 255));
    TakeTimeSteps(R);
    const int bandLeft = (names && !(P & 1)) ? N : R.left;
    DrawTimeBand(dc, R, bandLeft);
    m_renderer.DrawRows(dc, R);

    dc.SetTextAlign(HAlign::Left, VAlign::Top);
    m_hoverKind = kHoverNone;
    // Selection marks belong to the screen only: never on paper or in a picture.
    if (screen) DrawSelectionMarks(dc, false);
    m_renderer.DrawOverlays(dc);

    m_transform.Doc().SetDrawnDiagramDepth(RoundHalf(D + 1800));
    m_transform.Doc().SetFooterPreviewHeight(0);
    if (!printing && set.ShowPrintHeadersFooters) m_renderer.DrawFooterPreview(dc, RoundHalf(D + 1800));
    if (m_repaintRequested) m_repaintRequested = false;

    if (printing) DrawPageFrame(dc, set, m_transform.Doc().Look(), m_transform.Output(), R, names ? N : kNoNameColumn);
    dc.ClipReset();
    // The snap clock's icon marks the window only, in the name column the clip above kept out.
    if (screen) m_renderer.DrawMarkedWaveformIcon(dc, true);
    m_scope.EndPaint();
    if (screen) m_caches.ScreenPainted();  // the window shows the model as it is
    m_caches.GeometryWritten();
}

double CTimingView::PaintedDiagramDepth(bool ofArea) {
    // An area is painted only while the diagram's extent stays as the last whole paint found it.
    const bool screen = m_transform.Output().IsWindow();
    if (screen && !ofArea) m_caches.Fitted().Drop();  // fitted again as they show
    // Row heights may have changed since the last paint, unless the depths were worked out for
    // the screen from the list, settings and lane counts that stand now.
    m_caches.KeepDepthsFor(screen);
    double D = m_paintedDepth, endTime = 0.0;
    if (screen && !ofArea) {
        // The screen's lanes are kept current between paints: the extent follows from them.
        const std::vector<int>& counts = m_caches.Lanes().laneCounts;
        m_transform.Doc().DiagramExtentWithLanes(D, endTime, m_transform.HiddenShown(), m_transform.Settings().Height,
                                                 counts.empty() ? 0 : counts.back(), -m_caches.Depths().below,
                                                 &m_caches.Labels());
    } else if (!screen) {
        m_transform.Doc().DiagramExtent(D, endTime, m_transform.HiddenShown(), m_transform.Settings().Height,
                                        &m_caches.Labels());
    }
    if (screen) m_paintedDepth = D;
    return D;
}

void CTimingView::DrawNameZone(DrawSurface& dc, const LRect& R, int N) {
    const SettingsRecord& set = m_transform.Settings();
    const bool printing = m_transform.Output().IsPrinting();
    DrawNameColumn(dc, R, N);
    dc.FillRect({R.left, R.top, N, R.top - 1400}, m_renderer.PickColor(set.SignalNameZoneColor, true));
    const bool ruler =
        printing ? (set.PrintingWhatRulerOnAllPages || (m_transform.Output().pageColumn == 0 && set.PrintingWhatRuler))
                 : !m_transform.Output().clipboard;
    if (ruler) {
        LogFont f = GetZoomedFont(MakeLogFont("Arial", 11), 1.0);
        dc.SetFont(f);
        dc.SetTextAlign(HAlign::Left, VAlign::Top);
        dc.SetTextColour(m_renderer.PickColor(set.UnselectedSignalColor, false));
        dc.Text({R.left + 400, R.top - 700}, "Time Unit:");
        f.weight = kFontWeightBold;
        dc.SetFont(f);
        dc.Text({R.left + 2150, R.top - 700}, TimeUnitLabel(m_transform.ShownUnit()));
    }
    dc.FillRect({N, R.top, R.right, R.bottom}, Rgb(255, 255, 255));
    if (!printing) m_renderer.DrawBevelLine(dc, R.top, R.bottom, N, 2, false, false);
    dc.ClipExclude({R.left, R.top, N, R.bottom});
}

void CTimingView::TakeTimeSteps(const LRect& R) {
    // Time tolerance and the label step of the time scale.
    const double px = m_transform.Output().IsPrinting() ? m_transform.Output().pageOffset[0] : 0.0;
    const DPoint2 reach = {m_transform.Doc().NameColumnWidth() + 400.0 + px - m_transform.OriginX(),
                           static_cast<double>(R.bottom)};
    m_selection.m_hitTimeTolerance = MatrixTransformPoint(&m_transform.Inverse(), reach).x;
    // The rows' tolerance counts value units, as the zoom does; the time scale steps through the
    // units it is labelled in.
    m_renderer.m_scaleStepTime = m_selection.m_hitTimeTolerance / m_transform.ValueUnitFactor();
    const double steps = std::round((m_selection.m_hitTimeTolerance / m_transform.ShownUnitFactor() + 2.5) * 0.2);
    const double s = 5.0 * std::min(steps, 4.0e8);  // saturate instead of overflowing an int
    m_renderer.m_timeScaleStep = s < 1.0 ? 1 : static_cast<int>(s);
}

void CTimingView::DrawTimeBand(DrawSurface& dc, const LRect& R, int bandLeft) {
    const SettingsRecord& set = m_transform.Settings();
    const bool printing = m_transform.Output().IsPrinting();
    const Colour white = Rgb(255, 255, 255);
    const LRect band{bandLeft, R.top, R.right, R.top - 750};
    const AffineMatrix& inverse = m_transform.Inverse();
    const double offsetX = m_transform.Output().pictureOffsetX;
    const double bandFirst = MatrixTransformPoint(&inverse, {static_cast<double>(bandLeft) - offsetX, 0}).x;
    const double bandLast = MatrixTransformPoint(&inverse, {static_cast<double>(R.right) - offsetX, 0}).x;
    bool timeScale = true;
    if (printing)
        timeScale = set.PrintingWhatRulerOnAllPages || (m_transform.Output().pageColumn == 0 && set.PrintingWhatRuler);
    if (m_transform.Output().clipboard) timeScale = m_transform.Doc().Clipboard().whatRuler != 0;
    if (timeScale) {
        if (!printing) {
            dc.FillRect({bandLeft, R.top, R.right, R.top - 1400}, white);
        }
        m_renderer.DrawTimeScale(dc, band, bandFirst, bandLast, false);
        if (!printing) m_renderer.DrawBevelLine(dc, bandLeft, R.right, R.top - 750, 3, false, false);
    }

    // Markers: the reference cursor, then the end of the diagram.
    for (int which = 0; which < 2; ++which) {
        bool on;
        if (m_transform.Output().clipboard)
            on = which == 0 ? m_transform.Doc().Clipboard().whatRef : m_transform.Doc().Clipboard().whatEnd;
        else if (m_transform.Output().IsPicture())
            on = false;
        else if (printing) on = which == 0 ? set.PrintingWhatReferenceMarker : set.PrintingWhatEndDiagramMarker;
        else on = true;
        if (on) DrawMarkerLine(dc, which, R);
    }

    if (!printing && set.ShowPrintHeadersFooters) {
        m_renderer.DrawHeaderPreview(dc);
    }
    dc.ClipExclude({bandLeft, R.top, R.right, R.top - 1400});
    dc.SetRasterOp(RasterOp::Copy);
}

void DiagramRenderer::DrawRows(DrawSurface& dc, const LRect& R) {
    const SettingsRecord& set = m_transform.Settings();
    const bool printing = m_transform.Output().IsPrinting();
    // Rows, first pass: rulers, separators and waveforms.
    const RowDepths& rowDepths = m_caches.Depths();
    // Rows no paint draws keep their bottoms as painted places all the same.
    m_caches.PlaceRows();
    // Depths of the diagram: the matrix alone carries the print's vertical pan.
    double depth = -GetDiagramTopY();
    // Depths the window or page shows (a printed page's rectangle lies below the vertical pan).
    const double pan = printing ? m_transform.Output().pageOffset[1] : 0.0;
    const double topDepth = -R.top - pan, bottomDepth = -R.bottom - pan;
    const double firstVisibleDepth = topDepth - 3000, lastVisibleDepth = bottomDepth + 3000;
    const bool windowCulled = !m_transform.Output().IsPicture() && m_scope.PaintCulling() && !printing;
    // A window's paint visits only the rows whose bottoms lie near its depths: those above and
    // below it show nothing.
    std::size_t from = 0, to = rowDepths.ordered.size();
    if (windowCulled) {
        from = rowDepths.FirstReaching(firstVisibleDepth);
        to = std::max(from, rowDepths.FirstReaching(std::floor(lastVisibleDepth + 6000) + 1));
    } else if (m_scope.HasReachFloor() && m_scope.PaintCulling()) {
        // What a row draws reaches no further below its bottom than the window's paint looks.
        from = rowDepths.FirstReaching(m_scope.ReachFloor() - 3000);
    }
    if (from > 0) depth = rowDepths.ordered[from - 1].first;
    for (std::size_t k = from; k < to; ++k) {
        const auto& [bottom, item] = rowDepths.ordered[k];
        const int kind = KindOf(item);
        const double rowBottom = bottom;
        // Rows wholly outside the window or page only keep their runtime depth; nothing of them
        // shows. A picture shows every row.
        // A printed page is clipped to its rectangle: there the row's own top and bottom decide.
        const bool offScreen = !m_transform.Output().IsPicture() && m_scope.PaintCulling() &&
                               (printing ? (rowBottom < topDepth - 200 || depth > bottomDepth + 200)
                                         : (rowBottom < firstVisibleDepth || rowBottom - 6000 > lastVisibleDepth ||
                                            !m_scope.AreaShowsDepths(rowBottom - 9000, rowBottom + 3000)));
        if (kind == kKindCustomRuler) {
            bool want = !(printing && !set.PrintingWhatCustomRuler) &&
                        !(m_transform.Output().clipboard && !m_doc.Clipboard().whatCustomRuler);
            if (want && !offScreen) DrawCustomRuler(dc, static_cast<CustomRuler*>(item), depth);
            else depth = rowBottom;
        } else if (kind == kKindSeparator) {
            if (!offScreen) DrawSeparator(dc, static_cast<WaveformSeparator*>(item), depth);
            else depth = rowBottom;
        } else {
            auto* w = static_cast<Waveform*>(item);
            if (!offScreen) DrawWaveform(dc, w, 0.0, depth, false);
            else depth = rowBottom;
        }
    }
    // Second pass: graduation lines and grids, of the rows that have them.
    for (std::size_t k : rowDepths.lined) {
        void* item = rowDepths.ordered[k].second;
        if (KindOf(item) == kKindCustomRuler) DrawRulerGraduationLines(dc, static_cast<CustomRuler*>(item));
        else DrawWaveformGrid(dc, static_cast<Waveform*>(item), false);
    }
}

void DiagramRenderer::DrawOverlays(DrawSurface& dc) {
    const SettingsRecord& set = m_transform.Settings();
    const bool printing = m_transform.Output().IsPrinting();
    DrawTimeBreaks(dc, nullptr);
    const bool overlays =
        (!printing || set.PrintingWhatDelay) && (!m_transform.Output().clipboard || m_doc.Clipboard().whatDelay);
    if (overlays) {
        DrawRelationships(dc, true, false);
        DrawSampleEvents(dc, true, false);
        DrawFlagEvents(dc, true, false);
        DrawDrawings(dc, true, false);
    }
    if ((!printing || set.PrintingWhatAnnotation) &&
        (!m_transform.Output().clipboard || m_doc.Clipboard().whatAnnotation))
        DrawAnnotations(dc, true, false);
}

void CTimingView::RedrawWaveformRow(DrawSurface& dc, Waveform* w, bool windowRelative) {
    // The host repaints the row's band from the model into its back buffer: one paint of the
    // band, so that erasing is exact and the marks of other rows stay as they are.
    const LRect R = m_transform.GetVisibleLogicalRect(&dc);
    const int b =
        GetWaveformTop(w, m_transform.Doc().Waveforms(), m_transform.HiddenShown(), m_transform.Settings().Height);
    dc.ClipIntersect({R.left, b + 550, R.right, b - 150});
    OnDraw(dc);
    dc.ClipReset();
    (void)windowRelative;
}

}  // namespace view
