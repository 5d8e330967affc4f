#pragma once
// Small pieces the waveform, edge and state dialogs share.
#include <initializer_list>
#include <string>

class CTimingDoc;
class Dialog;
class LabelTypeChoices;

// "ps", "ns", "us", "ms" or "s": the label of the diagram's display unit.
const char* DisplayUnitLabel(const CTimingDoc& doc);
// A time in femtoseconds in display units, written with the program's number format.
std::string FormatDisplayTime(const CTimingDoc& doc, double femtoseconds);
// The same rounded half away from zero to whole units, written with "%d".
std::string FormatWholeDisplayTime(const CTimingDoc& doc, double femtoseconds);
int WholeDisplayUnits(const CTimingDoc& doc, double femtoseconds);

// Fills a label drop list from the choices and selects a position.
void FillLabelCombo(Dialog& dialog, int comboId, const LabelTypeChoices& choices, int position);
// After a label type was chosen: the text field enabled only for the codes that take a text,
// its caption set by the code, and its content emptied unless the code keeps it.
void UpdateLabelTextField(Dialog& dialog, int editId, int captionId, int code, std::initializer_list<int> enabledFor,
                          std::initializer_list<int> keptFor);
// Enables each control as the flag says.
void EnableAll(Dialog& dialog, std::initializer_list<int> ids, bool enabled);

struct Waveform;
// Another waveform row (not a ruler or separator, and not self) bearing the name, any case.
bool NameUsedByOtherWaveform(const CTimingDoc& doc, const std::string& name, const Waveform* self);
// The name checks of the row dialogs: not empty, then not another row's.
bool CheckNameNotEmpty(const std::string& name);
bool CheckNameFree(const CTimingDoc& doc, const std::string& name, const Waveform* self);
// A row height: a whole number not 0, and at least 276 mils.
bool CheckRowHeight(const std::string& heightText);
