/*
 * Each dialog's control ids sit in their own namespace, because one number names different
 * controls in each; for example, 1026 is kHide for the signal and kName for the bus. Each class
 * joins Dialog with its field struct, and the .cpp file routes, exchanges and checks them.
 */
#pragma once
// The Signal and Bus Properties dialogs: name, initial state, default uncertainties of rising
// and falling edges, look, label and (signal) grid; the bus adds its type, bits and data type.
#include <string>

#include "dialogs/dialog_base.h"
#include "document/drivers/waveform_dialogs.h"

namespace signal_dlg {
// kRisingSum, kFallingSum, kHeightUnit and kTextCaption have the same values as in bus_dlg, which
// lets the shared code use the signal ids for the sums.
constexpr int kHelp = 4, kApply = 5, kGridButton = 6, kName = 1015, kHigh = 1016, kLow = 1017, kZ = 1018, kValid = 1019,
              kInvalid = 1020, kDashedNo = 1021, kLabel = 1022, kLabelEdit = 1023, kHeight = 1024, kSloped = 1025,
              kHide = 1026, kRisingEarliest = 1027, kRisingLatest = 1028, kFallingEarliest = 1029,
              kFallingLatest = 1030, kDashedYes = 1031, kLock = 1055, kActiveLow = 1058, kResetEdges = 1066,
              kRisingSum = 1068, kFallingSum = 1069, kHeightUnit = 1074, kTextCaption = 1112, kGrid = 1218,
              kDashedInitialize = 1352, kArrowInitialize = 1353, kArrowFalling = 1354, kArrowRising = 1355;
}
namespace bus_dlg {
constexpr int kName = 1026, kInitialValue = 1027, kZ = 1030, kValid = 1031, kInvalid = 1032, kDashedYes = 1033, kHelp = 1034,
              kSloped = 1035, kHide = 1036, kHeight = 1037, kBitCount = 1038, kMsb = 1039, kLsb = 1040,
              kCondensed = 1041, kExpanded = 1042, kDec = 1043, kHex = 1044, kBin = 1045, kLock = 1046,
              kRisingEarliest = 1047, kRisingLatest = 1048, kFallingEarliest = 1049, kFallingLatest = 1050,
              kAscii = 1052, kLabel = 1053, kLabelEdit = 1054, kActiveLow = 1059, kResetEdges = 1067, kRisingSum = 1068,
              kFallingSum = 1069, kHeightUnit = 1074, kTextCaption = 1112, kApply = 1149, kDashedNo = 1252,
              kDashedInitialize = 1353;
}

class CSignalPropDlg : public Dialog, public SignalPropFields {
public:
    CSignalPropDlg();
    // The uncertainties as they were when the dialog opened, in the order falling earliest,
    // falling latest, rising earliest, rising latest.
    double m_initialUncertainty[4] = {0, 0, 0, 0};
    // Public so that OK and Apply can share it. It reads the controls into the fields first.
    bool ValidateFields();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnActiveLowClick();
};

class CBusPropDlg : public Dialog, public BusPropFields {
public:
    CBusPropDlg();
    double m_initialUncertainty[4] = {0, 0, 0, 0};
    bool ValidateFields();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnBitCountChanged();
    // Shows its own message and returns false when the count is not a non-zero integer of at most
    // 1024.
    bool CheckBitCount(const std::string& text);
};
