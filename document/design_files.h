#pragma once
// DesignFiles: the document's file I/O. The design file read into the document and written from
// it, the conversion of older designs, File/Open, Save, Save As and Close, the automatic backup
// copies, and the TDML export and import. What it reads and writes are the document's lists and
// settings; of its own it keeps only whether the automatic backups are failing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/backup_failure_notice.h"

class CTimingDoc;
struct ClipboardOptions;
struct CommandState;
struct DesignLists;
struct DiagramSettings;

class DesignFiles {
public:
    explicit DesignFiles(CTimingDoc& doc);
    DesignFiles(const DesignFiles&) = delete;
    DesignFiles& operator=(const DesignFiles&) = delete;

    // =========================================================================================
    // Design file, loading and saving, backups (load_save.cpp)
    // Failures are reported to the user here; a false result means the message was shown.
    // =========================================================================================
    // File/Open: reads the design file into this new document and makes it the document's
    // file; a file that cannot be read leaves the document as it was.
    bool OnOpenDocument(const std::string& path);
    // Reads the file's settings and objects into the document (appended to its lists), then
    // regenerates clocks, converts older designs, fits the view and lays the diagram out.
    // With error, a failure's message is put there instead of being shown.
    bool LoadDesign(const std::string& path, std::string* error = nullptr);
    // Writes the document (only the objects of its m_selectionNames while that is set) through a
    // temporary file renamed over path.
    bool StoreDesign(const std::string& path, std::string* error = nullptr);
    // Reads a design file into the given settings and lists without touching the document;
    // reports a failure (the lists then hold what was read before it).
    bool ReadDesignInto(const std::string& path, DiagramSettings& settings, ClipboardOptions& clipboard,
                        DesignLists& lists);
    // The same over bytes already in memory; path names the file in the messages.
    bool ReadDesignBytes(const std::uint8_t* data, std::size_t size, const std::string& path,
                         DiagramSettings& settings, ClipboardOptions& clipboard, DesignLists& lists);
    // Makes what a read gave the document's own and runs the steps that follow a load.
    void TakeLoadedDesign(const DiagramSettings& settings, const ClipboardOptions& clipboard, DesignLists& lists);
    // Appends every loaded list to the document's own (the loaded headers are freed).
    void AppendLoadedLists(DesignLists& lists);
    // The document's lists as the design file sees them (not owned).
    DesignLists DocumentLists() const;
    void ConvertOldDesign();
    // Relationships and sample events of old files kept a row's y in their fixed lane.
    void ConvertOldFixedLanes();
    // The loader's messages for the codes -1, -2 and -3.
    static void ReportDesignReadError(int code, const std::string& path);
    // A file that could not be opened or written; silent while a load runs.
    void ReportSaveLoadException(const std::string& path, const std::string& reason, bool saving);
    // True when the diagram was written.
    bool OnFileSave();
    bool OnFileSaveAs();
    // May delete the document, and this part with it.
    void OnFileClose();
    // 0: an ordinary save; otherwise a backup copy "%s-1.bak" (older ones shifted up to the
    // "Auto Backup Revision" setting) that changes neither the path nor the modified mark. A
    // failed backup is reported once, and again only after one has succeeded.
    void AutoBackup(int flag);
    // 0 when the user cancelled the close.
    int CloseDiagram();
    void OnOptionsAutobackup();
    void OnUpdateOptionsAutobackup(CommandState& state);
    void CloseParametersDocument();

    // =========================================================================================
    // TDML export and import (tdml_commands.cpp)
    // =========================================================================================
    // File/Export/Tdml: asks for the target (the title with ".tdml"), then ExportTdml.
    void OnExportTdml();
    // Writes the diagram as a TDML file at path, its messages to the ".log" beside it and in the
    // Log Output dialog. False when the export failed (reported; an earlier file is kept).
    bool ExportTdml(const std::string& path);
    // File/Import on a new diagram: reads the TDML file into the document, recomputes it and
    // marks it modified. False when the import failed (reported and logged): File/Import then
    // drops the diagram, with what was read before the failure.
    bool ImportTdml(const std::string& path);

private:
    CTimingDoc& m_doc;
    BackupFailureNotice m_backupFailures;
};
