/*
 * Connects the document's DialogRunner interface to the dialogs library. While a HostDialogRunner
 * lives it is the installed runner, holding a factory per dialog template number. It runs any
 * ModalDialog that is a Dialog modally, with an Apply callback attached for the duration. The
 * register functions map template numbers to factories that make a fresh dialog on each call.
 */
#include "dialogs/property_dialogs.h"

#include "dialogs/dialog_base.h"
#include "dialogs/annotation_prop_dlg.h"
#include "dialogs/clock_prop_dlg.h"
#include "dialogs/delay_prop_dlg.h"
#include "dialogs/edge_prop_dlg.h"
#include "dialogs/event_prop_dlg.h"
#include "dialogs/ruler_prop_dlg.h"
#include "dialogs/separator_prop_dlg.h"
#include "dialogs/option_dialogs.h"
#include "dialogs/shape_prop_dlgs.h"
#include "dialogs/signal_bus_prop_dlg.h"
#include "dialogs/state_prop_dlg.h"

// SetDialogRunner returns the runner it replaces, which is kept so the destructor can put it back.
// Runners therefore nest correctly as long as they are destroyed in reverse order.
HostDialogRunner::HostDialogRunner() : m_previous(SetDialogRunner(this)) {
    RegisterWaveformDialogs(*this);
    RegisterObjectDialogs(*this);
    RegisterOptionDialogs(*this);
}

HostDialogRunner::~HostDialogRunner() { SetDialogRunner(m_previous); }

// Anything that is not a Dialog is refused with kDialogCancel and never shown. The Apply callback
// is attached only for the length of DoModal and cleared before returning, so the dialog keeps no
// hold on the caller's callback afterwards.
int HostDialogRunner::Run(ModalDialog& modal, const Apply& apply) {
    auto* dialog = dynamic_cast<Dialog*>(&modal);
    if (!dialog) return kDialogCancel;
    dialog->SetApplyCallback(apply);
    int result = dialog->DoModal();
    dialog->SetApplyCallback(nullptr);
    return result;
}

void RegisterWaveformDialogs(DialogRunner& runner) {
    runner.Register(kClockPropTemplate, [] { return std::make_unique<CClockPropDlg>(); });
    runner.Register(kSignalPropTemplate, [] { return std::make_unique<CSignalPropDlg>(); });
    runner.Register(kBusPropTemplate, [] { return std::make_unique<CBusPropDlg>(); });
    runner.Register(kEdgePropTemplate, [] { return std::make_unique<CEdgePropDlg>(); });
    runner.Register(kStatePropTemplate, [] { return std::make_unique<CStatePropDlg>(); });
}

void RegisterObjectDialogs(DialogRunner& runner) {
    runner.Register(kDelayPropTemplate, [] { return std::make_unique<CDelayPropDlg>(); });
    runner.Register(kAnnotationPropTemplate, [] { return std::make_unique<CAnnotationPropDlg>(); });
    runner.Register(kCustomRulerPropTemplate, [] { return std::make_unique<CCustomRulerPropDlg>(); });
    runner.Register(kGraduationPropTemplate, [] { return std::make_unique<CGraduationMarkerPropDlg>(); });
    runner.Register(kSeparatorPropTemplate, [] { return std::make_unique<CWaveformSeparatorPropDlg>(); });
    runner.Register(kSampleEventPropTemplate, [] { return std::make_unique<CSampleEventPropDlg>(); });
    runner.Register(kFlagEventPropTemplate, [] { return std::make_unique<CFlagEventPropDlg>(); });
    runner.Register(kContactBouncePropTemplate, [] { return std::make_unique<CContactBouncePropDlg>(); });
    runner.Register(kClockCyclesPropTemplate, [] { return std::make_unique<CClockCyclesPropDlg>(); });
    runner.Register(kDrawingPropTemplate, [] { return std::make_unique<CDrawingPropDlg>(); });
}
