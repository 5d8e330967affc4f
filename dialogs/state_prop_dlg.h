#pragma once
// The State Properties dialog: one state of a waveform (the Edge record that starts it): its
// level, label and label text, and whether it is drawn dashed, with Next and Previous along the
// waveform and Apply. It makes no checks.
#include <string>

#include "dialogs/dialog_base.h"
#include "document/drivers/waveform_dialogs.h"

class CTimingDoc;
struct SListNode;
struct Waveform;

namespace state_dlg {
constexpr int kLabel = 1086, kHigh = 1082, kLow = 1081, kZ = 1083, kValid = 1084, kInvalid = 1085, kText = 1087,
              kDashed = 1250, kNext = 1088, kPrevious = 1089, kApply = 1090, kHelp = 3, kUnit = 1072, kName = 1091,
              kLength = 1092;
}

class CStatePropDlg : public Dialog, public StatePropFields {
public:
    CStatePropDlg();

    void FillLabelTypeChoices(bool valueAllowed);
    int LabelTypeIndex(int code) const { return m_labelTypes.LabelTypeIndex(code); }
    int LabelTypeAt(int position) const { return m_labelTypes.LabelTypeAt(position); }

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;

private:
    bool IsBitRow() const;
    void RefreshLabelCombo();
    void OnLabelTypeChanged();
    void OnStateChosen(bool valid);
    void Step(bool next);
    void LoadState();
    void ShowLength();
    void UpdateStepButtons();
    void UpdateLevelEnabling();
    SListNode* Node() const;
};
