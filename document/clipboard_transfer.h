#pragma once
// ClipboardTransfer: cut, copy, paste and merge. Rows, annotations and drawings travel through
// the temporary design file in the user's own folder; paste and merge load a design file and fit
// its objects into the document's lists.
#include <cstdint>
#include <string>
#include <vector>

class CTimingDoc;
struct DesignLists;
struct MergedValues;
struct EditAction;
struct ListHeader;

class ClipboardTransfer {
public:
    explicit ClipboardTransfer(CTimingDoc& doc);
    ClipboardTransfer(const ClipboardTransfer&) = delete;
    ClipboardTransfer& operator=(const ClipboardTransfer&) = delete;

    // =========================================================================================
    // Cut, copy, paste and merge (clipboard_merge.cpp). Rows, annotations and drawings travel
    // through the temporary design file in the user's own folder.
    // =========================================================================================
    // Writes the selected objects (items are object records) to the temporary file.
    void CopySelection(const ListHeader* selection);
    // Records a cut once the selected objects are in the temporary file (nothing when it could
    // not be written). Consumes the selection: its list (nodes only) is destroyed.
    void CutSelection(ListHeader** selection);
    // Pastes the temporary file's objects; annotations and drawings land at (x, y).
    void Paste(double x, double y);
    // Asks for a design file and merges its objects into the diagram.
    void MergeDiagrams();
    std::string TempDesignPath() const;
    // Writes only the named objects to the temporary file; false (reported) when it failed.
    bool SaveToTempFile(ListHeader* names);
    // Takes the named rows, drawings and annotations ("@&-Annot%d") out of the diagram (also for
    // Del Waveforms); the removal list (RemovedObjectEntry items) gives them back through
    // RestoreRemovedObjects, which frees it and sets the pointer to none.
    ListHeader* RemoveNamedObjects(ListHeader* names);
    void RestoreRemovedObjects(ListHeader** removed);
    // With the loaded objects standing in the document's lists: renames the loaded rows whose
    // names the set-aside list has (and their references), listing every row in added.
    void MergeWaveformRows(ListHeader* setAside, ListHeader* added);
    // The same for the loaded objects of one kind; position (x, y) places annotations and
    // drawings of a paste.
    void MergeLoadedList(std::int32_t kind, ListHeader* setAside, ListHeader* added, const double* position);
    // Takes out every object a paste or merge added that is still there; frees the list.
    void RemovePastedObjects(ListHeader** added);

private:
    // The document's clipboard action performs paste and merge here.
    friend class CTimingDoc;
    // True when the loaded objects joined the diagram (the views redraw); false when it stopped
    // (the failure was reported).
    bool PerformPasteOrMerge(EditAction* action);
    // Reports a design file that cannot be read.
    bool CanReadForMerge(const std::string& path);
    void FitLoadedObjects(EditAction* action, const DesignLists& own, ListHeader* added, bool* orphanedClock,
                          bool* cutAtEnd);
    // The status bar says where the latest paste or merge cut rows at the diagram's end, for as
    // long as that is so: a later one that cut nothing, or the undo of the one that cut, takes
    // it back.
    void TellCutAtEnd(const EditAction& action, bool cut);
    void TakeBackCutNotice();
    // The delays on the rows a paste or merge added, settled as they hold in the diagram.
    void SettleAddedRows(const ListHeader* added);
    // The values of the merged file at path, read in fileUnit, that the merge could not tell to
    // be times (MergedValues).
    void TellNamedValues(const std::string& path, int fileUnit, const MergedValues& named);

    CTimingDoc& m_doc;
    std::string m_cutNotice;           // showing while not empty
    std::int32_t m_cutNoticeStep = 0;  // the step (its sequence) that cut
};

// The clipboard part of doc, for a caller that holds the document only to reach it.
ClipboardTransfer& ClipboardOf(CTimingDoc& doc);
