#pragma once
// The Custom Ruler Properties dialog (its bar, grid lines between two rows, graduation labels,
// height, font, hidden and locked) and the Graduation Marker Properties dialog (one graduation's
// time, label, position and hidden), both with Apply.
#include "dialogs/dialog_base.h"
#include "document/drivers/object_dialogs.h"

namespace ruler_dlg {
constexpr int kEndEvent = 5, kHeight = 1032, kHidden = 1034, kBarEnd = 1036, kSteps = 1037, kLocked = 1038,
              kGridStart = 1039, kGridEnd = 1040, kBarEndUnit = 1071, kGridStartUnit = 1072, kGridEndUnit = 1073,
              kHeightUnit = 1074, kValueCaption = 1112, kPosition = 1123, kGridStyle = 1124, kFrom = 1125,
              kGridColour = 1126, kTo = 1127, kLabel = 1128, kLabelEdit = 1129, kBarType = 1131, kBarColour = 1132,
              kFont = 1135, kWidth = 1137, kInitialize = 1140, kHelp = 1147, kApply = 1148;
}

namespace graduation_dlg {
constexpr int kValueCaption = 1112, kTime = 1130, kTimeUnit = 1141, kPosition = 1142, kLabel = 1143, kLabelEdit = 1144,
              kApply = 1145, kHelp = 1146, kHidden = 1216;
}

class CCustomRulerPropDlg : public Dialog, public CustomRulerPropFields {
public:
    CCustomRulerPropDlg();
    bool CheckValues();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnLabelTypeChange();
    void ClampGridEnd();
    void OnEndEvent();
    void OnFont();
};

class CGraduationMarkerPropDlg : public Dialog, public GraduationPropFields {
public:
    CGraduationMarkerPropDlg();
    bool CheckValues();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
};
