#pragma once
// The small pixel images of the view: arrowheads, break marks and name-column icons.
// '#' is ink, 'w' white, anything else background.
#include "view/draw_surface.h"

namespace view {

enum class GlyphId {
    ArrowFilledRight, ArrowFilledLeft, ArrowOpenRight, ArrowOpenLeft, ArrowNarrowRight, ArrowNarrowLeft,
    VArrowFilledDown, VArrowFilledUp, VArrowOpenDown, VArrowOpenUp, VDiamond,
    BreakTall, BreakShort,
    IconLock, IconRulerShown, IconRulerHidden, IconDerivedClock, IconSnapClock,
    MarkerTop, MarkerEnd, MarkerRefIcon, MarkerRef,
};

const Glyph& GetGlyph(GlyphId id);

// A time marker's pictures stand at the top of its line: the triangle centred on it, and its
// letter (MarkerEnd, MarkerRef) this many pixels right of the line.
int MarkerLetterLeft();
// How far right of its line the marker with that letter reaches, in pixels.
int MarkerReach(GlyphId letter);

}  // namespace view
