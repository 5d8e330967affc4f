#pragma once
// The Annotation Properties dialog: the text (shown in the annotation's font and colour), the
// default-font flag, free, locked or snapped text tied to an edge or a waveform, and hidden,
// with Import Text, Apply and Delete.
#include <string>

#include "dialogs/dialog_base.h"
#include "document/drivers/object_dialogs.h"

namespace annotation_dlg {
constexpr int kFontButton = 3, kHelp = 4, kDelete = 5, kApply = 6, kImport = 7, kUseDefaultFont = 1098, kHidden = 1100,
              kText = 1102, kLocked = 1104, kSnap = 1105, kToEdge = 1106, kToWaveform = 1107, kFree = 1108;
}

class CAnnotationPropDlg : public Dialog, public AnnotationPropFields {
public:
    CAnnotationPropDlg();
    bool CheckText();
    // Replaces the text by the bytes of a file; false (the text kept) when it cannot be read.
    bool ImportTextFile(const std::string& path);

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void PickTextFont();
    void OnImportText();
    void OnDelete();
};
