#pragma once
// The Delay Properties dialog: every relationship kind (delay, measure, constraint, setup, hold),
// with its value expression and a live preview of what it evaluates to, name, bounds, label,
// line, arrow head, colour and font, Apply and Delete.
#include <string>

#include "dialogs/dialog_base.h"
#include "document/drivers/object_dialogs.h"

namespace delay_dlg {
constexpr int kApply = 3, kDelete = 4, kHelp = 5, kParameters = 6, kComment = 1016, kValue = 1017, kFrom = 1024,
              kTo = 1025, kType = 1026, kEndEdge = 1091, kStartEdge = 1092, kHidden = 1093, kLabel = 1094,
              kSubscript = 1095, kName = 1096, kArrow = 1097, kLabelPosition = 1098, kPreview = 1099, kFont = 1164,
              kColour = 1165, kStyle = 1192, kValueCaption = 1335, kDefaultPosition = 1362;
// The unit the value is read in, beside it.
constexpr int kValueUnit = 2011;
}

class CDelayPropDlg : public Dialog, public DelayPropFields {
public:
    CDelayPropDlg();
    // The checks of OK and Apply; the relationship is tried on a copy, the diagram is unchanged.
    bool CheckValues();
    void UpdateValuePreview();
    void FillNameList();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnApply();
    void OnDelete();
    void OnParameters();
    void OnNameChange();
    // The relationship kind whose names the name list offers; -1 none.
    int ListedKind() const;
    // The constraint family's type as the type list shows it.
    int ShownTypeIndex() const;
    std::string EdgeLine(const Waveform* w, int transition) const;
    bool TryDelay();
};
