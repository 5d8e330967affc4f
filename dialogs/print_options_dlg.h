#pragma once
// The program's own Print dialog: printer, time range, waveforms, objects to print, frame lines,
// pages across, font ratio; buttons for margins, headers and footers, printer setup, a best
// number of pages and print preview. The view fills the members and reads them back on OK.
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialog_base.h"

class DiagramContent;

namespace print_dlg {
constexpr int kTemplate = 440;
constexpr int kPrinter = 1253, kPrinterType = 1281;
// frame toggles by index: 0 top, 1 left, 2 bottom, 3 right, 4 inside
constexpr int kFrames[5] = {1275, 1277, 1276, 1279, 1278};
constexpr int kPagesAcross = 1273, kFrom = 1257, kTo = 1258, kEndDiagram = 1259;
constexpr int kRangeAll = 1254, kRangeScreen = 1255, kRangeTime = 1256;
constexpr int kWaveformsAll = 1260, kWaveformsSelected = 1261, kFirstWaveform = 1263, kLastWaveform = 1264;
constexpr int kAnnotations = 1271, kCustomRuler = 1268, kDelays = 1272, kEndMarker = 1266, kNamesAllPages = 1269,
              kReference = 1270, kRuler = 1265, kSeparator = 1267, kRulerAllPages = 1283, kHeadersFooters = 1284;
constexpr int kFontRatio = 1274;
constexpr int kPrinterSetup = 3, kHelp = 4, kHeaders = 5, kMargins = 6, kPreview = 7, kBestScale = 8;
// The arrows beside the pages and font-ratio fields.
constexpr int kSpinPages = 9, kSpinFontRatio = 10;
}  // namespace print_dlg

struct PrinterEntry {
    std::string name;
    std::string comment;
    int network = 0;
};

// What the Print dialog asks of the program around it.
struct PrintDialogServices {
    // Makes the named printer the application's; false when it cannot be used.
    std::function<bool(const std::string& name)> selectPrinter;
    // The printer setup of the application's printer; true on OK.
    std::function<bool()> printerSetup;
    // The application's printer (after a setup it may be another one).
    std::function<std::string()> printerName;
    // The printable width in mm of the chosen printer's page (0 when unknown).
    std::function<int()> printerWidthMm;
    std::function<void()> editMargins;
    std::function<void()> editHeadersFooters;
};

class CPrintOptionsDlg : public Dialog {
public:
    // doc: the active diagram (waveform names, end time, margins); may be none.
    CPrintOptionsDlg(const DiagramContent* doc, PrintDialogServices services);

    std::vector<PrinterEntry> m_printers;
    std::string m_printerName;  // the application's printer when the dialog opens
    int m_frames[5] = {};       // on states by index (top, left, bottom, right, inside)
    std::string m_pagesAcross;
    std::string m_timeFrom, m_timeTo;
    int m_waveformChoice = -1;
    int m_fromIndex = -1, m_toIndex = -1;
    int m_printAnnotations = 0, m_printCustomRuler = 0, m_printDelays = 0, m_printEndMarker = 0,
        m_printNamesAllPages = 0, m_printReference = 0, m_printRuler = 0, m_printSeparator = 0;
    int m_timeRangeMode = -1;
    std::string m_fontRatio;
    int m_rulerAllPages = 0;
    int m_printHeadersFooters = 0;
    int m_previewRequested = 0;
    std::string m_firstWaveform, m_lastWaveform;
    // The diagram's whole width (0.01 mm: time axis to its end plus the name column), for Best Scale.
    double m_diagramWidth = 0.0;

    // The spin arrows of pages across (1 to 50) and font ratio (1 to 200).
    void Spin(int editId, bool down);

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void EnableRange();
    void EnableWaveforms();
    void OnEndDiagram();
    void OnFromWaveformChange();
    void OnPrinterChange();
    void OnPrinterSetup();
    void OnBestScale();
    const DiagramContent* m_doc;
    PrintDialogServices m_services;
};
