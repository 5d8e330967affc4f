#pragma once
// Where a diagram is being drawn, and for output other than the screen, how: one context that
// the printing and picture code fills and hands on; the application holds the current one (its
// hidden-object and clipboard rules read it) and the view draws by it.
#include <cstdint>

enum class OutputKind : std::uint8_t {
    kScreen,
    kPrinter,  // a page of a print job (or its preview)
    kPicture,  // a picture of the diagram (a file, or the clipboard)
};

struct PrintContext {
    OutputKind kind = OutputKind::kScreen;
    // The output goes to the clipboard: its options choose what is drawn.
    bool clipboard = false;

    // Printing: the print scale, the page drawn (its column among the pages across), the
    // logical offset of the page's part of the diagram, the pages, and the header and footer
    // heights in millimetres.
    double scale = 1.0;
    int pageColumn = 0;
    int pageOffset[2] = {0, 0};
    int pagesAcross = 1;
    int pagesDown = 1;
    int pageTopMm = 0;
    int pageBottomMm = 0;
    int pageLeftMm = 0;  // the margins the page is laid out with (never inside the unprintable edge)
    int pageRightMm = 0;

    // A picture: its size and horizontal offset in logical units, and the factor on its texts.
    int pictureSize[2] = {0, 0};
    int pictureOffsetX = 0;
    double textScale = 1.0;

    bool IsScreen() const { return kind == OutputKind::kScreen; }
    bool IsPrinting() const { return kind == OutputKind::kPrinter; }
    bool IsPicture() const { return kind == OutputKind::kPicture; }
    // Drawn in the window: the screen, not the clipboard.
    bool IsWindow() const { return IsScreen() && !clipboard; }
    // Printed pages and pictures are laid out as a whole, not as the visible part of a window.
    bool IsPaper() const { return kind != OutputKind::kScreen; }
    // Hidden objects are drawn on screen only: never on a printed page or the clipboard.
    bool ShowsHiddenObjects() const { return kind != OutputKind::kPrinter && !clipboard; }
};

// The screen's context: what is drawn when no other output is in progress.
inline constexpr PrintContext kScreenOutput{};
