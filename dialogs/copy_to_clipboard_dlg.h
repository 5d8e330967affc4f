#pragma once
// The Copy to Clipboard dialog: which waveforms, time range and objects a picture of the diagram
// shows, in black and white or not, and its size in millimetres, mils or screen pixels. Its
// caller fills the members, runs it and reads them back.
#include <string>
#include <vector>

#include "dialogs/dialog_base.h"
#include "document/drivers/copy_to_clipboard_fields.h"
#include "settings/picture_size.h"

class DiagramContent;

namespace clip_dlg {
constexpr int kFrom = 1303, kTo = 1304, kAllWaveforms = 1305, kTimeFrom = 1306, kTimeTo = 1307, kFromUnit = 1308,
              kAllTime = 1309, kRuler = 1310, kEndMarker = 1311, kSeparator = 1312, kCustomRuler = 1313, kNames = 1314,
              kReference = 1315, kAnnotations = 1316, kDelays = 1317, kMonochrome = 1318, kHelp = 1319, kWidth = 1320,
              kHeight = 1322, kMm = 1355, kMil = 1356, kPixel = 1357, kToUnit = 1071;
}

class CCopyToClipboardDlg : public Dialog, public CopyToClipboardFields {
public:
    // caption: the window's caption; ppi: the screen's, for sizes in pixels.
    CCopyToClipboardDlg(const DiagramContent& doc, const std::string& caption, ScreenPpi ppi);

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnUnit(int unit);
    void OnFromChanged();
    void OnAllWaveforms();
    void OnAllTime();
    // What the picture shows or its width changed: while the height is the one offered, a new
    // offer follows once the typing pauses.
    void OfferAgain();
    // The offer for the values as they stand, when one is due.
    void RenewOffer();
    // Whether the height is the one offered for the values as they stand.
    bool OfferHolds();
    // The members as the controls hold them now.
    void ReadControls();
    // The values a height is offered for, as one text.
    std::string OfferedFor() const;
    const DiagramContent& m_doc;
    std::string m_offeredHeight;  // the height the dialog last put in; one typed over it stays
    std::string m_offeredFor;     // the values it was offered for; empty: none is known
    bool m_offerDue = false;      // a change came that the offer has not followed yet
    ScreenPpi m_ppi;
};

// Runs the dialog on the fields; true (and the fields as typed) on OK.
bool RunCopyToClipboardDlg(const DiagramContent& doc, ScreenPpi ppi, CopyToClipboardFields& fields);
