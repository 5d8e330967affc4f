#pragma once
// The Contact Bounce, Clock Cycles and Drawing Properties dialogs: the numbers of a generated
// bounce or run of clock cycles, and the look of a line, brace or box.
#include "dialogs/dialog_base.h"
#include "document/drivers/shape_dialogs.h"

namespace bounce_dlg {
constexpr int kStartJitter = 1231, kEndJitter = 1232, kBounceTime = 1233, kPeaks = 1234, kHelp = 1300;
}
namespace cycles_dlg {
constexpr int kPeriods = 1014, kFrequency = 1239, kPeriod = 1240, kDuty = 1241, kRisingJitter = 1242,
              kFallingJitter = 1243, kUs = 1244, kNs = 1245, kPs = 1246, kHelp = 1301;
}
namespace drawing_dlg {
constexpr int kStartArrow = 1365, kEndArrow = 1366, kStyle = 1367, kWidth = 1368, kColour = 1369, kFont = 1370,
              kFontColour = 1371, kLabel = 1372, kHelp = 1373, kStyleCaption = 1374, kSideFirst = 1375,
              kSideSecond = 1376, kHidden = 1377, kFilled = 1378;
}

class CContactBouncePropDlg : public Dialog, public ContactBouncePropFields {
public:
    CContactBouncePropDlg();

protected:
    void Exchange(DataExchange& dx) override;
    void OnOK() override;
};

class CClockCyclesPropDlg : public Dialog, public ClockCyclesPropFields {
public:
    CClockCyclesPropDlg();
    void OnFrequencyChange();
    void OnPeriodChange();
    void OnUnit(int unitIndex);

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
};

class CDrawingPropDlg : public Dialog, public DrawingPropFields {
public:
    CDrawingPropDlg();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
};
