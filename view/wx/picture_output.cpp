/*
 * Paints a diagram picture into a 24-bit bitmap and turns it into file bytes or clipboard data.
 * PaintPicture first whitens a new bitmap, directly in its cairo image under GTK3 and through the
 * DC otherwise. RenderPicture then draws on that bitmap while an 8×8 scratch bitmap serves as the
 * surface texts are measured on. ToRasterImage and WritePictureFile read the pixels in place when
 * they sit in an opaque cairo image, and otherwise fall back to wx's native pixel access or an
 * image conversion. The clipboard functions put the picture up together with the diagram's bytes
 * under a private format, and read those bytes back.
 */
#include "view/wx/picture_output.h"

#include <cctype>
#include <cstring>
#include <functional>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/rawbmp.h>

#ifdef __WXGTK3__
#include <cairo.h>
#endif

#include "document/model/large_pages.h"
#include "view/wx/wx_surface.h"

namespace view {

// Each coordinate keeps the value ScreenPpi starts with unless the screen reports a positive
// resolution.
ScreenPpi ScreenPixelsPerInch() {
    wxScreenDC dc;
    const wxSize ppi = dc.GetPPI();
    ScreenPpi out;
    if (ppi.x > 0) out.x = ppi.x;
    if (ppi.y > 0) out.y = ppi.y;
    return out;
}

namespace {
#ifdef __WXGTK3__
// Calls use with the bitmap's own cairo image when it holds its pixels as one, opaque; false when
// it does not.
bool WithOpaqueImage(const wxBitmap& bitmap, const std::function<void(cairo_surface_t*)>& use) {
    if (!bitmap.IsOk()) return false;
    cairo_t* cr = bitmap.CairoCreate();
    if (!cr) return false;
    cairo_surface_t* surface = cairo_get_target(cr);
    // RGB24 keeps each pixel in a 32-bit word whose top byte is unused. The size check makes sure
    // the surface is the whole bitmap and not part of it.
    const bool opaqueImage = cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
                             cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 &&
                             cairo_image_surface_get_data(surface) &&
                             cairo_image_surface_get_width(surface) == bitmap.GetWidth() &&
                             cairo_image_surface_get_height(surface) == bitmap.GetHeight();
    if (opaqueImage) use(surface);
    // The context is released even when use was not called. The surface handed to use is only
    // valid during that call.
    cairo_destroy(cr);
    return opaqueImage;
}
#endif

// Calls use with the bitmap's own pixels, read in place: the raw-data path would first copy the
// whole picture into a pixbuf. False when it cannot.
bool WithPixelWords(const wxBitmap& bitmap, const std::function<void(const PixelWords&)>& use) {
#ifdef __WXGTK3__
    return WithOpaqueImage(bitmap, [&use](cairo_surface_t* surface) {
        // Flushing first puts any pending drawing into memory before it is read.
        cairo_surface_flush(surface);
        PixelWords words;
        words.data = cairo_image_surface_get_data(surface);
        words.width = cairo_image_surface_get_width(surface);
        words.height = cairo_image_surface_get_height(surface);
        // A row can be longer than width × 4 bytes, so rows are addressed by stride.
        words.stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
        use(words);
    });
#else
    (void)bitmap;
    (void)use;
    return false;
#endif
}

// A new bitmap's pixels all white, written in place. Its memory is first asked for in huge pages
// where the system gives them: a large picture's pages otherwise fault in one by one, which costs
// more than the paint itself. False when the pixels cannot be reached.
bool FillWhite(wxBitmap& bitmap) {
#ifdef __WXGTK3__
    return WithOpaqueImage(bitmap, [](cairo_surface_t* surface) {
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const std::size_t bytes =
            static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * cairo_image_surface_get_height(surface);
        AdviseLargePages(data, bytes);
        // Every byte 0xFF makes each word 0xFFFFFFFF, which is white in RGB24.
        std::memset(data, 0xFF, bytes);
        // Tells cairo its memory changed behind its back, so it does not keep stale cached
        // contents.
        cairo_surface_mark_dirty(surface);
    });
#else
    (void)bitmap;
    return false;
#endif
}
}  // namespace

wxBitmap PaintPicture(CTimingView& view, const PictureGeometry& g, ScreenPpi ppi) {
    const int w = g.pixels[0], h = g.pixels[1];
    // The size is checked before anything is allocated, e.g. 40000 × 10 gives an invalid bitmap at
    // once.
    if (w <= 0 || h <= 0 || w > kMaxPictureSidePixels || h > kMaxPictureSidePixels) return wxBitmap();
    wxBitmap picture;
    if (!picture.Create(w, h, 24) || !picture.IsOk()) return wxBitmap();
    const bool white = FillWhite(picture);
    // Text measurement goes to this scratch bitmap, never to the picture.
    wxBitmap scratch(8, 8, 24);
    {
        // The DCs live in this block, so the picture is released from the memory DC before it is
        // returned.
        wxMemoryDC dc(picture);
        // When the in-place fill failed, the DC clears to white instead, with the same result.
        if (!white) {
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
        }
        wxMemoryDC scratchDc(scratch);
        WxSurface surface(dc, ppi.x, wxSize(w, h), false);
        WxSurface measure(scratchDc, ppi.x, wxSize(8, 8), false);
        RenderPicture(view, surface, measure, g);
    }
    return picture;
}

std::int32_t PictureContentHeight(CTimingView& view, const PictureGeometry& g, ScreenPpi ppi) {
    // The same scratch measuring surface that PaintPicture uses, so heights agree with what
    // painting measures.
    wxBitmap scratch(8, 8, 24);
    wxMemoryDC scratchDc(scratch);
    WxSurface measure(scratchDc, ppi.x, wxSize(8, 8), false);
    return PictureContentHeight(view, measure, g);
}

RasterImage ToRasterImage(const wxBitmap& bitmap) {
    // Straight from the bitmap's pixels: no image in between.
    RasterImage out;
    const bool read = WithPixelWords(bitmap, [&out](const PixelWords& words) {
        out.width = words.width;
        out.height = words.height;
        out.bitCount = 24;
        // Three packed bytes per pixel with no row padding, e.g. 10 × 2 gives 60 bytes.
        out.pixels.resize(static_cast<std::size_t>(words.width) * words.height * 3);
        std::uint8_t* dst = out.pixels.data();
        for (int y = 0; y < words.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(words.data + static_cast<std::size_t>(y) * words.stride);
            for (int x = 0; x < words.width; ++x) {
                // Red sits in bits 16–23, green in 8–15 and blue in 0–7. The casts drop the higher
                // bits, so 0x00FF8000 gives FF, 80, 00.
                const std::uint32_t p = row[x];
                *dst++ = static_cast<std::uint8_t>(p >> 16);
                *dst++ = static_cast<std::uint8_t>(p >> 8);
                *dst++ = static_cast<std::uint8_t>(p);
            }
        }
    });
    if (read) return out;
    // wxNativePixelData needs a non-const bitmap; this path only reads from it.
    wxNativePixelData data(const_cast<wxBitmap&>(bitmap));
    // Without raw access the bitmap goes through a wxImage and the other overload.
    if (!data) return ToRasterImage(bitmap.ConvertToImage());
    out.width = data.GetWidth();
    out.height = data.GetHeight();
    out.bitCount = 24;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    std::uint8_t* dst = out.pixels.data();
    wxNativePixelData::Iterator row(data);
    for (int y = 0; y < out.height; ++y) {
        wxNativePixelData::Iterator p = row;
        for (int x = 0; x < out.width; ++x, ++p) {
            *dst++ = p.Red();
            *dst++ = p.Green();
            *dst++ = p.Blue();
        }
        // Moves the row iterator down one line. p walks along the row from its own copy.
        row.OffsetY(data, 1);
    }
    return out;
}

RasterImage ToRasterImage(const wxImage& image) {
    RasterImage out;
    // An invalid image gives an empty raster.
    if (!image.IsOk()) return out;
    out.width = image.GetWidth();
    out.height = image.GetHeight();
    out.bitCount = 24;
    const std::size_t n = static_cast<std::size_t>(out.width) * out.height * 3;
    // wxImage data is already packed RGB, three bytes per pixel, so it is copied as it stands.
    out.pixels.assign(image.GetData(), image.GetData() + n);
    return out;
}

bool WritePictureFile(const std::string& path, const RasterImage& image, std::string* error) {
    // The extension is whatever follows the last dot, lowercased, so "a.PNG" gives png. A name
    // with no dot, or any other extension, gives a BMP.
    const std::size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "png") return SavePngFile(path, image, kPicturePngLevel, error);
    return SaveDibToFile(path, BitmapToDib(image, kDibRgb, nullptr), error);
}

bool WritePictureFile(const std::string& path, const wxBitmap& picture, std::string* error) {
    const std::size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool written = false;
    // A PNG straight from the bitmap's pixels: no picture-sized copy in between.
    if (ext == "png" && WithPixelWords(picture, [&](const PixelWords& words) {
            // written carries the PNG's own result out, and it is returned even when false: a
            // failed direct save is not retried through a raster.
            written = SavePngFile(path, words, kPicturePngLevel, error);
        }))
        return written;
    // Reached for BMP names, and for PNG names whose pixels cannot be read in place.
    return WritePictureFile(path, ToRasterImage(picture), error);
}

bool PutPictureOnClipboard(const wxBitmap& picture, const RasterImage& raster,
                           const std::vector<std::uint8_t>& diagram) {
    // The clipboard stays open for this scope and is closed on every return.
    wxClipboardLocker lock;
    if (!lock) return false;
    // The composite owns the objects added to it, and the clipboard takes the composite in
    // SetData.
    auto* all = new wxDataObjectComposite;
    // The bitmap is added as the preferred format.
    all->Add(new wxBitmapDataObject(picture), true);
    const std::vector<std::uint8_t> bmp = BmpFileBytes(BitmapToDib(raster, kDibRgb, nullptr));
    // The BMP format is offered only when conversion produced bytes.
    if (!bmp.empty()) {
        auto* file = new wxCustomDataObject(wxDataFormat("image/bmp"));
        file->SetData(bmp.size(), bmp.data());
        all->Add(file);
    }
    if (!diagram.empty()) {
        auto* data = new wxCustomDataObject(wxDataFormat(kDiagramClipboardFormat));
        data->SetData(diagram.size(), diagram.data());
        all->Add(data);
    }
    return wxTheClipboard->SetData(all);
}

std::vector<std::uint8_t> DiagramBytesFromClipboard() {
    wxClipboardLocker lock;
    const wxDataFormat format(kDiagramClipboardFormat);
    // Empty when the clipboard cannot be opened or holds no data in the private format.
    if (!lock || !wxTheClipboard->IsSupported(format)) return {};
    wxCustomDataObject data(format);
    if (!wxTheClipboard->GetData(data)) return {};
    const auto* p = static_cast<const std::uint8_t*>(data.GetData());
    return std::vector<std::uint8_t>(p, p + data.GetSize());
}

}  // namespace view
