#pragma once
// The Sample Event and Flag Event Properties dialogs. A sample event is a box from a starting
// edge (plus an offset) to an ending time typed or found as the n-th transition of a waveform; a
// flag sits at a time typed or found the same way, with a type from the user's list of flag
// types. Both have Apply and Delete.
#include <string>

#include "dialogs/dialog_base.h"
#include "document/drivers/object_dialogs.h"

namespace event_dlg {
// Shared by both templates.
constexpr int kEndUnit = 1064, kOffsetUnit = 1068, kEndLine = 1091, kStartLine = 1092;
}

namespace sample_dlg {
constexpr int kBoxMinUnit = 1065, kBoxMaxUnit = 1066, kBoxWidth = 1067, kBoxShape = 1180, kLabel = 1181,
              kArrow = 1183, kFont = 1184, kColour = 1185, kHidden = 1186, kComment = 1187, kName = 1188,
              kApply = 1189, kDelete = 1190, kHelp = 1191, kTrigger = 1192, kEnd = 1193, kEdgeKind = 1194,
              kBoxMin = 1195, kBoxMax = 1196, kEndCaption = 1197, kOffset = 1198, kDefaultPosition = 1199;
}

namespace flag_dlg {
constexpr int kType = 1199, kName = 1200, kComment = 1201, kOffset = 1202, kTrigger = 1203, kEnd = 1204,
              kHidden = 1205, kFont = 1206, kColour = 1207, kLabel = 1208, kDefaultPosition = 1209, kTack = 1210,
              kApply = 1211, kDelete = 1212, kHelp = 1213, kEndCaption = 1214, kEdgeKind = 1215, kAddType = 1216,
              kDeleteType = 1217;
}

class CSampleEventPropDlg : public Dialog, public SampleEventPropFields {
public:
    CSampleEventPropDlg();
    bool CheckValues();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnTriggerChange();
    void UpdateStartText();
    void UpdateEndText();
    void UpdateBoxWidth();
    void OnDelete();
};

class CFlagEventPropDlg : public Dialog, public FlagEventPropFields {
public:
    CFlagEventPropDlg();
    bool CheckValues();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnTriggerChange();
    void UpdateTimeText();
    void OnTimeChange();
    void OnTypeChange();
    void OnAddType();
    void OnDeleteType();
    void OnDelete();
    std::string NewName(const std::string& type) const;
};
