/*
 * Builds the menu bar as a tree of MenuItem values for each MenuKind and finds items in it by
 * command id. The File and View menus depend on the kind. Only Diagram gets the Edit, Add, Insert,
 * State, Measure and Options menus, and every kind ends with Window and Help. FindMenuItem walks
 * the tree depth first. MenuPictures is a separate fixed table built once.
 */
#include "shell/menu_model.h"

namespace {

// A command item with no submenu; checkable is set for items that take a check mark, such as
// Toolbar and Status Bar.
MenuItem Item(int id, const char* text, bool checkable = false) { return MenuItem{id, text, checkable, {}}; }
// A separator: an item built with every field at its default.
MenuItem Sep() { return MenuItem{}; }
// A submenu holder has id 0, so only its children can be found by id.
MenuItem Sub(const char* text, std::vector<MenuItem> items) { return MenuItem{0, text, false, std::move(items)}; }

MenuItem FileMenu(MenuKind kind) {
    // In the labels, "&" marks the access letter and "\t" comes before the shortcut text; "&&", as
    // in Search && Replace, stands for a literal "&".
    std::vector<MenuItem> items = {Item(cmd::kFileNew, "&New\tCtrl+N"), Item(cmd::kFileOpen, "&Open...\tCtrl+O")};
    // Log windows close through kLogFileClose, every other kind through kFileClose.
    if (kind == MenuKind::Log) {
        items.push_back(Item(cmd::kLogFileClose, "&Close"));
    } else {
        items.push_back(Item(cmd::kFileClose, "&Close"));
    }
    if (kind == MenuKind::Diagram) {
        // Only Diagram gets saving, merging, import, export, properties and printing; the last
        // item carries kMruFirst, the first recent-file id, where the recent files list goes.
        items.insert(items.end(), {Item(cmd::kFileSave, "&Save\tCtrl+S"), Item(cmd::kFileSaveAs, "Save &As ..."), Sep(),
                                   Item(cmd::kMergeDiagrams, "Merge Diagrams ..."), Item(cmd::kFileImport, "&Import"),
                                   Sub("&Export", {Item(cmd::kExportTdml, "Tdml\tCtrl+T"), Item(cmd::kExportBitmap, "Bitmap\tCtrl+B")}), Sep(),
                                   Item(cmd::kDiagramProperties, "Diagram Properties ..."), Sep(),
                                   Item(cmd::kFilePrint, "&Print...\tCtrl+P"), Item(cmd::kFilePrintPreview, "Print Pre&view"),
                                   Item(cmd::kFilePrintSetup, "P&rint Setup..."), Sep(),
                                   Item(cmd::kMruFirst, "Recent files list")});
    } else {
        // The parameters are the diagram's: their tab saves it with the key the diagram's has.
        if (kind == MenuKind::Parameters) items.push_back(Item(cmd::kFileSave, "&Save\tCtrl+S"));
        // Traced for Log: New, Open, Close, separator, Print Setup, separator, Exit; Parameters
        // adds Save after Close.
        items.push_back(Sep());
        items.push_back(Item(cmd::kFilePrintSetup, "P&rint Setup..."));
    }
    items.push_back(Sep());
    items.push_back(Item(cmd::kAppExit, "E&xit"));
    return Sub("&File", std::move(items));
}

MenuItem WindowMenu() {
    return Sub("&Window", {Item(cmd::kWindowMinimizeAll, "&Minimize All"), Item(cmd::kWindowSplit, "&Split")});
}

MenuItem HelpMenu() {
    return Sub("&Help", {Item(cmd::kHelpContents, "&Contents ...\tF1"), Item(cmd::kContextHelp, "What's This ?\tShift+F1"),
                         Sep(), Item(cmd::kHelpHomePage, "&Home Page"), Item(cmd::kHelpCheckUpdate, "Check Update"), Sep(),
                         Item(cmd::kAppAbout, "&About Velmora...")});
}

// Shared by both forms of the View menu, so the toolbar item is alike in each.
MenuItem ViewBars() { return Item(cmd::kViewToolbar, "&Toolbar", true); }

}  // namespace

// The bar's order is the order pushed here: File first, then the kind's own menus, then Window and
// Help.
MenuBarModel BuildMenuBarModel(MenuKind kind) {
    MenuBarModel m;
    m.menus.push_back(FileMenu(kind));
    if (kind == MenuKind::Diagram) {
        // UpdateFrameCommand reads the Undo and Redo texts from this Diagram Edit menu when no
        // diagram answers.
        m.menus.push_back(Sub("&Edit", {
            Item(cmd::kEditUndo, "&Undo\tCtrl+Z"), Item(cmd::kEditRedo, "&Redo\tCtrl+Y"),
            Item(cmd::kEditRepeat, "Repeat\tCtrl+R"), Sep(),
            Item(cmd::kEditCutWaveform, "Cut Waveform\tCtrl+X"), Item(cmd::kEditCopyWaveform, "Copy Waveform\tCtrl+C"),
            Item(cmd::kEditPasteWaveform, "Paste Waveform\tCtrl+V"), Sep(),
            Item(cmd::kEditDelete, "&Delete\tDel"), Item(cmd::kSelectAllWaveforms, "Select all Waveforms"), Sep(),
            Item(cmd::kLockWaveform, "&Lock Waveform"), Item(cmd::kEditHide, "&Hide"),
            Item(cmd::kSmoothLevels, "Smooth Levels"), Item(cmd::kConvertWaveform, "Convert waveform"), Sep(),
            Item(cmd::kProperties, "Properties ..."), Item(cmd::kModifyEndEvent, "&Modify end event ..."),
            Item(cmd::kSearchReplace, "Search && Replace Waveform Name ..."), Sep(),
            Item(cmd::kEditCopyToClipboard, "Copy to Clip&board ..."),
        }));
        m.menus.push_back(Sub("&View", {
            Item(cmd::kToolPalette, "Tool Palette", true), ViewBars(), Item(cmd::kViewStatusBar, "&Status Bar", true), Sep(),
            Item(cmd::kGrowView, "Grow View\tCtrl++"), Item(cmd::kShrinkView, "Shrink View\tCtrl+-"),
            Item(cmd::kFullView, "Full View\tCtrl+F"), Item(cmd::kRangeView, "Range View ..."),
            Item(cmd::kGrowRegion, "&Grow Region"), Sep(),
            Sub("Reach", {Item(cmd::kReachFirst, "First"), Item(cmd::kReachPrevious, "Previous"),
                          Item(cmd::kReachNext, "Next"), Item(cmd::kReachLast, "Last")}),
            Sep(), Item(cmd::kShowHidden, "Sho&w Hidden", true), Item(cmd::kShowLockedEdges, "Show Locked Edges", true), Sep(),
            Item(cmd::kParametersSpreadsheet, "Parameters Spreadsheet"),
        }));
        m.menus.push_back(Sub("&Add", {Item(cmd::kAddSignal, "&Signal ..."), Item(cmd::kAddClock, "&Clock ..."),
                                       Item(cmd::kAddBus, "&Bus ..."), Item(cmd::kAddCustomRuler, "Custom Ruler ..."),
                                       Item(cmd::kAddWaveformSeparator, "Waveform Separator ...")}));
        m.menus.push_back(Sub("&Insert", {
            Item(cmd::kInsertPulse, "Pulse"), Item(cmd::kInsertClockCycles, "Clock Cycles"),
            Item(cmd::kInsertContactBounce, "Contact Bounce"), Sep(), Item(cmd::kInsertDelay, "&Delay"),
            Item(cmd::kInsertMeasure, "Measure"), Item(cmd::kInsertRelationship, "RelationShip"), Sep(),
            Item(cmd::kInsertAnnotation, "&Annotation"), Item(cmd::kInsertTimeBreak, "Time Break"),
            Item(cmd::kInsertSampleEvent, "Sample Event"), Item(cmd::kInsertFlagEvent, "Flag Event"),
            Sub("Draw", {Item(cmd::kDrawLine, "Line"), Item(cmd::kDrawBrace, "Brace"), Item(cmd::kDrawBox, "Box")}),
        }));
        m.menus.push_back(Sub("&State", {Item(cmd::kStateHigh, "&High"), Item(cmd::kStateLow, "&Low"),
                                         Item(cmd::kStateHighZ, "High &Z"), Item(cmd::kStateValid, "&Valid"),
                                         Item(cmd::kStateInvalid, "&Invalid")}));
        // Both Measure items are checkable; UpdateFrameCommand checks exactly one of them when a
        // view exists.
        m.menus.push_back(Sub("&Measure", {Item(cmd::kMeasureFromZero, "Measure from &Zero", true),
                                           Item(cmd::kMeasureFromRef, "Measure from &Ref ...", true), Sep(),
                                           Item(cmd::kShowTimeCursor, "&Show Time Cursor", true)}));
        m.menus.push_back(Sub("&Options", {Item(cmd::kSnapToClock, "Snap to Clock ...", true), Item(cmd::kAutoPan, "&Auto Pan", true),
                                           Item(cmd::kAutobackup, "Autobackup", true), Sep(),
                                           Item(cmd::kPaletteCustomization, "Palette Customization ..."),
                                           Item(cmd::kSetting, "Se&tting ...")}));
    } else {
        // Other kinds get only a View menu with toolbar and status bar; Parameters also gets a
        // Diagram item.
        std::vector<MenuItem> view = {ViewBars(), Item(cmd::kViewStatusBar, "&Status Bar", true)};
        if (kind == MenuKind::Parameters) view.push_back(Item(cmd::kViewDiagram, "Diagram"));
        m.menus.push_back(Sub("&View", std::move(view)));
    }
    m.menus.push_back(WindowMenu());
    m.menus.push_back(HelpMenu());
    return m;
}

namespace {
const MenuItem* FindIn(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        // The id != 0 test keeps a search for 0 from matching a submenu holder, whose id is 0.
        if (item.id == id && id != 0) return &item;
        // Depth first in menu order: an item's submenu is searched before the items after it, and
        // the first match wins. The pointer points into the model and stays valid only while that
        // model lives unchanged.
        if (const MenuItem* found = FindIn(item.submenu, id)) return found;
    }
    return nullptr;
}
}  // namespace

const MenuItem* FindMenuItem(const MenuBarModel& model, int id) { return FindIn(model.menus, id); }

const std::vector<MenuPicture>& MenuPictures() {
    // A function-local static, built on the first call; every call returns the same vector by
    // reference.
    static const std::vector<MenuPicture> pictures = {
        {57600, 250, 0},   {57601, 251, 0},   {57635, 279, 324}, {32815, 280, 325}, {32773, 281, 0},
        {32774, 282, 0},   {32772, 283, 0},   {32781, 346, 0},   {32775, 284, 0},   {32834, 285, 326},
        {57634, 286, 327}, {57637, 287, 328}, {57607, 288, 329}, {57609, 339, 0},   {32770, 289, 0},
        {57644, 290, 330}, {57640, 291, 331}, {57603, 292, 332}, {32771, 294, 0},   {32856, 296, 303},
        {57669, 297, 0},   {32824, 255, 304}, {32818, 256, 305}, {32801, 257, 306}, {32826, 258, 307},
        {32820, 259, 308}, {32844, 260, 309}, {32809, 261, 310}, {32813, 262, 311}, {32810, 264, 313},
        {32838, 266, 315}, {32846, 267, 316}, {32868, 433, 434}, {32869, 485, 486}, {32802, 269, 318},
        {32825, 270, 319}, {32811, 271, 320}, {32847, 272, 321}, {32878, 265, 314}, {32812, 273, 322},
        {32857, 361, 364}, {32858, 360, 363}, {32860, 359, 366}, {32859, 358, 362}, {32861, 371, 372},
        {32816, 375, 376},
    };
    return pictures;
}
