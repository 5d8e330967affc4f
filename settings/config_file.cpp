/*
 * Writes a SettingsRecord as a fixed sequence of typed fields and reads it back. One table,
 * ConfigItems, lists each member with its accepted range. Writing, reading and range checking all
 * walk that table in the same order, dispatching on the member pointer's type through std::visit,
 * so the table's order is the byte layout. Reading fills a copy, reports an int thrown during
 * reading as ShortRead, and checks every range before the caller's record is replaced.
 */
#include "settings/config_file.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/binary_stream.h"

namespace {

using R = SettingsRecord;
using Member = decltype(SettingField::member);

// One field of the file with the range of values the program can use. Ints, flags and colours
// hold [lo, hi]; fonts, texts and the double have checks of their own.
struct ConfigItem {
    // Member is the variant of member pointers that SettingField uses; which alternative it holds
    // decides how the field is written, read and checked.
    Member member;
    // lo and hi matter only for integer and colour members; for the others they stay 0.
    std::int64_t lo = 0;
    std::int64_t hi = 0;
};

// Kept as int64, like the widened values InRange compares, so the bounds compare without overflow.
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

ConfigItem Flag(std::int32_t R::*m) { return {m, 0, 1}; }
ConfigItem Int(std::int32_t R::*m, std::int64_t lo, std::int64_t hi) { return {m, lo, hi}; }
// A colour with any bit set in its top byte fails the check.
ConfigItem Color(Colour R::*m) { return {m, 0, 0xFFFFFF}; }
// Fonts, texts and the double carry no bounds; InRange checks them by type.
ConfigItem Font(LogFont R::*m) { return {m}; }
ConfigItem Text(std::string R::*m) { return {m}; }
ConfigItem Real(double R::*m) { return {m}; }
ConfigItem Label(std::int32_t R::*m) { return {m, -1, 11}; }  // a label type code, -1 = the waveform's own

// Every field in the order of the file, after its version byte and header.
const std::vector<ConfigItem>& ConfigItems() {
    // The order here is the file's byte order. Adding, removing or moving an entry shifts every
    // later field, so a file written under one order reads wrongly under another.
    static const std::vector<ConfigItem> items = {
        Int(&R::PropertiesTab, 0, 5),
        Text(&R::DesignPath),
        Flag(&R::ShowCursor), Flag(&R::ShowPalette), Flag(&R::ShowHidden), Flag(&R::ShowLockedEdge),
        Flag(&R::Autopan), Flag(&R::SlopedEdge),
        Flag(&R::SystemUnit), Flag(&R::DoAutoBackup),
        // The General page stores 0 for an empty field while backup is off.
        Int(&R::AutoBackupInterval, 0, 60), Int(&R::AutoBackupRevision, 0, 6), Int(&R::UndoDepth, 1, 100000),
        Font(&R::SignalFont), Font(&R::RulerFont),
        Color(&R::HiddenObjectColor), Color(&R::SignalNameZoneColor), Color(&R::UnselectedSignalColor),
        Color(&R::SignalColor), Color(&R::ClockColor), Color(&R::BusColor), Color(&R::SelectedSignalColor),
        Color(&R::LockedSignalColor), Color(&R::ExpandedBusColor), Color(&R::TextLimitWindowColor),
        Color(&R::RulerColor), Color(&R::CursorColor), Color(&R::EndDiagramColor), Color(&R::ReferenceCursorColor),
        Text(&R::DefaultFlagType),
        Real(&R::EndDiagram),
        // Lengths: at most 10 m, far beyond any page.
        Int(&R::SigzoneWidth, 4000, 1000000), Int(&R::BreakStyle, 0, 2), Int(&R::Height, 1, 1000000),
        Int(&R::GridWidth, 1, 1000000), Int(&R::GridType, 0, 5), Int(&R::DocumentUnit, 0, 4),
        Label(&R::DefaultLabelSignal), Label(&R::DefaultLabelBus), Label(&R::DefaultLabelClock),
        Label(&R::DefaultLabelCustomRuler), Label(&R::DefaultLabelDelay), Label(&R::DefaultLabelConstraint),
        Label(&R::DefaultLabelSampleEvent), Label(&R::DefaultLabelFlagEvent), Label(&R::DefaultLabelMeasure),
        Font(&R::LabelFont), Font(&R::DelayFont), Font(&R::ConstraintFont), Font(&R::AnnotationFont),
        Font(&R::CustomRulerFont), Font(&R::FlagEventFont), Font(&R::SampleEventFont),
        Font(&R::PrintHeaderFooterFont), Font(&R::MeasureFont),
        Color(&R::LabelColor), Color(&R::DelayColor), Color(&R::ConstraintColor), Color(&R::CustomRuleColor),
        Color(&R::AnnotationColor), Color(&R::BreakColor), Color(&R::FlagEventColor), Color(&R::SampleEventColor),
        Color(&R::HeaderFooterFontColor), Color(&R::MeasureColor),
        // The offset comes before the percent here, unlike in the record.
        Int(&R::SubscriptNumberOfFirstChar, 0, 50), Int(&R::SubscriptOffset, -10, 10),
        Int(&R::SubscriptPercent, 1, 100), Int(&R::UndefStateHatch, 0, 3),
        Int(&R::UncertaintyHatch, 0, 3), Int(&R::NumberOfDecimals, 0, 6),
        Flag(&R::PrintingTopFrame), Flag(&R::PrintingBottomFrame), Flag(&R::PrintingLeftFrame),
        Flag(&R::PrintingRightFrame), Flag(&R::PrintingInsideFrame),
        Flag(&R::PrintingWhatAnnotation), Flag(&R::PrintingWhatCustomRuler), Flag(&R::PrintingWhatDelay),
        Flag(&R::PrintingWhatEndDiagramMarker), Flag(&R::PrintingWhatSignalName),
        Flag(&R::PrintingWhatReferenceMarker), Flag(&R::PrintingWhatRuler), Flag(&R::PrintingWhatRulerOnAllPages),
        Flag(&R::PrintingWhatSignalSpacer), Flag(&R::PrintingWhatHeadersFooters),
        Text(&R::Author), Text(&R::Company),
        Color(&R::InvalidColor), Color(&R::UncertaintyColor),
        Text(&R::ClipboardFromWaveform), Text(&R::ClipboardToWaveform),
        Flag(&R::ClipboardMonochrome), Flag(&R::ClipboardWhatAnnotation), Flag(&R::ClipboardWhatCustomRuler),
        Flag(&R::ClipboardWhatDelay), Flag(&R::ClipboardWhatEnd), Flag(&R::ClipboardWhatName),
        Flag(&R::ClipboardWhatRef), Flag(&R::ClipboardWhatRuler), Flag(&R::ClipboardWhatSeparator),
        Int(&R::ClipboardTimeFrom, 0, kIntMax), Int(&R::ClipboardTimeTo, 0, kIntMax),
        Flag(&R::PrintParametersHorizontalGrid), Flag(&R::PrintParametersVerticalGrid),
        Font(&R::ParametersFont),
        Color(&R::PrintParametersColor),
    };
    return items;
}

// For example, a height of 0 or 1001 fails, while a width of 0 passes. The three style fields are
// checked only against an upper bound of 1.
bool FontInRange(const LogFont& f) {
    auto within = [](std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; };
    return within(f.height, 1, 1000) && within(f.width, 0, 1000) && within(f.escapement, -3600, 3600) &&
           within(f.orientation, -3600, 3600) && within(f.weight, 0, 1000) && f.italic <= 1 && f.underline <= 1 &&
           f.strikeOut <= 1;
}

// Strings always pass. The double must be finite and non-negative, so NaN, infinity or a negative
// EndDiagram fails. Every other type is widened to int64 and compared with [lo, hi]; for example,
// an UndoDepth of 0 fails against [1, 100000].
bool InRange(const R& r, const ConfigItem& item) {
    return std::visit(
        [&](auto member) {
            const auto& value = r.*member;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, LogFont>) return FontInRange(value);
            else if constexpr (std::is_same_v<T, std::string>) return true;
            else if constexpr (std::is_same_v<T, double>) return std::isfinite(value) && value >= 0;
            else return static_cast<std::int64_t>(value) >= item.lo && static_cast<std::int64_t>(value) <= item.hi;
        },
        item.member);
}

// The store's value name, or the member's name for the fields the store does not keep.
std::string FieldName(const Member& member) {
    // A linear search comparing the whole member variant; the first match wins. A member that no
    // settings field lists gets an empty name.
    for (const SettingField& f : SettingsFields())
        if (f.member == member) return f.valueName ? f.valueName : f.field;
    return {};
}

}  // namespace

// The output is the version byte and the header, then each item in table order.
std::vector<std::uint8_t> WriteConfigFile(const SettingsRecord& record) {
    std::vector<std::uint8_t> bytes;
    BinaryWriter out(bytes);
    out.WriteByte(kConfigFileVersion);
    out.WriteString(kConfigFileHeader);
    for (const ConfigItem& item : ConfigItems())
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, LogFont>) out.WriteFont(value);
                else if constexpr (std::is_same_v<T, std::string>) out.WriteString(value);
                else if constexpr (std::is_same_v<T, double>) out.WriteDouble(value);
                else if constexpr (std::is_same_v<T, Colour>) out.WriteUInt32(value);
                else out.WriteInt32(value);
            },
            item.member);
    return bytes;
}

ConfigReadResult ReadConfigFile(std::span<const std::uint8_t> bytes, SettingsRecord& record) {
    // An oversized file is refused before any parsing and reported as NotConfigFile rather than
    // ShortRead.
    if (bytes.size() > kMaxConfigFileSize) return {ConfigReadStatus::NotConfigFile, {}};
    // Reading into a copy leaves the caller's record untouched on failure. Because the copy starts
    // from the record, members the table does not list keep their current values.
    SettingsRecord scratch = record;
    try {
        BinaryReader in(bytes.data(), bytes.size());
        // A wrong version byte or header gives NotConfigFile.
        if (in.ReadByte() != kConfigFileVersion) return {ConfigReadStatus::NotConfigFile, {}};
        // A design file also starts with version 1; its header tells them apart.
        if (in.ReadString() != kConfigFileHeader) return {ConfigReadStatus::NotConfigFile, {}};
        for (const ConfigItem& item : ConfigItems())
            std::visit(
                [&](auto member) {
                    auto& value = scratch.*member;
                    using T = std::remove_reference_t<decltype(value)>;
                    // scratch is not const, so removing the reference alone yields the bare type.
                    if constexpr (std::is_same_v<T, LogFont>) value = in.ReadFont();
                    else if constexpr (std::is_same_v<T, std::string>) value = in.ReadString();
                    else if constexpr (std::is_same_v<T, double>) value = in.ReadDouble();
                    else if constexpr (std::is_same_v<T, Colour>) value = in.ReadUInt32();
                    else value = in.ReadInt32();
                },
                item.member);
    } catch (int) {
        // Any int thrown while reading ends the read here, so a truncated file is reported as
        // ShortRead even if its earlier fields were out of range.
        return {ConfigReadStatus::ShortRead, {}};
    }
    // Ranges are checked only after every field has been read.
    std::string problem = ConfigRangeProblem(scratch);
    if (!problem.empty()) return {ConfigReadStatus::OutOfRange, std::move(problem)};
    // The record changes only after both the read and the range check have succeeded.
    record = std::move(scratch);
    // A default result means Ok with an empty field name.
    return {};
}

std::string ConfigRangeProblem(const SettingsRecord& record) {
    // Reports the first failing item in table order; for example, a PropertiesTab of 7 is named
    // before any bad colour.
    for (const ConfigItem& item : ConfigItems())
        if (!InRange(record, item)) return FieldName(item.member);
    return {};
}
