#pragma once
// The Edge Properties dialog: one edge's time, own uncertainty ("Default" for the row's), lock,
// label, arrow head and grid mark, with Next and Previous along the waveform and Apply.
#include <string>

#include "dialogs/dialog_base.h"
#include "document/drivers/waveform_dialogs.h"

namespace edge_dlg {
constexpr int kNext = 3, kPrevious = 4, kApply = 5, kHelp = 6, kGridButton = 7, kGlobal = 1068, kEarliestUnit = 1070,
              kLatestUnit = 1071, kTimeUnit = 1072, kEarliest = 1074, kLatest = 1075, kTime = 1076, kLocked = 1078,
              kLabel = 1079, kShowGrid = 1080, kName = 1090, kLabelEdit = 1177, kArrowHead = 1364;
}

class CEdgePropDlg : public Dialog, public EdgePropFields {
public:
    CEdgePropDlg();
    bool ValidateFields();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void ShowEdgeInfo(bool showTime);
    void Step(bool next);
    void LoadEdge();
    void UpdateEnabling();
    void OnShowGridClick();
    void EditRowGrid();
    bool CheckDelaysOnEdge(int time);
};
