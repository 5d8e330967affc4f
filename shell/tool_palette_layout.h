#pragma once
// The tool palette without its window: the buttons it may hold, the layout the user made of them
// (kept in the settings store, section "Toolbar"), where it goes back to at start-up, and the
// customise dialog's editing of a layout.
#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings_store.h"

struct PaletteButton {
    int command;
    const char* tip;
};

// Every button the palette offers, in its first order.
const std::vector<PaletteButton>& PaletteButtons();
const PaletteButton* FindPaletteButton(int command);
// Whether a button switches a tool on (and shows pressed while it is on), as opposed to one that
// acts at once.
bool PaletteButtonIsTool(int command);

// A palette layout: button commands in order, 0 for a separator.
using PaletteLayout = std::vector<int>;
PaletteLayout DefaultPaletteLayout();

// The layout as "ToolBar Settings" holds it (binary) and back. Decoding refuses (false, layout
// untouched) anything but a whole layout of known buttons each named at most once.
std::string EncodePaletteLayout(const PaletteLayout& layout);
bool DecodePaletteLayout(const std::string& bytes, PaletteLayout& layout);
// Longest value the restore reads.
constexpr std::size_t kPaletteStateBytes = 250;

// "ToolBar Settings" in section "Toolbar".
void SavePaletteButtons(const PaletteLayout& layout);
// true with the stored layout; false (layout untouched) when there is none or it cannot be read.
bool RestorePaletteButtons(PaletteLayout& layout);

// The palette's place as the store keeps it: its window rectangle on the screen, whether it was
// docked, and its rows less one.
struct PalettePlacementRecord {
    WindowRect rect;
    bool docked = false;
    int rows = 0;
};
// true when "Dimensions" exists and parses; "Docked" is "yes" in any case, "NbRows" a number.
// false with docked 0 and rows 0 otherwise.
bool ReadPalettePlacement(PalettePlacementRecord& placement);
void SavePalettePlacement(const PalettePlacementRecord& placement);

enum class PaletteDock { Top, Left, Right, Floating };

// Where a stored placement puts the palette. A docked one goes to the top when it is at most 30
// pixels high, else to the left when its left edge is less than 10 pixels right of the main
// window's, else to the right. A floating one goes to its window's frame position (2 pixels
// left, 18 above the palette itself) with its row count.
struct PalettePlace {
    PaletteDock dock = PaletteDock::Top;
    int x = 0, y = 0;        // floating frame position
    int width = 0;           // floating length of a row
    int rows = 0;            // rows less one; 0: none imposed
};
PalettePlace PlaceToolPalette(const PalettePlacementRecord& placement, int mainLeft);

// A floating palette's frame moved wholly into the desktop's work area (as much of it as fits,
// its top left corner first), so that a palette saved on a screen that is gone, or under another
// desktop's panels, comes back where the user can reach it.
WindowRect KeepInWorkArea(const WindowRect& frame, const WindowRect& area);

// The customise dialog's model: the layout being edited and the buttons that may be added (every
// table button not on the palette, and always a separator). Reset goes back to the layout the
// dialog opened with.
class PaletteCustomizer {
public:
    explicit PaletteCustomizer(PaletteLayout layout);

    const PaletteLayout& Layout() const { return m_layout; }
    // Commands that can be added, separator (0) first.
    PaletteLayout Available() const;

    // Inserts an available command before position `at` (at the end when at is out of range).
    bool Insert(int command, int at);
    bool Remove(int at);
    // Moves the entry at `at` by one place; false at either end.
    bool MoveUp(int at);
    bool MoveDown(int at);
    void Reset() { m_layout = m_opened; }
    bool Changed() const { return m_layout != m_opened; }

private:
    PaletteLayout m_opened;
    PaletteLayout m_layout;
};
