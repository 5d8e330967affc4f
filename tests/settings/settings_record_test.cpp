/*
 * Checks the built-in defaults of SettingsRecord, the completed default fonts, SetDefaultSettings,
 * and the field table from SettingsFields. Each table entry ties a record member to a value name,
 * a section, a type and a configuration-file flag. The table is used through std::visit on its
 * member-pointer variant, both to write every field without naming it and to compare field
 * addresses. The tests also cover FindSettingField, the lookup by value name, and the round trip
 * of the clipboard options block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "settings/settings_record.h"

namespace {

// Writes a value unlike any default into every field, through the field table.
void ScribbleOverEveryField(SettingsRecord& r) {
    // Every table entry is visited, and std::visit calls the lambda with the typed member pointer
    // the variant holds.
    for (const SettingField& f : SettingsFields()) {
        std::visit(
            [&r](auto member) {
                using V = std::remove_reference_t<decltype(r.*member)>;
                // if constexpr keeps each assignment to the branch where it compiles. Ints,
                // colours and doubles all take the cast 12345.
                if constexpr (std::is_same_v<V, std::string>)
                    r.*member = "changed";
                else if constexpr (std::is_same_v<V, LogFont>)
                    r.*member = MakeLogFont("Changed", 99, true);
                else
                    r.*member = static_cast<V>(12345);
            },
            f.member);
    }
}

// Gives the address of the field inside r as a byte pointer, so that two fields' positions can be
// ordered.
const char* AddressOf(const SettingsRecord& r, const SettingField& f) {
    return std::visit([&r](auto member) { return reinterpret_cast<const char*>(&(r.*member)); }, f.member);
}

}  // namespace

// A default-built record must hold these values without any call to SetDefaultSettings.
TEST(SettingsRecord, NewRecordHoldsTheBuiltInDefaults) {
    const SettingsRecord r;
    EXPECT_EQ(r.SystemUnit, 0);
    EXPECT_EQ(r.DesignPath, "Projects");
    EXPECT_EQ(r.DefaultFlagType, "Wait");
    EXPECT_DOUBLE_EQ(r.EndDiagram, 500000000.0);
    EXPECT_EQ(r.SigzoneWidth, 4000);
    EXPECT_EQ(r.Height, 700);
    EXPECT_EQ(r.UndoDepth, 50);
    EXPECT_EQ(r.SubscriptOffset, -10);
    // The colour packs red in the low byte, green in the next and blue in the third. 157 + 154*256
    // + 148*65536 is the same value the store test writes as R=157,G=154,B=148.
    EXPECT_EQ(r.HiddenObjectColor, 157u + 154u * 256 + 148u * 65536);
    EXPECT_EQ(r.TextLimitWindowColor, Rgb(255, 255, 196));
    EXPECT_EQ(r.AnnotationColor, Rgb(0, 0, 255));
    EXPECT_EQ(r.HeaderFooterFontColor, Rgb(192, 192, 192));
    const int labels[] = {r.DefaultLabelSignal, r.DefaultLabelBus, r.DefaultLabelClock,
                          r.DefaultLabelCustomRuler, r.DefaultLabelDelay, r.DefaultLabelConstraint,
                          r.DefaultLabelSampleEvent, r.DefaultLabelFlagEvent, r.DefaultLabelMeasure};
    // These go in the same order as the labels array above; the first four default to 0, the next
    // four to 9 and the measure label to 8.
    const int expected[] = {0, 0, 0, 0, 9, 9, 9, 9, 8};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(labels[i], expected[i]) << i;
    EXPECT_TRUE(r.Author.empty());
    EXPECT_TRUE(r.ClipboardFromWaveform.empty());
}

// Every default font has width 0, weight 400, no styles and the same precision, quality and family
// values. Only ParametersFont has character set 0, which is why a load that completes fonts with
// set 1 changes it.
TEST(SettingsRecord, DefaultFontsAreCompletedAndNamedByTheTable) {
    const SettingsRecord r;
    struct Case { const LogFont* font; const char* face; int points; int charSet; };
    const Case cases[] = {
        {&r.SignalFont, "Arial", 11, 1},       {&r.RulerFont, "Arial", 10, 1},
        {&r.LabelFont, "Verdana", 9, 1},       {&r.AnnotationFont, "Arial", 12, 1},
        {&r.FlagEventFont, "Arial", 11, 1},    {&r.PrintHeaderFooterFont, "Arial", 12, 1},
        {&r.DrawingFont, "Arial", 10, 1},      {&r.ParametersFont, "Courier New", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face + std::to_string(c.points));
        EXPECT_STREQ(c.font->faceName, c.face);
        EXPECT_EQ(c.font->height, c.points);
        EXPECT_EQ(c.font->width, 0);
        EXPECT_EQ(c.font->weight, 400);
        EXPECT_EQ(c.font->italic + c.font->underline + c.font->strikeOut, 0);
        EXPECT_EQ(c.font->charSet, c.charSet);
        EXPECT_EQ(c.font->outPrecision, 4);
        EXPECT_EQ(c.font->clipPrecision, 0);
        EXPECT_EQ(c.font->quality, 2);
        EXPECT_EQ(c.font->pitchAndFamily, 4);
    }
}

// After every field is scribbled over, SetDefaultSettings restores the whole record except
// SystemUnit. Both 1 and 0 are tried to show that the call keeps the unit rather than resetting
// it.
TEST(SettingsRecord, FactoryDefaultsRestoreEveryFieldButTheSystemUnit) {
    SettingsRecord r;
    ScribbleOverEveryField(r);
    r.SystemUnit = 1;
    SetDefaultSettings(r);

    SettingsRecord expected;
    expected.SystemUnit = 1;
    EXPECT_EQ(r, expected);

    r.SystemUnit = 0;
    SetDefaultSettings(r);
    EXPECT_EQ(r.SystemUnit, 0);
}

// The table must hold 116 entries in the record's declaration order. An entry has a value name
// exactly when it has a section, no value name is used twice, and each SettingType matches the
// variant alternative that holds its member pointer.
TEST(SettingsRecord, FieldTableCoversTheRecordInOrder) {
    const SettingsRecord r;
    const auto fields = SettingsFields();
    ASSERT_EQ(fields.size(), 116u);
    EXPECT_STREQ(fields.front().field, "PropertiesTab");
    EXPECT_STREQ(fields.back().field, "PrintParametersColor");

    std::set<std::string> names;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const SettingField& f = fields[i];
        SCOPED_TRACE(f.field);
        if (i > 0) {
            // Strictly rising addresses also rule out the same member being listed twice.
            EXPECT_LT(AddressOf(r, fields[i - 1]), AddressOf(r, f)) << "out of record order";
        }
        // A field without a value name must have section None, and the reverse.
        EXPECT_EQ(f.valueName == nullptr, f.section == SettingSection::None);
        if (f.valueName) {
            EXPECT_TRUE(names.insert(f.valueName).second) << "value name used twice";
        }
        const std::size_t alternative = f.member.index();  // int32, colour, font, text, double
        switch (f.type) {
            case SettingType::Bool:
            // Bool and Int share the int32 alternative, because yes/no fields are stored in int32
            // members.
            case SettingType::Int: EXPECT_EQ(alternative, 0u); break;
            case SettingType::Colour: EXPECT_EQ(alternative, 1u); break;
            case SettingType::Font: EXPECT_EQ(alternative, 2u); break;
            case SettingType::Text: EXPECT_EQ(alternative, 3u); break;
            case SettingType::Double: EXPECT_EQ(alternative, 4u); break;
        }
    }
    // Fields the store never keeps: they change only through the configuration file.
    for (const char* field : {"UndoDepth", "ClipboardFromWaveform", "ClipboardToWaveform", "ClipboardTimeFrom",
                              "ClipboardTimeTo"}) {
        // Each of these names must exist in the table, with no value name and with the
        // configuration-file flag set.
        bool found = false;
        for (const SettingField& f : fields)
            if (std::strcmp(f.field, field) == 0) {
                found = true;
                EXPECT_EQ(f.valueName, nullptr) << field;
                EXPECT_TRUE(f.inConfigFile) << field;
            }
        EXPECT_TRUE(found) << field;
    }
}

// The lookup matches the value name exactly, including odd spellings such as "Signal Name zone
// Color". A change of case, or a null name, finds nothing.
TEST(SettingsRecord, FindSettingFieldUsesTheExactValueNames) {
    struct Case { const char* valueName; const char* field; SettingSection section; bool cfg; };
    const Case cases[] = {
        {"Signal Name zone Color", "SignalNameZoneColor", SettingSection::Global, true},
        {"Print Header/Footer Font", "PrintHeaderFooterFont", SettingSection::Worksheet, true},
        {"Custom Rule Color", "CustomRuleColor", SettingSection::Worksheet, true},
        {"Clipboard Size X", "ClipboardSizeX", SettingSection::Global, false},
        {"Drawing Text Color", "DrawingTextColor", SettingSection::Worksheet, false},
        {"Default Label Measure", "DefaultLabelMeasure", SettingSection::Global, true},
    };
    for (const Case& c : cases) {
        const SettingField* f = FindSettingField(c.valueName);
        ASSERT_NE(f, nullptr) << c.valueName;
        EXPECT_STREQ(f->field, c.field);
        EXPECT_EQ(f->section, c.section) << c.valueName;
        EXPECT_EQ(f->inConfigFile, c.cfg) << c.valueName;
    }
    EXPECT_EQ(FindSettingField("signal name zone color"), nullptr);
    EXPECT_EQ(FindSettingField(nullptr), nullptr);
}

// The options block read from a default record equals default ClipboardOptions. Setting a block
// and reading it back gives the same block, and each part lands in its own record field.
TEST(SettingsRecord, ClipboardBlockRoundTripsInItsLayout) {
    SettingsRecord r;
    ClipboardOptions o = r.GetClipboardBlock();
    EXPECT_EQ(o, ClipboardOptions{});  // the record's defaults are the options' defaults

    o.fromWaveform = "CLK";
    o.toWaveform = "DATA";
    o.monochrome = 1;
    o.whatEnd = 1;
    o.whatSeparator = 0;
    o.timeFrom = 3;
    o.timeTo = 40;
    o.sizeX = 210;
    o.sizeUnit = 2;
    r.SetClipboardBlock(o);
    EXPECT_EQ(r.ClipboardFromWaveform, "CLK");
    EXPECT_EQ(r.ClipboardToWaveform, "DATA");
    EXPECT_EQ(r.ClipboardMonochrome, 1);
    EXPECT_EQ(r.ClipboardWhatEnd, 1);
    EXPECT_EQ(r.ClipboardWhatSeparator, 0);
    EXPECT_EQ(r.ClipboardTimeTo, 40);
    EXPECT_EQ(r.ClipboardSizeX, 210);
    EXPECT_EQ(r.ClipboardSizeUnit, 2);
    EXPECT_EQ(r.GetClipboardBlock(), o);
}
