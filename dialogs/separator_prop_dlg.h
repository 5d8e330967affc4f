#pragma once
// The Waveform Separator Properties dialog: the row's height, its line style and whether the
// line spans the work area.
#include "dialogs/dialog_base.h"
#include "document/drivers/object_dialogs.h"

namespace separator_dlg {
constexpr int kUnit = 1074, kStyle = 1178, kHeight = 1179, kHelp = 1298, kExtend = 1347;
}

class CWaveformSeparatorPropDlg : public Dialog, public SeparatorPropFields {
public:
    CWaveformSeparatorPropDlg();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
};
