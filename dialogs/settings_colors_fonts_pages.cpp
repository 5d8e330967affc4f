/*
 * Builds the Colors and Fonts pages of the Settings dialog from two tables. Their rows pair
 * control ids with pointers to members of SettingsRecord, so each template, click route, fill and
 * store is a loop over the same rows. Both templates are made once on first use. Filling copies
 * the record into the swatches and button captions, and storing reads the swatches back. The font
 * dialog writes its row's font straight into the dialog's copy of the record, so StoreToRecord has
 * only colours left to write.
 */
#include "dialogs/settings_colors_fonts_pages.h"

#include "dialogs/dialog_checks.h"

namespace {

using R = SettingsRecord;

// One swatch of the Colors page: the control id of its swatch, its caption and the SettingsRecord
// colour it shows and stores.
struct ColourRow {
    int swatch;
    const char* label;
    Colour R::*setting;
};

// In their two columns.
const ColourRow kColourRows[] = {
    {1154, "Signal Zone", &R::SignalNameZoneColor},   {1159, "Text Limit Window", &R::TextLimitWindowColor},
    {1155, "Signal", &R::SignalColor},                {1156, "Clock", &R::ClockColor},
    {1157, "Bus", &R::BusColor},                      {1167, "Reference Cursor", &R::ReferenceCursorColor},
    {1158, "Cursor", &R::CursorColor},                {1168, "Draw", &R::DrawingColor},
    {1161, "Hidden", &R::HiddenObjectColor},          {1162, "Unselected", &R::UnselectedSignalColor},
    {1163, "Locked", &R::LockedSignalColor},          {1164, "Selected", &R::SelectedSignalColor},
    {1165, "Expanded Bus", &R::ExpandedBusColor},     {1166, "End Diagram", &R::EndDiagramColor},
    {1160, "Break", &R::BreakColor},
};
// Rows with an index below this go to the left section (indexes 0 to 7), and the remaining seven
// go to the right.
constexpr int kColourColumnSplit = 8;

// One row of the Fonts page: a caption, a button captioned with the font's description, and a
// swatch for that font's colour. Its ids repeat numbers from the Colors table, but each page
// builds its own template and routes clicks on its own Dialog.
struct FontRow {
    const char* label;
    int button;
    LogFont R::*font;
    int swatch;
    Colour R::*colour;
    bool global;  // the "Global Settings" group, else "Default Settings"
};

const FontRow kFontRows[] = {
    {"Signal Name Font", 1170, &R::SignalFont, 1169, &R::UnselectedSignalColor, true},
    {"Ruler Label Font", 1172, &R::RulerFont, 1171, &R::RulerColor, true},
    {"Waveform Label Font", 1161, &R::LabelFont, 1157, &R::LabelColor, true},
    {"Draw Label Font", 1180, &R::DrawingFont, 1160, &R::DrawingTextColor, true},
    {"Annotation Font", 1158, &R::AnnotationFont, 1165, &R::AnnotationColor, false},
    {"Measure Font", 1159, &R::MeasureFont, 1179, &R::MeasureColor, false},
    {"Delay Font", 1162, &R::DelayFont, 1166, &R::DelayColor, false},
    {"RelationShip Font", 1164, &R::ConstraintFont, 1167, &R::ConstraintColor, false},
    {"Custom Ruler Font", 1163, &R::CustomRulerFont, 1168, &R::CustomRuleColor, false},
    {"Sample Event Font", 1173, &R::SampleEventFont, 1174, &R::SampleEventColor, false},
    {"Flag Event Font", 1175, &R::FlagEventFont, 1176, &R::FlagEventColor, false},
    {"Print Header/Footer", 1177, &R::PrintHeaderFooterFont, 1178, &R::HeaderFooterFontColor, false},
};

const DialogTemplate& ColorsTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = 386;
        d.title = "Colors";
        DialogSection left{"", 0, {}}, right{"", 1, {}};
        // Captions get their own ids, counting up from 2001 with one per row (2001 to 2015 here),
        // and the sections place them by id.
        int labelId = 2001;
        int n = 0;
        // n counts the rows already placed: rows 0 to 7 pass n++ < 8 and go left, and row 8 onward
        // goes right.
        for (const ColourRow& row : kColourRows) {
            d.controls.push_back({labelId, ControlKind::kStatic, row.label});
            d.controls.push_back({row.swatch, ControlKind::kColourSwatch, ""});
            (n++ < kColourColumnSplit ? left : right).rows.push_back({labelId++, row.swatch});
        }
        d.sections = {left, right};
        return d;
    }();
    return t;
}

const DialogTemplate& FontsTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = 388;
        d.title = "Fonts";
        DialogSection global{"Global Settings", 0, {}}, defaults{"Default Settings", 0, {}};
        int labelId = 2001;
        // Rows are split only by the global flag, so the first four form Global Settings and the
        // other eight Default Settings. Each row holds its caption, font button and swatch.
        for (const FontRow& row : kFontRows) {
            d.controls.push_back({labelId, ControlKind::kStatic, row.label});
            d.controls.push_back({row.button, ControlKind::kButton, "font", kCtlWide});
            d.controls.push_back({row.swatch, ControlKind::kColourSwatch, ""});
            (row.global ? global : defaults).rows.push_back({labelId++, row.button, row.swatch});
        }
        d.sections = {global, defaults};
        return d;
    }();
    return t;
}

}  // namespace

// Each swatch click opens the colour picker for that swatch. The id is captured by value, so each
// route keeps its own.
CColorsPage::CColorsPage(CSettingsDlg& owner) : SettingsPage(ColorsTemplate(), owner) {
    for (const ColourRow& row : kColourRows)
        Route(row.swatch, Notification::kClicked, [this, id = row.swatch] { PickButtonColor(*this, id); });
}

void CColorsPage::FillFromRecord() {
    // UpdateData(false) comes after all fifteen swatches are set, so the controls are pushed once
    // with everything in place.
    for (const ColourRow& row : kColourRows) SetColour(row.swatch, Settings().*row.setting);
    UpdateData(false);
}

bool CColorsPage::StoreToRecord() {
    UpdateData(true);
    // This never fails, because colours need no checking, so the Colors page can always be left or
    // stored by OK.
    for (const ColourRow& row : kColourRows) Settings().*row.setting = State(row.swatch).colour;
    return true;
}

CFontsPage::CFontsPage(CSettingsDlg& owner) : SettingsPage(FontsTemplate(), owner) {
    for (const FontRow& row : kFontRows) {
        Route(row.swatch, Notification::kClicked, [this, id = row.swatch] { PickButtonColor(*this, id); });
        // Every row gets two routes: its swatch opens the colour picker and its button opens the
        // font dialog through OnFontButton.
        Route(row.button, Notification::kClicked, [this, id = row.button] { OnFontButton(id); });
    }
}

void CFontsPage::FillFromRecord() {
    for (const FontRow& row : kFontRows) {
        SetColour(row.swatch, Settings().*row.colour);
        // The button caption describes the row's font itself, taken from the copy of the record.
        SetText(row.button, FontDescription(Settings().*row.font));
    }
    UpdateData(false);
}

bool CFontsPage::StoreToRecord() {
    UpdateData(true);
    // The fonts were written when they were chosen.
    for (const FontRow& row : kFontRows) Settings().*row.colour = State(row.swatch).colour;
    return true;
}

// Finds the row by button id, and an id that matches no row changes nothing. The swatch's current
// colour, which may be picked but not yet stored, goes into the font dialog. The swatch takes the
// colour back only when PickFont returns true, while the font itself is edited in the copy in
// place.
void CFontsPage::OnFontButton(int buttonId) {
    for (const FontRow& row : kFontRows) {
        if (row.button != buttonId) continue;
        Colour colour = State(row.swatch).colour;
        if (PickFont(Settings().*row.font, colour, this, row.button)) SetColour(row.swatch, colour);
        return;
    }
}
