#pragma once
// Edit/Copy to Clipboard and File/Export/Bitmap up to the picture itself: the Copy to Clipboard
// dialog filled from the diagram's picture options, the options and the size settings stored on
// OK, the rows the picture leaves out hidden while it is made, and every row given back after.
#include <functional>
#include <string>

#include "document/drivers/copy_to_clipboard_fields.h"
#include "settings/picture_size.h"
#include "view/picture_render.h"

class CTimingDoc;
class DiagramContent;

namespace view {

// Commands of the view.
constexpr int kCmdEditCopyToClipboard = 32875;
constexpr int kCmdFileExportBitmap = 32883;

enum class PictureJob { kClipboard, kExport };

// Runs the dialog modally; true on OK.
using PictureDialogRun = std::function<bool(CopyToClipboardFields&)>;
// Makes the picture of the geometry (RenderPicture on a view of the diagram) and puts it where it
// goes; false when it could not (the producer has told the user why).
using PictureProducer = std::function<bool(const PictureGeometry&)>;
// How far down a picture of the geometry what it shows reaches (PictureContentHeight on a view of
// the diagram), in hundredths of a millimetre.
using PictureContentMeasure = std::function<std::int32_t(const PictureGeometry&)>;

// The Copy to Clipboard dialog as the program shows it, on the fields' values; true on OK with
// the values typed. The program installs it; without one the dialog answers Cancel.
using PictureDialogShow = std::function<bool(const DiagramContent& doc, ScreenPpi ppi, CopyToClipboardFields& fields)>;
void SetPictureDialog(PictureDialogShow show);
bool ShowPictureDialog(const DiagramContent& doc, ScreenPpi ppi, CopyToClipboardFields& fields);

// The dialog's captions.
constexpr char kCopyPictureCaption[] = "Copy to ClipBoard";
constexpr char kExportPictureCaption[] = "Export Image File";

// The whole command after its file was chosen; true when a picture was made and placed. With its
// content measured, the dialog offers a height that holds it and refuses one too low for it.
bool CopyOrExportPicture(CTimingDoc& doc, PictureJob job, ScreenPpi ppi, const PictureDialogRun& run,
                         const PictureProducer& produce, const PictureContentMeasure& measure = {});

// Names of what the picture shows (its rows, and its annotations and drawings when they are
// included), as the design writer's selection filter takes them; the caller frees the list.
ListHeader* PictureObjectNames(const DiagramContent& doc);

// The file name File/Export/Bitmap proposes: the title without "*" and its extension, ".bmp".
std::string ProposedPictureFileName(const std::string& title);

}  // namespace view
