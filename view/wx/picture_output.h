#pragma once
// Pictures of the diagram through the wx surface: painted into a bitmap at the screen's
// resolution, written to a BMP or PNG file, and put on the clipboard with the diagram's own data.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "view/bitmap_files.h"
#include "view/picture_render.h"

namespace view {

// The largest side of a picture in pixels (the drawing library's own limit).
constexpr int kMaxPictureSidePixels = 32767;
// The private clipboard format: the bytes of a design file holding what the picture shows.
constexpr char kDiagramClipboardFormat[] = "application/x-velmora-diagram";
// The zlib level of picture PNGs: diagrams are flat areas and lines, which level 1 already
// packs well, several times faster than the default.
constexpr int kPicturePngLevel = 1;

ScreenPpi ScreenPixelsPerInch();

// The picture of g painted on white by RenderPicture; an invalid bitmap when a side is 0 or
// larger than the limit, or the bitmap cannot be made.
wxBitmap PaintPicture(CTimingView& view, const PictureGeometry& g, ScreenPpi ppi);
// How far down the picture what it shows reaches, in hundredths of a millimetre.
std::int32_t PictureContentHeight(CTimingView& view, const PictureGeometry& g, ScreenPpi ppi);

RasterImage ToRasterImage(const wxImage& image);
RasterImage ToRasterImage(const wxBitmap& bitmap);

// A PNG when the name ends in ".png" (any case), else a 24-bit BMP; whole or not at all.
bool WritePictureFile(const std::string& path, const RasterImage& image, std::string* error);
bool WritePictureFile(const std::string& path, const wxBitmap& picture, std::string* error);

// Puts the picture (as PNG and as BMP) and, when there are any, the diagram's bytes on the
// clipboard; false when the clipboard cannot be opened.
bool PutPictureOnClipboard(const wxBitmap& picture, const RasterImage& raster,
                           const std::vector<std::uint8_t>& diagram);
// The diagram bytes on the clipboard, empty when it holds none of ours.
std::vector<std::uint8_t> DiagramBytesFromClipboard();

}  // namespace view
