#pragma once
// The Clock Properties dialog (name, frequency and period linked in a unit pair, duty, offset,
// jitters, look, label, grid, the clock it derives from) and the Derived Clock Properties dialog.
#include <map>
#include <string>

#include "dialogs/dialog_base.h"
#include "document/drivers/waveform_dialogs.h"

namespace clock_dlg {
constexpr int kApply = 3, kHelp = 4, kGridButton = 5, kDerived = 6, kName = 1008, kFrequency = 1009, kPeriod = 1010,
              kKHz = 1011, kMHz = 1012, kGHz = 1013, kDuty = 1019, kOffset = 1020, kRisingJitter = 1024,
              kFallingJitter = 1025, kHeight = 1031, kSloped = 1032, kHide = 1033, kInverted = 1034,
              kActiveLow = 1035, kGrid = 1036, kDashedYes = 1037, kHeightUnit = 1074, kTextCaption = 1112,
              kLabelEdit = 1121, kLabel = 1122, kDashedNo = 1251, kDashedInitialize = 1354, kArrowFalling = 1355,
              kArrowRising = 1356, kArrowInitialize = 1363;
}

class CClockPropDlg : public Dialog, public ClockPropFields {
public:
    CClockPropDlg();
    int m_updating = 0;

    void ShowDerivedTiming();
    bool ValidateFields();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnFrequencyChanged();
    void OnPeriodChanged();
    void OnUnit(int index);
    void OnInvertedClick();
    void OnDerivedButton();
    void OnLabelTypeChanged();
    void ShowFrequencyOfPeriod();
    // Whether the jitters leave room in the typed period; shows why not.
    bool JittersFitPeriod();
    // Whether the offset reads as a number; shows why not.
    bool OffsetIsNumber();
    // The field reads as the dialog opened on the clock (the period also in the same pair): a
    // check judges only what was changed, so the values a clock holds never refuse an OK.
    bool Kept(int id) const;

    std::map<int, std::string> m_opened;
    int m_openedUnit = -1;
};

namespace derived_dlg {
constexpr int kFactor = 1229, kSource = 1225, kHelp = 1299;
}

class CDerivedClockPropDlg : public Dialog {
public:
    explicit CDerivedClockPropDlg(const DiagramContent& doc);
    std::string m_factorText;
    int m_sourceIndex = -1;
    const Waveform* m_clock = nullptr;
    std::string m_sourceName;

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    const DiagramContent& m_doc;
};
