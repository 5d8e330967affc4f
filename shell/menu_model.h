#pragma once
// The program's menus as data: one model per menu resource (129 diagrams, 478 logs, 479
// parameters), from which the window layer builds native menus. Texts keep "&" before the
// mnemonic and "\t" before the accelerator.
#include <string>
#include <vector>

#include "platform/menu_item.h"

namespace cmd {
// Commands take the ids 0x8000 to 0xDFFF, framework commands (File, Edit, Window, Help, the
// bars and recent files) 0xE100 to 0xEFFF; windows and controls take others.
constexpr bool IsCommandId(int id) { return (id >= 0x8000 && id <= 0xDFFF) || (id >= 0xE100 && id <= 0xEFFF); }
// Framework commands.
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileClose = 57602;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFilePrintSetup = 57606;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintPreview = 57609;
constexpr int kAppExit = 57665;
constexpr int kAppAbout = 57664;
constexpr int kContextHelp = 57669;
constexpr int kWindowMinimizeAll = 57649;
constexpr int kWindowSplit = 57653;
constexpr int kViewToolbar = 59392;
constexpr int kViewStatusBar = 59393;
constexpr int kMruFirst = 59394;  // 59394 to 59401: the recent files
constexpr int kMruLast = 59401;
constexpr int kLogFileClose = 32876;
// Window menu entries listing the open windows (ours, not a resource's).
constexpr int kWindowListFirst = 33900;
constexpr int kWindowListLast = 33999;
// The program's commands named by the menus and toolbars.
constexpr int kGrowRegion = 32770;
constexpr int kShrinkView = 32771;
constexpr int kGrowView = 32772;
constexpr int kFullView = 32773;
constexpr int kRangeView = 32774;
constexpr int kHelpContents = 32775;
constexpr int kHelpHomePage = 32776;
constexpr int kHelpCheckUpdate = 32777;
constexpr int kParametersSpreadsheet = 32781;
constexpr int kViewDiagram = 32783;
constexpr int kSnapToClock = 32794;
constexpr int kAutobackup = 32795;
constexpr int kSetting = 32796;
constexpr int kShowTimeCursor = 32797;
constexpr int kMeasureFromZero = 32798;
constexpr int kAddClock = 32801;
constexpr int kAddSignal = 32802;
constexpr int kAddVariable = 32807;
constexpr int kStateHigh = 32809;
constexpr int kStateLow = 32810;
constexpr int kStateHighZ = 32811;
constexpr int kStateValid = 32812;
constexpr int kStateInvalid = 32813;
constexpr int kEditDelete = 32815;
constexpr int kLockWaveform = 32816;
constexpr int kAddBus = 32818;
constexpr int kInsertDelay = 32820;
constexpr int kInsertTimeBreak = 32824;
constexpr int kInsertAnnotation = 32825;
constexpr int kAddCustomRuler = 32826;
constexpr int kMeasureFromRef = 32827;
constexpr int kModifyEndEvent = 32831;
constexpr int kToolPalette = 32832;
constexpr int kShowHidden = 32833;
constexpr int kEditHide = 32834;
constexpr int kSearchReplace = 32836;
constexpr int kAutoPan = 32837;
constexpr int kPointer = 32838;
constexpr int kPaletteCustomization = 32840;
constexpr int kProperties = 32841;
constexpr int kInsertFlagEvent = 32844;
constexpr int kInsertPulse = 32846;
constexpr int kInsertRelationship = 32847;
constexpr int kSmoothLevels = 32848;
constexpr int kShowLockedEdges = 32849;
constexpr int kFileImport = 32853;
constexpr int kExportTdml = 32854;
constexpr int kEditUndo = 32856;
constexpr int kReachFirst = 32857;
constexpr int kReachLast = 32858;
constexpr int kReachNext = 32859;
constexpr int kReachPrevious = 32860;
constexpr int kInsertSampleEvent = 32861;
constexpr int kConvertToSignal = 32862;
constexpr int kConvertToCustomRuler = 32863;
constexpr int kConvertWaveform = 32866;
constexpr int kAddWaveformSeparator = 32867;
constexpr int kInsertContactBounce = 32868;
constexpr int kInsertClockCycles = 32869;
constexpr int kDiagramProperties = 32870;
constexpr int kEditCopyToClipboard = 32875;
constexpr int kSelectAllWaveforms = 32873;
constexpr int kMergeDiagrams = 32874;
constexpr int kInsertMeasure = 32878;
constexpr int kExportBitmap = 32883;
constexpr int kDrawLine = 32885;
constexpr int kDrawBrace = 32886;
constexpr int kDrawBox = 32887;
constexpr int kEditCopyWaveform = 57634;
constexpr int kEditCutWaveform = 57635;
constexpr int kEditPasteWaveform = 57637;
constexpr int kEditRepeat = 57640;
constexpr int kEditRedo = 57644;
}  // namespace cmd

struct MenuBarModel {
    std::vector<MenuItem> menus;  // each a submenu item: the title and its items
};

enum class MenuKind { Diagram = 129, Log = 478, Parameters = 479 };

MenuBarModel BuildMenuBarModel(MenuKind kind);

// Depth-first search by command; nullptr when absent.
const MenuItem* FindMenuItem(const MenuBarModel& model, int id);

// The menu picture of a command (normal and grey picture ids; 0 when it has none).
struct MenuPicture {
    int command;
    int normal;
    int grey;
};
const std::vector<MenuPicture>& MenuPictures();

// Position of Edit/Convert waveform in the Edit menu.
constexpr int kConvertWaveformPosition = 14;
