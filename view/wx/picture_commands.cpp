#include "view/wx/picture_commands.h"

#include <wx/utils.h>

#include "document/app_services.h"
#include "document/clipboard_transfer.h"
#include "document/diagram_content.h"
#include "document/design_file_io.h"
#include "document/object_copies.h"
#include "platform/message_service.h"
#include "platform/wx/command_ids.h"
#include "view/picture_copy.h"
#include "view/wx/picture_output.h"
#include "view/wx/timing_view_window.h"

namespace view {
namespace {

void Tell(const std::string& text) { ShowMessage(text, "Velmora", kMsgOk | kMsgIconError); }

// Paints the picture, or says in why why there is none. The user is told once the picture's
// options are no longer in force: the window behind the message paints with the diagram's own.
wxBitmap MakePicture(TimingViewWindow& window, const PictureGeometry& g, ScreenPpi ppi, std::string& why) {
    wxBusyCursor busy;
    // Rows and what lies below them are drawn at their own places whatever the picture's height:
    // a picture too low would cut the last ones off.
    why = PictureTooLowText(PictureContentHeight(window.GetView(), g, ppi), g,
                            ContentOf(window.GetDoc()).m_clipboardOptions.sizeUnit, ppi);
    if (!why.empty()) return wxBitmap();
    wxBitmap picture = PaintPicture(window.GetView(), g, ppi);
    if (!picture.IsOk())
        why = "The picture of " + std::to_string(g.pixels[0]) + " x " + std::to_string(g.pixels[1]) +
              " pixels cannot be made: choose a smaller size.";
    return picture;
}

PictureDialogRun DialogFor(const CTimingDoc& doc, ScreenPpi ppi) {
    return [&doc, ppi](CopyToClipboardFields& fields) { return ShowPictureDialog(doc, ppi, fields); };
}

PictureContentMeasure MeasureOf(TimingViewWindow& window, ScreenPpi ppi) {
    return [&window, ppi](const PictureGeometry& g) { return PictureContentHeight(window.GetView(), g, ppi); };
}

}  // namespace

void BindPictureCommands(TimingViewWindow& window) {
    BindCommand(window, wxEVT_MENU, kCmdEditCopyToClipboard,
                [&window](wxCommandEvent&, int) { CopyPictureToClipboard(window); });
    BindCommand(window, wxEVT_MENU, kCmdFileExportBitmap, [&window](wxCommandEvent&, int) { OnFileExportBitmap(window); });
    for (int id : {kCmdEditCopyToClipboard, kCmdFileExportBitmap})
        BindCommand(window, wxEVT_UPDATE_UI, id, [](wxUpdateUIEvent& event, int) { event.Enable(true); });
}

bool CopyPictureToClipboard(TimingViewWindow& window) {
    window.GetInteraction().EndToolStepForOutput();
    CTimingDoc& doc = window.GetDoc();
    const ScreenPpi ppi = ScreenPixelsPerInch();
    wxBitmap picture;
    ListHeader* names = nullptr;
    std::string why;
    const bool made = CopyOrExportPicture(doc, PictureJob::kClipboard, ppi, DialogFor(doc, ppi),
                                          [&](const PictureGeometry& g) {
                                              picture = MakePicture(window, g, ppi, why);
                                              if (picture.IsOk()) names = PictureObjectNames(doc);
                                              return picture.IsOk();
                                          },
                                          MeasureOf(window, ppi));
    if (!why.empty()) Tell(why);
    if (!made) return false;
    // What the picture shows goes along as a design file, written as Copy Waveform writes one,
    // so that a paste brings the objects back.
    std::vector<std::uint8_t> diagram;
    {
        ScopedAppOutput output(PictureOutput());  // the design file then carries the picture options
        if (doc.Clipboard().SaveToTempFile(names)) ReadFileBytes(doc.Clipboard().TempDesignPath(), diagram);
    }
    FreeSimpleList(names);
    if (!PutPictureOnClipboard(picture, ToRasterImage(picture), diagram)) {
        Tell("The clipboard cannot be opened: the picture was not copied.");
        return false;
    }
    return true;
}

void OnFileExportBitmap(TimingViewWindow& window) {
    CTimingDoc& doc = window.GetDoc();
    std::string path = ProposedPictureFileName(doc.GetTitle());
    if (!App().AskFileName(false, App().GetLastFolder(), "Export BMP File", "bmp", path)) return;
    ExportPicture(window, path);
}

bool ExportPicture(TimingViewWindow& window, const std::string& path) {
    window.GetInteraction().EndToolStepForOutput();
    CTimingDoc& doc = window.GetDoc();
    const ScreenPpi ppi = ScreenPixelsPerInch();
    std::string why;
    const bool made =
        CopyOrExportPicture(doc, PictureJob::kExport, ppi, DialogFor(doc, ppi), [&](const PictureGeometry& g) {
            const wxBitmap picture = MakePicture(window, g, ppi, why);
            if (!picture.IsOk()) return false;
            std::string error;
            if (WritePictureFile(path, picture, &error)) return true;
            why = "The file '" + path + "' could not be written:\n" + error;
            return false;
        }, MeasureOf(window, ppi));
    if (!why.empty()) Tell(why);
    return made;
}

}  // namespace view
