/*
 * Validates the text typed into property dialog fields and converts lengths for them. Each
 * Validate or Check function answers true when the text passes; otherwise it shows its message
 * through ShowCheckMessage or ShowRefusal and then answers false, so callers only need to stop on
 * false. The other helpers fill drop lists with waveform names, run the colour and font pickers on
 * a dialog's controls, and hold a replaceable callback that opens the parameters dialog.
 */
#include "dialogs/dialog_checks.h"

#include <cmath>
#include <cstring>

#include "dialogs/dialog_base.h"
#include "dialogs/font_dialog.h"
#include "document/app_services.h"
#include "document/design_file.h"
#include "document/model/records.h"
#include "document/model/name_match.h"
#include "document/diagram_content.h"
#include "platform/message_service.h"
#include "platform/number_format.h"

namespace {
// Only the first "%s" is replaced, and a text without one comes back unchanged, so fixed messages
// can be passed along with the default empty field.
std::string WithField(const char* text, const std::string& field) {
    std::string message = text;
    std::size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, field);
    return message;
}
}  // namespace

void ShowCheckMessage(const char* text, const std::string& field) {
    ShowMessage(WithField(text, field), kErrorFoundCaption, kMsgOk | kMsgIconError);
}

void ShowRefusal(const std::string& message, const std::string& detail) {
    ShowMessage(detail.empty() ? message : message + "\n" + detail, kErrorFoundCaption, kMsgOk | kMsgIconError);
}

// Accepts digits until the first point, then only zeros: "12" and "12.00" pass, while "12.5",
// "1.2.0" and "-3" fail; the empty text passes because the loop never runs.
bool IsNumberText(const std::string& text) {
    bool fraction = false;
    for (char c : text) {
        if (fraction) {
            if (c != '0') return false;
        } else if (c == '.') {
            fraction = true;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool ValidateNonNegativeInt(const std::string& text, const std::string& field) {
    if (IsNumberText(text)) return true;
    ShowCheckMessage("'%s' should be numeric and not negative", field);
    return false;
}

bool ValidateWholeUnits(const std::string& text, const std::string& field, const char* unit) {
    if (IsNumberText(text)) return true;
    ShowRefusal(WithField("'%s' should be numeric and not negative", field),
                "You typed \"" + text + "\": type a whole number of " + unit + ", 0 or more.");
    return false;
}

bool ValidateNonZeroInt(const std::string& text, const std::string& field) {
    // The character check runs first, so a refusal there shows only its own message; "0.00" passes
    // that check, but LeadingInt yields 0 for it, so it is refused here.
    if (!ValidateNonNegativeInt(text, field)) return false;
    if (LeadingInt(text.c_str()) != 0) return true;
    ShowCheckMessage("'%s' should be numeric not equal to 0", field);
    return false;
}

// Each character is checked alone: a minus sign or a letter is refused, and the value itself is
// not read here.
bool ValidateNonNegativeNumber(const std::string& text, const std::string& field) {
    for (char c : text)
        if ((c < '0' || c > '9') && c != '.') {
            ShowCheckMessage("'%s' must be 0 or positive value", field);
            return false;
        }
    return true;
}

bool ValidatePositiveNumber(const std::string& text, const std::string& field) {
    if (!ValidateNonNegativeNumber(text, field)) return false;
    // Anything LeadingDouble reads as below 1e-9 counts as zero, so "0.0" and "0.0000000001" are
    // both refused.
    if (LeadingDouble(text.c_str()) >= 1e-9) return true;
    ShowCheckMessage("'%s' should be numeric not equal to 0", field);
    return false;
}

const char* GetUnitLabel() { return App().Settings().SystemUnit ? "mils" : "mm"; }

// With the setting off, the length is taken as millimetres and scaled by 1000 times the
// inches-per-millimetre factor; for example, 7 mm gives about 275.6 before RoundToInt.
int LengthToMils(int length) {
    if (App().Settings().SystemUnit) return length;
    return RoundToInt(length * 1000.0 * 0.03937007874015748);
}

bool CheckHeightNotTooBig(long long heightMils) {
    // A taller row could not be saved; 1000 mm is 39370 mils.
    constexpr long long kMostMils = static_cast<long long>(kMaxRowHeight * 0.3937007874015748);
    if (heightMils <= kMostMils) return true;
    ShowCheckMessage("Height too big (must be at most 39370 mils or 1000mm)");
    return false;
}

void SetValueLabelCaption(Dialog& dialog, int staticId, int labelType) {
    switch (labelType) {
        case kLabelValue: dialog.SetText(staticId, "Expression"); break;
        case kLabelText: dialog.SetText(staticId, "Text"); break;
        case kLabelIncrement: dialog.SetText(staticId, "Start Value"); break;
        default: break;
    }
}

int FindComboString(const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (SameName(items[i].c_str(), text.c_str())) return static_cast<int>(i);
    return -1;
}

// List a receives "Ruler", then "First", the names and "Last"; list b receives the same without
// "Ruler". Rows of other kinds and hidden waveforms are skipped, and the count covers the names
// only, so with two shown waveforms and both flags set it returns 2 while a holds 5 entries.
int FillWaveformCombos(const DiagramContent& doc, std::vector<std::string>& a, std::vector<std::string>& b,
                       bool withFirstLast, bool withRuler) {
    if (withRuler) a.push_back("Ruler");
    if (withFirstLast) {
        a.push_back("First");
        b.push_back("First");
    }
    int count = 0;
    for (SListNode* n = SFirst(doc.m_waveforms); n; n = n->next) {
        std::int32_t kind = KindOf(n->item);
        if (!IsWaveformKind(kind)) continue;
        const Waveform* w = static_cast<const Waveform*>(n->item);
        if (w->hidden) continue;
        a.push_back(w->name);
        b.push_back(w->name);
        ++count;
    }
    if (withFirstLast) {
        a.push_back("Last");
        b.push_back("Last");
    }
    return count;
}


// Starts the picker on the swatch's current colour; if there is no dialog host, or the picker
// answers false, the swatch is left as it was.
bool PickButtonColor(Dialog& dialog, int swatchId) {
    DialogHost* host = GetDialogHost();
    Colour colour = dialog.State(swatchId).colour;
    if (!host || !host->PickColour(colour)) return false;
    dialog.SetColour(swatchId, colour);
    return true;
}

std::string FontDescription(const LogFont& font) {
    // The buffer is one character longer than the face field and zeroed, so the copy stays
    // terminated even when the face name fills the whole field.
    char face[kFaceNameSize + 1] = {};
    std::memcpy(face, font.faceName, kFaceNameSize);
    // Weights above 400 read as Bold, so 400 gives Normal and 700 gives Bold.
    return StringPrintf("%s, %d pts, %s %s", face, static_cast<int>(font.height),
                        font.weight > 400 ? "Bold" : "Normal", font.italic ? "Italic" : "");
}

bool PickFont(LogFont& font, Colour& colour, Dialog* dialog, int labelId) {
    CXFontDialog fontDialog(&font);
    fontDialog.m_color = colour;
    // Font and colour are written back only on OK; on cancel both arguments keep their values, and
    // the label is updated only when a dialog and a nonzero label id are given.
    if (fontDialog.DoModal() != kIdOk) return false;
    font = fontDialog.ChosenFont();
    colour = fontDialog.m_color;
    if (dialog && labelId) dialog->SetText(labelId, FontDescription(font));
    return true;
}

namespace {
// A function-local static built on first use; it stays empty until SetParamPropertiesOpener
// installs a callback, and until then OpenParamPropertiesDlg answers an empty text.
ParamPropertiesOpener& Opener() {
    static ParamPropertiesOpener opener;
    return opener;
}
}  // namespace

void SetParamPropertiesOpener(ParamPropertiesOpener opener) { Opener() = std::move(opener); }

std::string OpenParamPropertiesDlg(CTimingDoc& doc, const std::string& current) {
    return Opener() ? Opener()(doc, current) : std::string();
}
