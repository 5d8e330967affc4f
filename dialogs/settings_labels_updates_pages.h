#pragma once
// The Labels Defaults page (the label type each new object kind takes, from five lists made of the
// label-type table) and the Updates page (the automatic update check and its period) of the
// Settings dialog.
#include <string>
#include <vector>

#include "dialogs/settings_dlg.h"

// One list of label types a combo offers: names and codes in the table's order.
struct LabelDefaultList {
    std::vector<std::string> names;
    std::vector<int> codes;
};

class CLabelsDefaultsPage : public SettingsPage {
public:
    explicit CLabelsDefaultsPage(CSettingsDlg& owner);
    void FillFromRecord() override;
    bool StoreToRecord() override;

    // The first position holding the code, or the list's last position when none does.
    static int ChoiceIndex(const LabelDefaultList& list, int code);
    static int ChoiceCode(const LabelDefaultList& list, int index);
    // The five lists.
    static const LabelDefaultList& List(int number);
};

namespace updates_page {
constexpr int kAutoCheck = 1350, kDaily = 1351, kWeekly = 1352, kMonthly = 1353, kEveryStart = 1354;
}

class CUpdatesPage : public SettingsPage {
public:
    explicit CUpdatesPage(CSettingsDlg& owner);
    int m_autoCheck = 0;
    int m_period = -1;
    void FillFromRecord() override;
    bool StoreToRecord() override;
    // The period buttons follow the check box.
    void OnAutoCheck();

protected:
    void Exchange(DataExchange& dx) override;
    // Enter on this page is the dialog's OK, as in a dialog of its own.
    void OnOK() override;
};
