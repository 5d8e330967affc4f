#pragma once
// How a property driver runs its dialog: made by its template, filled, run through the dialog
// runner (Apply, when the dialog has one, calls apply while it stays open), every view
// invalidated, and apply once more when it ends with OK.
#include "document/diagram_views.h"
#include "document/dialog_runner.h"

template <class Fields, class Fill, class Apply>
void RunPropertyDialog(CTimingDoc& doc, int templateId, Fill fill, Apply apply, bool hasApply = true) {
    auto dialog = Dialogs().Make<Fields>(templateId);
    if (!dialog) return;
    Fields& fields = *dialog.fields;
    fill(fields);
    const int result = hasApply ? Dialogs().Run(*dialog.dialog, [&] { return apply(doc, fields); })
                                : Dialogs().Run(*dialog.dialog);
    ViewsOf(doc).InvalidateAllViews();
    if (result == kDialogOk) apply(doc, fields);
}
