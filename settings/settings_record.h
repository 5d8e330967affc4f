#pragma once
// Every user preference of the program, with its built-in default. The application owns one record;
// the Settings dialog edits a copy. Copying a record copies every field (texts included).
//
// Types follow the stored forms: "bool32" fields are 32-bit integers (0 false, 1 true), colours are
// 32-bit values with red in the low byte, font heights are in points, times are femtoseconds and
// lengths hundredths of a millimetre unless said.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "platform/font_colour.h"
#include "settings/clipboard_options.h"

// A default font of the record: the given face and size in points, weight 400, character set 1
// unless given, output precision 4, clip precision 0, quality 2, pitch and family 4.
LogFont SettingsDefaultFont(const char* face, int points, int charSet = 1);

// Fields in their fixed order; the comment gives the stored value name ("-" = not stored in the
// settings store) and, where it is missing from the configuration file, "not in config".
struct SettingsRecord {
    std::int32_t PropertiesTab = 0;                  // "Properties Tab": page 0-5 of the Settings dialog
    std::string DesignPath = "Projects";             // "Design Path": relative to the program folder unless absolute
    std::int32_t CheckUpdates = 1;                   // "Check Updates", not in config
    std::int32_t CheckUpdatesWhen = 1;               // "Check Updates When": 0 daily, 1 weekly, 2 every 30 days, 3 every start; not in config
    std::int32_t ShowCursor = 1;                     // "Show Cursor"
    std::int32_t ShowPalette = 1;                    // "Show Palette"
    std::int32_t ShowHidden = 1;                     // "Show Hidden"
    std::int32_t ShowPrintHeadersFooters = 1;        // "Show Print Headers Footers", not in config
    std::int32_t ShowLockedEdge = 1;                 // "Show Locked Edge"
    std::int32_t Autopan = 1;                        // "Autopan"
    std::int32_t SlopedEdge = 1;                     // "Sloped Edge"
    std::int32_t SystemUnit = 0;                     // "System Unit": 0 mm, 1 mils; the factory defaults keep it
    std::int32_t DoAutoBackup = 0;                   // "Do Auto Backup"
    std::int32_t AutoBackupInterval = 10;            // "Auto Backup Interval", minutes
    std::int32_t AutoBackupRevision = 6;             // "Auto Backup Revision", copies kept
    std::int32_t UndoDepth = 50;                     // -: most actions a diagram's history keeps
    LogFont SignalFont = SettingsDefaultFont("Arial", 11);  // "Signal Font"
    LogFont RulerFont = SettingsDefaultFont("Arial", 10);   // "Ruler Font"
    Colour HiddenObjectColor = Rgb(157, 154, 148);   // "Hidden Object Color"
    Colour SignalNameZoneColor = Rgb(234, 230, 212); // "Signal Name zone Color"
    Colour UnselectedSignalColor = Rgb(0, 0, 0);     // "Unselected Signal Color"
    Colour SignalColor = Rgb(0, 0, 0);               // "Signal Color"
    Colour ClockColor = Rgb(0, 0, 0);                // "Clock Color"
    Colour BusColor = Rgb(0, 0, 0);                  // "Bus Color"
    Colour SelectedSignalColor = Rgb(200, 0, 0);     // "Selected Signal Color"
    Colour LockedSignalColor = Rgb(0, 0, 0);         // "Locked Signal Color"
    Colour ExpandedBusColor = Rgb(157, 154, 148);    // "Expanded bus Color"
    Colour TextLimitWindowColor = Rgb(255, 255, 196); // "TextLimit Window Color"
    Colour RulerColor = Rgb(0, 0, 0);                // "Ruler Color"
    Colour CursorColor = Rgb(0, 0, 0);               // "Cursor Color"
    Colour EndDiagramColor = Rgb(255, 0, 0);         // "End diagram Color"
    Colour ReferenceCursorColor = Rgb(255, 0, 0);    // "Reference Cursor Color"
    std::string DefaultFlagType = "Wait";            // "Default Flag Type"
    double EndDiagram = 1000000.0 * 500;             // "End Diagram": end of a new diagram, fs
    std::int32_t SigzoneWidth = 4000;                // "Sigzone Width": name column; at least 4000 after loading
    std::int32_t BreakStyle = 0;                     // "Break Style": 0 Curved, 1 Wave, 2 Dotted
    std::int32_t Height = 700;                       // "Height": height of a new waveform row
    std::int32_t GridWidth = 1;                      // "Grid Width"
    std::int32_t GridType = 2;                       // "Grid Type": 0-5
    std::int32_t DocumentUnit = 1;                   // "Document Unit": time unit of a new diagram (1 = ns)
    // Label type codes of new objects (0 Blank, 8 Measure, 9 Name).
    std::int32_t DefaultLabelSignal = 0;             // "Default Label Signal"
    std::int32_t DefaultLabelBus = 0;                // "Default Label Bus"
    std::int32_t DefaultLabelClock = 0;              // "Default Label Clock"
    std::int32_t DefaultLabelCustomRuler = 0;        // "Default Label Custom Ruler"
    std::int32_t DefaultLabelDelay = 9;              // "Default Label Delay"
    std::int32_t DefaultLabelConstraint = 9;         // "Default Label Constraint"
    std::int32_t DefaultLabelSampleEvent = 9;        // "Default Label Sample Event"
    std::int32_t DefaultLabelFlagEvent = 9;          // "Default Label Flag Event"
    std::int32_t DefaultLabelMeasure = 8;            // "Default Label Measure"
    LogFont LabelFont = SettingsDefaultFont("Verdana", 9);        // "Label Font"
    LogFont DelayFont = SettingsDefaultFont("Arial", 10);         // "Delay Font"
    LogFont ConstraintFont = SettingsDefaultFont("Arial", 10);    // "Constraint Font"
    LogFont AnnotationFont = SettingsDefaultFont("Arial", 12);    // "Annotation Font"
    LogFont CustomRulerFont = SettingsDefaultFont("Arial", 10);   // "Custom Ruler Font"
    LogFont FlagEventFont = SettingsDefaultFont("Arial", 11);     // "Flag Event Font"
    LogFont SampleEventFont = SettingsDefaultFont("Arial", 11);   // "Sample Event Font"
    LogFont PrintHeaderFooterFont = SettingsDefaultFont("Arial", 12); // "Print Header/Footer Font"
    LogFont MeasureFont = SettingsDefaultFont("Arial", 10);       // "Measure Font"
    LogFont DrawingFont = SettingsDefaultFont("Arial", 10);       // "Drawing Font", not in config
    Colour LabelColor = Rgb(0, 0, 0);                // "Label Color"
    Colour DelayColor = Rgb(0, 0, 0);                // "Delay Color"
    Colour ConstraintColor = Rgb(0, 0, 0);           // "Constraint Color"
    Colour CustomRuleColor = Rgb(0, 0, 0);           // "Custom Rule Color"
    Colour AnnotationColor = Rgb(0, 0, 255);         // "Annotation Color"
    Colour BreakColor = Rgb(0, 0, 0);                // "Break Color"
    Colour FlagEventColor = Rgb(0, 0, 0);            // "Flag Event Color"
    Colour SampleEventColor = Rgb(0, 0, 0);          // "Sample Event Color"
    Colour HeaderFooterFontColor = Rgb(192, 192, 192); // "Header/Footer Font Color"
    Colour MeasureColor = Rgb(0, 0, 0);              // "Measure Color"
    Colour DrawingColor = Rgb(0, 0, 0);              // "Drawing Color", not in config
    Colour DrawingTextColor = Rgb(0, 0, 255);        // "Drawing Text Color", not in config
    std::int32_t SubscriptNumberOfFirstChar = 1;     // "Subscript Number of First Char"
    std::int32_t SubscriptPercent = 80;              // "Subscript Percent"
    std::int32_t SubscriptOffset = -10;              // "Subscript Offset"
    std::int32_t UndefStateHatch = 0;                // "Undef State Hatch": 0-3
    std::int32_t UncertaintyHatch = 0;               // "Uncertainty Hatch": 0-3
    std::int32_t NumberOfDecimals = 0;               // "Number of Decimals"
    std::int32_t PrintingTopFrame = 0;               // "Printing Top Frame"
    std::int32_t PrintingBottomFrame = 0;            // "Printing Bottom Frame"
    std::int32_t PrintingLeftFrame = 0;              // "Printing Left Frame"
    std::int32_t PrintingRightFrame = 0;             // "Printing Right Frame"
    std::int32_t PrintingInsideFrame = 0;            // "Printing Inside Frame"
    std::int32_t PrintingWhatAnnotation = 1;         // "Printing What Annotation"
    std::int32_t PrintingWhatCustomRuler = 1;        // "Printing What Custom Ruler"
    std::int32_t PrintingWhatDelay = 1;              // "Printing What Delay"
    std::int32_t PrintingWhatEndDiagramMarker = 1;   // "Printing What End Diagram Marker"
    std::int32_t PrintingWhatSignalName = 1;         // "Printing What Signal Name"
    std::int32_t PrintingWhatReferenceMarker = 1;    // "Printing What Reference Marker"
    std::int32_t PrintingWhatRuler = 1;              // "Printing What Ruler"
    std::int32_t PrintingWhatRulerOnAllPages = 1;    // "Printing What Ruler on All Pages"
    std::int32_t PrintingWhatSignalSpacer = 1;       // "Printing What Signal Spacer"
    std::int32_t PrintingWhatHeadersFooters = 1;     // "Printing What Headers Footers"
    std::string Author;                              // "Author" of a new diagram
    std::string Company;                             // "Company" of a new diagram
    Colour InvalidColor = Rgb(80, 80, 80);           // "Invalid Color"
    Colour UncertaintyColor = Rgb(125, 125, 125);    // "Uncertainty Color"
    // The clipboard block: the layout of ClipboardOptions (see GetClipboardBlock).
    std::string ClipboardFromWaveform;               // -
    std::string ClipboardToWaveform;                 // -
    std::int32_t ClipboardMonochrome = 0;            // "Clipboard Monochrome"
    std::int32_t ClipboardWhatAnnotation = 1;        // "Clipboard what Annotation"
    std::int32_t ClipboardWhatCustomRuler = 1;       // "Clipboard what Custom Ruler"
    std::int32_t ClipboardWhatDelay = 1;             // "Clipboard what Delay"
    std::int32_t ClipboardWhatEnd = 0;               // "Clipboard what End"
    std::int32_t ClipboardWhatName = 1;              // "Clipboard what Name"
    std::int32_t ClipboardWhatRef = 0;               // "Clipboard what Ref"
    std::int32_t ClipboardWhatRuler = 1;             // "Clipboard what Ruler"
    std::int32_t ClipboardWhatSeparator = 1;         // "Clipboard what Separator"
    std::int32_t ClipboardTimeFrom = 0;              // -: display units
    std::int32_t ClipboardTimeTo = 0;                // -: 0 = the end of the diagram
    std::int32_t ClipboardSizeX = 170;               // "Clipboard Size X", mm, not in config
    std::int32_t ClipboardSizeY = 100;               // "Clipboard Size Y", mm, not in config
    std::int32_t ClipboardSizeUnit = 1;              // "Clipboard Size Unit": 0 mm, 1 mils, 2 pixels; not in config
    std::int32_t PrintParametersHorizontalGrid = 1;  // "Print Parameters Horizontal Grid"
    std::int32_t PrintParametersVerticalGrid = 1;    // "Print Parameters Vertical Grid"
    LogFont ParametersFont = SettingsDefaultFont("Courier New", 12, 0); // "Parameters Font"
    Colour PrintParametersColor = Rgb(0, 0, 0);      // "Print Parameters Color"

    // The block from ClipboardFromWaveform to ClipboardSizeUnit as one value, and back.
    ClipboardOptions GetClipboardBlock() const;
    void SetClipboardBlock(const ClipboardOptions& options);

    bool operator==(const SettingsRecord&) const = default;
};

// Puts every built-in default into the record, except SystemUnit, which keeps its value (so that
// Factory Setting leaves the unit of lengths alone).
void SetDefaultSettings(SettingsRecord& record);

// One row of the field table: what the settings store and the configuration file need to walk the
// record in its order.
enum class SettingType { Bool, Int, Colour, Font, Text, Double };
enum class SettingSection { None, Global, Worksheet };

struct SettingField {
    const char* field;         // the member's name
    SettingType type;
    const char* valueName;     // stored value name, nullptr when the store does not keep it
    SettingSection section;    // None exactly when valueName is nullptr
    bool inConfigFile;
    std::variant<std::int32_t SettingsRecord::*, Colour SettingsRecord::*, LogFont SettingsRecord::*,
                 std::string SettingsRecord::*, double SettingsRecord::*>
        member;
};

// All 116 fields in record order.
std::span<const SettingField> SettingsFields();
// The field of that value name (exact comparison), or nullptr.
const SettingField* FindSettingField(const char* valueName);
