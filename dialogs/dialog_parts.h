#pragma once
// Small pieces the waveform, edge and state dialogs share.
#include <initializer_list>
#include <string>

#include "platform/font_colour.h"

class DiagramContent;
class Dialog;
class LabelTypeChoices;

// "ps", "ns", "us", "ms" or "s": the label of the unit the diagram's times are shown in (its
// shown unit), which the time fields of the dialogs are typed in.
const char* DisplayUnitLabel(const DiagramContent& doc);
// The label of the unit the diagram's values (a relationship's value, a parameter's expression)
// are read in: stands beside every field a value is typed in.
const char* ValueUnitLabel(const DiagramContent& doc);
// A time the diagram holds (femtoseconds) in shown units, as a dialog line or a field of whole
// units shows it: whole where it is, with the decimals it takes where it is not.
std::string FormatDisplayTime(const DiagramContent& doc, double femtoseconds);
// The same rounded half away from zero to whole units, written with "%d": a time to type over.
std::string FormatWholeDisplayTime(const DiagramContent& doc, double femtoseconds);
int WholeDisplayUnits(const DiagramContent& doc, double femtoseconds);

// Fills a label drop list from the choices and selects a position.
void FillLabelCombo(Dialog& dialog, int comboId, const LabelTypeChoices& choices, int position);
// After a label type was chosen: the text field enabled only for the codes that take a text,
// its caption set by the code, and its content emptied unless the code keeps it.
void UpdateLabelTextField(Dialog& dialog, int editId, int captionId, int code, std::initializer_list<int> enabledFor,
                          std::initializer_list<int> keptFor);
// After a row list's choice: a name the other list holds is refused ("Choose a different name")
// and the list shows own again; otherwise own takes the choice.
void ChooseOtherRow(Dialog& dialog, int listId, std::string& own, const std::string& other);
// The font button of a label (showing the font's description) and its colour swatch: the font
// dialog starts with the swatch's colour and gives the swatch the colour chosen.
void RouteLabelFontAndColour(Dialog& dialog, LogFont& font, int fontId, int swatchId);
// Enables each control as the flag says.
void EnableAll(Dialog& dialog, std::initializer_list<int> ids, bool enabled);

struct Waveform;
// Another waveform row (not a ruler or separator, and not self) bearing the name, any case.
bool NameUsedByOtherWaveform(const DiagramContent& doc, const std::string& name, const Waveform* self);
// The name checks of the row dialogs: not empty, then not another row's.
bool CheckNameNotEmpty(const std::string& name);
bool CheckNameFree(const DiagramContent& doc, const std::string& name, const Waveform* self);
// A text still as the dialog showed it (not empty): the record's own value, which the checks
// take as it is.
inline bool LeftAsShown(const std::string& text, const std::string& shown) { return !shown.empty() && text == shown; }
// A row height: a whole number not 0, and at least 276 mils; or the height the record holds,
// left as shown.
bool CheckRowHeight(const std::string& heightText, const std::string& shown);
