#pragma once
// The short texts drawn on toolbar and palette buttons that have no picture of their own.
#include <string>

// Pictures a button may be switched to in place of its own (bitmap ids): the toolbar's Show
// Hidden button shows whether hidden objects are shown.
constexpr int kPictureHiddenNotShown = 193;
constexpr int kPictureHiddenShown = 194;
// The main toolbar's Tool Palette button while the palette is hidden and shown.
constexpr int kPicturePaletteHidden = 223;
constexpr int kPicturePaletteShown = 224;

// The glyph text of a command's button or of one of the pictures above; "?" for anything else.
std::string ToolGlyphText(int pictureOrCommand);
