#pragma once
// The diagram's picture for the clipboard and for picture files: its size, the rows it leaves
// out, and its paint at a zoom that puts the chosen time range across the picture right of the
// name column. Display-free: the picture is painted on any DrawSurface.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/print_context.h"
#include "settings/clipboard_options.h"
#include "settings/picture_size.h"
#include "view/hidden_rows_scope.h"
#include "view/timing_view.h"

namespace view {

struct PictureGeometry {
    std::int32_t sizeMm[2] = {0, 0};     // width and height, at least 10 mm each
    std::int32_t himetric[2] = {0, 0};   // (width x 100, -(height x 100)): y grows upwards
    std::int32_t pixels[2] = {0, 0};     // at the screen's pixels per inch
    std::int32_t axisWidthMm = 0;        // width left for the time axis, at least 10 mm
    bool names = true;                   // the names are asked for and leave the axis its 10 mm
    double timeFrom = 0.0;               // shown units
    double timeTo = 0.0;                 // shown units; 0 in the options means the diagram's end
    double rangeZoom = 1.0;              // draws from..to (+10 value units of room) across the axis width
    double fullFitZoom = 1.0;            // the same for the whole diagram
};

// The geometry of the picture the options ask for; endUnits is the diagram's end in the shown
// units the options' range is given in, valuePerShown the value units (which the zoom counts)
// one of them makes. A range that gives no width (to + 10 <= from) shows the whole diagram
// instead.
PictureGeometry ComputePictureGeometry(const ClipboardOptions& options, int nameColumnWidth, double endUnits,
                                       ScreenPpi ppi, double valuePerShown = 1.0);

// The output of a picture: the diagram's picture options (its clipboard options) choose what
// it shows, for a file as for the clipboard.
PrintContext PictureOutput();

// Makes output the application's output while it lives; the one before comes back after.
class ScopedAppOutput {
public:
    explicit ScopedAppOutput(const PrintContext& output);
    ~ScopedAppOutput();
    ScopedAppOutput(const ScopedAppOutput&) = delete;
    ScopedAppOutput& operator=(const ScopedAppOutput&) = delete;

private:
    PrintContext m_kept;
};

// Paints the diagram's picture onto dc (a surface of g.pixels, or any device of the same physical
// size) as the application's output and the view's while it lasts, with the diagram's picture
// options in force; measure is a surface of the screen on which the sample label is measured
// for the text scale. The view's zoom, scroll position and output are as before afterwards.
void RenderPicture(CTimingView& view, DrawSurface& dc, DrawSurface& measure, const PictureGeometry& g);

// How far down the picture what it shows reaches (its rows, and the annotations, arrows, events,
// drawings and texts it draws below them), in the picture's hundredths of a millimetre: a picture
// less high cuts them off.
std::int32_t PictureContentHeight(CTimingView& view, DrawSurface& measure, const PictureGeometry& g);
// A height in hundredths of a millimetre in the unit the dialog shows sizes in, rounded up.
std::int32_t PictureHeightInUnit(std::int32_t height, std::int32_t unit, ScreenPpi ppi);
// What the user is told when what the picture shows needs more height than the picture g has (the
// height it needs in the unit the dialog shows sizes in); empty when it fits.
std::string PictureTooLowText(std::int32_t contentHeight, const PictureGeometry& g, std::int32_t unit, ScreenPpi ppi);

}  // namespace view
