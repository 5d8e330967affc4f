// Loading and saving diagrams: the design file read into a document and written from it, the
// conversion of older designs, File/Save, Save As and Close, and the automatic backup copies.
#include <cstdio>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/app_services.h"
#include "document/commit.h"
#include "document/diagram_parameters.h"
#include "document/diagram_timing.h"
#include "document/diagram_views.h"
#include "document/diagram_zoom.h"
#include "document/dialog_runner.h"
#include "document/doc_commands.h"
#include "document/drivers/command_dialogs.h"
#include "document/design_file.h"
#include "document/design_file_io.h"
#include "document/design_files.h"
#include "document/diagram_view_sink.h"
#include "document/edit_history.h"
#include "document/expression_evaluator.h"
#include "document/load_save.h"
#include "document/model/lookups.h"
#include "document/model/text_utils.h"
#include "document/modified_state.h"
#include "document/parameter_sheet_link.h"
#include "document/program_version.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "platform/number_format.h"

namespace {

const char kTempDesignName[] = "tmp_$00$.vld";

std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    std::size_t n = std::char_traits<char>::length(suffix);
    return text.size() >= n && NamesEqual(text.c_str() + text.size() - n, suffix);
}

// Where a caller asked for the failure's text instead of a message box (null: show it).
thread_local std::string* g_errorText = nullptr;

void ShowError(const std::string& text, const std::string& detail = {}) {
    if (g_errorText) {
        *g_errorText = detail.empty() ? text : text + "\n" + detail;
        return;
    }
    MessageRequest request;
    request.text = text;
    request.caption = "Error found";
    request.flags = kMsgOk | kMsgIconError;
    request.detail = detail;
    ShowMessage(request);
}

// Restores the not-loading flag however a load or store ends, so that a failure never leaves the
// document unable to report later errors.
class LoadingScope {
public:
    explicit LoadingScope(std::int32_t& flag) : m_flag(flag) { m_flag = 0; }
    ~LoadingScope() { m_flag = 1; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    std::int32_t& m_flag;
};

class ErrorTextScope {
public:
    explicit ErrorTextScope(std::string* text) : m_previous(g_errorText) {
        if (text) g_errorText = text;
    }
    ~ErrorTextScope() { g_errorText = m_previous; }
    ErrorTextScope(const ErrorTextScope&) = delete;
    ErrorTextScope& operator=(const ErrorTextScope&) = delete;

private:
    std::string* m_previous;
};

}  // namespace

bool IsBackupPath(const std::string& path) { return EndsWithNoCase(FileNameOf(path), ".bak"); }

bool IsTempDesignPath(const std::string& path) { return NamesEqual(FileNameOf(path).c_str(), kTempDesignName); }

std::string TempDesignFileName() { return kTempDesignName; }

void DesignFiles::ReportDesignReadError(int code, const std::string& path) {
    switch (code) {
        case kDesignShortRead: ShowError(StringPrintf("Error reading file '%s'", path.c_str())); break;
        case kDesignBadTag:
            ShowError(StringPrintf("Error reading file '%s' \nNot a Velmora valid file", path.c_str()));
            break;
        case kDesignNoMemory: ShowError(kNoMoreMemoryText); break;
        default: break;
    }
}

void DesignFiles::ReportSaveLoadException(const std::string& path, const std::string& reason, bool saving) {
    // While a load runs the loader has shown its own message.
    if (!m_doc.m_notLoading) return;
    ShowError(saving ? "Failed to save document." : "Failed to open document.",
              reason.empty() ? path : path + ": " + reason);
}

bool DesignFiles::ReadDesignInto(const std::string& path, DiagramSettings& settings, ClipboardOptions& clipboard,
                                DesignLists& lists) {
    // Read in pieces: a whole copy of a large file in memory would double what the load takes.
    std::string reason;
    std::FILE* file = OpenFileForReading(path, &reason);
    if (!file) {
        ReportSaveLoadException(path, reason, false);
        return false;
    }
    bool read = true;
    {
        LoadingScope loading(m_doc.m_notLoading);
        try {
            BinaryReader in(file);
            ReadDesign(in, settings, clipboard, lists, App().Settings().AnnotationFont);
        } catch (int code) {
            ReportDesignReadError(code, path);
            read = false;
        } catch (const std::bad_alloc&) {
            ReportDesignReadError(kDesignNoMemory, path);
            read = false;
        }
    }
    std::fclose(file);
    return read;
}

bool DesignFiles::ReadDesignBytes(const std::uint8_t* data, std::size_t size, const std::string& path,
                                 DiagramSettings& settings, ClipboardOptions& clipboard, DesignLists& lists) {
    LoadingScope loading(m_doc.m_notLoading);
    try {
        BinaryReader in(data, size);
        ReadDesign(in, settings, clipboard, lists, App().Settings().AnnotationFont);
    } catch (int code) {
        ReportDesignReadError(code, path);
        return false;
    } catch (const std::bad_alloc&) {
        ReportDesignReadError(kDesignNoMemory, path);
        return false;
    }
    return true;
}

bool DesignFiles::LoadDesign(const std::string& path, std::string* error) {
    ErrorTextScope errors(error);
    if (IsBackupPath(path)) {
        ShowMessage("This is a Backup File\nSave it as '.vld' file before editing the diagram", "Warning",
                    kMsgOk | kMsgIconInformation);
    }
    // Read into a copy of the settings and lists of their own: a file that fails to load leaves
    // the document exactly as it was.
    DiagramSettings settings = m_doc.m_diagramSettings;
    if (settings.properties[kPropDateText].empty()) {
        settings.day = 1;
        settings.month = 0;
        settings.year = 2006;
    }
    ClipboardOptions clipboard = m_doc.m_clipboardOptions;
    DesignLists lists;
    if (!ReadDesignInto(path, settings, clipboard, lists)) {
        FreeDesignLists(lists);
        return false;
    }
    TakeLoadedDesign(settings, clipboard, lists);
    if (!IsBackupPath(path) && !IsTempDesignPath(path)) App().AddToRecentFileList(path);
    return true;
}

void DesignFiles::TakeLoadedDesign(const DiagramSettings& settings, const ClipboardOptions& clipboard,
                                  DesignLists& lists) {
    {
        // A load is one change, of everything, its conversions and clocks included: what is kept
        // over the lists sees it end.
        CommitScope load(m_doc);
        ChangesOf(m_doc).Added();
        LoadingScope loading(m_doc.m_notLoading);
        m_doc.m_diagramSettings = settings;
        m_doc.m_clipboardOptions = clipboard;
        AppendLoadedLists(lists);
        m_doc.Timing().RegenerateClockEdges();
        ConvertOldDesign();
        m_doc.Zoom().OnViewFullView();
    }
    // Laid out once the load has ended, so that the layout is kept for the first edit.
    m_doc.Layout().RecalcLayout(0);
}

void DesignFiles::AppendLoadedLists(DesignLists& lists) {
    auto append = [](ListHeader*& mine, ListHeader*& loaded) {
        if (!loaded) return;
        if (!mine) {
            mine = loaded;
        } else {
            ListSplice(mine, loaded, nullptr);
            ListDestroy(loaded, nullptr);
        }
        loaded = nullptr;
    };
    append(m_doc.m_waveforms, lists.waveforms);
    append(m_doc.m_relationships, lists.relationships);
    append(m_doc.m_annotations, lists.annotations);
    append(m_doc.m_timeBreaks, lists.timeBreaks);
    append(m_doc.m_sampleEvents, lists.sampleEvents);
    append(m_doc.m_drawings, lists.drawings);
    append(m_doc.m_flagEvents, lists.flagEvents);
    if (lists.parameters) {
        if (!m_doc.m_parameters) {
            m_doc.m_parameters = lists.parameters;
        } else {
            while (DListNode* n = DFirst(lists.parameters)) {
                void* item = n->item;
                DListPopFront(lists.parameters, nullptr);
                DListAppend(m_doc.m_parameters, item);
            }
            DListDestroy(lists.parameters, kDestroyForward, nullptr);
        }
        lists.parameters = nullptr;
    }
}

DesignLists DesignFiles::DocumentLists() const {
    DesignLists lists;
    lists.parameters = m_doc.m_parameters;
    lists.waveforms = m_doc.m_waveforms;
    lists.relationships = m_doc.m_relationships;
    lists.annotations = m_doc.m_annotations;
    lists.timeBreaks = m_doc.m_timeBreaks;
    lists.sampleEvents = m_doc.m_sampleEvents;
    lists.drawings = m_doc.m_drawings;
    lists.flagEvents = m_doc.m_flagEvents;
    return lists;
}

bool DesignFiles::StoreDesign(const std::string& path, std::string* error) {
    ErrorTextScope errors(error);
    std::string version, build;
    GetProgramVersion(&version, &build);
    const std::string producer = DesignProducerText(version, build);
    std::string reason;
    bool ok;
    {
        LoadingScope storing(m_doc.m_notLoading);
        try {
            ok = SaveAtomically(
                path,
                [&](BinaryWriter& out) {
                    WriteDesign(out, producer, m_doc.m_selectionNames, App().Output().clipboard,
                                m_doc.m_clipboardOptions, m_doc.m_diagramSettings, DocumentLists(),
                                PaintedBy(m_doc.Views().GetFirstDiagramView()));
                },
                &reason);
        } catch (const DesignValueError& e) {
            // The old file stays as it was; the message says what the file cannot hold.
            ok = false;
            reason = e.what();
        }
    }
    if (!ok) {
        ReportSaveLoadException(path, reason, true);
        return false;
    }
    if (!IsBackupPath(path) && !IsTempDesignPath(path)) App().AddToRecentFileList(path);
    return true;
}

bool DesignFiles::OnOpenDocument(const std::string& path) {
    if (!LoadDesign(path)) return false;
    m_doc.SetPathName(path);
    m_doc.SetTitle(FileNameOf(path));
    m_doc.Modified().ForgetSavePoint();
    m_doc.Modified().Update();
    return true;
}

namespace {
// A parameter's name as lookups compare it: folded, without its argument list.
std::string ParameterKey(const char* name) {
    std::string key = name ? name : "";
    const std::size_t paren = key.find('(');
    if (paren != std::string::npos) {
        key.resize(paren);
        while (!key.empty() && key.back() == ' ') key.pop_back();
    }
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}
}  // namespace

void DesignFiles::ConvertOldDesign() {
    // Designs from before relationship values were parameters: the value becomes a parameter
    // named after the relationship. The names are kept in a set, and the new parameters join the
    // list once every value is read (a lookup over a list that changes between reads builds its
    // index again each time), so that a design with many relationships converts in linear time.
    std::unordered_set<std::string> names;
    names.reserve(static_cast<std::size_t>(ListCount(m_doc.m_parameters)) + ListCount(m_doc.m_relationships));
    for (DListNode* n = DFirst(m_doc.m_parameters); n; n = n->next)
        names.insert(ParameterKey(static_cast<Parameter*>(n->item)->name));
    MarkParameters(m_doc.m_parameters, 0);
    auto evaluate = [this](Parameter* p) {
        double minimum = 0.0, maximum = 0.0;
        const int status = EvaluateText(m_doc.m_parameters, p->expression, &minimum, &maximum, -1);
        p->isCouple = status == kEvalCouple ? 1 : 0;
        // A value that does not evaluate is kept, but not as a valid number.
        p->valueValid = status == kEvalError ? 0 : 1;
        p->minimum = status == kEvalError ? 0.0 : minimum;
        p->maximum = status == kEvalError ? 0.0 : maximum;
    };
    // The parameters made, joined to the list in turn: all at the end, or before a name is made
    // unique (which looks in the list).
    std::vector<Parameter*> made;
    std::size_t joined = 0;
    auto join = [&] {
        if (!m_doc.m_parameters) m_doc.m_parameters = ListCreate();
        for (; joined < made.size(); ++joined)
            if (!m_doc.m_parameters || !DListAppend(m_doc.m_parameters, made[joined])) {
                FreeParameter(made[joined]);
                made[joined] = nullptr;
            }
    };
    for (Relationship* r : SItems<Relationship>(m_doc.m_relationships)) {
        if (r->relKind == kRelMeasure || !r->valueExpr || !*r->valueExpr) continue;
        if (names.count(ParameterKey(r->valueExpr))) continue;
        Parameter* p = NewParameter();
        p->name = CopyHeapText(r->name);
        if (names.count(ParameterKey(p->name))) {
            join();
            m_doc.Parameters().MakeUniqueParameterName(p);
        }
        p->expression = r->valueExpr;
        // Not a parameter's name (the set says so): evaluated as an expression.
        evaluate(p);
        r->valueExpr = CopyHeapText(p->name);
        made.push_back(p);
        names.insert(ParameterKey(p->name));
    }
    join();
    // A value that names a parameter made here reads once they all stand.
    for (Parameter* p : made)
        if (p && !p->valueValid) evaluate(p);
    ConvertOldFixedLanes();
}

// ---- File/Save, Save As, Close ----

bool DesignFiles::OnFileSave() {
    m_doc.Views().EndGestures();  // the file takes the diagram as recorded, and the "*" follows
    const std::string path = m_doc.GetPathName();
    if (path.empty() || IsBackupPath(path)) return OnFileSaveAs();
    const int answer = App().CheckSaveAllowed(path, true);
    if (answer == 0) return OnFileSaveAs();
    if (answer != 1) return false;
    const bool ok = StoreDesign(path);
    // A failed write keeps the diagram modified: nothing was saved.
    if (ok) m_doc.Modified().TakeSavePoint();
    App().LockFileOnOpen(path);
    return ok;
}

bool DesignFiles::OnFileSaveAs() {
    m_doc.Views().EndGestures();
    std::string name = m_doc.Modified().TitleWithoutMark();
    const std::size_t bak = [&] {
        for (std::size_t i = 0; i + 4 <= name.size(); ++i)
            if (NamesEqual(name.substr(i, 4).c_str(), ".bak")) return i;
        return std::string::npos;
    }();
    if (bak != std::string::npos) name.resize(bak);
    if (name.size() > 499) name.resize(499);

    // A diagram with a file starts the chooser beside it: the last folder may be one another
    // command looked in (a merged or imported file's), where Enter would save the wrong place.
    const std::string ownPath = m_doc.GetPathName();
    const std::size_t slash = ownPath.find_last_of('/');
    const std::string folder = slash != std::string::npos ? ownPath.substr(0, slash + 1) : App().GetLastFolder();
    std::string path;
    for (;;) {
        path = name;
        if (!App().AskFileName(false, folder, "Design File", "vld", path)) return false;
        m_doc.Views().InvalidateAllViews();
        const int answer = App().CheckSaveAllowed(path, true);
        if (answer == 0) continue;
        if (answer != 1) return false;
        break;
    }
    const std::string oldPath = m_doc.GetPathName();
    if (!oldPath.empty()) App().ReleaseFileLock(oldPath);
    App().RememberFolder(path);
    if (!StoreDesign(path)) {
        // Nothing was written: the diagram stays where it was, under its old lock.
        if (!oldPath.empty()) App().LockFileOnOpen(oldPath);
        return false;
    }
    m_doc.SetPathName(path);
    m_doc.SetTitle(FileNameOf(path));
    m_doc.Modified().TakeSavePoint();
    App().LockFileOnOpen(path);
    return true;
}

void DesignFiles::OnFileClose() {
    m_doc.Views().EndGestures();  // a drag under way is a change the question must know of
    if (!(App().IsEmbeddingServer() && App().IsInContainer()) && m_doc.IsModified()) {
        const int answer = ShowMessage("Save the Changes in\n" + m_doc.Modified().TitleWithoutMark() + "?", "Please Confirm",
                                       kMsgYesNoCancel | kMsgIconQuestion);
        if (answer == kAnswerCancel || (answer == kAnswerYes && !OnFileSave())) {
            // A save that did not happen (cancelled or failed) keeps the diagram open.
            App().SetCloseCancelled(true);
            return;
        }
    }
    if (!m_doc.GetPathName().empty()) App().ReleaseFileLock(m_doc.GetPathName());
    App().SetEmbeddingServer(false);
    CloseParametersDocument();
    AppServices& app = App();
    m_doc.OnCloseDocument();  // may delete this document
    app.UpdateMainTitle();
}

int DesignFiles::CloseDiagram() {
    App().SetCloseCancelled(false);
    OnFileClose();
    return App().IsCloseCancelled() ? 0 : 1;
}

// ---- backups ----

void DesignFiles::AutoBackup(int flag) {
    // A drag writes the records as it goes: the backup waits for a later round rather than keep
    // what the release may still take back, or end the drag under the user's hand.
    if (m_doc.Views().GestureUnderway()) return;
    const std::string path = m_doc.GetPathName();
    if (flag == 0 || path.empty()) {
        OnFileSave();
        return;
    }
    if (IsBackupPath(path)) return;
    const bool modified = m_doc.IsModified();
    std::string base = path;
    TruncateAtSuffix(base, ".vld");
    int revisions = App().Settings().AutoBackupRevision;
    if (revisions < 1) revisions = 1;
    if (revisions > 6) revisions = 6;
    // A name too long for the folder with "-N.bak" is cut to leave it room.
    auto backupName = [&](int i) { return NameThatFits(base, "-" + std::to_string(i) + ".bak"); };
    std::remove(backupName(revisions).c_str());
    for (int i = revisions; i >= 2; --i) std::rename(backupName(i - 1).c_str(), backupName(i).c_str());
    std::string failure;
    const bool stored = StoreDesign(backupName(1), &failure);
    const bool tell = !stored && !m_backupFailures.Quiet();
    // Noted before the message: the timer goes on while the message is open.
    m_backupFailures.Note(stored);
    if (tell) {
        const std::size_t cut = failure.find('\n');
        ShowError(failure.substr(0, cut), cut == std::string::npos ? std::string() : failure.substr(cut + 1));
    }
    m_doc.SetModifiedFlag(modified);
}

void DesignFiles::OnOptionsAutobackup() {
    SettingsRecord& s = App().Settings();
    s.DoAutoBackup = s.DoAutoBackup ? 0 : 1;
    if (!s.DoAutoBackup) {
        App().SetMenuItemCheck(doc_cmd::kOptionsAutobackup, false);
        return;
    }
    auto dialog = Dialogs().Make<AutoBackupFields>(kAutoBackupTemplate);
    bool ok = false;
    if (dialog) {
        dialog.fields->m_minutes = FormatInt(s.AutoBackupInterval);
        dialog.fields->m_revisions = FormatInt(s.AutoBackupRevision);
        ok = Dialogs().Run(*dialog.dialog) == kDialogOk;
    }
    m_doc.Views().InvalidateAllViews();
    if (!ok) {
        s.DoAutoBackup = 0;
        App().SetMenuItemCheck(doc_cmd::kOptionsAutobackup, false);
        return;
    }
    int value = 0;
    if (ParseInt(dialog.fields->m_minutes, &value)) s.AutoBackupInterval = value;
    if (ParseInt(dialog.fields->m_revisions, &value)) s.AutoBackupRevision = value;
    App().SetMenuItemCheck(doc_cmd::kOptionsAutobackup, true);
    App().SetAutoBackupTimer(true);
}

void DesignFiles::OnUpdateOptionsAutobackup(CommandState& state) {
    state.checked = App().Settings().DoAutoBackup != 0;
    App().SetMenuItemCheck(doc_cmd::kOptionsAutobackup, state.checked);
}

void DesignFiles::CloseParametersDocument() {
    m_doc.Sheet().Close();
}

void DesignFiles::ConvertOldFixedLanes() {
    // Old files kept the y of the host row in the fixed lane; lane numbers are small.
    auto convert = [&](std::int32_t& fixedLane, char (&hostRow)[kNameSize]) {
        if (fixedLane <= 500) return;
        const void* row = m_doc.Layout().FindRowAtY(-fixedLane, nullptr);
        CopyName(hostRow, row ? GetObjectNamePtr(row) : "");
        fixedLane = 0;
    };
    for (Relationship* r : SItems<Relationship>(m_doc.m_relationships)) convert(r->fixedLane, r->hostRow);
    for (SampleEvent* e : SItems<SampleEvent>(m_doc.m_sampleEvents)) convert(e->fixedLane, e->hostRow);
}
