#pragma once
// The checks and conversions every property dialog shares. A failing check shows its message
// (caption "Error found", stop icon) through the message service and answers false; the field
// keeps what the user typed.
#include <functional>
#include <string>
#include <vector>

#include "document/drivers/waveform_dialogs.h"
#include "platform/font_colour.h"

class CTimingDoc;
class DiagramContent;
class Dialog;

constexpr char kErrorFoundCaption[] = "Error found";

// Shows a check's message: "%s" in text replaced by the field name.
void ShowCheckMessage(const char* text, const std::string& field = std::string());
// Shows a refusal: the check's message, then on a line of its own what it refused (the object,
// the value typed, what stands in its way) and what would pass. Neither is taken as a format.
void ShowRefusal(const std::string& message, const std::string& detail);

// Digits, then optionally '.' followed by zeros only; an empty text passes.
bool IsNumberText(const std::string& text);
bool ValidateNonNegativeInt(const std::string& text, const std::string& field);
// The same for a time typed in whole display units (unit: their label): the refusal names the
// text typed and asks for a whole number of them.
bool ValidateWholeUnits(const std::string& text, const std::string& field, const char* unit);
bool ValidateNonZeroInt(const std::string& text, const std::string& field);
// Digits and points only (an empty text passes).
bool ValidateNonNegativeNumber(const std::string& text, const std::string& field);
bool ValidatePositiveNumber(const std::string& text, const std::string& field);

// "mils" when the System Unit setting is on, else "mm".
const char* GetUnitLabel();
int LengthToMils(int length);
// A row height (in mils) no taller than the design file holds; otherwise shows the range and
// answers false.
bool CheckHeightNotTooBig(long long heightMils);
// The caption of the "Text/Value" label for a label type (unchanged for other types).
void SetValueLabelCaption(Dialog& dialog, int staticId, int labelType);
// Position of the first item equal to text in any case, or -1.
int FindComboString(const std::vector<std::string>& items, const std::string& text);
// Appends the diagram's shown waveform names to both lists (with "Ruler" first in a when
// withRuler, "First" and "Last" around the names when withFirstLast); how many names it added.
int FillWaveformCombos(const DiagramContent& doc, std::vector<std::string>& a, std::vector<std::string>& b,
                       bool withFirstLast, bool withRuler);


// The colour dialog on a swatch's colour; on OK the swatch takes the choice.
bool PickButtonColor(Dialog& dialog, int swatchId);
// "face, N pts, Bold|Normal Italic|" for a label.
std::string FontDescription(const LogFont& font);
// The program's font dialog on a font (heights in points) and colour; on OK both are replaced
// and, with a label id, the label shows the font's description.
bool PickFont(LogFont& font, Colour& colour, Dialog* dialog = nullptr, int labelId = 0);

// The Parameters Properties dialog, installed by the parameters code: the chosen parameter's
// name, or an empty text.
using ParamPropertiesOpener = std::function<std::string(CTimingDoc& doc, const std::string& current)>;
void SetParamPropertiesOpener(ParamPropertiesOpener opener);
std::string OpenParamPropertiesDlg(CTimingDoc& doc, const std::string& current);
