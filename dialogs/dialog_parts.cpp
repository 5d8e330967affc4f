/*
 * Helpers shared by the row and edge property dialogs: unit labels and time formatting scaled by
 * the diagram's shown unit factor, upkeep of the label drop list, wiring of the font and colour
 * buttons, and the name and row height checks. Each check answers false after showing its message,
 * as do the validators it calls.
 */
#include "dialogs/dialog_parts.h"

#include <algorithm>

#include "dialogs/dialog_base.h"
#include "dialogs/dialog_checks.h"
#include "document/drivers/label_type_choices.h"
#include "document/expression_evaluator.h"
#include "document/model/records.h"
#include "document/model/name_match.h"
#include "document/diagram_content.h"
#include "platform/number_format.h"

const char* DisplayUnitLabel(const DiagramContent& doc) {
    return TimeUnitLabel(doc.m_diagramSettings.shownUnit);
}

const char* ValueUnitLabel(const DiagramContent& doc) { return TimeUnitLabel(doc.m_diagramSettings.valueUnit); }

// Femtoseconds are divided by the shown unit factor before formatting; with a factor of 1e6,
// 2,500,000 fs becomes 2.5.
std::string FormatDisplayTime(const DiagramContent& doc, double femtoseconds) {
    return FormatShown(femtoseconds / doc.ShownUnitFactor(), NumberFormat{0});
}

int WholeDisplayUnits(const DiagramContent& doc, double femtoseconds) {
    return RoundToInt(femtoseconds / doc.ShownUnitFactor());
}

std::string FormatWholeDisplayTime(const DiagramContent& doc, double femtoseconds) {
    return FormatInt(WholeDisplayUnits(doc, femtoseconds));
}

void FillLabelCombo(Dialog& dialog, int comboId, const LabelTypeChoices& choices, int position) {
    dialog.SetItems(comboId, choices.Names());
    dialog.SetSelection(comboId, position);
}

// The text field is enabled only for codes listed in enabledFor. A captionId of 0 leaves the
// caption alone, and an empty keptFor empties the field on every call.
void UpdateLabelTextField(Dialog& dialog, int editId, int captionId, int code, std::initializer_list<int> enabledFor,
                          std::initializer_list<int> keptFor) {
    dialog.Enable(editId, std::find(enabledFor.begin(), enabledFor.end(), code) != enabledFor.end());
    if (captionId) SetValueLabelCaption(dialog, captionId, code);
    if (std::find(keptFor.begin(), keptFor.end(), code) == keptFor.end()) dialog.SetText(editId, "");
}

// Names are compared through SameName. On a refusal own is unchanged and the list goes back to it,
// but if own is not among the items, the refused choice stays selected.
void ChooseOtherRow(Dialog& dialog, int listId, std::string& own, const std::string& other) {
    const std::string text = dialog.Text(listId);
    if (SameName(text.c_str(), other.c_str())) {
        ShowCheckMessage("Choose a different name");
        const int back = FindComboString(dialog.State(listId).items, own);
        if (back >= 0) dialog.SetSelection(listId, back);
        return;
    }
    own = text;
}

void RouteLabelFontAndColour(Dialog& dialog, LogFont& font, int fontId, int swatchId) {
    // Both lambdas keep references to dialog and font, so font must outlive the routes; the colour
    // is read from the swatch at each click, not at routing time.
    dialog.Route(fontId, Notification::kClicked, [&dialog, &font, fontId, swatchId] {
        Colour colour = dialog.State(swatchId).colour;
        if (PickFont(font, colour, &dialog, fontId)) dialog.SetColour(swatchId, colour);
    });
    dialog.Route(swatchId, Notification::kClicked, [&dialog, swatchId] { PickButtonColor(dialog, swatchId); });
}

void EnableAll(Dialog& dialog, std::initializer_list<int> ids, bool enabled) {
    for (int id : ids) dialog.Enable(id, enabled);
}

bool NameUsedByOtherWaveform(const DiagramContent& doc, const std::string& name, const Waveform* self) {
    for (SListNode* n = SFirst(doc.m_waveforms); n; n = n->next) {
        // self is skipped by pointer, so a row that keeps its own name passes.
        if (!IsWaveformKind(KindOf(n->item)) || n->item == self) continue;
        if (SameName(static_cast<const Waveform*>(n->item)->name, name.c_str())) return true;
    }
    return false;
}

bool CheckNameNotEmpty(const std::string& name) {
    if (!name.empty()) return true;
    ShowCheckMessage("Please enter a valid Name");
    return false;
}

bool CheckNameFree(const DiagramContent& doc, const std::string& name, const Waveform* self) {
    if (!NameUsedByOtherWaveform(doc, name, self)) return true;
    ShowCheckMessage("This name is already in use. Choose a different one");
    return false;
}

bool CheckRowHeight(const std::string& heightText, const std::string& shown) {
    // The steps run in order: unchanged text passes at once, then the nonzero whole-number check,
    // then conversion to mils, then the lower and upper limits. In millimetres, 6 gives about 236
    // mils and is refused as too small.
    if (LeftAsShown(heightText, shown)) return true;
    if (!ValidateNonZeroInt(heightText, "Height")) return false;
    const int mils = LengthToMils(LeadingInt(heightText.c_str()));
    if (mils < 276) {
        ShowCheckMessage("Height too small (must be greater than 276 mils or 7mm)");
        return false;
    }
    return CheckHeightNotTooBig(mils);
}
