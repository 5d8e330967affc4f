/*
 * Builds the Annotation Properties dialog from a template made once, and its constructor ties each
 * button and radio to a handler. Exchange moves values between the controls and the fields taken
 * from AnnotationPropFields when UpdateData runs. OnInitDialog then shows or enables controls
 * according to whether an existing annotation is being edited. OK and Apply both pass through
 * CheckText, which reads every control back first, so an empty text stops either one. Delete
 * removes the annotation through the document's edits and closes the dialog.
 */
#include "dialogs/annotation_prop_dlg.h"

#include <cstdio>

#include "dialogs/dialog_checks.h"
#include "dialogs/dialog_parts.h"
#include "document/app_services.h"
#include "document/edit_operations.h"
#include "document/model/records.h"
#include "platform/number_format.h"

namespace {
using namespace annotation_dlg;
// Caption id used only in this template, kept apart from the annotation_dlg ids, since Route,
// Exchange and the sections all find controls by id.
constexpr int kTextCaption = 2001;

const DialogTemplate& AnnotationTemplate() {
    // The template is built on the first call and shared by every dialog after it.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kAnnotationPropTemplate;
        d.title = "Annotation Properties";
        d.controls = {
            {kTextCaption, ControlKind::kStatic, "Text"},
            {kText, ControlKind::kEdit, "", kCtlMultiLine | kCtlWide, ButtonRole::kNone, 40},
            {kImport, ControlKind::kButton, "Import Text ..."},
            {kFontButton, ControlKind::kButton, "Font ..."},
            {kUseDefaultFont, ControlKind::kCheck, "Use Default Font"},
            {kFree, ControlKind::kRadio, "Free Text", kCtlGroupStart},
            {kLocked, ControlKind::kRadio, "Locked Text"},
            {kSnap, ControlKind::kRadio, "Snap Text"},
            {kToEdge, ControlKind::kRadio, "To Edge", kCtlGroupStart},
            {kToWaveform, ControlKind::kRadio, "To Waveform"},
            {kHidden, ControlKind::kCheck, "Hide"},
            {kDelete, ControlKind::kButton, "Delete"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kApply, ControlKind::kButton, "Apply", 0, ButtonRole::kApply},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        // The two radio sets are separate groups because kFree and kToEdge carry kCtlGroupStart in
        // the controls list, matching the two Radio lists in Exchange.
        d.sections = {
            {"", 0, {{kTextCaption}, {kText}, {kImport}}},
            {"Font", 1, {{kFontButton}, {kUseDefaultFont}}},
            {"Mode", 1, {{kFree}, {kLocked}, {kSnap}}},
            {"Tied to", 1, {{kToEdge}, {kToWaveform}}},
            {"", 1, {{kHidden}, {kDelete}}},
        };
        return d;
    }();
    return t;
}
}  // namespace

CAnnotationPropDlg::CAnnotationPropDlg() : Dialog(AnnotationTemplate()) {
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1059); });
    Route(kFontButton, Notification::kClicked, [this] { PickTextFont(); });
    Route(kDelete, Notification::kClicked, [this] { OnDelete(); });
    // Free text (mode 0) is tied to nothing, so the Tied to radios are disabled; Locked and Snap
    // enable them again, as OnInitDialog does for any m_mode other than 0.
    Route(kFree, Notification::kClicked, [this] { EnableAll(*this, {kToEdge, kToWaveform}, false); });
    Route(kLocked, Notification::kClicked, [this] { EnableAll(*this, {kToEdge, kToWaveform}, true); });
    Route(kSnap, Notification::kClicked, [this] { EnableAll(*this, {kToEdge, kToWaveform}, true); });
    // Apply leaves the dialog open; CheckText has already read every control into the fields, so
    // ApplyChanges works on what is on screen.
    Route(kApply, Notification::kClicked, [this] {
        if (CheckText()) ApplyChanges();
    });
    Route(kImport, Notification::kClicked, [this] { OnImportText(); });
}

// Radio stores the position of the checked button in its list: m_mode 0, 1, 2 for Free, Locked,
// Snap and m_target 0, 1 for edge, waveform.
void CAnnotationPropDlg::Exchange(DataExchange& dx) {
    dx.Check(kUseDefaultFont, m_useDefaultFont);
    dx.Radio({kToEdge, kToWaveform}, m_target);
    dx.Radio({kFree, kLocked, kSnap}, m_mode);
    dx.Text(kText, m_text);
    dx.Check(kHidden, m_hidden);
}

// The base call fills the controls from the fields first, and the steps after it adjust them; with
// no annotation (a new one) Delete is hidden and Apply is disabled.
void CAnnotationPropDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    Show(kDelete, m_annotation != nullptr);
    Enable(kApply, m_annotation != nullptr);
    EnableAll(*this, {kToEdge, kToWaveform}, m_mode != 0);
    // The annotation's own font is shown only when an annotation exists and does not use the
    // default; in every other case the application's default annotation font is shown, in m_color.
    const bool own = m_useDefaultFont == 0 && m_annotation;
    SetFont(kText, own ? m_font : App().Settings().AnnotationFont, m_color);
}

void CAnnotationPropDlg::PickTextFont() {
    // When the font picker is cancelled, font and checkbox stay as they are; a picked font clears
    // Use Default Font, because the text now has a font of its own.
    if (!PickFont(m_font, m_color)) return;
    SetCheck(kUseDefaultFont, 0);
    SetFont(kText, m_font, m_color);
}

bool CAnnotationPropDlg::CheckText() {
    // UpdateData(true) reads every control, not only the text, so a refusal here still leaves the
    // fields holding what was typed.
    UpdateData(true);
    if (!m_text.empty()) return true;
    ShowCheckMessage("No text Specified");
    return false;
}

bool CAnnotationPropDlg::ImportTextFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ShowCheckMessage("Cannot Open File");
        return false;
    }
    std::string text;
    char block[1024];
    std::size_t got = 0;
    // Reads 1024-byte blocks until a short read: a 2500-byte file takes 1024, 1024 and 452; a file
    // of exactly 2048 bytes needs a third read that returns 0.
    do {
        got = std::fread(block, 1, sizeof block, file);
        text.append(block, got);
    } while (got == sizeof block);
    // A short read may mean end of file or an error; only an error is refused, and m_text and the
    // control then keep their earlier content.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        ShowCheckMessage("Error reading file '%s'", path);
        return false;
    }
    // The file's bytes replace the text rather than being added to it.
    m_text = text;
    SetText(kText, m_text);
    return true;
}

void CAnnotationPropDlg::OnImportText() {
    std::string path;
    if (!App().AskFileName(true, App().GetLastFolder(), "Text File", "txt", path)) return;
    // A cancelled file prompt does nothing; ImportTextFile reports its own failures, so its result
    // is not needed here.
    ImportTextFile(path);
}

void CAnnotationPropDlg::OnDelete() {
    if (!m_annotation || !m_document) return;
    EditsOf(*m_document).DeleteAnnotation(m_annotation);
    // The pointer is cleared after the delete, and the dialog ends with kIdCancel, the same result
    // as the Cancel button.
    m_annotation = nullptr;
    EndDialog(kIdCancel);
}

void CAnnotationPropDlg::OnOK() {
    if (CheckText()) EndDialog(kIdOk);
}
