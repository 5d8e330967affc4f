/*
 * Builds the Labels Defaults and Updates pages of the Settings dialog from static templates made
 * on first use. For labels, each row of kCombos ties a combo to one of five filtered lists and,
 * through a member pointer, to a record field. FillFromRecord turns each stored code into a list
 * position, and StoreToRecord turns the chosen position back into a code. The Updates page moves
 * its check box and period radios through members, and enables the radios only while the box is
 * checked.
 */
#include "dialogs/settings_labels_updates_pages.h"

#include <algorithm>

#include "dialogs/label_type_choices.h"

namespace {

using R = SettingsRecord;

// The table's entries with the codes kept; shortValue shows the value label as "Value".
LabelDefaultList Keep(const std::vector<int>& kept, bool shortValue = false) {
    // Entries come out in the table's order, not in the order of kept. A kept code that is absent
    // from the table adds nothing, and only code 3 is renamed when shortValue is set.
    LabelDefaultList list;
    for (const LabelTypeEntry& e : LabelTypeTable()) {
        if (std::find(kept.begin(), kept.end(), e.code) == kept.end()) continue;
        list.names.push_back(e.code == 3 && shortValue ? "Value" : e.name);
        list.codes.push_back(e.code);
    }
    return list;
}

// One row of the page: the combo's id, its caption, which of the five lists (1 to 5) it offers,
// and the record field it edits.
struct LabelCombo {
    int combo;
    const char* label;
    int list;
    std::int32_t R::*setting;
};

// In the page's order of rows.
const LabelCombo kCombos[] = {
    {1155, "Signal Label", 1, &R::DefaultLabelSignal},
    {1156, "Clock Label", 1, &R::DefaultLabelClock},
    {1158, "Bus Label", 2, &R::DefaultLabelBus},
    {1159, "Custom Ruler", 3, &R::DefaultLabelCustomRuler},
    {1160, "Delay Label", 4, &R::DefaultLabelDelay},
    {1161, "RelationShip Label", 4, &R::DefaultLabelConstraint},
    {1162, "Sample Event Label", 5, &R::DefaultLabelSampleEvent},
    {1163, "Flag Event Label", 5, &R::DefaultLabelFlagEvent},
};

const DialogTemplate& LabelsTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = 438;
        d.title = "Labels Defaults";
        DialogSection section{"", 0, {}};
        // Captions take ids from 2001 upward in kCombos order, so the eight rows get 2001 to 2008,
        // each paired with its combo.
        int labelId = 2001;
        for (const LabelCombo& c : kCombos) {
            d.controls.push_back({labelId, ControlKind::kStatic, c.label});
            d.controls.push_back({c.combo, ControlKind::kDropList, "", 0, ButtonRole::kNone, 18});
            section.rows.push_back({labelId++, c.combo});
        }
        d.sections = {section};
        return d;
    }();
    return t;
}

const DialogTemplate& UpdatesTemplate() {
    using namespace updates_page;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = 496;
        d.title = "Updates";
        d.controls = {
            {kAutoCheck, ControlKind::kCheck, "Automatically check for updates"},
            {kDaily, ControlKind::kRadio, "Daily", kCtlGroupStart},
            {kWeekly, ControlKind::kRadio, "Every 7 days"},
            {kMonthly, ControlKind::kRadio, "Every 30 days"},
            {kEveryStart, ControlKind::kRadio, "Every time Velmora starts"},
        };
        d.sections = {{"", 0, {{kAutoCheck}, {kDaily}, {kWeekly}, {kMonthly}, {kEveryStart}}}};
        return d;
    }();
    return t;
}

}  // namespace

const LabelDefaultList& CLabelsDefaultsPage::List(int number) {
    static const LabelDefaultList lists[] = {
        Keep({-1, 0, 2, 4, 5, 6, 7, 11}),
        Keep({-1, 0, 2, 3, 4, 5, 6, 7, 11}),
        Keep({-1, 0, 2, 4, 5, 6, 11}),
        Keep({-1, 9, 10, 0, 3, 8, 11}, true),
        Keep({-1, 9, 10, 0, 11}),
    };
    // Numbers outside 1 to 5 are clamped, so List(0) gives the first list and List(9) the fifth.
    return lists[std::clamp(number, 1, 5) - 1];
}

int CLabelsDefaultsPage::ChoiceIndex(const LabelDefaultList& list, int code) {
    for (std::size_t i = 0; i < list.codes.size(); ++i)
        if (list.codes[i] == code) return static_cast<int>(i);
    // An empty list gives -1. Through FillFromRecord and StoreToRecord, a stored code missing from
    // the combo's list shows as the last entry and is stored back as that entry's code.
    return static_cast<int>(list.codes.size()) - 1;
}

int CLabelsDefaultsPage::ChoiceCode(const LabelDefaultList& list, int index) {
    // No selection (index -1) stores the list's last code.
    if (index < 0 || index >= static_cast<int>(list.codes.size())) return list.codes.back();
    return list.codes[static_cast<std::size_t>(index)];
}

CLabelsDefaultsPage::CLabelsDefaultsPage(CSettingsDlg& owner) : SettingsPage(LabelsTemplate(), owner) {}

void CLabelsDefaultsPage::FillFromRecord() {
    for (const LabelCombo& c : kCombos) {
        const LabelDefaultList& list = List(c.list);
        SetItems(c.combo, list.names);
        // The items are set before the selection so that the index has an entry to point at.
        SetSelection(c.combo, ChoiceIndex(list, Settings().*c.setting));
    }
    UpdateData(false);
}

bool CLabelsDefaultsPage::StoreToRecord() {
    UpdateData(true);
    for (const LabelCombo& c : kCombos) Settings().*c.setting = ChoiceCode(List(c.list), Selection(c.combo));
    return true;
}

CUpdatesPage::CUpdatesPage(CSettingsDlg& owner) : SettingsPage(UpdatesTemplate(), owner) {
    Route(updates_page::kAutoCheck, Notification::kClicked, [this] { OnAutoCheck(); });
}

void CUpdatesPage::Exchange(DataExchange& dx) {
    using namespace updates_page;
    dx.Check(kAutoCheck, m_autoCheck);
    dx.Radio({kDaily, kWeekly, kMonthly, kEveryStart}, m_period);
}

void CUpdatesPage::FillFromRecord() {
    m_autoCheck = Settings().CheckUpdates;
    m_period = Settings().CheckUpdatesWhen;
    UpdateData(false);
    // Runs after UpdateData(false) so the radios' enabled state follows the check box as just
    // shown from the record.
    OnAutoCheck();
}

void CUpdatesPage::OnAutoCheck() {
    using namespace updates_page;
    // Reads the check box control, not m_autoCheck, so a click takes effect at once without an
    // exchange.
    for (int id : {kDaily, kWeekly, kMonthly, kEveryStart}) Enable(id, IsChecked(kAutoCheck));
}

void CUpdatesPage::OnOK() { m_owner.Press(kIdOk); }

bool CUpdatesPage::StoreToRecord() {
    UpdateData(true);
    Settings().CheckUpdates = m_autoCheck;
    // No button on (a period the page does not know) keeps the stored one.
    if (m_period >= 0) Settings().CheckUpdatesWhen = m_period;
    return true;
}
