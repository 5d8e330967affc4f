/*
 * Builds default fonts, copies the clipboard and export options between the record and a
 * ClipboardOptions block, and resets the record to defaults. It also holds the table that drives
 * loading and saving: for each member of the record, its name, type, value name, section, a flag
 * and a pointer to the member. LoadSettings and SaveSettings walk that table through
 * SettingsFields, and FindSettingField looks up an entry by value name.
 */
#include "settings/settings_record.h"

#include <cstring>

// Starts from MakeLogFont, then overrides the character set, cut to its low eight bits, and four
// more fields with fixed numbers.
LogFont SettingsDefaultFont(const char* face, int points, int charSet) {
    LogFont f = MakeLogFont(face, points);
    f.charSet = static_cast<std::uint8_t>(charSet);
    f.outPrecision = 4;
    f.clipPrecision = 0;
    f.quality = 2;
    f.pitchAndFamily = 4;
    return f;
}

// Copies field for field into a fresh block. typedSize is not filled here and keeps whatever
// ClipboardOptions gives it by default. A new clipboard field must be added both here and in
// SetClipboardBlock.
ClipboardOptions SettingsRecord::GetClipboardBlock() const {
    ClipboardOptions o;
    o.fromWaveform = ClipboardFromWaveform;
    o.toWaveform = ClipboardToWaveform;
    o.monochrome = ClipboardMonochrome;
    o.whatAnnotation = ClipboardWhatAnnotation;
    o.whatCustomRuler = ClipboardWhatCustomRuler;
    o.whatDelay = ClipboardWhatDelay;
    o.whatEnd = ClipboardWhatEnd;
    o.whatName = ClipboardWhatName;
    o.whatRef = ClipboardWhatRef;
    o.whatRuler = ClipboardWhatRuler;
    o.whatSeparator = ClipboardWhatSeparator;
    o.timeFrom = ClipboardTimeFrom;
    o.timeTo = ClipboardTimeTo;
    o.sizeX = ClipboardSizeX;
    o.sizeY = ClipboardSizeY;
    o.sizeUnit = ClipboardSizeUnit;
    return o;
}

// The mirror of GetClipboardBlock; the block's typedSize is not kept in the record.
void SettingsRecord::SetClipboardBlock(const ClipboardOptions& o) {
    ClipboardFromWaveform = o.fromWaveform;
    ClipboardToWaveform = o.toWaveform;
    ClipboardMonochrome = o.monochrome;
    ClipboardWhatAnnotation = o.whatAnnotation;
    ClipboardWhatCustomRuler = o.whatCustomRuler;
    ClipboardWhatDelay = o.whatDelay;
    ClipboardWhatEnd = o.whatEnd;
    ClipboardWhatName = o.whatName;
    ClipboardWhatRef = o.whatRef;
    ClipboardWhatRuler = o.whatRuler;
    ClipboardWhatSeparator = o.whatSeparator;
    ClipboardTimeFrom = o.timeFrom;
    ClipboardTimeTo = o.timeTo;
    ClipboardSizeX = o.sizeX;
    ClipboardSizeY = o.sizeY;
    ClipboardSizeUnit = o.sizeUnit;
}

// Replaces every field with its default except SystemUnit, which is read first and put back.
void SetDefaultSettings(SettingsRecord& record) {
    const std::int32_t unit = record.SystemUnit;
    record = SettingsRecord{};
    record.SystemUnit = unit;
}

namespace {

using T = SettingType;
// G, W and N shorten the sections in the table below, and T shortens SettingType.
constexpr SettingSection G = SettingSection::Global;
constexpr SettingSection W = SettingSection::Worksheet;
constexpr SettingSection N = SettingSection::None;

// The first field is the stringized member name, and the last is a pointer to the member of that
// same name, so the two cannot disagree.
#define VELMORA_FIELD(name, type, value, section, cfg) \
    SettingField{#name, type, value, section, cfg, &SettingsRecord::name}

// Table order is the order in which fields are written, and the order of reading within each
// section. The value names are the store's keys exactly as they stand, odd case included
// ("Clipboard what Annotation", "Signal Name zone Color"), so changing one loses the stored value.
// Entries with a null value name and section N live only in the record: UndoDepth, the two
// clipboard waveforms and the clipboard time range. A Bool type on an int32 member makes it read
// and written through the bool calls.
const SettingField kFields[] = {
    VELMORA_FIELD(PropertiesTab, T::Int, "Properties Tab", G, true),
    VELMORA_FIELD(DesignPath, T::Text, "Design Path", G, true),
    VELMORA_FIELD(CheckUpdates, T::Bool, "Check Updates", G, false),
    VELMORA_FIELD(CheckUpdatesWhen, T::Int, "Check Updates When", G, false),
    VELMORA_FIELD(ShowCursor, T::Bool, "Show Cursor", G, true),
    VELMORA_FIELD(ShowPalette, T::Bool, "Show Palette", G, true),
    VELMORA_FIELD(ShowHidden, T::Bool, "Show Hidden", G, true),
    VELMORA_FIELD(ShowPrintHeadersFooters, T::Bool, "Show Print Headers Footers", G, false),
    VELMORA_FIELD(ShowLockedEdge, T::Bool, "Show Locked Edge", G, true),
    VELMORA_FIELD(Autopan, T::Bool, "Autopan", G, true),
    VELMORA_FIELD(SlopedEdge, T::Bool, "Sloped Edge", G, true),
    VELMORA_FIELD(SystemUnit, T::Bool, "System Unit", G, true),
    VELMORA_FIELD(DoAutoBackup, T::Bool, "Do Auto Backup", G, true),
    VELMORA_FIELD(AutoBackupInterval, T::Int, "Auto Backup Interval", G, true),
    VELMORA_FIELD(AutoBackupRevision, T::Int, "Auto Backup Revision", G, true),
    VELMORA_FIELD(UndoDepth, T::Int, nullptr, N, true),
    VELMORA_FIELD(SignalFont, T::Font, "Signal Font", G, true),
    VELMORA_FIELD(RulerFont, T::Font, "Ruler Font", G, true),
    VELMORA_FIELD(HiddenObjectColor, T::Colour, "Hidden Object Color", G, true),
    VELMORA_FIELD(SignalNameZoneColor, T::Colour, "Signal Name zone Color", G, true),
    VELMORA_FIELD(UnselectedSignalColor, T::Colour, "Unselected Signal Color", G, true),
    VELMORA_FIELD(SignalColor, T::Colour, "Signal Color", G, true),
    VELMORA_FIELD(ClockColor, T::Colour, "Clock Color", G, true),
    VELMORA_FIELD(BusColor, T::Colour, "Bus Color", G, true),
    VELMORA_FIELD(SelectedSignalColor, T::Colour, "Selected Signal Color", G, true),
    VELMORA_FIELD(LockedSignalColor, T::Colour, "Locked Signal Color", G, true),
    VELMORA_FIELD(ExpandedBusColor, T::Colour, "Expanded bus Color", G, true),
    VELMORA_FIELD(TextLimitWindowColor, T::Colour, "TextLimit Window Color", G, true),
    VELMORA_FIELD(RulerColor, T::Colour, "Ruler Color", G, true),
    VELMORA_FIELD(CursorColor, T::Colour, "Cursor Color", G, true),
    VELMORA_FIELD(EndDiagramColor, T::Colour, "End diagram Color", G, true),
    VELMORA_FIELD(ReferenceCursorColor, T::Colour, "Reference Cursor Color", G, true),
    VELMORA_FIELD(DefaultFlagType, T::Text, "Default Flag Type", W, true),
    VELMORA_FIELD(EndDiagram, T::Double, "End Diagram", W, true),
    VELMORA_FIELD(SigzoneWidth, T::Int, "Sigzone Width", W, true),
    VELMORA_FIELD(BreakStyle, T::Int, "Break Style", W, true),
    VELMORA_FIELD(Height, T::Int, "Height", W, true),
    VELMORA_FIELD(GridWidth, T::Int, "Grid Width", W, true),
    VELMORA_FIELD(GridType, T::Int, "Grid Type", W, true),
    VELMORA_FIELD(DocumentUnit, T::Int, "Document Unit", W, true),
    VELMORA_FIELD(DefaultLabelSignal, T::Int, "Default Label Signal", G, true),
    VELMORA_FIELD(DefaultLabelBus, T::Int, "Default Label Bus", G, true),
    VELMORA_FIELD(DefaultLabelClock, T::Int, "Default Label Clock", G, true),
    VELMORA_FIELD(DefaultLabelCustomRuler, T::Int, "Default Label Custom Ruler", G, true),
    VELMORA_FIELD(DefaultLabelDelay, T::Int, "Default Label Delay", G, true),
    VELMORA_FIELD(DefaultLabelConstraint, T::Int, "Default Label Constraint", G, true),
    VELMORA_FIELD(DefaultLabelSampleEvent, T::Int, "Default Label Sample Event", G, true),
    VELMORA_FIELD(DefaultLabelFlagEvent, T::Int, "Default Label Flag Event", G, true),
    VELMORA_FIELD(DefaultLabelMeasure, T::Int, "Default Label Measure", G, true),
    VELMORA_FIELD(LabelFont, T::Font, "Label Font", W, true),
    VELMORA_FIELD(DelayFont, T::Font, "Delay Font", W, true),
    VELMORA_FIELD(ConstraintFont, T::Font, "Constraint Font", W, true),
    VELMORA_FIELD(AnnotationFont, T::Font, "Annotation Font", W, true),
    VELMORA_FIELD(CustomRulerFont, T::Font, "Custom Ruler Font", W, true),
    VELMORA_FIELD(FlagEventFont, T::Font, "Flag Event Font", W, true),
    VELMORA_FIELD(SampleEventFont, T::Font, "Sample Event Font", W, true),
    VELMORA_FIELD(PrintHeaderFooterFont, T::Font, "Print Header/Footer Font", W, true),
    VELMORA_FIELD(MeasureFont, T::Font, "Measure Font", W, true),
    VELMORA_FIELD(DrawingFont, T::Font, "Drawing Font", W, false),
    VELMORA_FIELD(LabelColor, T::Colour, "Label Color", W, true),
    VELMORA_FIELD(DelayColor, T::Colour, "Delay Color", W, true),
    VELMORA_FIELD(ConstraintColor, T::Colour, "Constraint Color", W, true),
    VELMORA_FIELD(CustomRuleColor, T::Colour, "Custom Rule Color", W, true),
    VELMORA_FIELD(AnnotationColor, T::Colour, "Annotation Color", W, true),
    VELMORA_FIELD(BreakColor, T::Colour, "Break Color", W, true),
    VELMORA_FIELD(FlagEventColor, T::Colour, "Flag Event Color", W, true),
    VELMORA_FIELD(SampleEventColor, T::Colour, "Sample Event Color", W, true),
    VELMORA_FIELD(HeaderFooterFontColor, T::Colour, "Header/Footer Font Color", W, true),
    VELMORA_FIELD(MeasureColor, T::Colour, "Measure Color", W, true),
    VELMORA_FIELD(DrawingColor, T::Colour, "Drawing Color", W, false),
    VELMORA_FIELD(DrawingTextColor, T::Colour, "Drawing Text Color", W, false),
    VELMORA_FIELD(SubscriptNumberOfFirstChar, T::Int, "Subscript Number of First Char", G, true),
    VELMORA_FIELD(SubscriptPercent, T::Int, "Subscript Percent", G, true),
    VELMORA_FIELD(SubscriptOffset, T::Int, "Subscript Offset", G, true),
    VELMORA_FIELD(UndefStateHatch, T::Int, "Undef State Hatch", G, true),
    VELMORA_FIELD(UncertaintyHatch, T::Int, "Uncertainty Hatch", G, true),
    VELMORA_FIELD(NumberOfDecimals, T::Int, "Number of Decimals", G, true),
    VELMORA_FIELD(PrintingTopFrame, T::Bool, "Printing Top Frame", W, true),
    VELMORA_FIELD(PrintingBottomFrame, T::Bool, "Printing Bottom Frame", W, true),
    VELMORA_FIELD(PrintingLeftFrame, T::Bool, "Printing Left Frame", W, true),
    VELMORA_FIELD(PrintingRightFrame, T::Bool, "Printing Right Frame", W, true),
    VELMORA_FIELD(PrintingInsideFrame, T::Bool, "Printing Inside Frame", W, true),
    VELMORA_FIELD(PrintingWhatAnnotation, T::Bool, "Printing What Annotation", W, true),
    VELMORA_FIELD(PrintingWhatCustomRuler, T::Bool, "Printing What Custom Ruler", W, true),
    VELMORA_FIELD(PrintingWhatDelay, T::Bool, "Printing What Delay", W, true),
    VELMORA_FIELD(PrintingWhatEndDiagramMarker, T::Bool, "Printing What End Diagram Marker", W, true),
    VELMORA_FIELD(PrintingWhatSignalName, T::Bool, "Printing What Signal Name", W, true),
    VELMORA_FIELD(PrintingWhatReferenceMarker, T::Bool, "Printing What Reference Marker", W, true),
    VELMORA_FIELD(PrintingWhatRuler, T::Bool, "Printing What Ruler", W, true),
    VELMORA_FIELD(PrintingWhatRulerOnAllPages, T::Bool, "Printing What Ruler on All Pages", W, true),
    VELMORA_FIELD(PrintingWhatSignalSpacer, T::Bool, "Printing What Signal Spacer", W, true),
    VELMORA_FIELD(PrintingWhatHeadersFooters, T::Bool, "Printing What Headers Footers", W, true),
    VELMORA_FIELD(Author, T::Text, "Author", W, true),
    VELMORA_FIELD(Company, T::Text, "Company", W, true),
    VELMORA_FIELD(InvalidColor, T::Colour, "Invalid Color", W, true),
    VELMORA_FIELD(UncertaintyColor, T::Colour, "Uncertainty Color", W, true),
    VELMORA_FIELD(ClipboardFromWaveform, T::Text, nullptr, N, true),
    VELMORA_FIELD(ClipboardToWaveform, T::Text, nullptr, N, true),
    VELMORA_FIELD(ClipboardMonochrome, T::Bool, "Clipboard Monochrome", G, true),
    VELMORA_FIELD(ClipboardWhatAnnotation, T::Bool, "Clipboard what Annotation", G, true),
    VELMORA_FIELD(ClipboardWhatCustomRuler, T::Bool, "Clipboard what Custom Ruler", G, true),
    VELMORA_FIELD(ClipboardWhatDelay, T::Bool, "Clipboard what Delay", G, true),
    VELMORA_FIELD(ClipboardWhatEnd, T::Bool, "Clipboard what End", G, true),
    VELMORA_FIELD(ClipboardWhatName, T::Bool, "Clipboard what Name", G, true),
    VELMORA_FIELD(ClipboardWhatRef, T::Bool, "Clipboard what Ref", G, true),
    VELMORA_FIELD(ClipboardWhatRuler, T::Bool, "Clipboard what Ruler", G, true),
    VELMORA_FIELD(ClipboardWhatSeparator, T::Bool, "Clipboard what Separator", G, true),
    VELMORA_FIELD(ClipboardTimeFrom, T::Int, nullptr, N, true),
    VELMORA_FIELD(ClipboardTimeTo, T::Int, nullptr, N, true),
    VELMORA_FIELD(ClipboardSizeX, T::Int, "Clipboard Size X", G, false),
    VELMORA_FIELD(ClipboardSizeY, T::Int, "Clipboard Size Y", G, false),
    VELMORA_FIELD(ClipboardSizeUnit, T::Int, "Clipboard Size Unit", G, false),
    VELMORA_FIELD(PrintParametersHorizontalGrid, T::Bool, "Print Parameters Horizontal Grid", G, true),
    VELMORA_FIELD(PrintParametersVerticalGrid, T::Bool, "Print Parameters Vertical Grid", G, true),
    VELMORA_FIELD(ParametersFont, T::Font, "Parameters Font", G, true),
    VELMORA_FIELD(PrintParametersColor, T::Colour, "Print Parameters Color", G, true),
};

#undef VELMORA_FIELD

// Adding or removing an entry breaks the build until this count is changed too.
static_assert(std::size(kFields) == 116, "the record has 116 fields");

}  // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const SettingField> SettingsFields() { return kFields; }

// Compares names exactly, case included, and returns the first match. A null name never matches,
// and neither does an entry without a value name.
const SettingField* FindSettingField(const char* valueName) {
    if (!valueName) return nullptr;
    for (const SettingField& f : kFields)
        if (f.valueName && std::strcmp(f.valueName, valueName) == 0) return &f;
    return nullptr;
}
