/*
 * Three command drivers share one pattern: each makes its dialog by template, fills the dialog's
 * fields from the diagram, runs it, and acts only when it ends with OK. Diagram Properties writes
 * the fields straight into the diagram settings and marks the document modified. Name replacement
 * and time-break changes go through EditOperations instead. When no dialog class is registered for
 * the template, each driver returns at once, as Cancel would.
 */
#include "document/drivers/diagram_dialogs.h"

#include <algorithm>
#include <string>

#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/diagram_views.h"
#include "document/dialog_runner.h"
#include "document/drivers/command_dialogs.h"
#include "document/edit_operations.h"
#include "document/expression_evaluator.h"
#include "document/model/records.h"
#include "document/modified_state.h"
#include "platform/message_service.h"
#include "platform/number_format.h"

void EditDiagramProperties(CTimingDoc& doc) {
    auto dialog = Dialogs().Make<DiagramPropFields>(kDiagramPropTemplate);
    if (!dialog) return;
    DiagramSettings& s = ContentOf(doc).m_diagramSettings;
    // An empty title is filled from the window title, with trailing spaces trimmed and then passed
    // through TruncateAtSuffix; this is written before the dialog runs, so it stays even on
    // Cancel.
    if (s.properties[kPropTitle].empty()) {
        std::string title = ModifiedOf(doc).TitleWithoutMark();
        while (!title.empty() && title.back() == ' ') title.pop_back();
        s.properties[kPropTitle] = TruncateAtSuffix(title, nullptr);
    }
    DiagramPropFields& f = *dialog.fields;
    f.m_title = s.properties[kPropTitle];
    f.m_subject = s.properties[kPropSubject];
    f.m_author = s.properties[kPropAuthor];
    f.m_company = s.properties[kPropCompany];
    f.m_version = s.properties[kPropVersion];
    f.m_revision = s.properties[kPropRevision];
    f.m_documentNumber = s.properties[kPropDocNumber];
    f.m_year = FormatInt(s.year);
    // The dialog counts days from 0 and the settings from 1, so day 15 shows as index 14; months
    // pass unchanged.
    f.m_dayIndex = s.day - 1;
    f.m_monthIndex = s.month;
    const bool ok = Dialogs().Run(*dialog.dialog) == kDialogOk;
    // Views repaint whether the dialog ended with OK or not.
    ViewsOf(doc).InvalidateAllViews();
    if (!ok) return;
    s.year = LeadingInt(f.m_year.c_str());
    s.day = f.m_dayIndex + 1;
    s.month = f.m_monthIndex;
    s.properties[kPropTitle] = f.m_title;
    s.properties[kPropSubject] = f.m_subject;
    s.properties[kPropAuthor] = f.m_author;
    s.properties[kPropCompany] = f.m_company;
    s.properties[kPropVersion] = f.m_version;
    s.properties[kPropRevision] = f.m_revision;
    s.properties[kPropDocNumber] = f.m_documentNumber;
    // Author and company also become the application's settings, not only the diagram's.
    App().Settings().Author = f.m_author;
    App().Settings().Company = f.m_company;
    // The properties are not a history step: the document is only marked modified.
    ModifiedOf(doc).Mark();
}

void SearchReplaceWaveformName(CTimingDoc& doc) {
    auto dialog = Dialogs().Make<NameReplaceFields>(kNameReplaceTemplate);
    if (!dialog) return;
    dialog.fields->m_document = &doc;
    if (Dialogs().Run(*dialog.dialog) != kDialogOk) return;
    const NameReplaceFields& f = *dialog.fields;
    // Identical search and replace texts would change nothing, so no check or edit runs.
    if (f.m_search == f.m_replaceWith) return;
    EditOperations& edits = EditsOf(doc);
    // The check runs before any rename, so a replacement that would make names collide changes
    // nothing.
    if (!edits.CanReplaceNames(f.m_search.c_str(), f.m_replaceWith.c_str(), f.m_caseSensitive, f.m_includeLocked)) {
        ShowMessage("Cannot proceed.\nThis operation will result in duplicate waveform names", "Error found",
                    kMsgOk | kMsgIconError);
        return;
    }
    edits.ReplaceWaveformNames(f.m_search.c_str(), f.m_replaceWith.c_str(), f.m_caseSensitive, f.m_includeLocked);
}

void EditTimeBreakProperties(CTimingDoc& doc, double time) {
    TimeBreak* b = ContentOf(doc).FindTimeBreakAt(time);
    auto dialog = Dialogs().Make<TimeBreakFields>(kTimeBreakTemplate);
    if (!b || !dialog) return;
    TimeBreakFields& f = *dialog.fields;
    const double unit = ContentOf(doc).ShownUnitFactor();
    f.m_document = &doc;
    f.m_timeBreak = b;
    f.m_time = FormatShown(b->time / unit, NumberFormat{0});
    f.m_unitText = TimeUnitLabel(ContentOf(doc).m_diagramSettings.shownUnit);
    f.m_style = b->style;
    // The dialog deletes the break itself (Delete, or a time below 1) and then answers Cancel.
    const std::string shown = f.m_time;
    if (Dialogs().Run(*dialog.dialog) != kDialogOk) return;
    // A time left as shown keeps the break where it is, even where the text rounds it.
    const double newTime = f.m_time == shown ? time : LeadingDouble(f.m_time.c_str()) * unit;
    if (newTime <= 0.9) return;
    if (newTime == time && f.m_style == b->style) return;  // nothing changed: nothing to record
    // Two breaks at one time could no longer be told apart by their time.
    const TimeBreak* there = ContentOf(doc).FindTimeBreakAt(newTime);
    // Finding the edited break itself is allowed, so a style-only change at the same time passes.
    if (there && there != b) {
        ShowMessage("A break already exists at this position", "Error found", kMsgOk | kMsgIconError);
        return;
    }
    // The next break inserted takes the style chosen last.
    EditsOf(doc).ModifyTimeBreak(newTime, time, f.m_style, true);
}
