#pragma once
// Edit/Copy to Clipboard and File/Export/Bitmap of a diagram view window.
#include <string>

namespace view {

class TimingViewWindow;

// Routes both commands (and their menu states) of the window to the functions below.
void BindPictureCommands(TimingViewWindow& window);

// The picture, after the Copy to Clipboard dialog, on the clipboard: true when it is there.
bool CopyPictureToClipboard(TimingViewWindow& window);
// Asks for the file, then writes the picture to it.
void OnFileExportBitmap(TimingViewWindow& window);
// The picture, after the dialog, written to path: true when the file is written.
bool ExportPicture(TimingViewWindow& window, const std::string& path);

}  // namespace view
