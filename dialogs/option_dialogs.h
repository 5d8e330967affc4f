#pragma once
// The small dialogs of the diagram as a whole and of options: name replacement, end event value,
// time break, measure reference, snap to clock, autobackup interval, Diagram Properties and Range
// View. Their members are their whole interface: the caller fills them, runs the dialog and reads
// them back on OK.
#include "dialogs/dialog_base.h"
#include "document/dialog_runner.h"
#include "document/drivers/command_dialogs.h"

class CNameReplaceDlg : public Dialog, public NameReplaceFields {
public:
    CNameReplaceDlg();

protected:
    void Exchange(DataExchange& dx) override;
    void OnOK() override;
};

class CEndEventValueDlg : public Dialog, public EndEventValueFields {
public:
    CEndEventValueDlg();

protected:
    void Exchange(DataExchange& dx) override;
    void OnOK() override;
};

class CTimeBreakDlg : public Dialog, public TimeBreakFields {
public:
    CTimeBreakDlg();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnDelete();
};

class CMeasureRefDlg : public Dialog, public MeasureRefFields {
public:
    CMeasureRefDlg();

protected:
    void Exchange(DataExchange& dx) override;
    void OnOK() override;
};

class CSnapToClockDlg : public Dialog, public SnapToClockFields {
public:
    CSnapToClockDlg();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
};

class CAutoBackupDlg : public Dialog, public AutoBackupFields {
public:
    CAutoBackupDlg();
    // An arrow beside the minutes (1235) or the revisions (1234): down lowers the number to 1 at
    // least, up raises it to 60 minutes or 6 revisions at most.
    void OnVScroll(int barId, bool down);

protected:
    void Exchange(DataExchange& dx) override;
    void OnOK() override;
};

class CDiagramPropDlg : public Dialog, public DiagramPropFields {
public:
    CDiagramPropDlg();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    // The year must be a whole year: a text the date cannot hold keeps the dialog open.
    void OnOK() override;
};

class CRangeViewDlg : public Dialog, public RangeViewFields {
public:
    CRangeViewDlg();

protected:
    void Exchange(DataExchange& dx) override;
    void OnOK() override;
};

// Registers the dialogs above with the runner.
void RegisterOptionDialogs(DialogRunner& runner);
