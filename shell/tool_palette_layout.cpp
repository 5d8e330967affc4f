/*
 * Keeps the tool palette's button table and moves layouts and placements in and out of the
 * settings store. PaletteButtons is the one table the other functions check against: the default
 * layout copies its order, decoding refuses commands missing from it, and the customizer offers
 * those not yet placed. A layout is stored as a tagged byte string through SavePaletteButtons and
 * RestorePaletteButtons. The window's place goes through ReadPalettePlacement, then
 * PlaceToolPalette and, for a floating palette, KeepInWorkArea. PaletteCustomizer edits a copy of
 * a layout and keeps the one it opened with for Reset and Changed.
 */
#include "shell/tool_palette_layout.h"

#include <algorithm>

#include "shell/menu_model.h"

namespace {

constexpr const char* kStateName = "ToolBar Settings";
// Our own form of the stored layout: a tag and its version, then each entry as a little-endian
// 16-bit command (0 for a separator).
constexpr char kStateTag[4] = {'V', 'P', 'L', '1'};

}  // namespace

// Built once, on the first call, and kept for the program's life, so pointers from
// FindPaletteButton stay valid; its order is the default layout's and the order in which Available
// lists missing buttons.
const std::vector<PaletteButton>& PaletteButtons() {
    static const std::vector<PaletteButton> buttons = {
        {cmd::kPointer, "Pointer"},
        {cmd::kAddClock, "Add Clock"},
        {cmd::kAddSignal, "Add Signal"},
        {cmd::kAddBus, "Add Bus"},
        {cmd::kInsertPulse, "Insert Pulse"},
        {cmd::kStateLow, "State Low"},
        {cmd::kStateHigh, "State High"},
        {cmd::kStateHighZ, "State High Z"},
        {cmd::kStateValid, "State Valid"},
        {cmd::kStateInvalid, "State Invalid"},
        {cmd::kInsertDelay, "Insert Delay"},
        {cmd::kInsertTimeBreak, "Insert Time Break"},
        {cmd::kInsertSampleEvent, "Insert Sample Event"},
        {cmd::kInsertFlagEvent, "Insert Flag Event"},
        {cmd::kAddCustomRuler, "Add Custom Ruler"},
        {cmd::kInsertRelationship, "Insert RelationShip"},
        {cmd::kInsertMeasure, "Insert Measure"},
        {cmd::kInsertAnnotation, "Insert Annotation"},
        {cmd::kReachFirst, "Reach First"},
        {cmd::kReachPrevious, "Reach Previous"},
        {cmd::kReachNext, "Reach Next"},
        {cmd::kReachLast, "Reach Last"},
    };
    return buttons;
}

// Linear search of the table; null for any command not listed, which is how decoding refuses
// unknown entries.
const PaletteButton* FindPaletteButton(int command) {
    for (const PaletteButton& b : PaletteButtons())
        if (b.command == command) return &b;
    return nullptr;
}

// Every Add and Reach button of the table falls to the default case and acts at once.
bool PaletteButtonIsTool(int command) {
    switch (command) {
        case cmd::kPointer:
        case cmd::kInsertPulse:
        case cmd::kStateLow:
        case cmd::kStateHigh:
        case cmd::kStateHighZ:
        case cmd::kStateValid:
        case cmd::kStateInvalid:
        case cmd::kInsertDelay:
        case cmd::kInsertTimeBreak:
        case cmd::kInsertSampleEvent:
        case cmd::kInsertFlagEvent:
        case cmd::kInsertRelationship:
        case cmd::kInsertMeasure:
        case cmd::kInsertAnnotation: return true;
        default: return false;
    }
}

WindowRect KeepInWorkArea(const WindowRect& frame, const WindowRect& area) {
    const int width = frame.Width(), height = frame.Height();
    // Each coordinate is first pulled back so the far edge fits, then pushed forward so the near
    // edge fits; the max comes last, so a frame wider than the area keeps its left edge at
    // area.left. With area 0 to 1920 and a frame at 1900 of width 300: min(1900, 1620) = 1620,
    // then max(1620, 0) = 1620. A width of 2000 gives min(1900, -80) = -80, then max gives 0. The
    // size itself never changes.
    const int left = std::max(std::min(frame.left, area.right - width), area.left);
    const int top = std::max(std::min(frame.top, area.bottom - height), area.top);
    return WindowRect{top, left, top + height, left + width};
}

PaletteLayout DefaultPaletteLayout() {
    PaletteLayout layout;
    for (const PaletteButton& b : PaletteButtons()) layout.push_back(b.command);
    return layout;
}

// Low byte first after the four tag bytes: command 0x0123 is stored as 0x23 then 0x01.
std::string EncodePaletteLayout(const PaletteLayout& layout) {
    std::string bytes(kStateTag, sizeof kStateTag);
    for (int command : layout) {
        bytes.push_back(static_cast<char>(command & 0xFF));
        bytes.push_back(static_cast<char>((command >> 8) & 0xFF));
    }
    return bytes;
}

bool DecodePaletteLayout(const std::string& bytes, PaletteLayout& layout) {
    // The byte count after the tag must be even, since each entry takes two bytes; a string
    // holding only the tag decodes to an empty layout.
    if (bytes.size() < sizeof kStateTag || (bytes.size() - sizeof kStateTag) % 2 != 0 ||
        !std::equal(kStateTag, kStateTag + sizeof kStateTag, bytes.begin()))
        return false;
    // Entries are gathered here and moved into layout only after all of them pass, so any refusal
    // leaves the caller's layout as it was.
    PaletteLayout read;
    for (std::size_t i = sizeof kStateTag; i < bytes.size(); i += 2) {
        const int command = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        // Separators skip both checks and may repeat; a known command seen twice refuses the whole
        // string.
        if (command != 0) {
            if (!FindPaletteButton(command)) return false;
            if (std::find(read.begin(), read.end(), command) != read.end()) return false;
        }
        read.push_back(command);
    }
    layout = std::move(read);
    return true;
}

void SavePaletteButtons(const PaletteLayout& layout) {
    const std::string bytes = EncodePaletteLayout(layout);
    WriteSetting(kStateName, kSectionToolbar, bytes, bytes.size());
}

bool RestorePaletteButtons(PaletteLayout& layout) {
    std::string bytes;
    // Reads at most kPaletteStateBytes bytes; a missing value and one that fails decoding both
    // give false.
    if (!ReadSettingRaw(kStateName, kSectionToolbar, bytes, kPaletteStateBytes)) return false;
    return DecodePaletteLayout(bytes, layout);
}

bool ReadPalettePlacement(PalettePlacementRecord& placement) {
    // docked and rows are cleared before anything is read, so a false return leaves them 0; rect
    // is set only once Dimensions parses.
    placement.docked = false;
    placement.rows = 0;
    WindowRect rect;
    if (!ReadSettingRect("Dimensions", kSectionToolbar, rect)) return false;
    placement.rect = rect;
    std::string docked;
    // ORing 0x20 into each stored byte lowercases ASCII letters, so "yes", "YES" and "Yes" all
    // count as docked; a value that is not exactly three characters long never does.
    placement.docked = ReadSetting("Docked", kSectionToolbar, docked, 80) && docked.size() == 3 &&
                       std::equal(docked.begin(), docked.end(), "yes",
                                  [](char a, char b) { return (a | 0x20) == b; });
    std::int32_t rows = 0;
    // A missing NbRows keeps rows at 0.
    if (ReadSettingInt("NbRows", kSectionToolbar, rows)) placement.rows = rows;
    return true;
}

void SavePalettePlacement(const PalettePlacementRecord& placement) {
    // All three values are written while one ScopedSettingsBatch lives, until the function
    // returns; a negative row count is stored as 0.
    ScopedSettingsBatch batch;
    WriteSettingRect("Dimensions", kSectionToolbar, placement.rect);
    WriteSettingBool("Docked", kSectionToolbar, placement.docked);
    WriteSettingInt("NbRows", kSectionToolbar, std::max(placement.rows, 0));
}

PalettePlace PlaceToolPalette(const PalettePlacementRecord& placement, int mainLeft) {
    PalettePlace place;
    const WindowRect& r = placement.rect;
    // Only the side is chosen here; x, y, width and rows stay 0. A rect 28 pixels high goes to the
    // top, one 400 high whose left edge is 5 pixels right of mainLeft goes left, and one 50 pixels
    // right goes right.
    if (placement.docked) {
        if (r.Height() <= 30) place.dock = PaletteDock::Top;
        else if (r.left - mainLeft < 10) place.dock = PaletteDock::Left;
        else place.dock = PaletteDock::Right;
        return place;
    }
    place.dock = PaletteDock::Floating;
    // A stored rect at left 100, top 200 gives a frame at x 98, y 182.
    place.x = r.left - 2;
    place.y = r.top - 18;
    place.width = r.Width();
    place.rows = std::max(placement.rows, 0);
    return place;
}

// m_opened is declared first and so is initialised first, copying layout before m_layout moves
// from it; in the other order m_opened would take a moved-from vector.
PaletteCustomizer::PaletteCustomizer(PaletteLayout layout) : m_opened(layout), m_layout(std::move(layout)) {}

PaletteLayout PaletteCustomizer::Available() const {
    // The separator 0 heads the list whatever the layout holds, so it can be inserted any number
    // of times.
    PaletteLayout available{0};
    for (const PaletteButton& b : PaletteButtons())
        if (std::find(m_layout.begin(), m_layout.end(), b.command) == m_layout.end()) available.push_back(b.command);
    return available;
}

bool PaletteCustomizer::Insert(int command, int at) {
    const PaletteLayout available = Available();
    // Only commands from Available are accepted: a button already placed, or one not in the table,
    // gives false and leaves the layout unchanged.
    if (std::find(available.begin(), available.end(), command) == available.end()) return false;
    if (at < 0 || at > static_cast<int>(m_layout.size())) at = static_cast<int>(m_layout.size());
    m_layout.insert(m_layout.begin() + at, command);
    return true;
}

bool PaletteCustomizer::Remove(int at) {
    if (at < 0 || at >= static_cast<int>(m_layout.size())) return false;
    m_layout.erase(m_layout.begin() + at);
    return true;
}

bool PaletteCustomizer::MoveUp(int at) {
    // Position 0 has nothing above it.
    if (at <= 0 || at >= static_cast<int>(m_layout.size())) return false;
    std::swap(m_layout[at - 1], m_layout[at]);
    return true;
}

bool PaletteCustomizer::MoveDown(int at) {
    // Checking at + 1 makes the last entry fail, since it has nothing below it.
    if (at < 0 || at + 1 >= static_cast<int>(m_layout.size())) return false;
    std::swap(m_layout[at], m_layout[at + 1]);
    return true;
}
