#pragma once
// What the view puts into its Print dialog and takes back from it: the diagram's font ratio, the
// fifteen print switches of the settings, and the view's own choices of pages, range and rows.
#include "dialogs/print_options_dlg.h"
#include "settings/settings_record.h"

class CTimingDoc;

namespace view {

class CTimingView;

void FillPrintOptions(CPrintOptionsDlg& dlg, const CTimingView& view, const CTimingDoc& doc,
                      const SettingsRecord& settings);
// After OK: the diagram's font ratio, the settings and the view's choices. "Screen View" becomes
// the time span the window shows (mode 2 from then on).
void ApplyPrintOptions(const CPrintOptionsDlg& dlg, CTimingView& view, CTimingDoc& doc, SettingsRecord& settings);

}  // namespace view
